// Test support: a job the engine has just run in a folder, read as the loader
// reads it before the first stage: the job file, then the structure echo.
#pragma once
#include <gtest/gtest.h>

#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"

namespace vdtest {

inline ::testing::AssertionResult ReadJobAndStructure(const Folder& f, CResultReader& reader, CMesh3dData& mesh) {
  if (const int r = reader.ReadJobFile(f.path("KOLVEX.JOB"), mesh); r != 1)
    return ::testing::AssertionFailure() << "ReadJobFile gave " << r;
  if (const int r = reader.LoadFileImage(reader.structure_path); r != 1)
    return ::testing::AssertionFailure() << "LoadFileImage(" << reader.structure_path << ") gave " << r;
  if (const int r = reader.ReadStructureFile(mesh); r != 1)
    return ::testing::AssertionFailure() << "ReadStructureFile gave " << r;
  return ::testing::AssertionSuccess();
}

}  // namespace vdtest
