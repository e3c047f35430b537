// The layer update on its own: a member type made by hand in the test and
// no model or state tables behind it give the same layer stresses as the
// same layer inside the section analysis of a one-member model, over a
// strain path that cracks the layer, closes the crack in compression and
// opens it again, with a stage commit after every step.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "runtime/runtime.h"
#include "section/layer.h"
#include "section/moca.h"
#include "section/section_testkit.h"
#include "tables/model.h"
#include "tables/state.h"

namespace {

using namespace kx;

// 300 x 500 mm, ten 50 mm layers, two 600 mm2 bars near the faces and
// transverse steel; layer 5 (centre 225 mm down) lies outside both bars'
// bond zones (7.5 bar diameters), so it holds no longitudinal steel.
constexpr int kLayer = 5;
constexpr double kH = 500;

// What the evaluation leaves in the layer's state: the stresses along and
// across the member, the principal stresses and strains, the crack direction
// and width, the transverse and shear strains found.
struct Shot {
  double sigx, sigy, f1, f2, e1, e2, theta, w1, ey, gam;
};

Shot shot(const LayerState& L) {
  return {L.sigx, L.sigy, L.f1, L.f2, L.e1, L.e2, L.theta, L.w1, L.eyLast, L.gLast};
}

// Face strains of the path: (top, bottom); the layer's strain is
// top + (bottom - top) x 225 / 500.
std::vector<std::pair<double, double>> strain_path() {
  std::vector<std::pair<double, double>> p;
  auto leg = [&](double from, double to, int n) {
    for (int k = 1; k <= n; ++k) {
      const double x = from + (to - from) * k / n;
      p.push_back({-x, 2 * x});
    }
  };
  leg(0, 0.006, 12);       // layer to 2.1e-3: cracked
  leg(0.006, -0.002, 8);   // back to -7e-4: crack closed, in compression
  leg(-0.002, 0.008, 10);  // reopened past the earlier peak
  return p;
}

void set_options(Tab1<int, NMODELOPT>& opt) {
  opt(OPT_COMP_BASE) = 1;
  opt(OPT_TENSION_STIFF) = 1;
  opt(OPT_TENSION_SOFT) = 1;
  opt(OPT_STEEL_HYST) = 1;
}

// The path through MOCA over the model tables, layer kLayer's results.
std::vector<Shot> inside_the_model() {
  kxtest::SectionSpec s;
  s.b = 300;
  s.H = kH;
  s.nl = 10;
  s.RhoT = 0.002;
  s.bars = {kxtest::BarSpec{40, 600}, kxtest::BarSpec{460, 600}};
  kxtest::make_section(s);
  Model& M = MDL();
  set_options(M.MODELOPT);
  M.ISHEAR = 0;
  State& S = STATE();
  EXPECT_EQ(M.LAYERTAB(kLayer, 1).RhoL, 0.0);
  EXPECT_EQ(M.LAYERTAB(kLayer, 1).nearest, 0);

  std::vector<Shot> out;
  LinkTables links;
  for (const auto& [top, bot] : strain_path()) {
    S.ITER = 1;
    double N = 0, V = 0, Mo = 0, em = 0, cu = 0, g = 0;
    int fail = 0;
    MOCA(1, 1, N, V, Mo, top, bot, em, cu, g, 0, 0, fail, 0, 1, 0, 101, links);
    out.push_back(shot(LAY(1, kLayer)));
    for (int i = 1; i <= S.layN(1); ++i) commit_layer(LAY(1, i));
    for (int k = 1; k <= S.barN(1); ++k) commit_bar(BAR(1, k));
  }
  return out;
}

// The same path through LAYER alone, with the member type written out here.
std::vector<Shot> alone() {
  reset_model();
  reset_state();

  ConcreteProps cp;
  cp.fc = 30;
  cp.ft = 3;
  cp.Ec = 30000;
  cp.e0 = 0.002;
  cp.Cc = 1e-5;
  cp.Agg = 10;
  cp.Dens = 2400;
  ConcLayer lt;
  lt.Dc = 50;
  lt.Wc = 300;
  lt.yL = 225;
  lt.RhoT = 0.002;
  lt.Smx = lt.Smy = kH;
  lt.tbond = 4 * 0.002 / 10;
  SmearedReinf rf;
  rf.Cs = 1.15e-5;
  rf.Fyt = 400;
  rf.Fut = 600;
  rf.Est = 200000;
  rf.St = 150;
  rf.Dbt = 10;
  rf.esht = 10;
  rf.eut = 100;
  rf.Esht = 1000 * (600 - 400) / (100 - 10.0);
  rf.RhoLtot = 1200 / (300 * kH);
  Tab1<int, NMODELOPT> opt;
  set_options(opt);

  LayerState L;
  start_layer(L, cp.Ec, rf.Est);
  std::vector<Shot> out;
  for (const auto& [top, bot] : strain_path()) {
    LayerCall C;
    C.conc = &cp;
    C.lay = &lt;
    C.reinf = &rf;
    C.opt = &opt;
    C.iter = 1;
    C.maxIter = 100;
    C.stage = 1;
    C.iterMark = 101;
    C.mode = 1;
    C.gam = L.gLast;
    C.ex = top + (bot - top) * lt.yL / kH;
    L.smlFracT = 0;
    L.smlFracIter = 0;
    RateFac R;
    R.f[7] = L.rateFc[0];
    R.f[8] = L.rateFc[1];
    R.f[9] = L.rateE0[0];
    R.f[10] = L.rateE0[1];
    R.f[11] = L.rateEc[0];
    R.f[12] = L.rateEc[1];
    LAYER(C, L, HotFac{}, R);
    out.push_back(shot(L));
    commit_layer(L);
  }
  // Nothing was read from or written to the tables.
  EXPECT_EQ(MDL().NMEMB, 0);
  EXPECT_TRUE(STATE().layers.block.empty() && STATE().layers.own.empty());
  return out;
}

TEST(LayerAlone, HandMadeTypeGivesTheStressesOfTheLayerInsideTheModel) {
  std::ostringstream console;
  std::istringstream in;
  const EngineIO saved = IO();
  IO() = EngineIO{&console, &in, "."};
  const std::vector<Shot> a = alone();
  const std::vector<Shot> b = inside_the_model();
  IO() = saved;

  ASSERT_EQ(a.size(), b.size());
  bool cracked = false, closed = false;
  for (size_t k = 0; k < a.size(); ++k) {
    SCOPED_TRACE("step " + std::to_string(k + 1));
    EXPECT_EQ(a[k].sigx, b[k].sigx);
    EXPECT_EQ(a[k].sigy, b[k].sigy);
    EXPECT_EQ(a[k].f1, b[k].f1);
    EXPECT_EQ(a[k].f2, b[k].f2);
    EXPECT_EQ(a[k].e1, b[k].e1);
    EXPECT_EQ(a[k].e2, b[k].e2);
    EXPECT_EQ(a[k].theta, b[k].theta);
    EXPECT_EQ(a[k].w1, b[k].w1);
    EXPECT_EQ(a[k].ey, b[k].ey);
    EXPECT_EQ(a[k].gam, b[k].gam);
    cracked = cracked || a[k].w1 > 0.05;
    closed = closed || a[k].sigx < -5;
  }
  // The path did what it was meant to: a wide crack, then the layer in
  // compression.
  EXPECT_TRUE(cracked);
  EXPECT_TRUE(closed);
}

}  // namespace
