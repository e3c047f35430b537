// Run-time services of the engine: the console streams, the job folder,
// messages in the engine's forms, waiting for Enter, and stopping the run.
//
// A stop is an exception (EngineStop) caught by run_engine() (driver/main.h),
// so a test can run several jobs in one process and see the exit status of
// each.
#pragma once
#include <initializer_list>
#include <iosfwd>
#include <string>

namespace kx {

struct EngineStop {
  int status;  // 0 after a completed run, 1 after an error stop
};

struct EngineIO {
  std::ostream* out = nullptr;
  std::istream* in = nullptr;
  std::string dir = ".";  // the job's folder
  int in_fd = -1;         // descriptor under `in` when it reads one (the program's own standard input)
};

EngineIO& IO();
std::ostream& CON();
// Sends this thread's console output to out (nullptr: back to the engine's
// console), for a caller that runs whole section analyses on several
// threads at once; the engine's own threads use ConsoleCapture.
void set_thread_console(std::ostream* out);

// Collects this thread's console output while it lives, into a buffer the
// thread keeps for the next capture (a capture inside another one gets a
// buffer of its own), then restores the thread's console. Work run on the
// engine's threads takes its lines with take() and prints them in the order
// of the sequential run.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  // The lines written so far (and an empty buffer after).
  std::string take();

 private:
  struct Stream;
  std::ostream* prev_;
  Stream* buf_;
  bool own_;
};

// A console line written item by item: one leading blank, then the text.
void con_item(const std::string& text);
// A fixed-layout console line, printed as given.
void con_line(const std::string& text);

// The standard wait: the engine's prompt, then one line of input (returns at
// once at the end of input).
void WAIT();
// Waits with msg as the text of the prompt (the message on its own line).
void WAIT(const std::string& msg);

[[noreturn]] void STOP(int status);

// The termination line of the input errors.
extern const char* const TERMINATED;  // "           EXECUTION IS TERMINATED.*"

// Prints each line item by item, waits for Enter and stops with status 1.
[[noreturn]] void fatal(std::initializer_list<std::string> lines);
// "*ERROR*  *" + msg, then the termination line; waits and stops.
[[noreturn]] void input_missing(const std::string& msg);
// "I/O ERROR: " + msg, an optional context line, the termination line.
[[noreturn]] void io_error(const std::string& msg, const std::string& context = std::string());
// A message shown as the text of the wait prompt, then the stop.
[[noreturn]] void prompt_stop(const std::string& msg);

// Looks up an input file of the job folder (trailing blanks ignored, case
// ignored); empty when there is none.
std::string job_file(const std::string& name);
// Path to write a file of the job folder.
std::string job_out(const std::string& name);

}  // namespace kx
