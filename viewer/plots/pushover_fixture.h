// The pushover example run once by the engine for all plot tests of a test
// program, loaded into a fresh scene per test, and the stage files' tables
// read straight from their text.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "viewer/data/mesh_data.h"
#include "viewer/data/result_reader.h"
#include "testkit/jobfolder.h"

namespace plotstest {

using Rows = std::vector<std::vector<double>>;

// The numeric rows of the table under the first line holding title at or
// after from: consecutive lines of numbers up to the first blank line after
// them. A field of asterisks reads as not-a-number.
inline Rows TableRows(const std::string& text, const std::string& title, size_t from = 0, size_t* end = nullptr) {
  Rows rows;
  size_t at = text.find(title, from);
  if (at == std::string::npos) return rows;
  at = text.find('\n', at);
  std::istringstream in(text.substr(at == std::string::npos ? text.size() : at + 1));
  std::string line;
  size_t consumed = at + 1;
  while (std::getline(in, line)) {
    consumed += line.size() + 1;
    std::istringstream words(line);
    std::vector<double> row;
    std::string w;
    bool numeric = true;
    while (words >> w) {
      if (w.find('*') != std::string::npos && !row.empty()) {
        row.push_back(NAN);
        continue;
      }
      char* e = nullptr;
      const double v = std::strtod(w.c_str(), &e);
      if (*e) {
        numeric = false;
        break;
      }
      row.push_back(v);
    }
    if (numeric && !row.empty()) {
      rows.push_back(row);
    } else if (!rows.empty()) {
      break;
    }
  }
  if (end) *end = consumed;
  return rows;
}

class Pushover {
 public:
  // The job folder: the one the test run prepared once
  // (KX_PLOTS_PUSHOVER_DIR), or else a run of the engine made here and
  // shared by the tests of the program.
  static const std::string& Dir() {
    static std::string dir;
    static std::unique_ptr<kxtest::JobFolder> folder;
    if (dir.empty()) {
      const char* ready = std::getenv("KX_PLOTS_PUSHOVER_DIR");
      if (ready && *ready && !kxtest::slurp(std::string(ready) + "/PUSH_80.A5E").empty()) {
        dir = ready;
      } else {
        folder = std::make_unique<kxtest::JobFolder>();
        EXPECT_TRUE(folder->run_example("pushover")) << "the engine did not finish the pushover example";
        dir = folder->path();
      }
    }
    return dir;
  }
  static std::string StageFile(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "/PUSH_%02d.A5E", n);
    return kxtest::slurp(Dir() + name);
  }

  Pushover() {
    CResultReader r;
    loaded = r.LoadJobResults(Dir() + "/KOLVEX.JOB", scene) == 1;
    mesh = dynamic_cast<CMesh3dData*>(scene.GetSceneObject(0));
  }
  CSceneGraph3d scene;
  CMesh3dData* mesh = nullptr;
  bool loaded = false;
};

}  // namespace plotstest
