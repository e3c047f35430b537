/*
 * Runs the record reader and the load-case interpolation on small hand-made data and compares with
 * values worked out by hand. Tests that read a file write it into a job folder of their own and
 * make their calls inside kxtest::captured, which returns the printed text and a status, -1 when
 * nothing stopped the run. The reader's state is shared by the whole program, so these tests open
 * their record with first = 1, or stage 1 through GACCSTEP, before asking for later times.
 */
#include "input/eqr.h"

#include <gtest/gtest.h>

#include <sstream>

#include "runtime/runtime.h"
#include "testkit/engine.h"

namespace {

using kx::EQRACC;


// A record file: two skipped lines, the heading values, three heading lines
// and the data rows.
std::string record(const std::string& heading, const std::string& rows) {
  // The leading 2 is the count of lines to skip before the heading values. The three lines after
  // them are skipped by a fixed count, so the rows start right after "----".
  return "2\nEARTHQUAKE RECORD\nSTATION 7\n" + heading + "\nTIME\nACCEL\n----\n" + rows;
}

double acc(double t, int first = 0) {
  // A value no test expects, so a result that EQRACC failed to set would show.
  double a = -99.0;
  EQRACC(t, a, first);
  return a;
}

TEST(EqrRecord, InterpolatesBetweenPointsInCentimetres) {
  kxtest::JobFolder d;
  // Five points in rows of three; the second row is spread over two lines.
  d.write("kolvex.eqr", record("5 0.02 3 CM", "10 20 30\n40\n50 77 88\n"));
  // The second row needs only 5 - 3 = 2 values, 40 and 50, so 77 and 88 are passed over.
  auto r = kxtest::captured(d, [] {
    EXPECT_NEAR(acc(0.0, 1), 0.0, 1e-9);  // starts from rest
    EXPECT_NEAR(acc(0.01), 50.0, 1e-9);   // half of 10 cm/s2
    EXPECT_NEAR(acc(0.02), 100.0, 1e-9);
    EXPECT_NEAR(acc(0.03), 150.0, 1e-9);
    // 0.075 lies in the interval 0.06 to 0.08, three quarters of the way from 30 to 40: 37.5
    // cm/s2, or 375 mm/s2. The call also crosses two interval ends at once.
    EXPECT_NEAR(acc(0.075), 375.0, 1e-9);  // steps need not match DT
    EXPECT_NEAR(acc(0.1), 500.0, 1e-9);
    EXPECT_NEAR(acc(0.1 + 5e-13), 500.0, 1e-6);  // within the end tolerance
    EXPECT_NEAR(acc(0.11), 0.0, 0.0);
  });
  EXPECT_EQ(r.second, -1) << r.first;
  EXPECT_EQ(r.first, "");
}

TEST(EqrRecord, RowsOfThreeThreeAndOneLeaveExtraValuesUnread) {
  kxtest::JobFolder d;
  // Point j has the value j at time 0.5 j, so the expected result is 2t up to the last point at
  // 3.5 s, across both row changes.
  d.write("KOLVEX.EQR", record("7, 0.5, 3, MM", "1 2 3\n4 5 6\n7 999 999\n"));
  auto r = kxtest::captured(d, [] {
    acc(0.0, 1);
    for (int j = 1; j <= 7; ++j) {
      EXPECT_NEAR(acc(0.5 * j - 0.25), j - 0.5, 1e-12) << j;
      EXPECT_NEAR(acc(0.5 * j), j, 1e-12) << j;
    }
    EXPECT_EQ(acc(3.6), 0.0);
    EXPECT_EQ(acc(100.0), 0.0);
  });
  EXPECT_EQ(r.second, -1) << r.first;
}

TEST(EqrRecord, OnlyMovesForward) {
  kxtest::JobFolder d;
  d.write("KOLVEX.EQR", record("3 1.0 20 MM", "0 10 30\n"));
  kxtest::captured(d, [] {
    acc(0.0, 1);
    // This call leaves the reader on interval 2..3. Going back to 1.5 then gives 10 - 0.5 * 20 =
    // 0, where the interval 1..2 itself would have given 5.
    EXPECT_NEAR(acc(2.5), 20.0, 1e-12);  // interval 2..3: from 10 to 30
    // An earlier time is evaluated on the line of the current interval.
    EXPECT_NEAR(acc(1.5), 0.0, 1e-12);
  });
}

TEST(EqrRecord, UnitWords) {
  // The last four words are not recognised, two of them only for their small letters, and leave
  // the values as they are.
  struct Case {
    const char* word;
    double factor;
  } cases[] = {{"MM", 1}, {"CM", 10}, {"M", 1000}, {"G", 9810},
               {"g", 1},  {"cm", 1},  {"INCH", 1}, {"GAL", 1}};
  for (const Case& c : cases) {
    kxtest::JobFolder d;
    d.write("KOLVEX.EQR", record(std::string("2 0.01 2 ") + c.word, "1.5 3\n"));
    auto r = kxtest::captured(d, [&] {
      acc(0.0, 1);
      EXPECT_NEAR(acc(0.01), 1.5 * c.factor, 1e-9) << c.word;
      EXPECT_NEAR(acc(0.02), 3.0 * c.factor, 1e-9) << c.word;
    });
    EXPECT_EQ(r.second, -1) << c.word << r.first;
  }
}

TEST(EqrRecord, NoPointsGivesZero) {
  kxtest::JobFolder d;
  // With a count of 0 no value is asked of the empty row, so opening succeeds and any time gives
  // 0.
  d.write("KOLVEX.EQR", record("0 0.01 5 G", "\n"));
  auto r = kxtest::captured(d, [] {
    for (double t : {0.0, 0.005, 0.01, 1.0}) EXPECT_EQ(acc(t, t == 0.0 ? 1 : 0), 0.0);
  });
  EXPECT_EQ(r.second, -1) << r.first;
}

TEST(EqrRecord, ReopensOnFirstStep) {
  kxtest::JobFolder d;
  d.write("KOLVEX.EQR", record("2 1.0 1 MM", "4\n8\n"));
  kxtest::captured(d, [] {
    acc(0.0, 1);
    // 2.0 is exactly the time of the last point, which still counts as inside the record.
    EXPECT_NEAR(acc(2.0), 8.0, 1e-12);
    EXPECT_NEAR(acc(0.5, 1), 2.0, 1e-12);  // read afresh from the start
  });
}

TEST(EqrRecord, FileErrors) {
  const std::string end = "\n            EXECUTION IS TERMINATED.*\n";
  // The row sizes 0 and 21 lie just outside the accepted range. The heading is checked before any
  // data row is read.
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    const char* expect;
  } cases[] = {
      {"missing", nullptr, " *ERROR*  *KOLVEX.EQR FILE IS MISSING."},
      {"ndrow 0", "5 0.02 0 MM", " *ERROR*  *NDROW IN KOLVEX.EQR MUST BE 1 TO 20."},
      {"ndrow 21", "5 0.02 21 MM", " *ERROR*  *NDROW IN KOLVEX.EQR MUST BE 1 TO 20."},
      {"ndrow -3", "5 0.02 -3 MM", " *ERROR*  *NDROW IN KOLVEX.EQR MUST BE 1 TO 20."},
      {"dt 0", "5 0 3 MM", " *ERROR*  *DT IN KOLVEX.EQR MUST BE POSITIVE."},
      {"dt negative", "5 -0.01 3 MM", " *ERROR*  *DT IN KOLVEX.EQR MUST BE POSITIVE."},
  };
  for (const Case& c : cases) {
    kxtest::JobFolder d;
    if (c.file) d.write("KOLVEX.EQR", record(c.file, "1 2 3\n4 5\n"));
    auto r = kxtest::captured(d, [] { acc(0.0, 1); });
    EXPECT_EQ(r.second, 1) << c.name;
    // rfind from position 0 can match only at the start, so the message must come first and
    // whatever follows it is left open.
    EXPECT_EQ(r.first.rfind(std::string(c.expect) + end, 0), 0u) << c.name << "\n" << r.first;
  }
}

TEST(EqrRecord, ReadingErrorsStopTheRun) {
  // The first row of three covers times up to 0.06, so 0.07 is the first time used here that needs
  // the second row. In the last case that row must hold two values and has one, so the file ends
  // too early.
  struct Case {
    const char* name;
    std::string file;
    double t;  // time of the read that fails
  } cases[] = {
      {"bad count", record("five 0.02 3 MM", "1 2 3\n"), 0.0},
      {"short heading", "3\nA\nB\n", 0.0},
      {"no data", record("5 0.02 3 MM", ""), 0.0},
      // The later rows are read only when the time reaches them.
      {"bad later row", record("5 0.02 3 MM", "1 2 3\n4 x\n"), 0.07},
      {"short later row", record("5 0.02 3 MM", "1 2 3\n4\n"), 0.07},
  };
  for (const Case& c : cases) {
    kxtest::JobFolder d;
    d.write("KOLVEX.EQR", c.file);
    double t = c.t;
    // Tells a stop while opening from one at a later row: it stays false when the first call stops
    // the run.
    bool reached = false;
    auto r = kxtest::captured(d, [&] {
      acc(0.0, 1);
      acc(0.05);  // still within the first row
      reached = true;
      acc(t);
    });
    EXPECT_EQ(r.second, 1) << c.name;
    EXPECT_EQ(reached, c.t > 0.0) << c.name;
    EXPECT_NE(r.first.find("KOLVEX.EQR"), std::string::npos) << c.name << r.first;
  }
}

TEST(GroundAcc, RecordFileScaledByTheFactors) {
  kxtest::JobFolder d;
  d.write("KOLVEX.EQR", record("2 0.1 2 G", "0.1 0.2\n"));
  kx::Tab1<double, 2> fac, g;
  fac(1) = 1.0;
  fac(2) = -0.5;
  kxtest::captured(d, [&] {
    // At 0.05 the record is half way to 0.1 g: 0.05 * 9810 = 490.5, and the Y factor of -0.5 gives
    // -245.25. The later call passes stage 2 and so goes on with the open record.
    kx::GACCSTEP(4, 0.05, 1, fac, {}, g);
    EXPECT_NEAR(g(1), 490.5, 1e-9);
    EXPECT_NEAR(g(2), -245.25, 1e-9);
    kx::GACCSTEP(4, 0.15, 2, fac, {}, g);
    EXPECT_NEAR(g(1), 1471.5, 1e-9);
  });
}

TEST(GroundAcc, LoadCaseRecords) {
  // Points at 0.02, 0.04, 0.04 (a jump) and 0.06 s, in g.
  double T[] = {0, 0.02, 0.04, 0.04, 0.06};
  // Slot 0 of the arrays is filler, as GACCREC counts points from 1.
  double ax[] = {0, 0.1, 0.3, 0.5, 0.1};
  double ay[] = {0, -0.2, 0.0, 0.0, 0.0};
  kx::GaccCase c{4, T, ax, ay, 1.0};
  // At 0.04 the value before the jump, 0.3, is expected. At 0.05 the line runs from the value
  // after it: half way from 0.5 to 0.1 is again 0.3.
  struct Pt {
    double t, ax, ay;
  } pts[] = {{0.0, 0, 0},       {0.01, 0.05, -0.1}, {0.02, 0.1, -0.2}, {0.03, 0.2, -0.1},
             {0.04, 0.3, 0.0},  {0.05, 0.3, 0.0},   {0.06, 0.1, 0.0},  {0.07, 0, 0}};
  for (const Pt& p : pts) {
    double x, y;
    kx::GACCREC(c, p.t, x, y);
    EXPECT_NEAR(x, p.ax, 1e-12) << p.t;
    EXPECT_NEAR(y, p.ay, 1e-12) << p.t;
  }
  // A single point: the ramp before it, 0 from it on.
  double T1[] = {0, 0.5}, a1[] = {0, 0.4};
  kx::GaccCase one{1, T1, a1, a1, 1.0};
  double x, y;
  kx::GACCREC(one, 0.25, x, y);
  EXPECT_NEAR(x, 0.2, 1e-12);
  kx::GACCREC(one, 0.5, x, y);
  EXPECT_EQ(x, 0.0);

  // Two cases add, each with its factor; a case without points adds nothing.
  kx::Tab1<double, 2> fac, g;
  fac(1) = 2.0;
  fac(2) = 1.0;
  kx::GaccCase c2 = c;
  c2.f = 0.5;
  // At 0.01 the ramp is half way to the first point, 0.05 g in X and -0.1 g in Y. The case factors
  // 1 and 0.5 add up to the 1.5 expected below.
  kx::GACCSTEP(3, 0.01, 2, fac, {c, c2, kx::GaccCase{}}, g);
  EXPECT_NEAR(g(1), 1.5 * 0.05 * 2.0 * 9810, 1e-9);
  EXPECT_NEAR(g(2), 1.5 * -0.1 * 9810, 1e-9);
}

TEST(GroundAcc, BothFactorsZeroStop) {
  kxtest::JobFolder d;
  // The factors are not set, so the test relies on a new Tab1 holding zeros.
  kx::Tab1<double, 2> fac, g;
  // The folder has no record file, yet the factor error is the one expected, because GACCSTEP
  // checks the factors before it opens the record.
  auto r = kxtest::captured(d, [&] { kx::GACCSTEP(4, 0.0, 1, fac, {}, g); });
  EXPECT_EQ(r.second, 1);
  EXPECT_EQ(r.first.rfind(" ERROR: AT LEAST ONE GROUND ACCEL. FACTOR IN KX5.AUX\n"
                          "        MUST BE NONZERO FOR TIME-HISTORY ANALYSIS!\n",
                          0),
            0u)
      << r.first;
}

}  // namespace
