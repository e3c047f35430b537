// Whole-job benchmark: runs examples/pushover as shipped (20 concrete
// layers) and with 110 concrete layers, and examples/portal-eqr, each in a
// scratch copy, and prints the time of each run, its iterations and the
// layer-update counters (calls that run the inner loop to its limit, calls
// that need 50 passes or more, all calls).
//
//   build-dir/bench/job_bench [pushover|pushover110|portal ...]
//
// The engine's thread count follows the machine unless KX_THREADS fixes it;
// KX_EXAMPLES names another examples folder than the source tree's.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchkit.h"

namespace {

// The pushover column with 110 concrete layers of the same total depth
// (500 mm) and the same stirrup zone (the middle 400 mm).
std::string layers110(std::string s) {
  const std::string type = "    1   20    2 400.0";
  const std::string layers =
      "    1  25.0  300.0  0.0   0.0   2\n"
      "    1  25.0  300.0  0.35  0.0  16\n"
      "    1  25.0  300.0  0.0   0.0   2\n";
  const std::string layers2 =
      "    1   2.5  300.0  0.0   0.0  10\n"
      "    1   5.0  300.0  0.0   0.0   5\n"
      "    1   5.0  300.0  0.35  0.0  80\n"
      "    1   5.0  300.0  0.0   0.0   5\n"
      "    1   2.5  300.0  0.0   0.0  10\n";
  const auto a = s.find(type), b = s.find(layers);
  if (a == std::string::npos || b == std::string::npos) {
    std::fprintf(stderr, "examples/pushover/PUSH.S5R is not the expected file\n");
    std::exit(2);
  }
  s.replace(b, layers.size(), layers2);
  s.replace(a, type.size(), "    1  110    2 400.0");
  return s;
}

bool is_iteration_line(const std::string& t) {
  // "      <iteration>      <convergence>"
  size_t i = 0;
  int fields = 0;
  while (i < t.size()) {
    while (i < t.size() && t[i] == ' ') ++i;
    if (i == t.size()) break;
    const size_t j = i;
    while (i < t.size() && t[i] != ' ') {
      if (!std::isdigit(static_cast<unsigned char>(t[i])) && t[i] != '.') return false;
      ++i;
    }
    if (i > j) ++fields;
  }
  return fields == 2;
}

void run(const std::string& name) {
  // The examples of the source tree, or those of KX_EXAMPLES (a copy of
  // the program measured away from its tree).
  const char* given = std::getenv("KX_EXAMPLES");
  const bench::fs::path ex = given != nullptr && *given != '\0' ? given : KX_EXAMPLES_DIR;
  bench::fs::path dir;
  if (name == "pushover" || name == "pushover110") {
    dir = bench::copy_job(ex / "pushover", name);
    if (name == "pushover110") bench::write_text(dir / "PUSH.S5R", layers110(bench::read_text(dir / "PUSH.S5R")));
  } else if (name == "portal") {
    dir = bench::copy_job(ex / "portal-eqr", name);
  } else {
    std::fprintf(stderr, "unknown job %s (pushover, pushover110, portal)\n", name.c_str());
    std::exit(2);
  }
  const bench::Run r = bench::run_job(dir);
  long iters = 0;
  for (const auto& l : r.lines) iters += is_iteration_line(l.text);
  std::printf("%-12s status %d  time %8.3f s  iterations %6ld (%.3f ms each)\n", name.c_str(), r.status, r.sec,
              iters, iters ? 1e3 * r.sec / iters : 0.0);
  std::printf("%-12s layer updates %lld, reaching 50 passes %lld, exhausting the inner loop %lld (%.3f%%)\n",
              name.c_str(), r.conv[3], r.conv[2], r.conv[1], r.conv[3] ? 100.0 * r.conv[1] / r.conv[3] : 0.0);
  std::fflush(stdout);
  bench::fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  const char* th = std::getenv("KX_THREADS");
  std::printf("KX_THREADS=%s\n", th ? th : "(unset: the machine's cores)");
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) run(argv[i]);
  } else {
    for (const char* n : {"pushover", "pushover110", "portal"}) run(n);
  }
  return 0;
}
