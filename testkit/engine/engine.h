// Test support for the engine: its console captured, and whole-engine runs
// in-process in a job folder (testkit/jobfolder.h).
#pragma once
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/textfile.h"
#include "driver/main.h"
#include "runtime/runtime.h"
#include "testkit/jobfolder.h"

namespace kxtest {

// The engine's console captured, and its job folder set to dir, for the
// lifetime of the object.
struct Console {
  std::ostringstream out;
  std::istringstream in;
  kx::EngineIO saved;
  explicit Console(const std::string& dir = ".") : saved(kx::IO()) { kx::IO() = kx::EngineIO{&out, &in, dir}; }
  ~Console() { kx::IO() = saved; }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  // The text written since the last call.
  std::string take() {
    std::string s = out.str();
    out.str("");
    return s;
  }
};

// A fresh job folder that is the engine's job folder, with its console
// captured in con.
struct InDir {
  JobFolder dir;
  Console cap{dir.path()};
  std::ostringstream& con = cap.out;
};

// Runs f with a captured console (reading `input`) in the job folder dir;
// returns the console text and the stop status (-1 when f did not stop the
// engine).
template <class F>
std::pair<std::string, int> captured(const std::string& dir, F f, const std::string& input = "") {
  Console c(dir);
  c.in.str(input);
  int status = -1;
  try {
    f();
  } catch (const kx::EngineStop& s) {
    status = s.status;
  }
  return {c.out.str(), status};
}
template <class F>
std::pair<std::string, int> captured(const JobFolder& d, F f, const std::string& input = "") {
  return captured(d.path(), f, input);
}
template <class F>
std::pair<std::string, int> captured(F f) {
  return captured(std::string("."), f);
}

struct RunResult {
  int status;
  std::string out;
};

// Runs the engine in-process in dir with stdin text.
inline RunResult run(const JobFolder& d, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  int st = kx::run_engine(d.path(), in, out);
  return {st, out.str()};
}

// Replaces the value after `label` in a fixed-layout file of the folder,
// keeping the value's last column (the readers take fixed columns); a value
// wider than the room it had is written after one blank.
inline void set_value(const JobFolder& d, const std::string& file, const std::string& label,
                      const std::string& value) {
  std::string s = d.read(file);
  std::smatch mt;
  if (!std::regex_search(s, mt, std::regex(label + "([ ]+)([^ \\n]+)"))) {
    ADD_FAILURE() << "no " << label << " in " << file;
    return;
  }
  const size_t room = static_cast<size_t>(mt.length(1) + mt.length(2));
  const std::string field = value.size() < room ? std::string(room - value.size(), ' ') + value : " " + value;
  s.replace(static_cast<size_t>(mt.position(1)), room, field);
  d.write(file, s);
}

// Rewrites the job file's line of load case 1, whose file is `name`: its
// initial and final factors, increment and case type (one repetition, no
// cycle increment).
inline void set_case(const JobFolder& d, const std::string& name, double init, double fin, double inc,
                     int type = 1) {
  std::string s = d.read("KOLVEX.JOB");
  const size_t at = s.find("    1" + name);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no load case " << name << " in KOLVEX.JOB";
    return;
  }
  char line[128];
  std::snprintf(line, sizeof line, "    1%-20s%10.3f%10.3f%10.3f%6d%6d%10.1f", name.c_str(), init, fin, inc, type, 1,
                0.0);
  s.replace(at, s.find('\n', at) - at, line);
  d.write("KOLVEX.JOB", s);
}

// Replaces the first occurrence of `from` in a file of the folder.
inline void replace_text(const JobFolder& d, const std::string& file, const std::string& from,
                         const std::string& to) {
  std::string s = d.read(file);
  const size_t at = s.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no \"" << from << "\" in " << file;
    return;
  }
  s.replace(at, from.size(), to);
  d.write(file, s);
}

// How often `what` occurs in s.
inline int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// The second number of the row whose first word is `key` in the table that
// follows the line holding `title` (NaN when there is none).
inline double table_value(const std::string& text, const std::string& title, const std::string& key) {
  const size_t at = text.find(title);
  if (at == std::string::npos) return std::nan("");
  std::istringstream in(text.substr(at));
  std::string l;
  while (std::getline(in, l)) {
    std::istringstream w(l);
    std::string first;
    double v;
    if (w >> first && first == key && w >> v) return v;
  }
  return std::nan("");
}

// n blanks, for expected fixed-layout lines.
inline std::string B(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The lines, each ended by a line feed.
inline std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// The iteration lines of every load stage on a stand-alone run's console:
// the number of the last iteration and the factors, stage by stage.
struct StageIterations {
  int last = 0;
  std::vector<double> factors;
};
inline std::vector<StageIterations> stage_iterations(const std::string& out) {
  std::vector<StageIterations> st;
  std::istringstream in(out);
  std::string l;
  while (std::getline(in, l)) {
    if (l.find("LOAD STAGE NO.:") != std::string::npos) st.emplace_back();
    int n;
    double f;
    char extra;
    if (!st.empty() && std::sscanf(l.c_str(), " %d %lf %c", &n, &f, &extra) == 2) {
      st.back().last = n;
      st.back().factors.push_back(f);
    }
  }
  return st;
}

// Builds a fixed-column file from (record, column, text) placements over n
// blank records.
inline std::string records(int n, const std::vector<std::pair<int, std::pair<int, std::string>>>& put) {
  std::vector<std::string> lines(static_cast<size_t>(n), std::string());
  for (const auto& p : put) {
    std::string& l = lines[static_cast<size_t>(p.first - 1)];
    size_t c = static_cast<size_t>(p.second.first - 1);
    if (l.size() < c + p.second.second.size()) l.resize(c + p.second.second.size(), ' ');
    l.replace(c, p.second.second.size(), p.second.second);
  }
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace kxtest
