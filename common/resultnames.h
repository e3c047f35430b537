// Names of the files the engine writes for a job, formed by the engine's own
// rules, for the engine itself and for every program that reads its files:
//
//   per-stage results   series base + "_" + stage number + extension,
//                       e.g. "FRAME_07.A5E"; the series base is the first run
//                       of at most five non-blank characters of the load
//                       series identifier
//   echoes and others   file base + extension, e.g. "PORTAL.S5E"; the file
//                       base is the first run of at most eight non-blank
//                       characters of the name field
//
// A stage number is written with at least two digits (00 to 09, then 10,
// 100, 1000, 10000); a number that does not fit (below 0, above 99999) is
// written as asterisks. Files are looked up in their folder without regard
// to case.
#pragma once
#include <string>

namespace kx {

// The first run of non-blank characters of a text field, cut to at most
// max_len characters; empty when the field is all blank.
std::string name_word(const std::string& field, size_t max_len);

// Base of the per-stage result files, from the load series identifier.
inline std::string series_base(const std::string& lsid) { return name_word(lsid, 5); }
// Base of the echoes and the other job files, from a name field.
inline std::string file_base(const std::string& name) { return name_word(name, 8); }

// The stage number as a stage file name shows it.
std::string stage_number_text(long long n);

// The per-stage result file of stage (output) number n with extension ext
// (".A5E", ".A5R"); empty when the identifier is blank.
std::string stage_file(const std::string& lsid, long long n, const std::string& ext);

// True when name (any case) is a per-stage result file of the series lsid:
// the series base, "_", a number text exactly as stage_number_text writes
// some stage number, and ".A5E" or ".A5R". Names such as "FRAME_7.A5E" or
// "FRAME_007.A5E", which no run writes and no reader forms, are not.
bool is_stage_file_of(const std::string& lsid, const std::string& name);

// The echo (or other job file) of a name field with extension ext (".S5E",
// ".L5E", ".E5E"); empty when the field is blank.
std::string echo_file(const std::string& name, const std::string& ext);

// Path of the file called name (trailing blanks ignored) in folder: an exact
// match first, then one that differs only in case; empty when there is none.
std::string find_job_file(const std::string& folder, const std::string& name);

}  // namespace kx
