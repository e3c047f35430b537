// The section analysis in its steps, as the member update runs it on many
// threads: the concrete layers of a pass evaluated last to first, or as
// tasks on the engine's threads, give what the loop over the layers gives,
// bit for bit: section forces, layer and bar states, the member's tallies
// and extremes, the layer-update counters and the console lines in their
// order, in every shear mode (mode 4 with its mid-layer pass).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testkit/engine.h"
#include "os/threads.h"
#include "runtime/runtime.h"
#include "section/moca.h"
#include "section/section_testkit.h"
#include "tables/model.h"
#include "tables/state.h"

namespace {

// Everything an evaluation leaves behind that a later one or the results read.
struct Outcome {
  double N = 0, V = 0, M = 0, emid = 0, curv = 0, gam = 0;
  std::vector<kx::LayerState> layers;
  std::vector<kx::BarState> bars;
  double sect[8] = {};
  int lchk = 0, crack = 0;
  double ecmin = 0, mshear = 0;
  long long conv[3] = {};
  std::string console;
};

void snapshot(Outcome& o, kxtest::Console& con) {
  const kx::State& S = kx::STATE();
  for (int i = 1; i <= S.layN(1); ++i) o.layers.push_back(kx::LAY(1, i));
  for (int k = 1; k <= S.barN(1); ++k) o.bars.push_back(kx::BAR(1, k));
  for (int j = 1; j <= 8; ++j) o.sect[j - 1] = S.MEMSECT(j, 1);
  o.lchk = S.MEMLCHK(1);
  o.crack = S.CRACKFLAG(1);
  o.ecmin = S.MEMECMIN(1);
  o.mshear = S.MSHEAR(1);
  for (int k = 1; k <= 3; ++k) o.conv[k - 1] = S.CONVCNT(k);
  o.console = con.take();
}

template <class T>
bool same_bytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

void expect_same(const Outcome& a, const Outcome& b, const std::string& what) {
  EXPECT_EQ(std::memcmp(&a.N, &b.N, 6 * sizeof(double)), 0) << what << ": forces " << a.N << " " << b.N << ", "
                                                              << a.M << " " << b.M << ", " << a.V << " " << b.V;
  EXPECT_TRUE(same_bytes(a.layers, b.layers)) << what << ": layer states";
  EXPECT_TRUE(same_bytes(a.bars, b.bars)) << what << ": bar states";
  EXPECT_EQ(std::memcmp(a.sect, b.sect, sizeof a.sect), 0) << what << ": section extremes";
  EXPECT_EQ(a.lchk, b.lchk) << what;
  EXPECT_EQ(a.crack, b.crack) << what;
  EXPECT_EQ(std::memcmp(&a.ecmin, &b.ecmin, 2 * sizeof(double)), 0) << what;
  EXPECT_EQ(std::memcmp(a.conv, b.conv, sizeof a.conv), 0) << what << ": counters";
  EXPECT_EQ(a.console, b.console) << what;
}

// A cracking section with bars near both faces, stirrups, and one
// compression-zone layer with smeared steel that has no hardening modulus
// (it warns once per call, among the layer update's own warnings of the
// bars' bond zones).
void make(int shearMode) {
  kxtest::SectionSpec s;
  s.nl = 20;
  s.RhoT = 0.003;
  s.bars = {kxtest::BarSpec{50, 942}, kxtest::BarSpec{450, 942}};
  kxtest::make_section(s);
  kx::Model& M = kx::MDL();
  M.ISHEAR = shearMode;
  kx::ConcLayer& L = M.LAYERTAB(7, 1);
  L.smeared = true;
  L.RhoL = 0.004;
  L.Fy = 400;
  L.Fu = 600;
  L.Es = 200000;
  L.Esh = 0;
  L.esh = 10;
  kx::STATE().MEMECMIN(1) = 0;
  // The first iteration of a stage, which asks every cracked layer for the
  // check of its steel at the crack.
  kx::STATE().ITER = 1;
}

// The strain states of the evaluations: elastic, cracked, then past yield.
const double kTop[] = {-1.0e-4, -6.0e-4, -1.5e-3};
const double kBot[] = {6.0e-5, 1.5e-3, 6.0e-3};
const double kV = 80, kGam = 2e-4;

enum class Order { Loop, Reversed, Threads };

Outcome run(int shearMode, Order order) {
  kxtest::Console con;
  make(shearMode);
  Outcome o;
  for (int e = 0; e < 3; ++e) {
    double N = 0, V = kV, M = 0, emid = 0, curv = 0, gam = kGam;
    int fail = 0;
    kx::LinkTables links;
    if (order == Order::Loop) {
      kx::MOCA(1, 1, N, V, M, kTop[e], kBot[e], emid, curv, gam, 0, 0, fail, 0, 1, 0, 101, links);
    } else {
      kx::SectionAnalysis A;
      A.start(1, 1, V, gam, 0, 0, 0, 1, 0, 101);
      A.bars(kTop[e], kBot[e]);
      std::vector<kx::LayerResult> r(static_cast<size_t>(A.layers()) + 1);
      if (order == Order::Reversed)
        for (int i = A.layers(); i >= 1; --i) A.layer(i, r[static_cast<size_t>(i)]);
      else
        kx::parallel_for(A.layers(), [&](int i) { A.layer(i + 1, r[static_cast<size_t>(i) + 1]); });
      A.sum(r.data(), links);
      N = A.N();
      V = A.V();
      M = A.M();
      emid = 0.5 * (kTop[e] + kBot[e]);
      curv = (kBot[e] - kTop[e]) / A.h();
      if (A.returnsShearStrain()) gam = A.meanShearStrain();
    }
    o.N += N, o.V += V, o.M += M, o.emid += emid, o.curv += curv, o.gam += gam;
    EXPECT_EQ(fail, 0);
  }
  snapshot(o, con);
  return o;
}

TEST(SectionSteps, LayersInAnyOrderGiveTheLoopsResults) {
  int checked = 0, localWarned = 0;
  for (int mode : {0, 1, 2, 3, 4}) {
    const Outcome loop = run(mode, Order::Loop);
    // The case does what it is meant to: it cracks and warns, and in some
    // modes checks the steel at the cracks, which warns as well.
    EXPECT_EQ(loop.crack, 1) << mode;
    EXPECT_NE(loop.console.find("ESHM=0 IN MOCA"), std::string::npos) << mode;
    checked += loop.lchk > 0;
    localWarned += loop.console.find("ESHML=0 IN LOCAL") != std::string::npos;
    expect_same(loop, run(mode, Order::Reversed), "reversed, shear mode " + std::to_string(mode));
    expect_same(loop, run(mode, Order::Threads), "threads, shear mode " + std::to_string(mode));
  }
  EXPECT_GE(checked, 3);
  EXPECT_GE(localWarned, 3);
}

// A stop raised inside a layer's evaluation is rethrown by the sums after
// the lines of the layers before it, as the loop would have stopped there.
TEST(SectionSteps, LayerStopEndsTheSumsInLayerOrder) {
  kxtest::Console con;
  make(1);
  kx::SectionAnalysis A;
  A.start(1, 1, kV, 0, 0, 0, 0, 1, 0, 101);
  A.bars(kTop[1], kBot[1]);
  std::vector<kx::LayerResult> r(static_cast<size_t>(A.layers()) + 1);
  for (int i = 1; i <= A.layers(); ++i) A.layer(i, r[static_cast<size_t>(i)]);
  r[9].error = std::make_exception_ptr(kx::EngineStop{1});
  r[9].console = " LAYER NINE\n";
  r[12].console = " LAYER TWELVE\n";
  kx::LinkTables links;
  EXPECT_THROW(A.sum(r.data(), links), kx::EngineStop);
  const std::string out = con.take();
  EXPECT_NE(out.find("ESHM=0 IN MOCA"), std::string::npos);
  EXPECT_NE(out.find("LAYER NINE"), std::string::npos);
  EXPECT_EQ(out.find("LAYER TWELVE"), std::string::npos);
}

}  // namespace
