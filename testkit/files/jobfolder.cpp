/*
 * Gives each test a private directory under /tmp with the job folder inside it, and runs shell
 * commands and built programs against that folder. The constructor makes both levels and the
 * destructor removes the tree. File calls resolve a name against the job folder and go through
 * slurp and spit. A run keeps its streams one level up, out of the folder's listing, while
 * run_example leaves console.txt among the job's files.
 */
#include "testkit/jobfolder.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kxtest {

std::string slurp(const std::string& path) {
  // Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty
  // string, so exists() is needed to tell it from an empty one.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void spit(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

JobFolder::JobFolder() {
  // mkdtemp overwrites the X's in place, so this must be a writable array.
  char tmpl[] = "/tmp/kxjob_XXXXXX";
  const char* p = ::mkdtemp(tmpl);
  EXPECT_NE(p, nullptr);
  // The fallback value is also the mark by which the destructor knows not to delete /tmp itself.
  base_ = p ? p : "/tmp";
  dir_ = base_ + "/job";
  ::mkdir(dir_.c_str(), 0700);
}

JobFolder::~JobFolder() {
  if (base_ != "/tmp" && std::system(("rm -rf '" + base_ + "'").c_str()) != 0) {
  }
}

void JobFolder::write(const std::string& name, const std::string& text) const { spit(path(name), text); }

std::string JobFolder::read(const std::string& name) const { return slurp(path(name)); }

bool JobFolder::exists(const std::string& name) const {
  struct stat st;
  return ::stat(path(name).c_str(), &st) == 0;
}

void JobFolder::remove(const std::string& name) const { ::unlink(path(name).c_str()); }

std::set<std::string> JobFolder::names() const {
  std::set<std::string> r;
  if (DIR* d = ::opendir(dir_.c_str())) {
    while (dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") r.insert(e->d_name);
    ::closedir(d);
  }
  return r;
}

void JobFolder::copy(const std::string& from, const std::string& as) const {
  // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole name is kept.
  const std::string name = as.empty() ? from.substr(from.rfind('/') + 1) : as;
  write(name, slurp(from));
}

void JobFolder::copy_example(const std::string& example) const {
  // The star stands outside the quotes so that the shell expands it.
  const std::string cmd = "cp '" + std::string(KX_EXAMPLES_DIR) + "/" + example + "/'* '" + dir_ + "/'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

ProgramResult JobFolder::run(const std::string& exe, const std::string& input) const {
  spit(base_ + "/stdin", input);
  const std::string cmd = "cd '" + dir_ + "' && '" + exe + "' < '" + base_ + "/stdin' > '" + base_ +
                          "/stdout' 2> '" + base_ + "/stderr'";
  const int rc = std::system(cmd.c_str());
  ProgramResult r;
  // A shell that did not exit normally gives -1.
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = slurp(base_ + "/stdout");
  r.err = slurp(base_ + "/stderr");
  // In a sanitizer build a finding in the program fails the test that ran
  // it, whatever else the test checks (UBSan reports and carries on).
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << exe << ":\n" << r.err;
  EXPECT_EQ(r.err.find("runtime error:"), std::string::npos) << exe << ":\n" << r.err;
  return r;
}

bool JobFolder::run_example(const std::string& example, int stages) const {
  const std::string cp = "cp '" + std::string(KX_EXAMPLES_DIR) + "/" + example + "/'* '" + dir_ + "/'";
  if (std::system(cp.c_str()) != 0) return false;
  if (stages > 0) {
    // The engine reads the count in columns 42-48 of its line.
    std::string job = read("KOLVEX.JOB");
    const size_t at = job.find("No. of Load Stages");
    if (at == std::string::npos) return false;
    // Seven columns and the terminating zero; 5 stages become six blanks and a 5, which leaves the
    // columns after the field in place.
    char field[8];
    std::snprintf(field, sizeof field, "%7d", stages);
    job.replace(at + 41, 7, field);
    write("KOLVEX.JOB", job);
  }
  const std::string run = "cd '" + dir_ + "' && '" + KX_FRAMECORE + "' < /dev/null > console.txt 2>&1";
  return std::system(run.c_str()) == 0;
}

}  // namespace kxtest
