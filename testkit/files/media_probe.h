// Test support for checking written media files with the command-line tools:
// a shell command's output, and ffprobe's "key=value" report of a movie.
#pragma once
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace kxtest {

// Everything the command writes to its standard output.
inline std::string ShellOutput(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char b[4096];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, p)) > 0) out.append(b, n);
    ::pclose(p);
  }
  return out;
}

// ffprobe's "key=value" lines for a movie: the stream entries asked for
// (with the frames counted), the number of streams, and any error text.
// select names the streams (e.g. "v:0"); empty reports every stream.
inline std::map<std::string, std::string> FfprobeEntries(const std::string& file, const std::string& streamEntries,
                                                         const std::string& select = "") {
  std::map<std::string, std::string> m;
  std::istringstream in(ShellOutput("ffprobe -v error -count_frames " +
                                    (select.empty() ? std::string() : "-select_streams " + select + " ") +
                                    "-show_entries stream=" + streamEntries +
                                    " -show_entries format=nb_streams -of default=noprint_wrappers=1 '" + file +
                                    "' 2>&1"));
  std::string l;
  while (std::getline(in, l)) {
    const size_t eq = l.find('=');
    if (eq != std::string::npos) m[l.substr(0, eq)] = l.substr(eq + 1);
  }
  return m;
}

}  // namespace kxtest
