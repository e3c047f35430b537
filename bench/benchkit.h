// Helpers of the whole-job benchmarks: a scratch job folder, a console
// stream that stamps every line with the time it was written, and the
// counters the engine prints at the end of a run.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "driver/main.h"
#include "runtime/runtime.h"

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// A fresh folder under the system's temporary folder.
inline fs::path scratch(const std::string& tag) {
  fs::path base = fs::temp_directory_path() / ("kx-bench-" + tag + "-XXXXXX");
  std::string s = base.string();
  std::vector<char> buf(s.begin(), s.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  return fs::path(buf.data());
}

inline fs::path copy_job(const fs::path& from, const std::string& tag) {
  const fs::path to = scratch(tag);
  for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
  return to;
}

inline std::string read_text(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void write_text(const fs::path& p, const std::string& s) {
  std::ofstream f(p, std::ios::binary);
  f << s;
}

// Console lines with the time each one was completed.
class StampBuf : public std::streambuf {
 public:
  struct Line {
    double t;  // seconds since construction
    std::string text;
  };
  StampBuf() : t0_(Clock::now()) {}
  const std::vector<Line>& lines() const { return lines_; }

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return 0;
    if (c == '\n') {
      lines_.push_back({seconds(t0_, Clock::now()), cur_});
      cur_.clear();
    } else {
      cur_.push_back(static_cast<char>(c));
    }
    return c;
  }

 private:
  Clock::time_point t0_;
  std::string cur_;
  std::vector<Line> lines_;
};

struct Run {
  int status = 0;
  double sec = 0;                // whole run
  std::vector<StampBuf::Line> lines;
  long long conv[4] = {0, 0, 0, 0};  // CONV(1..3): calls exhausting the inner loop, reaching 50 passes, all calls
};

// Runs the engine on the job in dir (unattended) and reads its counters.
inline Run run_job(const fs::path& dir) {
  StampBuf sb;
  std::ostream out(&sb);
  std::istringstream in;
  Run r;
  const auto t0 = Clock::now();
  r.status = kx::run_engine(dir.string(), in, out);
  r.sec = seconds(t0, Clock::now());
  r.lines = sb.lines();
  for (const auto& l : r.lines) {
    for (int k = 1; k <= 3; ++k) {
      const std::string key = "CONV(" + std::to_string(k) + "):";
      const auto p = l.text.find(key);
      if (p != std::string::npos) r.conv[k] = std::atoll(l.text.c_str() + p + key.size());
    }
  }
  return r;
}

}  // namespace bench
