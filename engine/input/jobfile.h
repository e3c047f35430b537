// The job control file "KOLVEX.JOB", the auxiliary file "KX5.AUX" and the
// engine's file-name rule.
#pragma once
#include <string>
#include <string_view>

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
// read whole into one buffer; stops with the reading error when the file is
// shorter. The records are found by walking the buffer from the last one
// asked for, so reading them in file order walks it once.
class RecordFile {
 public:
  RecordFile(std::string label, std::string bytes) : label_(std::move(label)), bytes_(std::move(bytes)) {}
  std::string_view rec(int k) const;
  int ival(int k, int c1, int c2) const;
  double rval(int k, int c1, int c2) const;
  std::string text(int k, int c1, int c2) const;
  // The file's bytes, for a free-format reader of its later blocks.
  std::string_view bytes() const { return bytes_; }

 private:
  std::string label_;
  std::string bytes_;
  // The last record found: its number and byte offsets (offsets, so that
  // moving the file keeps them true).
  mutable int at_k_ = 0;
  mutable size_t at_pos_ = 0, at_len_ = 0, next_pos_ = 0;
};

// "(LINE:" with the record number, the context line of the reading errors.
std::string line_context(int k);

}  // namespace kx
