// Test support: a fresh job folder per test and whole-engine runs in it.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/textfile.h"
#include "driver/runtime.h"

namespace kxtest {

class JobDir {
 public:
  JobDir() {
    char tmpl[] = "/tmp/kxjobXXXXXX";
    dir_ = ::mkdtemp(tmpl);
  }
  ~JobDir() {
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
  }
  const std::string& path() const { return dir_; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool exists(const std::string& name) const { return ::access((dir_ + "/" + name).c_str(), F_OK) == 0; }
  // Copies every file of an example folder into this one.
  void copy_example(const std::string& example) const {
    std::string cmd = "cp '" + std::string(KX_EXAMPLES_DIR) + "/" + example + "/'* '" + dir_ + "/'";
    if (std::system(cmd.c_str()) != 0) {
    }
  }

 private:
  std::string dir_;
};

struct RunResult {
  int status;
  std::string out;
};

// Runs the engine in-process in dir with stdin text.
inline RunResult run(const JobDir& d, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  int st = kx::run_engine(d.path(), in, out);
  return {st, out.str()};
}

// Builds a fixed-column file from (record, column, text) placements over n
// blank records.
inline std::string records(int n, const std::vector<std::pair<int, std::pair<int, std::string>>>& put) {
  std::vector<std::string> lines(static_cast<size_t>(n), std::string());
  for (const auto& p : put) {
    std::string& l = lines[static_cast<size_t>(p.first - 1)];
    size_t c = static_cast<size_t>(p.second.first - 1);
    if (l.size() < c + p.second.second.size()) l.resize(c + p.second.second.size(), ' ');
    l.replace(c, p.second.second.size(), p.second.second);
  }
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace kxtest
