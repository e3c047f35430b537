// Test support for the data layer: a temporary job folder, and runs of the
// built engine on an example job in it.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "viewer/data/app_services.h"

namespace vdtest {

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Folder {
 public:
  Folder() {
    char tmpl[] = "/tmp/kx_vdata_XXXXXX";
    const char* p = ::mkdtemp(tmpl);
    EXPECT_NE(p, nullptr);
    dir_ = p ? p : "/tmp";
  }
  ~Folder() {
    if (dir_ != "/tmp" && std::system(("rm -rf '" + dir_ + "'").c_str()) != 0) {
    }
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary | std::ios::trunc) << text;
  }
  std::string get(const std::string& name) const { return slurp(path(name)); }
  void remove(const std::string& name) const { ::unlink(path(name).c_str()); }
  // Copies an example's input files and runs the engine on them; true when
  // the engine ends normally.
  bool run_example(const std::string& example) const {
    const std::string cp = "cp '" + std::string(KX_EXAMPLES_DIR) + "/" + example + "/'* '" + dir_ + "/'";
    if (std::system(cp.c_str()) != 0) return false;
    const std::string run = "cd '" + dir_ + "' && '" + KX_FRAMECORE + "' < /dev/null > console.txt 2>&1";
    return std::system(run.c_str()) == 0;
  }

 private:
  std::string dir_;
};

// Records the message boxes shown while it lives.
class MessageLog : public CMessageSink {
 public:
  MessageLog() { SetMessageSink(this); }
  ~MessageLog() override { SetMessageSink(nullptr); }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

}  // namespace vdtest
