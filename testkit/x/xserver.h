// Test support: a private X server for the viewer's tests.
//
// Each test program starts its own Xvfb on a display the server picks itself
// (-displayfd), so tests running in parallel never collide, and stops it by
// its process id. The display is exported as DISPLAY, together with the
// settings that put GTK on X11 and Mesa on its software renderer.
#pragma once
#include <sys/types.h>

#include <string>

namespace kxtest {

class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return pid_ > 0 && !display_.empty(); }
  // ":N", or empty when the server did not start.
  const std::string& display() const { return display_; }
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
};

// The one server of the running test program, started at the first call.
XServer& SharedXServer();

}  // namespace kxtest
