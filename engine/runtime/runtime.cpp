#include "runtime/runtime.h"

#include <iostream>
#include <sstream>

#include "os/console.h"
#include "os/files.h"

namespace kx {

const char* const TERMINATED = "           EXECUTION IS TERMINATED.*";

EngineIO& IO() {
  static EngineIO io{&std::cout, &std::cin, "."};
  return io;
}

namespace {
thread_local std::ostream* thread_console = nullptr;
}

std::ostream& CON() { return thread_console != nullptr ? *thread_console : *IO().out; }
void set_thread_console(std::ostream* out) { thread_console = out; }

namespace {
// The capture buffer of a thread, made at its first capture.
std::ostringstream& thread_buffer() {
  thread_local std::ostringstream b;
  return b;
}
thread_local bool capture_busy = false;

std::string take_text(std::ostringstream& b) {
  if (b.tellp() <= 0) return std::string();
  std::string s = b.str();
  b.str(std::string());
  b.clear();
  return s;
}
}  // namespace

ConsoleCapture::ConsoleCapture() : prev_(thread_console), own_(capture_busy) {
  if (own_) {
    buf_ = new std::ostringstream;
  } else {
    buf_ = &thread_buffer();
    capture_busy = true;
  }
  thread_console = buf_;
}

ConsoleCapture::~ConsoleCapture() {
  thread_console = prev_;
  if (own_) {
    delete buf_;
  } else {
    take_text(thread_buffer());
    capture_busy = false;
  }
}

std::string ConsoleCapture::take() { return take_text(*buf_); }

void con_item(const std::string& text) { CON() << ' ' << text << '\n'; }
void con_line(const std::string& text) { CON() << text << '\n'; }

void WAIT() { WAIT("Press Enter to continue."); }

void WAIT(const std::string& msg) {
  CON() << msg << std::endl;
  os::wait_enter(*IO().in);
}

void STOP(int status) {
  CON().flush();
  throw EngineStop{status};
}

void fatal(std::initializer_list<std::string> lines) {
  for (const std::string& l : lines) con_item(l);
  WAIT();
  STOP(1);
}

void input_missing(const std::string& msg) { fatal({"*ERROR*  *" + msg, TERMINATED}); }

void io_error(const std::string& msg, const std::string& context) {
  if (context.empty())
    fatal({"I/O ERROR: " + msg, TERMINATED});
  else
    fatal({"I/O ERROR: " + msg, context, TERMINATED});
}

void prompt_stop(const std::string& msg) {
  WAIT(msg);
  STOP(1);
}

std::string job_file(const std::string& name) { return os::find_file(IO().dir, name); }
std::string job_out(const std::string& name) { return os::write_path(IO().dir, name); }

}  // namespace kx
