// The few fields of the job file "KOLVEX.JOB" that the tools take, by their
// record and column positions.
#pragma once
#include <string>

namespace kx::tools {

struct JobFields {
  std::string structure_name;  // record 14, columns 42-61
  int first_stage = 1;         // record 19, columns 42-48
  std::string series_field;    // record 20, columns 42-61
  std::string series_shown;    // record 20, columns 42-49
};

// Reads the job file at path, which must hold at least min_records records
// (19 for the first stage number, 20 for the identifier too). Returns an
// empty string, or the error message naming the file and the record.
std::string read_job_fields(const std::string& path, int min_records, JobFields& out);

}  // namespace kx::tools
