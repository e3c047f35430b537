// Test support: runs a tool in a fresh folder with its standard input fed
// from a text and its output captured.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace kx::tooltest {

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void spit(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

inline std::string crlf(const std::string& lf) {
  std::string r;
  for (char c : lf) {
    if (c == '\n') r.push_back('\r');
    r.push_back(c);
  }
  return r;
}

struct Result {
  int status = -1;
  std::string out, err;
};

// A temporary job folder; removed with its files at the end of the test.
class Folder {
 public:
  Folder() {
    char tmpl[] = "/tmp/kx_tools_XXXXXX";
    const char* p = ::mkdtemp(tmpl);
    EXPECT_NE(p, nullptr);
    base_ = p ? p : "/tmp";
    dir_ = base_ + "/job";
    ::mkdir(dir_.c_str(), 0700);
  }
  ~Folder() { std::system(("rm -rf '" + base_ + "'").c_str()); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void put(const std::string& name, const std::string& text) const { spit(path(name), text); }
  std::string get(const std::string& name) const { return slurp(path(name)); }
  bool has(const std::string& name) const { return exists(path(name)); }

  // Copies a fixture file, under another name when given.
  void copy(const std::string& from, const std::string& as = "") const {
    std::string name = as.empty() ? from.substr(from.rfind('/') + 1) : as;
    put(name, slurp(from));
  }

  std::set<std::string> names() const {
    std::set<std::string> r;
    if (DIR* d = ::opendir(dir_.c_str())) {
      while (dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") r.insert(e->d_name);
      ::closedir(d);
    }
    return r;
  }

  Result run(const std::string& exe, const std::string& input) const {
    spit(base_ + "/stdin", input);
    std::string cmd = "cd '" + dir_ + "' && '" + exe + "' < '" + base_ + "/stdin' > '" + base_ +
                      "/stdout' 2> '" + base_ + "/stderr'";
    int rc = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(base_ + "/stdout");
    r.err = slurp(base_ + "/stderr");
    // In a sanitizer build a finding in the program fails the test that ran
    // it, whatever else the test checks (UBSan reports and carries on).
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << exe << ":\n" << r.err;
    EXPECT_EQ(r.err.find("runtime error:"), std::string::npos) << exe << ":\n" << r.err;
    return r;
  }

 private:
  std::string base_, dir_;
};

}  // namespace kx::tooltest
