// Truncated and garbled engine files: the readers end with their failure
// result, read nothing outside the image (the sanitized run of these tests
// checks that) and keep what earlier stages read.
#include <gtest/gtest.h>

#include "viewer/data/result_reader.h"
#include "viewer/data/stage_parser.h"
#include "viewer/data/testfiles.h"

namespace {

struct Model {
  vdtest::Folder f;
  vdtest::MessageLog log;
  CResultReader reader;
  CMesh3dData mesh;
  std::string s5e;
  Model() {
    EXPECT_TRUE(f.run_example("cantilever"));
    reader.ReadJobFile(f.path("KOLVEX.JOB"), mesh);
    s5e = f.get("CANT.S5E");
    reader.scanner.SetImage(s5e);
    EXPECT_EQ(reader.ReadStructureFile(mesh), 1);
  }
};

TEST(Robustness, TruncatedAndGarbledStructureEcho) {
  Model base;
  const std::string& s5e = base.s5e;
  const size_t last_table = s5e.find("REINFORCEMENT LAYER DATA");
  for (size_t k = 0; k < 80; ++k) {
    const size_t cut = s5e.size() * k / 80;
    SCOPED_TRACE(cut);
    CResultReader r;
    CMesh3dData m;
    r.ReadJobFile(base.f.path("KOLVEX.JOB"), m);
    r.scanner.SetImage(s5e.substr(0, cut));
    const int res = r.ReadStructureFile(m);
    if (cut < last_table) EXPECT_EQ(res, 0);
    // The same file with eight bytes overwritten.
    std::string g = s5e;
    g.replace(cut, std::min<size_t>(8, g.size() - cut), k % 2 ? "********" : "9999 -1:");
    CResultReader r2;
    CMesh3dData m2;
    r2.ReadJobFile(base.f.path("KOLVEX.JOB"), m2);
    r2.scanner.SetImage(g);
    const int res2 = r2.ReadStructureFile(m2);
    EXPECT_TRUE(res2 == 0 || res2 == 1);
  }
}

TEST(Robustness, TruncatedAndGarbledStageFilesKeepTheStagesBefore) {
  Model base;
  CMesh3dData& m = base.mesh;
  const std::string s1 = base.f.get("CANT_05.A5E");
  const std::string s2 = base.f.get("CANT_06.A5E");
  CTextScanner sc;
  sc.SetImage(s1);
  ASSERT_TRUE(ParseStageImage(sc, m, 0, false).ok);
  const float m1 = m.end_forces[0]->GetM1(), dx = m.node_results[3]->GetDisplacementX();
  const size_t needed = s2.find("MEMBER DEFORMATIONS");
  for (size_t k = 0; k < 80; ++k) {
    const size_t cut = s2.size() * k / 80;
    SCOPED_TRACE(cut);
    sc.SetImage(s2.substr(0, cut));
    const CStageParseResult r = ParseStageImage(sc, m, 1, false);
    if (cut < needed) EXPECT_FALSE(r.ok);
    std::string g = s2;
    g.replace(cut, std::min<size_t>(12, g.size() - cut), k % 2 ? "************" : "  1001 -3 x ");
    sc.SetImage(g);
    ParseStageImage(sc, m, 1, false);
    // Slot 0 holds the first stage still.
    EXPECT_EQ(m.end_forces[0]->GetM1(), m1);
    EXPECT_EQ(m.node_results[3]->GetDisplacementX(), dx);
    // The frame edition's parse of the same bytes, section blocks included.
    sc.SetImage(g);
    ParseStageImage(sc, m, 0, true);
    sc.SetImage(s1);
    ASSERT_TRUE(ParseStageImage(sc, m, 0, false).ok);
  }
}

}  // namespace
