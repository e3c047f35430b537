// A table set starts every run from the same state, whatever the run before
// it wrote: zero entries, the members' own start values, empty strings.
#include <gtest/gtest.h>

#include <string>

#include "tables/tables.h"

namespace {

// Records with start values: all zero (left on the zeroed pages as they
// are), and not all zero (made one by one).
struct ZeroRec {
  double a = 0, b = 0;
  int k = 0;
};
struct OddRec {
  double a = 0;
  int k = -1;
};

struct Set {
  kx::Tab2<double, 3000, 20> big;       // several hundred pages
  kx::Tab1<ZeroRec, 5000> recs;
  kx::Tab1<OddRec, 300> odd;
  kx::Tab1<kx::Tab2<double, 6, 400>, 5> nested;
  kx::Tab1<int*, 4000> ptrs;
  kx::Tab1<std::string, 5> names;
  kx::Tab1<double, 10> ones = [] {
    kx::Tab1<double, 10> t;
    t.fill(1.0);
    return t;
  }();
  int count = 7;
  double plain;  // no initialiser: zero, as in a value-initialised set
};

TEST(TableSet, EveryRunStartsFromTheSameStateWhateverTheRunBeforeWrote) {
  kx::TableSet<Set> s;
  for (int run = 0; run < 3; ++run) {
    Set& t = *s;
    for (int j = 0; j <= 20; j += 5)
      for (int i = 0; i <= 3000; i += 97) EXPECT_EQ(t.big(i, j), 0.0) << run << ' ' << i << ' ' << j;
    EXPECT_EQ(t.big(3000, 20), 0.0);
    EXPECT_EQ(t.ptrs(4000), nullptr);
    EXPECT_TRUE(t.names(3).empty());
    EXPECT_EQ(t.ones(10), 1.0);
    EXPECT_EQ(t.count, 7);
    EXPECT_EQ(t.plain, 0.0);
    for (int i : {0, 1, 2500, 5000}) {
      EXPECT_EQ(t.recs(i).a, 0.0);
      EXPECT_EQ(t.recs(i).b, 0.0);
      EXPECT_EQ(t.recs(i).k, 0);
    }
    for (int i : {0, 150, 300}) {
      EXPECT_EQ(t.odd(i).a, 0.0);
      EXPECT_EQ(t.odd(i).k, -1);
    }
    EXPECT_EQ(t.nested(5)(6, 400), 0.0);
    EXPECT_EQ(t.nested(1)(3, 17), 0.0);
    // This run writes a few scattered entries, all of one part, or none.
    if (run == 0)
      for (int j = 0; j <= 20; ++j) t.big(3000, j) = -1.5;
    if (run == 1)
      for (int i = 0; i <= 3000; ++i) t.big(i, 7) = 2.0;
    for (int i = 0; i <= 5000; i += run + 1) t.recs(i) = ZeroRec{1.0, -2.0, 3};
    for (int i = 0; i <= 300; ++i) t.odd(i) = OddRec{4.0, 7};
    t.nested(5)(6, 400) = t.nested(1)(3, 17) = 9.0;
    t.ptrs(4000) = &t.count;
    t.names(3) = std::string(100, 'x');
    t.ones(10) = 0.0;
    t.count = 0;
    t.plain = 3.0;
    s.renew();
  }
}

TEST(TableSet, TablesOutsideASetStartAtZero) {
  auto* raw = new unsigned char[sizeof(kx::Tab1<double, 50>)];
  for (size_t k = 0; k < sizeof(kx::Tab1<double, 50>); ++k) raw[k] = 0xAB;
  auto* t = ::new (raw) kx::Tab1<double, 50>;
  for (int i = 0; i <= 50; ++i) EXPECT_EQ((*t)(i), 0.0);
  t->~Tab1();
  delete[] raw;
}

}  // namespace
