// A temporary job folder for the tests of the engine, the tools and the
// viewer: made fresh for each test and removed with its files at the end.
// Files are written and read by name; the example jobs are copied in, and
// the built programs run in it with their standard input fed from a text and
// their output captured.
#pragma once
#include <set>
#include <string>

namespace kxtest {

std::string slurp(const std::string& path);
void spit(const std::string& path, const std::string& text);

// A program's exit status and its standard output and error streams.
struct ProgramResult {
  int status = -1;
  std::string out, err;
};

class JobFolder {
 public:
  JobFolder();
  ~JobFolder();
  JobFolder(const JobFolder&) = delete;
  JobFolder& operator=(const JobFolder&) = delete;

  // The folder, and the path of the file called name in it.
  const std::string& path() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  void write(const std::string& name, const std::string& text) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  void remove(const std::string& name) const;
  // The names of the folder's files.
  std::set<std::string> names() const;

  // Copies a file into the folder, under another name when given.
  void copy(const std::string& from, const std::string& as = "") const;
  // Copies every file of an example job (examples/<example>).
  void copy_example(const std::string& example) const;

  // Runs the program exe in the folder with input on its standard input. A
  // sanitizer report on its standard error fails the calling test.
  ProgramResult run(const std::string& exe, const std::string& input) const;
  // Copies an example and runs the built engine on it (its console in
  // console.txt); with stages > 0 the job's number of load stages is cut to
  // that many. True when the engine ends normally.
  bool run_example(const std::string& example, int stages = 0) const;

 private:
  std::string base_, dir_;  // the run's streams live in base_, the job in dir_
};

}  // namespace kxtest
