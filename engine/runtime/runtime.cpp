/*
 * Routes each thread's console text and ends a run by exception. Output goes through CON(), which
 * picks the thread's own stream if one is set and otherwise the shared one in IO(). ConsoleCapture
 * points that thread stream at a string buffer and puts the previous one back on destruction, so
 * nested captures must end in reverse order. The error helpers print, wait for Enter and leave
 * through STOP(), which throws.
 */
#include "runtime/runtime.h"

#include <iostream>
#include <ostream>
#include <streambuf>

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

// A stream buffer that appends to a string: a capture that catches nothing
// (nearly every one) costs no more than a look at the string's size.
class StringBuf : public std::streambuf {
 public:
  std::string text;

 protected:
  // No put area is set, so single characters arrive here and strings in xsputn; not_eof keeps the
  // result from reading as a failure.
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) text.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* p, std::streamsize n) override {
    text.append(p, static_cast<size_t>(n));
    return n;
  }
};

thread_local bool capture_busy = false;

}  // namespace

struct ConsoleCapture::Stream {
  StringBuf buf;
  std::ostream out{&buf};
};

ConsoleCapture::ConsoleCapture() : prev_(thread_console), own_(capture_busy) {
  thread_local Stream mine;  // the thread's own, made at its first capture
  // own_ was read before capture_busy is set below: false lets an outer capture borrow the
  // thread's stream, true gives a nested one its own, so their texts don't mix.
  buf_ = own_ ? new Stream : &mine;
  capture_busy = true;
  thread_console = &buf_->out;
}

ConsoleCapture::~ConsoleCapture() {
  thread_console = prev_;
  if (own_) {
    delete buf_;
  } else {
    buf_->buf.text.clear();
    buf_->out.clear();
    capture_busy = false;
  }
}

std::string ConsoleCapture::take() {
  std::string s;
  if (!buf_->buf.text.empty()) s.swap(buf_->buf.text);
  return s;
}

void con_item(const std::string& text) { CON() << ' ' << text << '\n'; }
void con_line(const std::string& text) { CON() << text << '\n'; }

void WAIT() { WAIT("Press Enter to continue."); }

void WAIT(const std::string& msg) {
  // endl flushes, so the prompt is out before the read blocks.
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
  // An empty context would otherwise print as a line holding one blank.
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
