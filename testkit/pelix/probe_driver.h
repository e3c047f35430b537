// Test support for driving Pelix through its test probe: runs of the program
// on a private X server with a probe folder holding the script, and readers
// of the state dumps and the message log.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/xserver.h"

namespace kxtest {

struct PelixResult {
  int status = -1;      // exit status; -1 when it had to be killed
  bool timedOut = false;
};

// Runs Pelix with the script in a probe folder, its settings in home, and
// waits for it (killing it after timeoutSec).
inline PelixResult RunPelix(const XServer& x, const std::string& probeDir, const std::string& home,
                            const std::vector<std::string>& script, const std::vector<std::string>& args = {},
                            int timeoutSec = 90) {
  {
    std::ofstream s(probeDir + "/script");
    for (const auto& l : script) s << l << "\n";
  }
  PelixResult r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("DISPLAY", x.display().c_str(), 1);
    ::setenv("GDK_BACKEND", "x11", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("PELIX_TEST_PROBE", probeDir.c_str(), 1);
    ::setenv("PELIX_LOAD_PAUSE_MS", "0", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    const int err = ::open((probeDir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    std::vector<char*> argv;
    static char name[] = PELIX_PROGRAM;
    argv.push_back(name);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(PELIX_PROGRAM, argv.data());
    ::_exit(127);
  }
  // A sanitizer report on Pelix's standard error fails the test (the
  // sanitized build of the viewer ends Pelix at the first one).
  auto reports = [&] {
    std::ifstream e(probeDir + "/stderr.txt");
    std::stringstream text;
    text << e.rdbuf();
    const std::string err = text.str();
    for (const char* mark : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"}) {
      const size_t at = err.find(mark);
      if (at != std::string::npos) ADD_FAILURE() << "Pelix: " << err.substr(at < 300 ? 0 : at - 300, 4000);
    }
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSec);
  int st = 0;
  for (;;) {
    const pid_t w = ::waitpid(pid, &st, WNOHANG);
    if (w == pid) break;
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &st, 0);
      r.timedOut = true;
      reports();
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  reports();
  return r;
}

// "key = value" lines of a dump (the last value of a repeated key wins).
inline std::map<std::string, std::string> ReadDump(const std::string& path) {
  std::map<std::string, std::string> m;
  std::ifstream in(path);
  std::string l;
  while (std::getline(in, l)) {
    const size_t at = l.find(" = ");
    if (at == std::string::npos) {
      const size_t eq = l.find(" =");
      if (eq != std::string::npos && eq + 2 == l.size()) m[l.substr(0, eq)] = "";
      continue;
    }
    m[l.substr(0, at)] = l.substr(at + 3);
  }
  return m;
}

// The records of messages.log.
inline std::vector<std::string> ReadMessages(const std::string& probeDir) {
  std::vector<std::string> out;
  std::ifstream in(probeDir + "/messages.log");
  std::string l, rec;
  bool any = false;
  while (std::getline(in, l)) {
    if (l == "----") {
      out.push_back(rec);
      rec.clear();
      any = false;
      continue;
    }
    rec += (any ? "\n" : "") + l;
    any = true;
  }
  return out;
}

// A probe folder and a settings home for one test, kept (with the probe's
// screenshots and dumps) under the build folder when the test fails.
class ProbeDirs {
 public:
  ProbeDirs() {
    char t[] = "/tmp/pelixXXXXXX";
    root_ = ::mkdtemp(t);
    probe_ = root_ + "/probe";
    home_ = root_ + "/home";
    ::mkdir(probe_.c_str(), 0755);
    ::mkdir(home_.c_str(), 0755);
  }
  ~ProbeDirs() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info && info->result()->Failed()) {
      const std::string keep = std::string(PELIX_FAILURE_DIR) + "/" + info->test_suite_name() + "." + info->name();
      Shell("rm -rf '" + keep + "' && mkdir -p '" + keep + "' && cp -r '" + root_ + "/.' '" + keep + "/'");
      std::fprintf(stderr, "probe files kept in %s\n", keep.c_str());
    }
    Shell("rm -rf '" + root_ + "'");
  }
  const std::string& root() const { return root_; }
  const std::string& probe() const { return probe_; }
  const std::string& home() const { return home_; }
  std::string file(const std::string& name) const { return probe_ + "/" + name; }
  static void Shell(const std::string& cmd) {
    if (std::system(cmd.c_str()) != 0) {
    }
  }

 private:
  std::string root_, probe_, home_;
};

// A test that drives Pelix: an X server of its own and a probe folder, made
// before the test body runs (a server that does not start fails the test in
// SetUp, and the body is skipped).
class PelixTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x.ok()); }

  XServer x;
  ProbeDirs d;
};

// The whole text of a file ("" when it cannot be read).
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits up to ms milliseconds for a file to exist with some content.
inline bool WaitForFile(const std::string& path, int ms) {
  struct stat st;
  for (int t = 0; t < ms; t += 20) {
    if (::stat(path.c_str(), &st) == 0 && st.st_size > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The whitespace-separated integers at the start of a text.
inline std::vector<int> Ints(const std::string& text) {
  std::istringstream in(text);
  std::vector<int> v;
  int n;
  while (in >> n) v.push_back(n);
  return v;
}

#if defined(KX_EXAMPLES_DIR) && defined(KX_FRAMECORE)
// Copies an example's input files into a new folder made from the mkdtemp
// template and runs the engine there, its console in console.txt; the folder.
inline std::string RunExampleInTemp(const std::string& example, const std::string& tmpl) {
  std::vector<char> t(tmpl.begin(), tmpl.end());
  t.push_back('\0');
  const std::string dir = ::mkdtemp(t.data());
  ProbeDirs::Shell("cp '" + std::string(KX_EXAMPLES_DIR) + "/" + example + "/'* '" + dir + "/' && cd '" + dir +
                   "' && '" + KX_FRAMECORE + "' < /dev/null > console.txt");
  return dir;
}

// Pelix tests on an example the engine runs once for the suite, in a
// temporary folder removed after it. The suite (Suite, so that each keeps a
// folder of its own) runs its example from its SetUpTestSuite with RunJob.
template <class Suite>
class PelixJobTest : public PelixTest {
 protected:
  static void RunJob(const std::string& example, const std::string& tmpl) { dir_ = RunExampleInTemp(example, tmpl); }
  static void TearDownTestSuite() { ProbeDirs::Shell("rm -rf '" + dir_ + "'"); }
  static std::string Job() { return dir_ + "/KOLVEX.JOB"; }
  // A copy of the run job in a folder of its own under the test's root; the folder.
  static std::string CopyJob(const ProbeDirs& d, const std::string& name) {
    const std::string to = d.root() + "/" + name;
    ProbeDirs::Shell("cp -r '" + dir_ + "' '" + to + "'");
    return to;
  }
  inline static std::string dir_;
};
#endif

}  // namespace kxtest
