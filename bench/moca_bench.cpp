// Sectional analysis benchmark: MOCA on a member type at the capacity
// (110 concrete layers, 30 bar layers) along a curvature path that cracks
// the section and yields its bars; reports layer updates per second.
#include <chrono>
#include <cstdio>
#include <sstream>

#include "runtime/runtime.h"
#include "tables/model.h"
#include "tables/state.h"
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
  long long calls = 0;
  double Msum = 0;
  kx::LinkTables links;
  auto t0 = std::chrono::steady_clock::now();
  for (int rep = 0; rep < repeats; ++rep) {
    for (int i = 1; i <= steps; ++i) {
      const double k = 3e-5 * i / steps;  // up to 3e-5 1/mm: cracked and yielded
      double N = 0, V = 100, Mo = 0, em = 0, cu = 0, g = 0;
      int fail = 0;
      kx::MOCA(1, 1, N, V, Mo, -0.0004 - k * 200, -0.0004 + k * 600, em, cu, g, 0, 0, fail, 0, 1, 0, 101, links);
      Msum += Mo;
      ++calls;
    }
  }
  auto t1 = std::chrono::steady_clock::now();
  const double sec = std::chrono::duration<double>(t1 - t0).count();
  const double updates = static_cast<double>(calls) * kx::MAXCLAY;
  std::printf("MOCA calls: %lld, layer updates: %.0f, time %.3f s\n", calls, updates, sec);
  std::printf("layer updates per second: %.3e (checksum %.6e)\n", updates / sec, Msum);
  std::printf("cracked: %d, largest bar strain (milli-strain): %.3f\n", kx::STATE().CRACKFLAG(1),
              kx::STATE().MEMSECT(kx::SECT_ESLMAX, 1));
  return 0;
}
