// The job control file "KOLVEX.JOB", the auxiliary file "KX5.AUX" and the
// engine's file-name rule.
#pragma once
#include <string>
#include <vector>

namespace kx {

// Joins a 20-character base name and a 4-character extension into the
// 15-character blank-padded file name: leading blanks dropped, the name
// ending at its first blank or after 8 characters.
std::string FNAME(const std::string& base, const std::string& ext);

// Reads the job file into the job tables; stops the run on a missing file,
// a reading error or a rejected value.
void READJOB();

// Reads "KX5.AUX" into the auxiliary switches.
void READAUX();

// Record access for the fixed-column readers: record k (1-based) of a file
// read whole; stops with the reading error when the file is shorter.
class RecordFile {
 public:
  RecordFile(std::string label, std::vector<std::string> lines)
      : label_(std::move(label)), lines_(std::move(lines)) {}
  const std::string& rec(int k) const;
  int ival(int k, int c1, int c2) const;
  double rval(int k, int c1, int c2) const;
  std::string text(int k, int c1, int c2) const;
  size_t size() const { return lines_.size(); }

 private:
  std::string label_;
  std::vector<std::string> lines_;
};

// "(LINE:" with the record number, the context line of the reading errors.
std::string line_context(int k);

}  // namespace kx
