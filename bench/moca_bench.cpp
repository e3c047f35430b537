// Sectional analysis benchmark: MOCA on a member type at the capacity
// (110 concrete layers, 30 bar layers) along a curvature path that cracks
// the section and yields its bars; reports layer updates per second on one
// thread, the calls that ran the layer's inner loop to its limit, and layer
// updates per second with the members in parallel on all threads.
#include <chrono>
#include <cstdio>
#include <sstream>
#include <vector>

#include "runtime/runtime.h"
#include "tables/model.h"
#include "tables/state.h"
#include "os/threads.h"
#include "section/layer.h"
#include "section/moca.h"
#include "section/section_testkit.h"

int main() {
  std::ostringstream out;
  std::istringstream in;
  kx::IO() = kx::EngineIO{&out, &in, "."};

  kxtest::SectionSpec s;
  s.b = 400;
  s.H = 800;
  s.nl = kx::MAXCLAY;
  s.RhoT = 0.002;
  for (int k = 0; k < kx::MAXSLAY; ++k) {
    const double y = k < 15 ? 50 + 10 * k : 610 + 10 * (k - 15);
    s.bars.push_back(kxtest::BarSpec{y, 300});
  }
  kxtest::make_section(s);
  kx::Model& M = kx::MDL();
  M.MODELOPT(kx::OPT_COMP_BASE) = 1;
  M.MODELOPT(kx::OPT_COMP_SOFTENING) = 4;
  M.MODELOPT(kx::OPT_TENSION_STIFF) = 3;
  M.MODELOPT(kx::OPT_TENSION_SOFT) = 1;
  M.MODELOPT(kx::OPT_STEEL_HYST) = 3;
  M.ISHEAR = 0;

  const int steps = 400, repeats = 10;
  kx::LinkTables links;
  auto path = [&](int m, int i, double& Msum) {
    const double k = 3e-5 * i / steps;  // up to 3e-5 1/mm: cracked and yielded
    double N = 0, V = 100, Mo = 0, em = 0, cu = 0, g = 0;
    int fail = 0;
    kx::MOCA(1, m, N, V, Mo, -0.0004 - k * 200, -0.0004 + k * 600, em, cu, g, 0, 0, fail, 0, 1, 0, 101, links);
    Msum += Mo;
  };

  // One thread: member 1 along the path, ten times.
  long long calls = 0;
  double Msum = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int rep = 0; rep < repeats; ++rep) {
    for (int i = 1; i <= steps; ++i) {
      path(1, i, Msum);
      ++calls;
    }
  }
  auto t1 = std::chrono::steady_clock::now();
  double sec = std::chrono::duration<double>(t1 - t0).count();
  double updates = static_cast<double>(calls) * kx::MAXCLAY;
  std::printf("one thread: MOCA calls: %lld, layer updates: %.0f, time %.3f s\n", calls, updates, sec);
  std::printf("one thread: layer updates per second: %.3e (checksum %.6e)\n", updates / sec, Msum);
  std::printf("cracked: %d, largest bar strain (milli-strain): %.3f\n", kx::STATE().CRACKFLAG(1),
              kx::STATE().MEMSECT(kx::SECT_ESLMAX, 1));
  std::printf("layer updates exhausting the inner loop: %lld of %lld\n", kx::STATE().CONVCNT(1),
              kx::STATE().CONVCNT(3));

  // All threads: as many members of the type as four per thread, each along
  // the path, the members of a step in parallel as the iteration's member
  // update runs them.
  const int threads = kx::engine_threads();
  const int members = 4 * threads;
  kx::Model& Mm = kx::MDL();
  Mm.NMEMB = members;
  for (int m = 1; m <= members; ++m) {
    Mm.MEMTYPE(m) = 1;
    Mm.MEMEC(m) = Mm.MEMEC(1);
    Mm.MEMAREA0(m) = Mm.MEMAREA0(1);
  }
  kx::INITSTATE();
  std::vector<double> sums(static_cast<size_t>(members) + 1, 0.0);
  t0 = std::chrono::steady_clock::now();
  for (int i = 1; i <= steps; ++i)
    kx::parallel_for(members, [&](int j) {
      // Each member's counters and console lines of its own, as in the engine.
      long long counts[3] = {0, 0, 0};
      std::ostringstream lines;
      kx::set_thread_layer_counts(counts);
      kx::set_thread_console(&lines);
      path(j + 1, i, sums[static_cast<size_t>(j) + 1]);
      kx::set_thread_console(nullptr);
      kx::set_thread_layer_counts(nullptr);
    });
  t1 = std::chrono::steady_clock::now();
  sec = std::chrono::duration<double>(t1 - t0).count();
  updates = static_cast<double>(members) * steps * kx::MAXCLAY;
  std::printf("%d threads: %d members, layer updates: %.0f, time %.3f s\n", threads, members, updates, sec);
  std::printf("%d threads: layer updates per second: %.3e\n", threads, updates / sec);
  return 0;
}
