/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * blocks until the number arrives, the child ends or the deadline passes, then exports the display
 * to the whole process, so a later XServer replaces an earlier one's settings. The destructor
 * stops and reaps the child.
 */
#include "testkit/xserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace kxtest {

XServer::XServer() {
  int fds[2];
  if (::pipe(fds) != 0) {
    error_ = "pipe failed";
    return;
  }
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) {
    error_ = "fork failed";
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (pid == 0) {
    // The server dies with the test program, even when the program crashes.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent ended before prctl took effect, no signal would come; a changed parent id
    // reveals that.
    if (::getppid() != parent) ::_exit(127);
    ::close(fds[0]);
    // When the pipe end already is descriptor 3, closing it would cut off the server's report.
    if (fds[1] != 3) {
      ::dup2(fds[1], 3);
      ::close(fds[1]);
    }
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      if (devnull > 3) ::close(devnull);
    }
    ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  pid_ = pid;
  ::close(fds[1]);
  // The server writes its display number and a newline once it accepts clients.
  std::string num;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    int r = ::poll(&p, 1, 200);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) continue;
    char c;
    ssize_t n = ::read(fds[0], &c, 1);
    // The parent has closed its write end, so a server that exits early gives end of file here.
    if (n <= 0) break;
    if (c == '\n') break;
    num += c;
  }
  ::close(fds[0]);
  if (num.empty()) {
    error_ = "Xvfb did not report a display";
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    // Keeps the destructor from signalling a process id already reaped.
    pid_ = -1;
    return;
  }
  display_ = ":" + num;
  ::setenv("DISPLAY", display_.c_str(), 1);
  ::setenv("GDK_BACKEND", "x11", 1);
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

XServer::~XServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

XServer& SharedXServer() {
  static XServer server;
  return server;
}

}  // namespace kxtest
