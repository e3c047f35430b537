// File lookup in a job folder. Names are matched without regard to case:
// an exact match is tried first, then a case-insensitive one among the
// folder's entries.
#pragma once
#include <string>
#include <vector>

namespace kx::os {

// Full path of an existing regular file called name (trailing blanks
// ignored) in dir, or an empty string when there is none.
std::string find_file(const std::string& dir, const std::string& name);

// Path for writing name in dir: an existing file of that name in another
// case is reused, otherwise the name is taken as given.
std::string write_path(const std::string& dir, const std::string& name);

bool remove_file(const std::string& path);

// The names of the entries of dir (files and others, without "." and ".."),
// read in one pass; false when the folder cannot be read.
bool list_folder(const std::string& dir, std::vector<std::string>& names);

// True when path is an existing regular file.
bool is_file(const std::string& path);

// dir joined with name ("name" alone for the current folder).
std::string join_path(const std::string& dir, const std::string& name);

}  // namespace kx::os
