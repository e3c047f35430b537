// READSTRUCT and the link lists and chains: the
// example read into the tables, the generation rules, every message with its
// exact text and context, and the range checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/textfile.h"
#include "tables/model.h"
#include "input/structure.h"
#include "input/structure_testkit.h"
#include "testkit/engine.h"

using namespace kx;
using namespace kxtest;

namespace {

// "(LINE:" context as the engine prints it.
std::string ctx(int k) {
  std::string n = std::to_string(k);
  return " (LINE:" + std::string(5 - n.size(), ' ') + n + ")\n";
}
std::string range(const std::string& what, int k) { return " I/O ERROR: " + what + "\n" + ctx(k) + TERM + WAITP; }
std::string typeline(const std::string& msg, int field, int t) {
  std::string n = std::to_string(t);
  return std::string(static_cast<size_t>(field) - msg.size(), ' ') + msg + "   (MEMBER TYPE NO.=" +
         std::string(2 - n.size(), ' ') + n + ")\n" + WAITP;
}

}  // namespace

// ---------------------------------------------------------------------------
// The example read into the tables, checked against hand-computed values.

TEST(StructureFile, CantileverExample) {
  std::vector<std::string> lines;
  ASSERT_TRUE(read_lines(std::string(KX_EXAMPLES_DIR) + "/cantilever/CANT.S5R", lines));
  std::string text;
  for (auto& l : lines) text += l + "\n";
  Res r = read_struct(text, "", 2);  // the example job's Compression Base Curve is 2
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");  // no warning: 3.0 bars per layer, cover 50 >= 1.5 x 20
  const Model& M = MDL();
  EXPECT_EQ(rtrim(M.STRTITLE), "CANTILEVER COLUMN 300X500");
  EXPECT_EQ(M.NMEMB, 3);
  EXPECT_EQ(M.NMTYPE, 1);
  EXPECT_EQ(M.NNODE, 4);
  EXPECT_EQ(M.NSUPN, 1);
  EXPECT_EQ(M.NSUPR, 3);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(M.NODEX(n), 0.0);
    EXPECT_EQ(M.NODEY(n), 1000.0 * (n - 1));
  }
  for (int m = 1; m <= 3; ++m) {
    EXPECT_EQ(M.INC1(m), m);
    EXPECT_EQ(M.INC2(m), m + 1);
    EXPECT_EQ(M.MEMTYPE(m), 1);
    EXPECT_EQ(M.METYPE(m), 1);
  }
  EXPECT_EQ(M.SUPNODE(1), 1);
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(M.RESTR(d, 1), 1);
    EXPECT_EQ(M.RESTR(d, 2), 0);
  }
  EXPECT_EQ(M.NMOUT, 3);
  EXPECT_EQ(M.MOUTLIST(3), 3);
  EXPECT_EQ(M.MOUTLIST(4), 0);
  EXPECT_EQ(M.IMIXTYPE, 0);
  EXPECT_EQ(M.IDEEP, 0);
  EXPECT_EQ(M.NLINKM, 0);
  EXPECT_EQ(M.NLINKADJ, 0);
  EXPECT_EQ(M.NLINKN, 0);

  // Concrete: fc 35, everything else by default except Agg 20 and Dens 2400.
  const ConcreteProps& c = M.MTCONC(1);
  const double Ec = 3300 * std::sqrt(35.0) + 6900;  // 26423.1
  EXPECT_DOUBLE_EQ(c.fc, 35.0);
  EXPECT_DOUBLE_EQ(c.ft, 0.33 * std::sqrt(35.0));
  EXPECT_DOUBLE_EQ(c.Ec, Ec);
  EXPECT_DOUBLE_EQ(c.e0, 0.0018 + 7.5e-6 * 35);  // 0.0020625
  EXPECT_DOUBLE_EQ(c.MU, 0.15);
  EXPECT_DOUBLE_EQ(c.Cc, 1e-5);
  EXPECT_DOUBLE_EQ(c.Kc, 4320.0);
  EXPECT_DOUBLE_EQ(c.Agg, 20.0);
  EXPECT_DOUBLE_EQ(c.Dens, 2400.0);

  // Stirrups: 2 legs of 10 mm at 150.
  EXPECT_EQ(M.NCLAY(1), 20);
  EXPECT_EQ(M.NSLAY(1), 2);
  EXPECT_EQ(M.ELTYPE(1), 1);
  const SmearedReinf& t = M.MTREINF(1);
  EXPECT_DOUBLE_EQ(t.eyt, 2.0);                       // 1000 x 400 / 200000
  EXPECT_DOUBLE_EQ(t.Esht, 1000.0 * 200 / 90);        // (600 - 400) / (100 - 10)
  EXPECT_DOUBLE_EQ(t.Cs, 1.15e-5);
  EXPECT_EQ(t.noTrans, 0);
  EXPECT_DOUBLE_EQ(t.RhoLtot, 2 * 942.5 / 150000.0);

  // Layers: 20 x 25 mm, 300 wide; RhoT 0.35 % in layers 3 to 18.
  for (int i = 1; i <= 20; ++i) {
    const ConcLayer& L = M.LAYERTAB(i, 1);
    EXPECT_DOUBLE_EQ(L.yL, 12.5 + 25.0 * (i - 1));
    EXPECT_DOUBLE_EQ(L.RhoT, (i >= 3 && i <= 18) ? 0.0035 : 0.0) << i;
    EXPECT_DOUBLE_EQ(L.tbond, (i >= 3 && i <= 18) ? 4 * 0.0035 / 10 : 0.0) << i;
  }
  // Section: 300 x 500 rectangle.
  const SectionProps& P = M.MTPROP(1);
  const double n = 200000 / Ec;
  EXPECT_DOUBLE_EQ(P.H, 500.0);
  EXPECT_DOUBLE_EQ(P.Ac, 150000.0);
  EXPECT_DOUBLE_EQ(P.yc, 250.0);
  EXPECT_NEAR(P.Ic, 300.0 * 500 * 500 * 500 / 12, 1e-3);
  EXPECT_NEAR(P.Atr, 150000 + 2 * 942.5 * n, 1e-6);
  EXPECT_NEAR(P.Itr, 3.125e9 + 2 * 942.5 * n * 200 * 200, 1.0);
  EXPECT_NEAR(P.Mcr_bot, c.ft * P.Itr * 0.001 / 250, 1e-6);
  EXPECT_NEAR(P.Mcr_top, -c.ft * P.Itr * 0.001 / 250, 1e-6);
  for (int m = 1; m <= 3; ++m) {
    EXPECT_DOUBLE_EQ(M.MEMAREA0(m), P.Atr);
    EXPECT_DOUBLE_EQ(M.MEMAEFF(m), P.Atr);
    EXPECT_DOUBLE_EQ(M.MEMINER0(m), P.Itr);
    EXPECT_DOUBLE_EQ(M.MEMIEFF(m), P.Itr);
    EXPECT_DOUBLE_EQ(M.MEMEC(m), Ec);
  }

  // Bars: 3 x 20 mm top (Ys 50) and bottom (Ys 450).
  for (int k = 1; k <= 2; ++k) {
    const RebarLayer& B = M.REBARTAB(k, 1);
    EXPECT_DOUBLE_EQ(B.Ys, k == 1 ? 50.0 : 450.0);
    EXPECT_DOUBLE_EQ(B.LDb, 150.0 / 20);  // St / Db
    EXPECT_DOUBLE_EQ(B.esh, 10.0);
    EXPECT_DOUBLE_EQ(B.eu, 100.0);
    EXPECT_DOUBLE_EQ(B.Esh, 1000.0 * 160 / 90);
    EXPECT_NEAR(B.nbars, 3.0, 1e-4);
    EXPECT_DOUBLE_EQ(B.bondArea, 8 * 25.0 * 300);  // 8 layers within 150 mm of Ys
    EXPECT_EQ(B.conc, k == 1 ? 3 : 19);            // first yL >= Ys: 62.5, 462.5
  }
  // Layer 1 (yL 12.5) in the top bars' zone; layer 10 (yL 237.5) in none.
  const double rz = 942.5 / 60000;
  const ConcLayer& L1 = M.LAYERTAB(1, 1);
  EXPECT_DOUBLE_EQ(L1.RhoL, rz);
  EXPECT_DOUBLE_EQ(L1.bond, 4 * rz / 20);
  EXPECT_EQ(L1.nearest, 1);
  EXPECT_DOUBLE_EQ(L1.Fy, 440.0);
  EXPECT_DOUBLE_EQ(L1.Es, 200000.0);
  EXPECT_DOUBLE_EQ(L1.LDb, 7.5);
  double nb = 942.5 / (PI * 100);
  double s = (300 - 2 * 50) / (nb - 1);
  EXPECT_NEAR(L1.Smx, 2 * ((37.5 - 10) + 0.1 * s) + 0.1 / (rz / 20), 1e-9);  // 202.3
  EXPECT_DOUBLE_EQ(L1.Smy, 500.0);  // no transverse steel in layer 1: H
  const ConcLayer& L10 = M.LAYERTAB(10, 1);
  EXPECT_EQ(L10.RhoL, 0.0);
  EXPECT_EQ(L10.nearest, 0);
  EXPECT_EQ(L10.Fy, 0.0);
  EXPECT_DOUBLE_EQ(L10.Smx, 500.0);
  // Layer 3: nt = 0.0035 x 300 x 150 x (4/pi) / 100 = 2.005 legs; the
  // spacing 2 (109.4 + 15) + 0.1 / 3.5e-4 = 534.6 is capped at H.
  EXPECT_DOUBLE_EQ(M.LAYERTAB(3, 1).Smy, 500.0);
}

TEST(StructureFile, FrameWithLinksAndMixedTypes) {
  Res r = read_s5(frame());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  const Model& M = MDL();
  EXPECT_EQ(M.IMIXTYPE, 1);
  EXPECT_EQ(M.IDEEP, 0);
  EXPECT_EQ(M.ELTYPE(3), 9);
  EXPECT_EQ(M.ELTYPE(4), 2);
  EXPECT_EQ(M.METYPE(2), 1);  // link members stored as 1
  EXPECT_EQ(M.METYPE(3), 1);
  EXPECT_EQ(M.METYPE(5), 2);
  EXPECT_EQ(M.INC1(3), 3);
  EXPECT_EQ(M.INC2(3), 4);
  EXPECT_EQ(M.NODEY(6), 0.0);
  EXPECT_EQ(M.NODEX(6), 4000.0);
  EXPECT_EQ(M.RESTR(3, 6), 0);  // as read; the mixed-type rule belongs to the geometry step

  // Type 1: defaults of fc 30, no transverse steel, L/Db = H / Db.
  const double Ec1 = 3300 * std::sqrt(30.0) + 6900;
  const double n1 = 200000 / Ec1;
  const SectionProps& P1 = M.MTPROP(1);
  EXPECT_DOUBLE_EQ(P1.Ac, 160000.0);
  EXPECT_DOUBLE_EQ(P1.yc, 200.0);
  EXPECT_NEAR(P1.Ic, 400.0 * 400 * 400 * 400 / 12, 1e-3);
  EXPECT_NEAR(P1.Atr, 160000 + 2400 * n1, 1e-6);
  EXPECT_NEAR(P1.Itr, 400.0 * 400 * 400 * 400 / 12 + 2400 * n1 * 140 * 140, 1.0);
  EXPECT_EQ(M.MTREINF(1).noTrans, 1);
  EXPECT_DOUBLE_EQ(M.REBARTAB(1, 1).LDb, 20.0);
  EXPECT_DOUBLE_EQ(M.REBARTAB(1, 1).Esh, 1000.0 * 150 / 72);
  EXPECT_EQ(M.REBARTAB(1, 1).conc, 2);  // yL 60 = Ys 60
  EXPECT_EQ(M.REBARTAB(2, 1).conc, 9);  // yL 340
  EXPECT_DOUBLE_EQ(M.REBARTAB(1, 1).bondArea, 5 * 16000.0);
  EXPECT_DOUBLE_EQ(M.LAYERTAB(5, 1).RhoL, 0.015);  // yL 180, top bars
  EXPECT_DOUBLE_EQ(M.LAYERTAB(6, 1).RhoL, 0.015);  // yL 220, bottom bars
  EXPECT_EQ(M.LAYERTAB(6, 1).nearest, 2);
  double nb = 1200 / (PI * 100), s = 280 / (nb - 1);
  EXPECT_NEAR(M.LAYERTAB(1, 1).Smx, 2 * (30 + 0.1 * s) + 0.1 / (0.015 / 20), 1e-9);  // 213.2
  EXPECT_DOUBLE_EQ(M.LAYERTAB(1, 1).Smy, 400.0);  // Dbt 0

  // Type 2: every concrete value given; Smx 150 given; stirrups.
  const ConcreteProps& c2 = M.MTCONC(2);
  EXPECT_DOUBLE_EQ(c2.Ec, 30000.0);
  EXPECT_DOUBLE_EQ(c2.e0, 0.0022);
  EXPECT_DOUBLE_EQ(c2.ft, 3.0);
  EXPECT_DOUBLE_EQ(c2.MU, 0.2);
  EXPECT_DOUBLE_EQ(c2.Cc, 1.2e-5);
  EXPECT_DOUBLE_EQ(c2.Kc, 5000.0);
  EXPECT_DOUBLE_EQ(c2.Dens, 2500.0);
  const SectionProps& P2 = M.MTPROP(2);
  EXPECT_DOUBLE_EQ(P2.H, 600.0);
  EXPECT_DOUBLE_EQ(P2.Atr, 180000 + 2100 * (200000.0 / 30000));  // 194000
  EXPECT_NEAR(P2.Itr, 5.4e9 + 2100 * (200000.0 / 30000) * 250 * 250, 1.0);  // 6.275e9
  EXPECT_NEAR(P2.Mcr_bot, 3.0 * P2.Itr * 0.001 / 300, 1e-6);  // 62750 kN-mm
  EXPECT_NEAR(P2.Mcr_top, -3.0 * P2.Itr * 0.001 / 300, 1e-6);
  const SmearedReinf& t2 = M.MTREINF(2);
  EXPECT_DOUBLE_EQ(t2.eyt, 2.1);
  EXPECT_DOUBLE_EQ(t2.Esht, 1000.0 * 80 / 45);
  EXPECT_DOUBLE_EQ(t2.Cs, 1.0e-5);
  EXPECT_EQ(t2.noTrans, 0);
  EXPECT_DOUBLE_EQ(M.REBARTAB(2, 2).LDb, 8.0);  // St / Db = 200 / 25
  for (int i = 1; i <= 12; ++i) EXPECT_DOUBLE_EQ(M.LAYERTAB(i, 2).Smx, 150.0);
  // Smy of layer 1: nt = 0.003 x 300 x 200 x (4/pi) / 100 = 2.292 legs.
  double nt = 0.003 * 300 * 200 * (4 / PI) / 100;
  EXPECT_NEAR(M.LAYERTAB(1, 2).Smy, 2 * (220 / (2 * nt - 2) + 20) + 0.1 / 0.0003, 1e-9);  // 543.6
  EXPECT_DOUBLE_EQ(M.LAYERTAB(1, 2).tbond, 0.0012);

  // Type 3: link element.
  EXPECT_DOUBLE_EQ(M.MTCONC(3).fc, 100.0);
  EXPECT_DOUBLE_EQ(M.MTCONC(3).ft, 100.0);
  EXPECT_DOUBLE_EQ(M.MTCONC(3).Ec, 1e6);
  EXPECT_DOUBLE_EQ(M.MTCONC(3).e0, 0.0021);  // from the fc of the line
  EXPECT_DOUBLE_EQ(M.MEMEC(2), 1e6);
  EXPECT_DOUBLE_EQ(M.MTPROP(3).Atr, 160000.0);
  EXPECT_NEAR(M.MTPROP(3).Itr, 400.0 * 400 * 400 * 400 / 12, 1e-3);

  // Type 4: truss (element type 2): no second moments.
  EXPECT_EQ(M.MTPROP(4).Ic, 0.0);
  EXPECT_EQ(M.MTPROP(4).Itr, 0.0);
  EXPECT_EQ(M.MEMINER0(5), 0.0);
  EXPECT_EQ(M.MEMIEFF(6), 0.0);
  EXPECT_NEAR(M.MTPROP(4).Atr, 40000 + 804.2 * n1, 1e-6);
  EXPECT_DOUBLE_EQ(M.MEMAREA0(6), M.MTPROP(4).Atr);

  // Link lists.
  EXPECT_EQ(M.NLINKM, 2);
  EXPECT_EQ(M.LINKMEM(1), 2);
  EXPECT_EQ(M.LINKMEM(2), 3);
  EXPECT_EQ(M.NLINKADJ, 2);
  EXPECT_EQ(M.LINKADJ(1), 1);
  EXPECT_EQ(M.LINKEND(1), 2);
  EXPECT_EQ(M.LINKADJ(2), 4);
  EXPECT_EQ(M.LINKEND(2), 1);
  ASSERT_EQ(M.NLINKN, 6);
  const int nodes[6] = {4, 3, 2, 4, 3, 2}, tags[6] = {1, 1, 1, 4, 4, 4};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(M.LINKNODES(k), nodes[k - 1]) << k;
    EXPECT_EQ(M.LINKTAG(k), tags[k - 1]) << k;
  }
}

TEST(StructureFile, ConcreteDefaultsAndBaseCurveTable) {
  const double e0 = 0.0018 + 7.5e-6 * 30;  // 0.002025
  struct Case {
    int opt1;
    double Ec;
  } cases[] = {
      {0, 3300 * std::sqrt(30.0) + 6900},
      {1, 60 / e0},
      {2, 3300 * std::sqrt(30.0) + 6900},
      {3, 30 * (0.8 + 30.0 / 17) / (e0 * (0.8 + 30.0 / 17 - 1))},
  };
  for (const Case& c : cases) {
    S5 s;
    s.specs = {"1 30 0 0 0 0 0 0 0 0 0 0"};
    Res r = read_struct(s.text(), "", c.opt1);
    ASSERT_EQ(r.status, 0) << r.out;
    const ConcreteProps& p = MDL().MTCONC(1);
    EXPECT_DOUBLE_EQ(p.Ec, c.Ec) << c.opt1;
    EXPECT_DOUBLE_EQ(p.ft, 0.33 * std::sqrt(30.0));
    EXPECT_DOUBLE_EQ(p.e0, 0.002025);
    EXPECT_DOUBLE_EQ(p.MU, 0.15);
    EXPECT_DOUBLE_EQ(p.Cc, 1e-5);
    EXPECT_DOUBLE_EQ(p.Kc, 4320.0);
    EXPECT_DOUBLE_EQ(p.Agg, 10.0);
    EXPECT_DOUBLE_EQ(p.Dens, 2400.0);
  }
  // A negative Cc below the tolerance in magnitude is replaced; -1e-5 kept.
  S5 s;
  s.specs = {"1 30 0 0 0 0 -1e-5 /"};
  ASSERT_EQ(read_s5(s).status, 0);
  EXPECT_DOUBLE_EQ(MDL().MTCONC(1).Cc, -1e-5);
}

TEST(StructureFile, AdjustmentsAndElementTypes) {
  // Rebar: Fu below Fy gets Fy + 0.1; eu 0 becomes 1.001 esh; esh below the
  // yield strain becomes 1.001 x yield strain.
  S5 s;
  s.rebars = {"1 1 50 628.3 20 400 300 200000 8 0 0 0", "1 2 350 628.3 20 400 550 200000 1 80 0 5"};
  ASSERT_EQ(read_s5(s).status, 0);
  const RebarLayer& a = MDL().REBARTAB(1, 1);
  EXPECT_DOUBLE_EQ(a.Fu, 400.1);
  EXPECT_DOUBLE_EQ(a.eu, 1.001 * 8);
  EXPECT_NEAR(a.Esh, 1000 * 0.1 / (0.001 * 8), 1e-6);
  EXPECT_DOUBLE_EQ(a.LDb, 400.0 / 20);  // St 0: H / Db
  const RebarLayer& b = MDL().REBARTAB(2, 1);
  EXPECT_DOUBLE_EQ(b.esh, 1.001 * 2.0);
  EXPECT_DOUBLE_EQ(b.LDb, 5.0);

  // Smeared steel: Fut below Fyt, eut at or below esht, eut 0.
  s = S5();
  s.types = {"1 4 2 400 150 10 400 350 200000 1 0 0 12"};
  ASSERT_EQ(read_s5(s).status, 0);
  const SmearedReinf& t = MDL().MTREINF(1);
  EXPECT_DOUBLE_EQ(t.Fut, 400.1);
  EXPECT_DOUBLE_EQ(t.esht, 1.001 * 2.0);
  EXPECT_DOUBLE_EQ(t.eut, 1.001 * t.esht);
  EXPECT_EQ(MDL().ELTYPE(1), 1);  // 12 is stored as 1
  EXPECT_EQ(MDL().IMIXTYPE, 0);

  for (int et : {5, 8, 9}) {
    s = S5();
    s.types = {"1 4 2 0 0 0 0 0 0 0 0 0 " + std::to_string(et)};
    s.specs = {"1 40 /"};
    ASSERT_EQ(read_s5(s).status, 0);
    const Model& M = MDL();
    EXPECT_EQ(M.ELTYPE(1), et);
    EXPECT_EQ(M.IMIXTYPE, et == 5 ? 1 : 0);
    EXPECT_EQ(M.IDEEP, et == 8 ? 1 : 0);
    EXPECT_EQ(M.METYPE(1), et == 9 ? 1 : et);
    EXPECT_EQ(M.MTPROP(1).Itr == 0.0, et == 5);
    EXPECT_EQ(M.MTCONC(1).Ec == 1e6, et == 9);
  }

  // Dowel action (option word 18 > 0).
  Res r = read_struct(S5().text(), "", 0, 1);
  ASSERT_EQ(r.status, 0);
  const RebarLayer& d = MDL().REBARTAB(1, 1);
  double n = 628.3 / (PI * 100), Ib = PI * std::pow(20.0, 4) / 64;
  double kc = 101.6 * std::sqrt(30.0) * std::pow(20.0, -0.667);
  double beta = std::pow(kc * 20 / (4 * 200000 * Ib), 0.25);
  EXPECT_NEAR(d.dowelK / (n * PI * 200000 * Ib * beta * beta), 1.0, 1e-12);
  EXPECT_NEAR(d.dowelF, 1.27 * 400 * std::sqrt(30.0) * n, 1e-9);
}

// ---------------------------------------------------------------------------
// Generation rules.

TEST(StructureFile, NodeGenerationTable) {
  // The worked case: 1, 0, 0, 5, 1, 1000, 0, 3, 10, 0, 500 defines nodes
  // 1-5, 11-15 and 21-25.
  const std::string line = "1, 0, 0, 5, 1, 1000, 0, 3, 10, 0, 500";
  struct Case {
    int nnode;
    std::string out;  // exact console text; "" when the file is accepted
  } cases[] = {
      {25, ""},
      {23, range("NODE NUMBER 24 OUT OF RANGE 1 TO 23", 29)},
      {27, "I/O ERROR: READING TOTAL NO. OF MEMBERS OR NODES\n"},
  };
  for (const Case& c : cases) {
    S5 s;
    s.nnode = c.nnode;
    s.nodes = {line};
    Res r = read_s5(s);
    EXPECT_EQ(r.out, c.out) << c.nnode;
    EXPECT_EQ(r.status, c.out.empty() ? 0 : 1) << c.nnode;
  }
  S5 s;
  s.nnode = 25;
  s.nodes = {line};
  ASSERT_EQ(read_s5(s).status, 0);
  const Model& M = MDL();
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 3; ++j) {
      int n = 1 + i + 10 * j;
      EXPECT_EQ(M.NODEX(n), 1000.0 * i) << n;
      EXPECT_EQ(M.NODEY(n), 500.0 * j) << n;
    }
  for (int n : {6, 10, 16, 20}) {
    EXPECT_EQ(M.NODEX(n), 0.0);
    EXPECT_EQ(M.NODEY(n), 0.0);
  }
  // One node per line still ends with its 0 line; a slash keeps the presets.
  s = S5();
  s.nodes = {"1 0 0 /", "2 0 1000 /", "3,,2000 /"};  // two commas: a null X
  ASSERT_EQ(read_s5(s).status, 0);
  EXPECT_EQ(MDL().NODEY(3), 2000.0);
  EXPECT_EQ(MDL().NODEX(3), 0.0);
  // A line with a count of 0 defines nothing; a set may run over lines.
  s = S5();
  s.nodes = {"9 5 5 0 1 /", "1 0 0 3 1", "0 1000 /"};
  ASSERT_EQ(read_s5(s).status, 0) << read_s5(s).out;
  EXPECT_EQ(MDL().NODEY(3), 2000.0);
}

TEST(StructureFile, MemberSupportAndOutputGeneration) {
  S5 s;
  s.nnode = 6;
  s.nmemb = 5;
  s.nsupn = 4;
  s.nsupr = 8;
  // Nodes 1-3 at X 0 and 4-6 at X 5000, Y 0, 1000, 2000.
  s.nodes = {"1 0 0 3 1 0 1000 2 3 5000 0"};
  // Two columns of two members each (DM2 3, DN2 3), then a beam.
  s.members = {"1 1 2 1 2 1 1 2 2 3", "5 3 6 1 /"};
  // Flags 1, 1, 0 on nodes 1, 4, 2, 5 (i outer, j inner): 4 x 2 = 8.
  s.supports = {"1 1 1 0 2 1 2 3"};
  Res r = read_s5(s);
  ASSERT_EQ(r.status, 0) << r.out;
  const Model& M = MDL();
  const int i1[6] = {0, 1, 2, 4, 5, 3}, i2[6] = {0, 2, 3, 5, 6, 6};
  for (int m = 1; m <= 5; ++m) {
    EXPECT_EQ(M.INC1(m), i1[m]) << m;
    EXPECT_EQ(M.INC2(m), i2[m]) << m;
  }
  const int sup[5] = {0, 1, 4, 2, 5};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(M.SUPNODE(k), sup[k]) << k;
  EXPECT_EQ(M.RESTR(1, 5), 1);
  EXPECT_EQ(M.RESTR(2, 5), 1);
  EXPECT_EQ(M.RESTR(3, 5), 0);
  EXPECT_EQ(M.RESTR(1, 3), 0);

  // NSUPR counts flags equal to 1: 8 here, so 6 fails.
  s.nsupr = 6;
  EXPECT_EQ(read_s5(s).out, "I/O ERROR: READING SUPPORT RESTRAINTS\n");
}

namespace {
// 1001 members in a row (NMEMB above 1000 needs an output list).
S5 long_frame() {
  S5 s;
  s.nmemb = 1001;
  s.nnode = 1002;
  s.nodes = {"1 0 0 1002 1 100 0 /"};
  s.members = {"1 1 2 1 1001 1 1 /"};
  return s;
}
}  // namespace

TEST(StructureFile, OutputList) {
  S5 s;
  s.nmemb = 1000;
  s.nnode = 1001;
  s.nodes = {"1 0 0 1001 1 100 0 /"};
  s.members = {"1 1 2 1 1000 1 1 /"};
  ASSERT_EQ(read_s5(s).status, 0);
  EXPECT_EQ(MDL().NMOUT, 1000);
  EXPECT_EQ(MDL().MOUTLIST(1000), 1000);

  s = long_frame();
  s.outlist = {"1 3 10 2 1", "1001 /"};  // 1, 2, 11, 12, 21, 22, then 1001
  Res r = read_s5(s);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(MDL().NMOUT, 7);
  const int want[8] = {0, 1, 2, 11, 12, 21, 22, 1001};
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(MDL().MOUTLIST(k), want[k]);
  EXPECT_EQ(MDL().MOUTLIST(8), 0);

  s = long_frame();  // the list is required: the file ends without it
  s.tOut = "";
  EXPECT_NE(read_s5(s).out.find("I/O ERROR: END OF FILE READING TEST.S5R"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Every error and warning of the structure reader and the link chains, and the range checks,
// with the exact console text and its context.

TEST(StructureFile, MessageTable) {
  using Edit = std::function<void(S5&)>;
  struct Case {
    const char* what;
    Edit edit;
    std::string out;
  };
  const std::string ws = "    ";
  std::vector<Case> cases = {
      // Prompt messages (the message on its own line, then the wait).
      {"node count", [](S5& s) { s.nnode = 4; }, "I/O ERROR: READING TOTAL NO. OF MEMBERS OR NODES\n"},
      {"nodes generated downward", [](S5& s) { s.nodes = {"3 0 0 3 -1 0 1000 /"}; },
       "I/O ERROR: READING TOTAL NO. OF MEMBERS OR NODES\n"},
      {"member count", [](S5& s) { s.nmemb = 3; }, "I/O ERROR: READING TOTAL NO. OF MEMBERS OR NODES\n"},
      {"support node above NNODE", [](S5& s) { s.supports = {"4 1 1 1 /"}; }, "I/O ERROR: READING SUPPORT NODES\n"},
      {"support count", [](S5& s) { s.nsupn = 2; s.nsupr = 6; }, "I/O ERROR: READING SUPPORT NODES\n"},
      {"support block without 0 line", [](S5& s) { s.supports = {"1 1 1 1 /", "2 0 0 0 /"}; s.tSupports = ""; },
       "I/O ERROR: READING SUPPORT NODES\n"},
      {"support restraints", [](S5& s) { s.nsupr = 2; }, "I/O ERROR: READING SUPPORT RESTRAINTS\n"},
      {"concrete specs terminator", [](S5& s) { s.tSpecs = "1"; },
       "I/O ERROR: EXCESSIVE NO. OF CONCRETE SPECIFICATIONS\n"},
      {"member types terminator", [](S5& s) { s.tTypes = "2"; },
       "I/O ERROR: EXCESSIVE NO. OF SMEARED REINF. SPECIFICATIONS\n"},
      {"layer of another type", [](S5& s) { s.layers = {"2 100 300 0 0 4"}; }, "I/O ERROR: READING CONCRETE LAYERS\n"},
      {"rho-z without Fyz", [](S5& s) { s.layers = {"1 100 300 0 0.2 4"}; },
       "I/O ERROR: FYZ AND EST MUST BE INPUT FOR NONZERO RHO-Z\n"},
      {"rebar area 0", [](S5& s) { s.rebars[1] = "1 2 350 0 20 400 550 200000 8 80 0 0"; },
       "I/O ERROR: READING REBAR LAYERS\n"},
      {"rebar layer number", [](S5& s) { s.rebars[1] = "1 3 350 628.3 20 400 550 200000 8 80 0 0"; },
       "I/O ERROR: READING REBAR LAYERS\n"},
      {"rebar type", [](S5& s) { s.rebars[0] = "2 1 50 628.3 20 400 550 200000 8 80 0 0"; },
       "I/O ERROR: READING REBAR LAYERS\n"},
      {"rebar terminator", [](S5& s) { s.tRebars = "3"; }, "I/O ERROR: EXCESSIVE NO. OF REINF LAYER SPECIFICATIONS\n"},
      {"output member above NMEMB", [](S5& s) { s = long_frame(); s.outlist = {"1002 /"}; },
       "I/O ERROR: READING MEMBER OUTPUT LIST\n"},
      {"output list above 1000", [](S5& s) { s = long_frame(); s.outlist = {"1 1001 1 /"}; },
       "I/O ERROR: EXCESSIVE NO. OF MEMBERS FOR OUTPUT\n"},
      {"link chain not in a line",
       [](S5& s) {
         s.nmtype = 2; s.nmemb = 3; s.nnode = 4;
         s.nodes = {"1 0 0 3 1 0 1000 /", "4 500 2000 /"};
         s.members = {"1 1 2 1 /", "2 2 3 2 /", "3 3 4 2 /"};
         s.specs = {"1 30 /", "2 30 /"};
         s.types = {"1 4 2 0 0 0 0 0 0 0 0 0 1", "2 1 0 0 0 0 0 0 0 0 0 0 9"};
         s.layers = {"1 100 300 0 0 4", "2 400 300 0 0 1"};
       },
       "ERROR: LINK ELEMENTS ARE NOT IN A LINE\n"},
      // Formatted "(MEMBER TYPE NO.=" lines, then the standard wait.
      {"concrete specs terminator unreadable", [](S5& s) { s.tSpecs = "END"; },
       typeline("I/O ERROR: READING MEMBER SPECIFICATIONS", 43, 1)},
      {"member types terminator unreadable", [](S5& s) { s.tTypes = "X"; },
       typeline("I/O ERROR: READING MEMBER SPECIFICATIONS", 43, 1)},
      {"111 concrete layers", [](S5& s) { s.types = {"1 111 2 0 0 0 0 0 0 0 0 0 1"}; },
       typeline("I/O ERROR: MAX. NO. OF CONCRETE LAYERS EXCEEDED", 47, 1)},
      {"31 steel layers", [](S5& s) { s.types = {"1 4 31 0 0 0 0 0 0 0 0 0 1"}; },
       typeline("I/O ERROR: MAX. NO. OF STEEL LAYERS EXCEEDED", 47, 1)},
      {"too many layers", [](S5& s) { s.layers = {"1 100 300 0 0 3", "1 100 300 0 0 2"}; },
       typeline("I/O ERROR: EXCESSIVE NO. OF CONCRETE LAYERS", 43, 1)},
      {"NCLAY 0 takes one line adding none", [](S5& s) { s.types = {"1 0 0 0 0 0 0 0 0 0 0 0 1"}; s.rebars = {}; },
       typeline("I/O ERROR: EXCESSIVE NO. OF CONCRETE LAYERS", 43, 1)},
      {"layers terminator", [](S5& s) { s.tLayers = "1 100 300 0 0 1"; },
       typeline("I/O ERROR: EXCESSIVE NO. OF CONCRETE LAYERS", 43, 1)},
      {"rho-t without stirrup data", [](S5& s) { s.layers = {"1 100 300 0.2 0 4"}; },
       "I/O ERROR: SMEARED TRANSVERSE REINFORCEMENT PROPERTIES (MEMBER TYPE NO.= 1)\n" + WAITP},
      // Range checks of the reader, with "(LINE:".
      {"node 2500", [](S5& s) { s.nodes = {"1 0 0 3 1 0 1000 /", "2500 0 0 /"}; },
       range("NODE NUMBER 2500 OUT OF RANGE 1 TO 3", 30)},
      {"node 0 generated", [](S5& s) { s.nodes = {"2 0 0 3 -1 0 1000 /"}; },
       range("NODE NUMBER 0 OUT OF RANGE 1 TO 3", 29)},
      {"2500 nodes", [](S5& s) { s.nnode = 2500; }, range("NUMBER OF NODES 2500 OUT OF RANGE 0 TO 2000", 16)},
      {"2001 members", [](S5& s) { s.nmemb = 2001; }, range("NUMBER OF MEMBERS 2001 OUT OF RANGE 0 TO 2000", 14)},
      {"51 member types", [](S5& s) { s.nmtype = 51; }, range("NUMBER OF MEMBER TYPES 51 OUT OF RANGE 0 TO 50", 15)},
      {"support count above nodes", [](S5& s) { s.nsupn = 4; }, range("NUMBER OF SUPPORT NODES 4 OUT OF RANGE 0 TO 3", 17)},
      {"member type 51", [](S5& s) { s.members = {"1 1 2 51 2 1 1 /"}; },
       range("MEMBER TYPE 51 OUT OF RANGE 1 TO 1", 36)},
      {"member node beyond count", [](S5& s) { s.members = {"1 1 2 1 2 1 2 /"}; },
       range("NODE NUMBER 4 OUT OF RANGE 1 TO 3", 36)},
      {"member number beyond count", [](S5& s) { s.members = {"1 1 2 1 2 2 1 /"}; },
       range("MEMBER NUMBER 3 OUT OF RANGE 1 TO 2", 36)},
      {"member gap", [](S5& s) { s.members = {"2 2 3 1 /"}; }, range("MEMBER 1 IS NOT DEFINED", 37)},
      {"restraint flag 2", [](S5& s) { s.supports = {"1 1 2 1 /"}; }, range("RESTRAINT FLAG 2 MUST BE 0 OR 1", 43)},
      {"restraint flag -1", [](S5& s) { s.supports = {"1 -1 1 1 /"}; }, range("RESTRAINT FLAG -1 MUST BE 0 OR 1", 43)},
      {"support generated beyond count", [](S5& s) { s.nsupn = 2; s.nsupr = 6; s.supports = {"2 1 1 1 2 2 /"}; },
       range("SUPPORT NODE 4 OUT OF RANGE 1 TO 3", 43)},
      {"concrete type 51", [](S5& s) { s.specs = {"51 30 /"}; }, range("MEMBER TYPE 51 OUT OF RANGE 1 TO 1", 50)},
      {"member-type line type 0", [](S5& s) { s.types = {"0 4 2 0 0 0 0 0 0 0 0 0 1"}; },
       range("MEMBER TYPE 0 OUT OF RANGE 1 TO 1", 55)},
      {"negative layer count", [](S5& s) { s.types = {"1 -1 2 0 0 0 0 0 0 0 0 0 1"}; },
       range("NUMBER OF CONCRETE LAYERS -1 OUT OF RANGE 0 TO 110", 55)},
      {"generation count above capacity", [](S5& s) { s.nodes = {"1 0 0 2001 0 /"}; },
       range("NODE GENERATION COUNT 2001 OUT OF RANGE 1 TO 2000", 29)},
      // Reading errors of the input library.
      {"text for a number", [](S5& s) { s.nodes = {"1 0 0 3 1 0 1OOO /"}; },
       range("BAD VALUE IN TEST.S5R: 1OOO", 29)},
      {"file ends in a block", [](S5& s) { s.rebars.pop_back(); s.tRebars = ""; },
       range("END OF FILE READING TEST.S5R", 70)},
  };
  for (const Case& c : cases) {
    S5 s;
    c.edit(s);
    Res r = read_s5(s);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
  }
  // The missing file.
  Res r = read_struct("");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, " *ERROR*  *STRUCTURE FILE IS MISSING.\n" + TERM + WAITP);
}

TEST(StructureFile, WarningsWaitAndGoOn) {
  // 400 mm2 of 20 mm bars is 1.27 bars; 628.3 is 2.0 bars (no warning).
  S5 s;
  s.rebars[0] = "1 1 50 400 20 400 550 200000 8 80 0 0";
  Res r = read_s5(s, "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "*WARNING* NON-INTEGER NUMBER OF REBARS DEFINED (MEMBER TYPE= 1, REBAR LAYER= 1)\n"
            " Either fix the input or press Enter to continue...\n");
  EXPECT_TRUE(r.input_used_up);
  EXPECT_NEAR(MDL().REBARTAB(1, 1).nbars, 400 / (PI * 100), 1e-12);

  // Cover 20 mm below 1.5 x Agg 20: warning; the bars come before the cover.
  s = S5();
  s.specs = {"1 30 0 0 0 0 0 0 20 /"};
  s.rebars[1] = "1 2 380 400 20 400 550 200000 8 80 0 0";
  r = read_s5(s, "\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "*WARNING* NON-INTEGER NUMBER OF REBARS DEFINED (MEMBER TYPE= 1, REBAR LAYER= 2)\n"
            " Either fix the input or press Enter to continue...\n"
            "*WARNING* CLEAR COVER IS LESS THAN AGGREGATE SIZE!   (MEMBER TYPE NO.= 1)\n"
            " Press Enter to Continue...\n");
  EXPECT_TRUE(r.input_used_up);
  // With the input at its end the run still goes on (no terminal).
  EXPECT_EQ(read_s5(s).status, 0);
}

// ---------------------------------------------------------------------------
// Link chains.

namespace {
// Nodes at the given (X, Y); members "NI NJ T" with type 1 ordinary, 2 link.
S5 link_model(const std::vector<std::pair<double, double>>& xy, const std::vector<std::string>& mem) {
  S5 s;
  s.nnode = static_cast<int>(xy.size());
  s.nmemb = static_cast<int>(mem.size());
  s.nmtype = 2;
  s.nodes.clear();
  for (size_t i = 0; i < xy.size(); ++i)
    s.nodes.push_back(std::to_string(i + 1) + " " + std::to_string(xy[i].first) + " " + std::to_string(xy[i].second) +
                      " /");
  s.members.clear();
  for (size_t i = 0; i < mem.size(); ++i) s.members.push_back(std::to_string(i + 1) + " " + mem[i] + " /");
  s.specs = {"1 30 /", "2 30 /"};
  s.types = {"1 4 2 0 0 0 0 0 0 0 0 0 1", "2 1 0 0 0 0 0 0 0 0 0 0 9"};
  s.layers = {"1 100 300 0 0 4", "2 400 300 0 0 1"};
  return s;
}
std::vector<int> chain_nodes() {
  std::vector<int> v;
  for (int k = 1; k <= MDL().NLINKN; ++k) v.push_back(MDL().LINKNODES(k));
  return v;
}
std::vector<int> chain_tags() {
  std::vector<int> v;
  for (int k = 1; k <= MDL().NLINKN; ++k) v.push_back(MDL().LINKTAG(k));
  return v;
}
}  // namespace

TEST(LinkChain, PartCases) {
  // The worked case: ordinary member 5 from node 2 to 3, links 7 (3-4) and
  // 8 (4-6); nodes 3, 4, 6 at X 0, Y 0, 500, 1000.
  S5 s = link_model({{0, -1000}, {0, -500}, {0, 0}, {0, 500}, {300, -500}, {0, 1000}},
                    {"1 2 1", "1 5 1", "1 5 1", "2 5 1", "2 3 1", "5 2 1", "3 4 2", "4 6 2"});
  Res r = read_s5(s);
  ASSERT_EQ(r.status, 0) << r.out;
  const Model& M = MDL();
  EXPECT_EQ(M.NLINKM, 2);
  EXPECT_EQ(M.LINKMEM(1), 7);
  EXPECT_EQ(M.LINKMEM(2), 8);
  ASSERT_EQ(M.NLINKADJ, 1);
  EXPECT_EQ(M.LINKADJ(1), 5);
  EXPECT_EQ(M.LINKEND(1), 2);
  EXPECT_EQ(chain_nodes(), (std::vector<int>{6, 4, 3}));
  EXPECT_EQ(chain_tags(), (std::vector<int>{5, 5, 5}));

  // No link members: nothing listed.
  ASSERT_EQ(read_s5(S5()).status, 0);
  EXPECT_EQ(MDL().NLINKM, 0);
  EXPECT_EQ(MDL().NLINKADJ, 0);
  EXPECT_EQ(MDL().NLINKN, 0);

  // A horizontal chain given from its right end lists left to right; two
  // ordinary members at its two ends store it twice, once with each tag.
  s = link_model({{0, 0}, {1000, 0}, {1200, 0}, {1400, 0}, {2400, 0}},
                 {"1 2 1", "4 3 2", "3 2 2", "4 5 1"});
  r = read_s5(s);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(MDL().NLINKADJ, 2);
  EXPECT_EQ(MDL().LINKADJ(1), 1);
  EXPECT_EQ(MDL().LINKEND(1), 2);
  EXPECT_EQ(MDL().LINKADJ(2), 4);
  EXPECT_EQ(MDL().LINKEND(2), 1);
  EXPECT_EQ(chain_nodes(), (std::vector<int>{2, 3, 4, 2, 3, 4}));
  EXPECT_EQ(chain_tags(), (std::vector<int>{1, 1, 1, 4, 4, 4}));

  // A chain bending at a node stops the run.
  s = link_model({{0, 0}, {1000, 0}, {1200, 0}, {1200, 200}}, {"1 2 1", "2 3 2", "3 4 2"});
  r = read_s5(s);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "ERROR: LINK ELEMENTS ARE NOT IN A LINE\n");

  // A chain entered in its middle: walked forward, then backward from S.
  s = link_model({{0, 0}, {0, 100}, {0, 200}, {0, 300}, {500, 100}}, {"1 2 2", "2 3 2", "3 4 2", "5 2 1"});
  r = read_s5(s);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(MDL().LINKEND(1), 2);
  EXPECT_EQ(chain_nodes(), (std::vector<int>{4, 3, 2, 1}));
}

TEST(LinkChain, CapacityOfOneChain) {
  // 111 nodes in one straight chain: more than the 110 of the work list.
  std::vector<std::pair<double, double>> xy;
  std::vector<std::string> mem;
  for (int i = 0; i < 112; ++i) xy.push_back({0.0, 10.0 * i});
  mem.push_back("1 2 1");
  for (int i = 2; i <= 111; ++i) mem.push_back(std::to_string(i) + " " + std::to_string(i + 1) + " 2");
  Res r = read_s5(link_model(xy, mem));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, " I/O ERROR: LINK CHAIN HAS MORE THAN 110 NODES\n (MEMBER NO.=    1)\n" + TERM + WAITP);
  // 110 nodes fit.
  xy.pop_back();
  mem.pop_back();
  r = read_s5(link_model(xy, mem));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(MDL().NLINKN, 110);
  EXPECT_EQ(MDL().LINKNODES(1), 111);
  EXPECT_EQ(MDL().LINKNODES(110), 2);
}
