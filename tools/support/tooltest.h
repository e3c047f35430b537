// Test support: runs a tool in a fresh job folder (the test kit's) with its
// standard input fed from a text and its output captured.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "testkit/jobfolder.h"

namespace kx::tooltest {

using kxtest::slurp;
using kxtest::spit;
using Folder = kxtest::JobFolder;
using Result = kxtest::ProgramResult;

inline std::string crlf(const std::string& lf) {
  std::string r;
  for (char c : lf) {
    if (c == '\n') r.push_back('\r');
    r.push_back(c);
  }
  return r;
}

}  // namespace kx::tooltest
