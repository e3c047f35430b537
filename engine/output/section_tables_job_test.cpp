// The layer tables of the text results (crack conditions, net strains,
// concrete stresses) of the bundled pushover: every row reads as numbers,
// and the columns of a cracked and of an uncracked layer of the base member
// hold their quantities, checked by hand against the state the last load
// stage left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

namespace {

using namespace kx;

constexpr int kStages = 12;  // drift 55 mm: past yield, before the hinge's stirrups give way
constexpr int kLayers = 20;

std::string stage_file(int s) {
  char b[32];
  std::snprintf(b, sizeof b, "PUSH_%02d.A5E", s);
  return b;
}

// The rows of one layer table of member m's block: the lines after the
// units line and its empty line, each split into words.
using Rows = std::vector<std::vector<std::string>>;
Rows layer_rows(const std::string& text, int m, const std::string& title, const std::string& units) {
  char key[32];
  std::snprintf(key, sizeof key, "MEMBER : %3d", m);
  size_t at = text.find(key);
  if (at == std::string::npos) return {};
  at = text.find(title, at);
  if (at == std::string::npos) return {};
  at = text.find(units, at);
  if (at == std::string::npos) return {};
  std::istringstream in(text.substr(text.find('\n', at) + 1));
  std::string l;
  std::getline(in, l);  // the empty line
  Rows rows;
  for (int k = 0; k < kLayers && std::getline(in, l); ++k) {
    std::istringstream w(l);
    std::vector<std::string> words;
    for (std::string s; w >> s;) words.push_back(s);
    rows.push_back(words);
  }
  return rows;
}

Rows crack_rows(const std::string& t, int m) { return layer_rows(t, m, "CRACK CONDITIONS", "(mm)    (mm)"); }
Rows strain_rows(const std::string& t, int m) { return layer_rows(t, m, "NET STRAINS", "(C)      (me)"); }
Rows stress_rows(const std::string& t, int m) { return layer_rows(t, m, "CONCRETE STRESSES", "(MPa)     (MPa)"); }

bool is_number(const std::string& s) {
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0';
}
double num(const Rows& r, int layer, int column) { return std::atof(r[layer - 1][column].c_str()); }

// Net-strain columns (word index in the row).
enum { NC, TEMP, ECT, EX, EY, GXY, E1, E2, THETA1, E1T, E2T, EO1, EO2, SPC1, SPC2 };
// Concrete-stress columns.
enum { FCX = 1, FCY, VC, FC1, FC2, FC2FP, BETA, M12, EXS, FSL, EXCR, FSLCR, TRY };
// Crack-condition columns.
enum { WCR = 1, SCR, VCI, SLIP, STATE_ };

double spacing(double th, double sx, double sy) {
  return 1.0 / (std::fabs(std::cos(th)) / sx + std::fabs(std::sin(th)) / sy);
}

// Runs the pushover's first stages in d.
void run_pushover(const kxtest::JobFolder& d) {
  d.copy_example("pushover");
  kxtest::set_value(d, "KOLVEX.JOB", "No. of Load Stages", std::to_string(kStages));
  const auto r = kxtest::run(d);
  ASSERT_EQ(0, r.status) << r.out;
}

// Every row of the three layer tables of every member and stage reads as
// its count of numbers; no field overflows into asterisks.
TEST(SectionTablesJob, PushoverLayerRowsAreAllNumbers) {
  kxtest::JobFolder d;
  run_pushover(d);
  for (int s = 1; s <= kStages; ++s) {
    const std::string t = d.read(stage_file(s));
    for (int m = 1; m <= MDL().NMEMB; ++m) {
      const Rows c = crack_rows(t, m), e = strain_rows(t, m), f = stress_rows(t, m);
      ASSERT_EQ(kLayers, static_cast<int>(c.size())) << s << " " << m;
      ASSERT_EQ(kLayers, static_cast<int>(e.size())) << s << " " << m;
      ASSERT_EQ(kLayers, static_cast<int>(f.size())) << s << " " << m;
      for (int L = 0; L < kLayers; ++L) {
        ASSERT_EQ(6u, c[L].size()) << s << " " << m << " " << L + 1;
        ASSERT_EQ(15u, e[L].size()) << s << " " << m << " " << L + 1;
        ASSERT_EQ(14u, f[L].size()) << s << " " << m << " " << L + 1;
        for (const auto* row : {&c[L], &e[L], &f[L]})
          for (const std::string& w : *row) EXPECT_TRUE(is_number(w)) << s << " " << m << " " << L + 1 << ": " << w;
      }
    }
  }
}

// The base member at the last stage: a layer cracked by flexure and shear
// next to the tension bars, and the uncracked compression face.
TEST(SectionTablesJob, PushoverBaseMemberColumnsHoldTheirQuantities) {
  kxtest::JobFolder d;
  run_pushover(d);
  const Model& M = MDL();
  const std::string t = d.read(stage_file(kStages));
  const Rows c = crack_rows(t, 1), e = strain_rows(t, 1), f = stress_rows(t, 1);
  ASSERT_EQ(kLayers, static_cast<int>(e.size()));
  ASSERT_EQ(kLayers, static_cast<int>(f.size()));
  const double nu = M.MTCONC(1).MU;
  ASSERT_DOUBLE_EQ(0.15, nu);  // the reader's default; Concrete Dilatation 0 keeps it fixed
  const double fyT = M.MTREINF(1).Fyt;

  // The cracked layers carry shear and have their tension bars within reach:
  // pick the one with the widest crack among those with stirrups and bars.
  int L = 0;
  for (int k = 1; k <= kLayers; ++k) {
    const ConcLayer& lt = M.LAYERTAB(k, 1);
    if (lt.RhoT > 0 && lt.RhoL > 0 && num(c, k, STATE_) > 0 && (L == 0 || num(c, k, WCR) > num(c, L, WCR))) L = k;
  }
  ASSERT_GT(L, 0) << "no cracked layer with stirrups and bars";
  {
    SCOPED_TRACE("cracked layer " + std::to_string(L));
    const ConcLayer& lt = M.LAYERTAB(L, 1);
    const LayerState& ls = LAY(1, L);
    const double th = num(e, L, THETA1) / 57.29577951;
    // E1T, E2T: the principal values of the total strains, whose sum is the
    // sum of the total longitudinal (ECT) and transverse strains.
    const double ex = num(e, L, ECT) / 1000, ey = ls.eyLast, g = ls.gLast;
    const double mean = 0.5 * (ex + ey), r = std::hypot(0.5 * (ex - ey), 0.5 * g);
    EXPECT_NEAR(num(e, L, E1T), (mean + r) * 1000, 0.0015);
    EXPECT_NEAR(num(e, L, E2T), (mean - r) * 1000, 0.0015);
    EXPECT_GT(num(e, L, E1T), 0.0);
    // EO1, EO2: the Poisson offsets, minus the ratio times the other
    // direction's strain with its offset (the layer update's last pass,
    // converged). Direction 1, past twice its cracking strain, has the
    // ratio 0: direction 2 gets no offset from it.
    const LayerOut& o = OUTREC(1, L);
    EXPECT_NEAR(o.strain[10], -nu * (o.strain[3] + o.strain[11]), 1e-3 * std::fabs(o.strain[10]) + 1e-9);
    ASSERT_GT(o.strain[4], 2 * M.MTCONC(1).ft / M.MEMEC(1));
    EXPECT_NEAR(0.0, o.strain[11], 1e-15);  // zero but for the rotations' round-off
    EXPECT_NEAR(num(e, L, EO1), o.strain[10] * 1000, 0.0005);
    EXPECT_NEAR(num(e, L, EO2), o.strain[11] * 1000, 0.0005);
    // SPC1: the crack spacing of the crack normal in mm, as in SCR.
    const double s1 = spacing(th, lt.Smx, lt.Smy);
    EXPECT_NEAR(num(e, L, SPC1), s1, 0.002);
    EXPECT_NEAR(num(c, L, SCR), s1, 0.05);
    // SPC2: 0, or the spacing with the normal turned by 90 degrees.
    const double s2 = num(e, L, SPC2);
    if (s2 != 0) {
      EXPECT_NEAR(s2, spacing(th + std::acos(-1.0) / 2, lt.Smx, lt.Smy), 0.002);
    }
    // M12: the fixed Poisson ratio.
    EXPECT_DOUBLE_EQ(0.15, num(f, L, M12));
    // TRY: what the nearest bar and the stirrups can still add across the
    // crack, from their average stresses.
    const double cc = std::cos(th) * std::cos(th), ss = 1 - cc;
    const double Y = lt.RhoL * std::max(0.0, lt.Fy - BAR(1, lt.nearest).stress) * cc +
                     lt.RhoT * std::max(0.0, fyT - ls.fst) * ss;
    EXPECT_NEAR(num(f, L, TRY), Y, 0.002 + 1e-3 * Y);
    EXPECT_GT(Y, 0.0);
  }

  // The compression face: uncracked, no crack values; the spacing its crack
  // would have, none for direction 2; the cracking stress of the
  // Mohr-Coulomb criterion (stress form) at its principal strains.
  const int U = kLayers;
  {
    SCOPED_TRACE("uncracked layer " + std::to_string(U));
    for (int k : {WCR, VCI, SLIP, STATE_}) EXPECT_EQ(0.0, num(c, U, k)) << k;
    const ConcLayer& lt = M.LAYERTAB(U, 1);
    const LayerState& ls = LAY(1, U);
    const double th = num(e, U, THETA1) / 57.29577951;
    EXPECT_NEAR(num(e, U, SPC1), spacing(th, lt.Smx, lt.Smy), 0.002);
    EXPECT_EQ(0.0, num(e, U, SPC2));
    const double ex = num(e, U, ECT) / 1000, ey = ls.eyLast, g = ls.gLast;
    const double mean = 0.5 * (ex + ey), r = std::hypot(0.5 * (ex - ey), 0.5 * g);
    EXPECT_NEAR(num(e, U, E1T), (mean + r) * 1000, 0.0015);
    EXPECT_NEAR(num(e, U, E2T), (mean - r) * 1000, 0.0015);
    EXPECT_LT(num(e, U, E2T), 0.0);
    EXPECT_DOUBLE_EQ(0.15, num(f, U, M12));
    // Both directions below their cracking strains: the offsets with the
    // fixed ratio both ways.
    const LayerOut& o = OUTREC(1, U);
    EXPECT_NEAR(o.strain[10], -nu * (o.strain[3] + o.strain[11]), 1e-3 * std::fabs(o.strain[10]) + 1e-9);
    EXPECT_NEAR(o.strain[11], -nu * (o.strain[4] + o.strain[10]), 1e-3 * std::fabs(o.strain[11]) + 1e-9);
    EXPECT_GT(o.strain[10], 0.0);  // the shortening along the member swells it across
    EXPECT_NEAR(num(e, U, EO1), o.strain[10] * 1000, 0.0005);
    const ConcreteProps& cp = M.MTCONC(1);
    const double tmin = std::min(o.strain[3], o.strain[4]), e0 = -cp.e0;
    const double v = tmin > 0 ? 0.0 : tmin < e0 ? -cp.fc : -(2 * tmin / e0 - std::pow(tmin / e0, 2)) * cp.fc;
    const double h = std::max(cp.ft, 0.2485836198891456 * cp.fc);
    const double fcr = std::max(0.2 * cp.ft, std::min(cp.ft, h * (1 + std::min(0.0, v) / cp.fc)));
    EXPECT_NEAR(num(f, U, TRY), fcr, 0.0015);
  }
}

}  // namespace
