// Test support for the data layer: a temporary job folder, and runs of the
// built engine on an example job in it.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
  // With stages > 0 the job's number of load stages is cut to that many.
  bool run_example(const std::string& example, int stages = 0) const {
    const std::string cp = "cp '" + std::string(KX_EXAMPLES_DIR) + "/" + example + "/'* '" + dir_ + "/'";
    if (std::system(cp.c_str()) != 0) return false;
    if (stages > 0) {
      // The engine reads the count in columns 42-48 of its line.
      std::string job = get("KOLVEX.JOB");
      const size_t at = job.find("No. of Load Stages");
      if (at == std::string::npos) return false;
      char field[8];
      std::snprintf(field, sizeof field, "%7d", stages);
      job.replace(at + 41, 7, field);
      put("KOLVEX.JOB", job);
    }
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
