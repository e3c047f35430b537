// The engine's main program and the entry point that runs it in a job folder.
#pragma once
#include <iosfwd>
#include <string>

namespace kx {

// Reads the job in the current job folder (IO().dir), runs its load stages and
// ends by a stop (EngineStop).
void MAIN();

// The parts of MAIN before it writes anything: RESETRUN gives every table of
// the run its start value; READINPUT reads the job, structure, auxiliary,
// seed, load and deep-member files in their order, with the banner, the
// geometry, masses and state start values between them, and returns the
// restart flag. An input error stops (EngineStop) inside.
void RESETRUN();
int READINPUT();

// Runs MAIN in dir with the given console; returns the exit status.
int run_engine(const std::string& dir, std::istream& in, std::ostream& out);
// The same, with `in` reading the descriptor in_fd through its own buffer, so
// that the waits of a coupled run on the coordinator's lines can be bounded.
int run_engine(const std::string& dir, std::istream& in, std::ostream& out, int in_fd);

}  // namespace kx
