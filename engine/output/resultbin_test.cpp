// The binary results file: record framing and size, the round trip of the
// whole saved state through a seed read, the refusal of a foreign or damaged
// seed, and, over whole runs of the example, the seed name rules, the
// restart that continues a run, and the results-file options.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "tables/solution.h"
#include "input/loads.h"
#include "tables/model.h"
#include "tables/state.h"
#include "output/resultbin.h"
#include "testkit/engine.h"

namespace {

using namespace kx;

using kxtest::InDir;

// Records of a binary results file; false when a record's two length words
// disagree or the file ends inside a record.
bool split_records(const std::string& b, std::vector<std::string>& recs) {
  size_t p = 0;
  auto len = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
  };
  while (p < b.size()) {
    if (p + 4 > b.size()) return false;
    uint32_t n = len(p);
    if (p + 8 + n > b.size() || len(p + 4 + n) != n) return false;
    recs.push_back(b.substr(p + 4, n));
    p += 8 + n;
  }
  return true;
}

double r8(const std::string& rec, size_t k) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(static_cast<unsigned char>(rec[k * 8 + i])) << (8 * i);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

int32_t i4(const std::string& rec) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<unsigned char>(rec[i])) << (8 * i);
  return static_cast<int32_t>(u);
}

// A small model: nn nodes, members of the given types; type 1 has c1
// concrete and s1 bar layers, type 2 has one concrete layer and none. The
// analysis type is left 0 (every member gets its layer state at the start)
// unless given.
void model(int nn, const std::vector<int>& types, int c1, int s1, int analysisType = 0) {
  reset_model();
  reset_state();
  reset_loads();
  reset_solution();
  Model& M = MDL();
  M.LSID = "TINY" + std::string(16, ' ');
  M.STRNAME = "TINYS" + std::string(15, ' ');
  M.JOBNAME = "KOLVEX.JOB" + std::string(10, ' ');
  M.NNODE = nn;
  M.NMEMB = static_cast<int>(types.size());
  M.NMTYPE = *std::max_element(types.begin(), types.end());
  M.NSUPN = 1;
  M.NSUPR = 3;
  M.NCLAY(1) = c1;
  M.NSLAY(1) = s1;
  M.NCLAY(2) = 1;
  M.NSLAY(2) = 0;
  M.NLCASE = 1;
  M.LCNAME(1) = "LC1" + std::string(17, ' ');
  M.NMOUT = 1;
  M.MOUTLIST(1) = 1;
  for (int m = 1; m <= M.NMEMB; ++m) {
    M.MEMTYPE(m) = types[static_cast<size_t>(m - 1)];
    M.INC1(m) = 1;
    M.INC2(m) = nn;
    STATE().MEMLEN(m) = 1000.0 * m;
    M.MEMAREA0(m) = 1.5e5;
    M.MEMINER0(m) = 3.1e9;
    M.MEMEC(m) = 27000;
  }
  M.IANTYPE = analysisType;
  INITSTATE();
}

// Distinct, finite values for every state value the members, layers, bars and
// nodes hold (saved or not).
struct Filler {
  double x = 0.123456789;
  double next() { return x = std::fmod(x * 7.31 + 0.7071067811865476, 1000.0) - 500.0; }
  int nexti() { return static_cast<int>(next()); }
  // A flag of 0..1, one of -1..1, a value of 0..1000 (the saved state holds
  // each in its range).
  int flag() { return std::abs(nexti()) % 2; }
  int sign() { return nexti() % 2; }
  double positive() { return std::fabs(next()) * 0.5; }
};

void fill_state() {
  Filler g;
  Model& M = MDL();
  State& S = STATE();
  for (Tab1<double, MAXMEMB>* t :
       {&M.MEMAEFF, &M.MEMIEFF, &S.MEMAPREV, &S.MEMIPREV, &S.MEMLEN0, &S.MEMCORN, &S.MEMCORNP, &S.MEMCORM,
        &S.MEMCORMP, &S.MEMCORV, &S.MEMCORVP, &S.MEMSGNN, &S.MEMSGNM, &S.MEMSGNV, &S.MEMRLXN, &S.MEMRLXM,
        &S.MEMRLXV, &S.MEMECMIN, &S.MSHEAR, &S.MEMSECX})
    for (int m = 1; m <= M.NMEMB; ++m) (*t)(m) = g.next();
  for (int m = 1; m <= M.NMEMB; ++m) S.MEMLEN0(m) = g.positive();
  for (Tab1<int, MAXMEMB>* t : {&S.MSHEARFAIL, &S.MEMSHWARN, &S.CRACKFLAG, &S.TRANSRUPT, &SOL().MEMINACT})
    for (int m = 1; m <= M.NMEMB; ++m) (*t)(m) = g.flag();
  for (int m = 1; m <= M.NMEMB; ++m) {
    for (int i = 1; i <= 6; ++i) S.MEMEND(i, m) = g.next();
    for (int i = 1; i <= 7; ++i) S.MEMFPAIR(i, m) = g.next();
    for (int i = 1; i <= 8; ++i) S.MEMSECT(i, m) = g.next();
    for (int i = 1; i <= 4; ++i) S.MEMTEMP(i, m) = g.next();
    for (int i = 1; i <= 2; ++i) S.FACESTRAIN(i, m) = g.next();
    for (int i = 1; i <= 2; ++i) S.MEMDOWELF(i, m) = g.next();
    for (int j = 1; j <= S.layN(m); ++j) {
      LayerState& L = LAY(m, j);
      // Every double before the first integer of the layer state.
      double* d = reinterpret_cast<double*>(&L);
      for (size_t k = 0; k < offsetof(LayerState, smlFracC) / sizeof(double); ++k) d[k] = g.next();
      for (double* p : {&L.Esec1, &L.Esec2, &L.EsecT, &L.rateFyT, &L.rateFuT, &L.rateFc[0], &L.rateFc[1],
                        &L.rateE0[0], &L.rateE0[1], &L.rateEc[0], &L.rateEc[1]})
        *p = g.positive();
      L.smlFracC = g.sign();
      L.checkReq = g.flag();
      L.checkDone = g.flag();
      L.cracked = g.flag();
    }
    for (int s = 1; s <= S.barN(m); ++s) {
      BarState& Bs = BAR(m, s);
      for (BarHist* h : {&Bs.c, &Bs.t}) {
        h->ep = g.next();
        h->emax = g.next();
        h->emin = g.next();
        h->er = g.next();
        h->sr = g.next();
      }
      Bs.fracC = g.sign();
      Bs.stress = g.next();
      Bs.fyt = g.positive();
      Bs.rateFy = g.positive();
      Bs.rateFu = g.positive();
      Bs.prev = g.next();
    }
  }
  for (int k = 1; k <= 3 * M.NNODE; ++k) S.DISP(k) = g.next();
  for (int n = 1; n <= M.NNODE; ++n)
    for (int k = 1; k <= 18; ++k) S.DYNSTATE(k, n) = g.next();
}

// Writes stage outno's binary results, at once or in the background (then
// waits for the writer), and returns the file.
std::string write_binary(InDir& in, int outno, double time, bool background = false) {
  BinArgs a = stage_bin_args(7, outno, 1.000123);
  a.background = background;
  RESULTBIN(a, time, 1, SOL().MEMINACT);
  if (background) FINISH_BINARY_RESULTS();
  std::string name = "TINY_" + std::string(outno < 10 ? "0" : "") + std::to_string(outno) + ".A5R";
  return in.dir.read(name);
}

TEST(BinaryResults, RecordFramingAndSizeOfTheSmallestModel) {
  InDir in;
  model(1, {1}, 1, 1);
  fill_state();
  const std::string b = write_binary(in, 3, 12.5);
  EXPECT_EQ(in.con.str(), "  STORING RESULTS IN BINARY FILE : TINY_03.A5R    \n\n");
  std::vector<std::string> r;
  ASSERT_TRUE(split_records(b, r));
  // 70 state records and 67 description records.
  EXPECT_EQ(r.size(), 137u);
  EXPECT_EQ(state_record_count(), 70);
  EXPECT_EQ(description_record_count(), 67);
  // Data bytes: state 1556 (A1 8, A2-A6 20, one member's A7-A20 308, A21
  // 24, one bar layer's A22-A24 100, one concrete layer's A25-A67 1024 with
  // its 131 items, A68-A70 72); description 595; 8 framing bytes a record.
  EXPECT_EQ(b.size(), 1556u + 595u + 8u * 137u);
  EXPECT_EQ(r[0].size(), 8u);
  EXPECT_EQ(r8(r[0], 0), 12.5);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(r[static_cast<size_t>(k)].size(), 4u);
  EXPECT_EQ(i4(r[1]), 1);  // NNODE
  EXPECT_EQ(i4(r[5]), 3);  // NSUPR
  // A21 (after 6 + 14 records) holds the node's three displacements.
  ASSERT_EQ(r[20].size(), 24u);
  for (size_t d = 0; d < 3; ++d) EXPECT_EQ(r8(r[20], d), STATE().DISP(static_cast<int>(d) + 1));
  // B2-B11: the shear mode ten times; B22: the load series identifier.
  for (size_t k = 71; k <= 80; ++k) EXPECT_EQ(r[k].size(), 4u);
  // B12-B14 for the member, B15-B17 for the type, then B18 to B23.
  EXPECT_EQ(r[70 + 11 + 3 + 3 + 4], "TINY" + std::string(16, ' '));
  EXPECT_EQ(i4(r[70 + 11 + 3 + 3 + 5]), 7);
}

// Saved state values, compared bit for bit.
struct Snapshot {
  std::unique_ptr<State> S = std::make_unique<State>();
  Tab1<double, MAXMEMB> AEFF, IEFF;
  Tab1<int, MAXMEMB> INACT;
  int NSUPR = 0;
  Snapshot() {
    *S = STATE();
    AEFF = MDL().MEMAEFF;
    IEFF = MDL().MEMIEFF;
    INACT = SOL().MEMINACT;
    NSUPR = MDL().NSUPR;
  }
};

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_restored(const Snapshot& w) {
  const Model& M = MDL();
  const State& S = STATE();
  const State& W = *w.S;
  for (int m = 1; m <= M.NMEMB; ++m) {
    SCOPED_TRACE("member " + std::to_string(m));
    EXPECT_TRUE(same(M.MEMAEFF(m), w.AEFF(m)) && same(M.MEMIEFF(m), w.IEFF(m)));
    EXPECT_EQ(SOL().MEMINACT(m), w.INACT(m));
    for (auto t : {&State::MEMAPREV, &State::MEMIPREV, &State::MEMLEN0, &State::MEMCORN, &State::MEMCORNP,
                   &State::MEMCORM, &State::MEMCORMP, &State::MEMCORV, &State::MEMCORVP, &State::MEMSGNN,
                   &State::MEMSGNM, &State::MEMSGNV, &State::MEMRLXN, &State::MEMRLXM, &State::MEMRLXV,
                   &State::MEMECMIN, &State::MSHEAR, &State::MEMSECX})
      EXPECT_TRUE(same((S.*t)(m), (W.*t)(m)));
    for (auto t : {&State::MSHEARFAIL, &State::MEMSHWARN, &State::CRACKFLAG, &State::TRANSRUPT})
      EXPECT_EQ((S.*t)(m), (W.*t)(m));
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(same(S.MEMEND(i, m), W.MEMEND(i, m)));
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(same(S.MEMFPAIR(i, m), W.MEMFPAIR(i, m)));
    for (int i : {SECT_R1, SECT_R2}) EXPECT_TRUE(same(S.MEMSECT(i, m), W.MEMSECT(i, m)));
    for (int i = 1; i <= 2; ++i) {
      EXPECT_TRUE(same(S.MEMTEMP(i, m), W.MEMTEMP(i, m)));
      EXPECT_TRUE(same(S.FACESTRAIN(i, m), W.FACESTRAIN(i, m)));
      // kept in the bar records: a member without bars saves none
      if (S.barN(m) > 0) {
        EXPECT_TRUE(same(S.MEMDOWELF(i, m), W.MEMDOWELF(i, m)));
      }
    }
    for (int j = 1; j <= S.layN(m); ++j) {
      const LayerState& a = S.layers.view(m, j);
      const LayerState& b = W.layers.view(m, j);
      EXPECT_EQ(std::memcmp(&a.c, &b.c, sizeof(LayHist)), 0) << "layer " << j;
      // Every saved double after the two history copies.
      const size_t from = offsetof(LayerState, prevEx), to = offsetof(LayerState, smlFracC);
      EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&a) + from, reinterpret_cast<const char*>(&b) + from,
                            to - from),
                0)
          << "layer " << j;
      EXPECT_EQ(a.smlFracC, b.smlFracC);
      EXPECT_EQ(a.checkReq, b.checkReq);
      EXPECT_EQ(a.checkDone, b.checkDone);
      EXPECT_EQ(a.cracked, b.cracked);
      // The trial copy starts from the restored history.
      EXPECT_EQ(std::memcmp(&a.t, &a.c, sizeof(LayHist)), 0);
    }
    for (int s = 1; s <= S.barN(m); ++s) {
      const BarState& a = S.bar[static_cast<size_t>(S.barOff(m) + s)];
      const BarState& b = W.bar[static_cast<size_t>(W.barOff(m) + s)];
      EXPECT_EQ(std::memcmp(&a.c, &b.c, sizeof(BarHist)), 0);
      EXPECT_EQ(a.fracC, b.fracC);
      for (auto f : {&BarState::stress, &BarState::fyt, &BarState::rateFy, &BarState::rateFu, &BarState::prev})
        EXPECT_TRUE(same(a.*f, b.*f));
    }
  }
  for (int k = 1; k <= 3 * M.NNODE; ++k) EXPECT_TRUE(same(S.DISP(k), W.DISP(k))) << "DOF " << k;
  for (int n = 1; n <= M.NNODE; ++n)
    for (int k = 2; k <= 18; k += 2) EXPECT_TRUE(same(S.DYNSTATE(k, n), W.DYNSTATE(k, n))) << "node " << n;
  EXPECT_EQ(M.NSUPR, w.NSUPR);
}

TEST(BinaryResults, SeedReadRestoresTheSavedStateBitForBit) {
  InDir in;
  model(3, {1, 2, 1}, 3, 2);
  fill_state();
  MDL().NSUPR = 4;  // a recount differing from the structure file's
  const std::string written = write_binary(in, 12, 36.0);
  Snapshot w;

  // A fresh start of the same structure, then the seed.
  model(3, {1, 2, 1}, 3, 2);
  in.dir.write("SEED12.A5R", written);
  BinArgs a;
  a.seedname = "SEED12";
  double time = -1;
  RESULTBIN(a, time, 2, SOL().MEMINACT);
  EXPECT_EQ(time, 36.0);
  expect_restored(w);
  EXPECT_EQ(in.con.str().find("ERROR"), std::string::npos);

  // Written again, the state section is the same bytes.
  const std::string again = write_binary(in, 13, 36.0);
  std::vector<std::string> r1, r2;
  ASSERT_TRUE(split_records(written, r1));
  ASSERT_TRUE(split_records(again, r2));
  const size_t ns = static_cast<size_t>(state_record_count());
  ASSERT_GE(r1.size(), ns);
  ASSERT_GE(r2.size(), ns);
  for (size_t k = 0; k < ns; ++k) EXPECT_EQ(r1[k], r2[k]) << "state record " << k + 1;
}

// A seed that cannot belong to this structure, or is cut short, stops the
// run before any table changes.
TEST(BinaryResults, ForeignOrDamagedSeedIsRefusedBeforeAnyRestore) {
  struct Case {
    const char* what;
    int nn;
    std::vector<int> types;
    int c1, s1;
    size_t cut;  // bytes dropped from the end of the seed's state section
    const char* msg;
  } cases[] = {
      {"other node count", 4, {1, 2, 1}, 3, 2, 0, "*ERROR* SEED FILE DOES NOT MATCH THE STRUCTURE."},
      {"other member count", 3, {1, 2}, 3, 2, 0, "*ERROR* SEED FILE DOES NOT MATCH THE STRUCTURE."},
      {"other layer counts", 3, {1, 2, 1}, 4, 2, 0, "*ERROR* SEED FILE IS DAMAGED OR INCOMPLETE."},
      {"cut short", 3, {1, 2, 1}, 3, 2, 5, "*ERROR* SEED FILE IS DAMAGED OR INCOMPLETE."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InDir in;
    model(3, {1, 2, 1}, 3, 2);
    fill_state();
    std::string b = write_binary(in, 1, 1.0);
    if (c.cut > 0) {
      std::vector<std::string> r;
      ASSERT_TRUE(split_records(b, r));
      size_t bytes = 0;
      for (size_t k = 0; k < static_cast<size_t>(state_record_count()); ++k) bytes += r[k].size() + 8;
      b = b.substr(0, bytes - c.cut);
    }
    in.dir.write("SEED.A5R", b);
    model(c.nn, c.types, c.c1, c.s1);
    Snapshot before;
    in.con.str("");
    BinArgs a;
    a.seedname = "SEED";
    double time = -1;
    try {
      RESULTBIN(a, time, 2, SOL().MEMINACT);
      ADD_FAILURE() << "the seed was accepted";
    } catch (const EngineStop& s) {
      EXPECT_EQ(s.status, 1);
    }
    EXPECT_EQ(in.con.str().substr(0, in.con.str().find("Press")),
              " " + std::string(c.msg) + "\n         EXECUTION IS TERMINATED.*\n");
    EXPECT_EQ(time, -1);
    expect_restored(before);  // nothing changed
  }
}

// Members of an effective-stiffness analysis have no layer state of their
// own until their section is analysed. Their layer records are their start
// values and the member values the records repeat: the same bytes as those
// of members that own start layers, whether a member shares its block with
// others or not. A seed of start layers leaves a member so; a seed with a
// history gives it layers of its own.
TEST(BinaryResults, MembersWithoutLayerStateWriteTheirStartLayers) {
  InDir in;
  auto members = [] {
    model(3, {1, 1, 2, 1, 1}, 3, 2, 4);
    State& S = STATE();
    // Members 1, 2 and 5 alike, 4 with other values; member 3 has a history.
    const double mshear[] = {0, 0.5, 0.5, 0.5, -1.25, 0.5}, ecmin[] = {0, -2e-3, -2e-3, 0, -3e-3, -2e-3};
    for (int m = 1; m <= 5; ++m) {
      S.MSHEAR(m) = mshear[m];
      S.MEMECMIN(m) = ecmin[m];
      S.TRANSRUPT(m) = m == 4 ? 1 : 0;
      S.CRACKFLAG(m) = m == 4 ? 0 : 1;
    }
  };
  members();
  LAY(3, 1).w1 = 0.25;
  const std::string lazy = write_binary(in, 1, 2.0);
  for (int m : {1, 2, 4, 5}) EXPECT_FALSE(has_layers(m)) << m;
  EXPECT_TRUE(has_layers(3));
  for (int m = 1; m <= 5; ++m) own_layers(m);
  EXPECT_EQ(write_binary(in, 2, 2.0), lazy);

  members();
  in.dir.write("SEEDL.A5R", lazy);
  BinArgs a;
  a.seedname = "SEEDL";
  double time = -1;
  RESULTBIN(a, time, 2, SOL().MEMINACT);
  for (int m : {1, 2, 4, 5}) EXPECT_FALSE(has_layers(m)) << m;
  ASSERT_TRUE(has_layers(3));
  EXPECT_EQ(LAY(3, 1).w1, 0.25);
  EXPECT_EQ(write_binary(in, 3, 2.0), lazy);
}

// A frame of many members, every layer with values of its own: the layer
// records and temperatures are packed in runs of members on several
// threads. The seed read, item by item, gives every saved value back bit
// for bit, the layer temperatures stand in the description in member and
// layer order, and the state section written again is the same.
TEST(BinaryResults, ManyMembersWithLayersOfTheirOwnRoundTripBitForBit) {
  InDir in;
  std::vector<int> types(300);
  for (size_t m = 0; m < types.size(); ++m) types[m] = m % 7 == 3 ? 2 : 1;
  model(40, types, 12, 2);
  fill_state();
  const std::string written = write_binary(in, 21, 5.5);
  std::vector<std::string> r;
  ASSERT_TRUE(split_records(written, r));
  ASSERT_EQ(r.size(), static_cast<size_t>(state_record_count() + description_record_count()));
  const Model& M = MDL();
  size_t b40 = static_cast<size_t>(state_record_count() + 23 + 9 * M.NMEMB + 3 * M.NMTYPE + 3 * M.NLCASE + M.NMOUT);
  for (int m = 1; m <= M.NMEMB; ++m)
    for (int j = 1; j <= STATE().layN(m); ++j, ++b40) {
      ASSERT_EQ(r[b40].size(), 8u);
      EXPECT_TRUE(r8(r[b40], 0) == layer_view(m, j).temp) << "member " << m << " layer " << j;
    }
  Snapshot w;

  model(40, types, 12, 2);
  in.dir.write("SEEDM.A5R", written);
  BinArgs a;
  a.seedname = "SEEDM";
  double time = -1;
  RESULTBIN(a, time, 2, SOL().MEMINACT);
  EXPECT_EQ(time, 5.5);
  expect_restored(w);
  std::vector<std::string> again;
  ASSERT_TRUE(split_records(write_binary(in, 22, 5.5), again));
  ASSERT_EQ(again.size(), r.size());
  for (size_t k = 0; k < static_cast<size_t>(state_record_count()); ++k)
    ASSERT_EQ(again[k], r[k]) << "state record " << k + 1;
}

// A file the writer thread writes is complete once FINISH_BINARY_RESULTS
// returns, and holds the bytes of a file written at once; a write that
// fails (a disk that is full) stops the run with the same message either
// way.
TEST(BinaryResults, WriteInTheBackgroundGivesTheSameFileAndTheSameFailure) {
  InDir in;
  model(3, {1, 2, 1}, 3, 2);
  fill_state();
  const std::string now = write_binary(in, 4, 3.0);
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "at once");
    EXPECT_EQ(write_binary(in, 4, 3.0, background), now);

    BinArgs a = stage_bin_args(7, 4, 1.000123);
    a.background = background;
    double time = 3.0;
    a.outno = background ? 6 : 5;
    const std::string name = "TINY_0" + std::to_string(a.outno) + ".A5R";
    ASSERT_EQ(::symlink("/dev/full", in.dir.path(name).c_str()), 0);
    in.con.str("");
    try {
      RESULTBIN(a, time, 1, SOL().MEMINACT);
      FINISH_BINARY_RESULTS();
      ADD_FAILURE() << "the write was not refused";
    } catch (const EngineStop& s) {
      EXPECT_EQ(s.status, 1);
    }
    EXPECT_NE(in.con.str().find(" *ERROR* CANNOT WRITE FILE: " + name + "\n         EXECUTION IS TERMINATED.*\n"),
              std::string::npos)
        << in.con.str();
  }
}

// A results file is written over an earlier file of its name in place: a
// longer earlier file loses its tail, a shorter one is overwritten whole,
// in the background as at once; the bytes are those of a fresh file.
TEST(BinaryResults, AFileWrittenOverAnEarlierOneHoldsItsOwnBytesOnly) {
  InDir in;
  model(3, {1, 2, 1}, 3, 2);
  fill_state();
  const std::string fresh = write_binary(in, 4, 3.0);
  ASSERT_GT(fresh.size(), 100u);
  for (bool background : {false, true})
    for (const std::string& earlier : {fresh + std::string(5000, 'x'), fresh.substr(0, fresh.size() / 2),
                                       std::string(fresh.size(), 'y')}) {
      SCOPED_TRACE(testing::Message() << (background ? "background" : "at once") << ", earlier file of "
                                      << earlier.size() << " bytes");
      in.dir.write("TINY_04.A5R", earlier);
      EXPECT_EQ(write_binary(in, 4, 3.0, background), fresh);
    }
}

// ------------------------------------------------ whole runs of the example

// A stand-alone run writes a stage's binary results while the next stages
// run. One that cannot be written stops the run with the error at the first
// output stage after the failure is known (a later stage's files may be
// written by then), and the last stage's before the run ends.
TEST(SeedRestart, BinaryResultsThatCannotBeWrittenStopTheRun) {
  for (int stage : {4, 10}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    kxtest::JobFolder d;
    d.copy_example("cantilever");
    const std::string n = stage < 10 ? "CANT_0" + std::to_string(stage) : "CANT_10";
    ASSERT_EQ(::symlink("/dev/full", d.path(n + ".A5R").c_str()), 0);
    kxtest::RunResult r = kxtest::run(d);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(" *ERROR* CANNOT WRITE FILE: " + n + ".A5R\n         EXECUTION IS TERMINATED.*\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("*PROGRAM EXECUTION IS COMPLETED*"), std::string::npos);
    EXPECT_TRUE(d.exists(n + ".A5E"));
  }
}


void set_field(kxtest::JobFolder& d, int record, int col, const std::string& text) {
  std::istringstream in(d.read("KOLVEX.JOB"));
  std::string l, out;
  for (int k = 1; std::getline(in, l); ++k) {
    if (k == record) {
      if (l.size() < static_cast<size_t>(col - 1) + text.size()) l.resize(static_cast<size_t>(col - 1) + text.size(), ' ');
      l.replace(static_cast<size_t>(col - 1), text.size(), text);
    }
    out += l + "\n";
  }
  d.write("KOLVEX.JOB", out);
}

std::string seed_field(const std::string& name) { return name + std::string(20 - name.size(), ' '); }

TEST(SeedRestart, SeedNameRules) {
  // "NULL": nothing is looked for, even a file of that name.
  {
    kxtest::JobFolder d;
    d.copy_example("cantilever");
    d.write("NULL.A5R", "not a results file");
    kxtest::RunResult r = kxtest::run(d);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("SEED"), std::string::npos);
  }
  // A named seed that is not there.
  {
    kxtest::JobFolder d;
    d.copy_example("cantilever");
    set_field(d, 33, 46, seed_field("NOSUCH"));
    kxtest::RunResult r = kxtest::run(d);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(" *ERROR* SEED FILE IS MISSING.\n         EXECUTION IS TERMINATED.*\n"), std::string::npos)
        << r.out;
    EXPECT_FALSE(d.exists("CANT.S5E"));
  }
  // "null" is not "NULL": the run looks for that seed.
  {
    kxtest::JobFolder d;
    d.copy_example("cantilever");
    set_field(d, 33, 46, seed_field("null"));
    EXPECT_EQ(kxtest::run(d).status, 1);
  }
}

TEST(SeedRestart, SeedOfAnotherModelIsRejected) {
  kxtest::JobFolder d;
  {
    InDir in;
    model(1, {1}, 1, 1);
    fill_state();
    d.write("OTHER.A5R", write_binary(in, 1, 0.0));
  }
  d.copy_example("cantilever");
  set_field(d, 33, 46, seed_field("OTHER"));
  kxtest::RunResult r = kxtest::run(d);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" *ERROR* SEED FILE DOES NOT MATCH THE STRUCTURE.\n         EXECUTION IS TERMINATED.*\n"),
            std::string::npos)
      << r.out;
}

std::vector<double> disp_of(const std::string& file, int nmemb, int nnode) {
  std::vector<std::string> r;
  std::vector<double> v;
  if (!split_records(file, r) || r.size() < static_cast<size_t>(6 + 14 * nmemb + nnode)) return v;
  for (int n = 0; n < nnode; ++n)
    for (size_t k = 0; k < 3; ++k) v.push_back(r8(r[static_cast<size_t>(6 + 14 * nmemb + n)], k));
  return v;
}

// A run restarted from the binary results of stage 5, with the load factor
// of stage 6 and the stage numbers going on from 6, gives stage 6 of the
// run that was not interrupted.
TEST(SeedRestart, RestartContinuesTheRun) {
  kxtest::JobFolder full;
  full.copy_example("cantilever");
  ASSERT_EQ(kxtest::run(full).status, 0);
  ASSERT_TRUE(full.exists("CANT_05.A5R"));

  kxtest::JobFolder rs;
  rs.copy_example("cantilever");
  rs.write("SEED5.A5R", full.read("CANT_05.A5R"));
  set_field(rs, 18, 42, "      1");                // one load stage
  set_field(rs, 19, 42, "      6");                // numbered 6
  set_field(rs, 24, 26, "       5.0");             // at the factor of stage 6
  set_field(rs, 33, 46, seed_field("SEED5"));
  ASSERT_EQ(kxtest::run(rs).status, 0);
  ASSERT_TRUE(rs.exists("CANT_06.A5R"));
  const std::vector<double> a = disp_of(full.read("CANT_06.A5R"), 3, 4), b = disp_of(rs.read("CANT_06.A5R"), 3, 4);
  ASSERT_EQ(a.size(), 12u);
  ASSERT_EQ(b.size(), 12u);
  double scale = 0;
  for (double x : a) scale = std::max(scale, std::fabs(x));
  EXPECT_GT(scale, 0.0);  // the stage moved the frame
  for (size_t k = 0; k < a.size(); ++k) EXPECT_LE(std::fabs(a[k] - b[k]), 1e-9 * std::max(scale, 1e-30)) << "DOF " << k + 1;
}

TEST(SeedRestart, ResultsFileOptions) {
  const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  struct Case {
    int option;
    std::vector<int> bin;   // stages that get a binary results file
    std::vector<int> text;  // stages that get a text results file
  } cases[] = {{1, all, all}, {2, {}, all}, {3, all, {}}, {4, {10}, all}};
  for (const Case& c : cases) {
    SCOPED_TRACE("results option " + std::to_string(c.option));
    kxtest::JobFolder d;
    d.copy_example("cantilever");
    set_field(d, 38, 46, "      " + std::to_string(c.option));
    ASSERT_EQ(kxtest::run(d).status, 0);
    for (int s = 1; s <= 11; ++s) {
      const std::string n = "CANT_" + std::string(s < 10 ? "0" : "") + std::to_string(s);
      auto in = [&](const std::vector<int>& v) { return std::find(v.begin(), v.end(), s) != v.end(); };
      EXPECT_EQ(d.exists(n + ".A5R"), in(c.bin)) << n;
      EXPECT_EQ(d.exists(n + ".A5E"), in(c.text)) << n;
    }
  }
}

}  // namespace
