// Truncated and garbled engine files: the readers end with their failure
// result, read nothing outside the image (the sanitized run of these tests
// checks that) and keep what earlier stages read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cmath>

#include "viewer/data/object3d.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/stage_parser.h"
#include "viewer/data/testfiles.h"

namespace {

// The scanner image and the mesh's tables are set up once here. s5e keeps the undamaged structure
// echo, so each case can cut or overwrite its own copy.
struct Model {
  vdtest::Folder f;
  vdtest::MessageLog log;
  CResultReader reader;
  CMesh3dData mesh;
  std::string s5e;
  // The job file is read first, then the echo. ReadStructureFile parses whatever image the scanner
  // holds, so SetImage has to come before it.
  Model() {
    EXPECT_TRUE(f.run_example("cantilever"));
    reader.ReadJobFile(f.path("KOLVEX.JOB"), mesh);
    s5e = f.get("CANT.S5E");
    reader.scanner.SetImage(s5e);
    EXPECT_EQ(reader.ReadStructureFile(mesh), 1);
  }
};

// Each of the 80 positions gives two cases, a cut file and an overwritten one. Both use a new
// reader and mesh, so no table left by one case can make the next one pass.
TEST(Robustness, TruncatedAndGarbledStructureEcho) {
  Model base;
  const std::string& s5e = base.s5e;
  const size_t last_table = s5e.find("REINFORCEMENT LAYER DATA");
  for (size_t k = 0; k < 80; ++k) {
    // Multiplying before dividing spreads the cuts evenly: 1000 bytes give 0, 12, 25 and so on up
    // to 987. The first case is an empty image.
    const size_t cut = s5e.size() * k / 80;
    SCOPED_TRACE(cut);
    CResultReader r;
    CMesh3dData m;
    r.ReadJobFile(base.f.path("KOLVEX.JOB"), m);
    r.scanner.SetImage(s5e.substr(0, cut));
    const int res = r.ReadStructureFile(m);
    // A cut before the title of the last table leaves that table out and must fail. Past that
    // point the result is left open and only the return of the call is exercised.
    if (cut < last_table) EXPECT_EQ(res, 0);
    // The same file with eight bytes overwritten.
    std::string g = s5e;
    // The min keeps the replaced range inside the text. Both patterns are eight characters long,
    // so a full replacement keeps the file's length and shifts no later column.
    g.replace(cut, std::min<size_t>(8, g.size() - cut), k % 2 ? "********" : "9999 -1:");
    CResultReader r2;
    CMesh3dData m2;
    r2.ReadJobFile(base.f.path("KOLVEX.JOB"), m2);
    r2.scanner.SetImage(g);
    const int res2 = r2.ReadStructureFile(m2);
    // Overwritten bytes may land in a heading or in a value, so either result is accepted here.
    EXPECT_TRUE(res2 == 0 || res2 == 1);
  }
}

// The first stage goes to slot 0 and the damaged second stage to slot 1 of the all-stage layout.
// Any change seen in slot 0 therefore comes from a write to the wrong place.
TEST(Robustness, TruncatedAndGarbledStageFilesKeepTheStagesBefore) {
  Model base;
  CMesh3dData& m = base.mesh;
  const std::string s1 = base.f.get("CANT_05.A5E");
  const std::string s2 = base.f.get("CANT_06.A5E");
  CTextScanner sc;
  sc.SetImage(s1);
  ASSERT_TRUE(ParseStageImage(sc, m, 0, false).ok);
  // These are copies of the values, not pointers to the records, because slot 0 is parsed again in
  // each round below.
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
    // The result is ignored, since some damage still parses. What counts is that slot 0 is
    // untouched afterwards.
    ParseStageImage(sc, m, 1, false);
    // Slot 0 holds the first stage still.
    EXPECT_EQ(m.end_forces[0]->GetM1(), m1);
    EXPECT_EQ(m.node_results[3]->GetDisplacementX(), dx);
    // The frame edition's parse of the same bytes, section blocks included.
    sc.SetImage(g);
    // This parse targets slot 0 itself and may spoil it, so the undamaged first stage is parsed
    // again below to restore the baseline for the next round.
    ParseStageImage(sc, m, 0, true);
    sc.SetImage(s1);
    ASSERT_TRUE(ParseStageImage(sc, m, 0, false).ok);
  }
}

// ---- stages of the examples: cut, damaged values, oversized files ----

// Every value of stage slot 0 of the frame edition's result lists, each with
// a flag for the minimum and maximum records.
struct Value {
  // NaN stands for a value with no data.
  float v;
  bool extreme;
};

// Values are collected in a fixed order and null records are skipped. Two snapshots can thus be
// compared index by index only if the same records exist in both, which is why most callers
// compare the sizes first.
std::vector<Value> stage_values(const CMesh3dData& m) {
  std::vector<Value> out;
  const int M = m.GetMemberCount(), N = m.GetNodeCount();
  const CModelSummary* s = m.Summary();
  // Without a summary both layer counts are 0, and the section loops below visit just the two
  // extreme records of each member.
  const int LC = s ? s->GetMaxConcreteLayers() : 0, LS = s ? s->GetMaxRebarLayers() : 0;
  auto add = [&](std::initializer_list<float> vs, bool extreme) {
    for (float v : vs) out.push_back({v, extreme});
  };
  // The two records after the last member are the extremes: with M = 10 they are at 10 and 11.
  for (int i = 0; i < M + 2; ++i) {
    if (const CMemberEndForces* r = m.end_forces.GetAt(i))
      add({r->GetN1(), r->GetV1(), r->GetM1(), r->GetN2(), r->GetV2(), r->GetM2(), r->GetUnbalancedRatio()}, i >= M);
    if (const CMemberDeformation* r = m.deformations.GetAt(i))
      add({r->GetECL(), r->GetGXY(), r->GetPHI(), r->GetESLMax(), r->GetESLMin(), r->GetESTMax(), r->GetWCRMax()},
          i >= M);
  }
  for (int i = 0; i < N + 2; ++i)
    if (const CNodeResult* r = m.node_results.GetAt(i))
      add({r->GetReactionX(), r->GetReactionY(), r->GetMomentZ(), r->GetDisplacementX(), r->GetDisplacementY(),
           r->GetRotationZ()},
          i >= N);
  // Each member has LC layer records followed by its two extremes, a stride of LC + 2. With LC =
  // 3, index 7 gives 7 % 5 = 2, a layer of the second member, and index 8 gives 3, an extreme.
  for (int i = 0; i < (LC + 2) * M; ++i) {
    const bool x = i % (LC + 2) >= LC;
    if (const CCrackConditionRecord* r = m.cracks.GetAt(i))
      add({r->GetSlotValue(0, 0), r->GetSlotValue(0, 1), r->GetSlotValue(0, 2), r->GetSlotValue(0, 4),
           r->GetSlotValue(0, 5)},
          x);
    if (const CNetStrainRecord* r = m.net_strains.GetAt(i))
      add({r->GetEX(), r->GetEY(), r->GetGXY(), r->GetEO1(), r->GetEO2(), r->GetSPC1(), r->GetSPC2(),
           r->GetTemperature(), r->GetECT(), r->GetE1T(), r->GetE2T(), r->GetE1(), r->GetE2(), r->GetCrackAngle()},
          x);
    if (const CConcreteStressRecord* r = m.concrete_stresses.GetAt(i))
      add({r->GetFCX(), r->GetFCY(), r->GetVC(), r->GetFC2FP(), r->GetBETA(), r->GetM12(), r->GetEX(), r->GetFSL(),
           r->GetEXCR(), r->GetFSLCR(), r->GetFC1(), r->GetFC2()},
          x);
    if (const CTransRebarResult* r = m.trans_rebars.GetAt(i))
      add({r->GetAverageStress(), r->GetCrackStress(), r->GetAverageStrain(), r->GetCrackStrain()}, x);
  }
  // Longitudinal bars have their own layer count and so a different stride from the tables above,
  // which share LC.
  for (int i = 0; i < (LS + 2) * M; ++i)
    if (const CLongRebarResult* r = m.long_rebars.GetAt(i))
      add({r->GetAverageStress(), r->GetCrackStress(), r->GetAverageStrain(), r->GetStrainAtCrack(), r->GetDepth(),
           r->GetTemperature(), r->GetForce()},
          i % (LS + 2) >= LS);
  return out;
}

// NaN compares unequal to itself, so two no-data values need the second test to count as the same.
bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// An example job of two stages opened as Pelix opens it (the frame edition
// reads one stage at a time), with the values of both stages as read.
struct TwoStages {
  std::string example, base, s2;
  vdtest::Folder f;
  vdtest::MessageLog log;
  CSceneGraph3d scene;
  // Points to the scene's object 0. The scene owns it, so it must not be deleted here.
  CMesh3dData* m = nullptr;
  std::vector<Value> first, second;

  // The first snapshot must be taken before stepping to the second stage, whose records take the
  // place of the first. EXPECT macros are used because ASSERT macros return from the function,
  // which a constructor does not allow.
  explicit TwoStages(const std::string& ex) : example(ex) {
    // The dynamic example writes a file every tenth stage.
    EXPECT_TRUE(f.run_example(ex, ex == "portal-eqr" ? 20 : 2));
    // The reader lives only as long as this constructor. Later stages are read through the mesh
    // itself.
    CResultReader r;
    EXPECT_EQ(r.LoadJobResults(f.path("KOLVEX.JOB"), scene), 1);
    m = dynamic_cast<CMesh3dData*>(scene.GetSceneObject(0));
    EXPECT_TRUE(log.messages.empty());
    // Keeps the file name without its folder, as the test folder's get and put take it: "a/b/CANT"
    // becomes "CANT". With no slash, npos + 1 wraps to 0 and the whole string is kept.
    base = m->result_base.substr(m->result_base.find_last_of('/') + 1);
    s2 = f.get(base + "_02.A5E");
    first = stage_values(*m);
    m->ReadNextStageFile(1);
    EXPECT_EQ(m->last_stage_status, 1);
    second = stage_values(*m);
    EXPECT_TRUE(log.messages.empty());
  }
  // Stage 2 read from `text`, after stage 1 unless `again`.
  void read_second(const std::string& text, bool again = false) {
    // Going back to the first stage gives a failed read known records to leave in place. With
    // `again` set, whatever stage is loaded stays the starting point.
    if (!again) {
      m->ReadNextStageFile(0);
      ASSERT_EQ(m->last_stage_status, 1);
    }
    f.put(base + "_02.A5E", text);
    log.messages.clear();
    // A stage already reported stays quiet, so the record of reports is cleared along with the
    // log. The messages counted afterwards then belong to this read alone.
    m->reported_stages.clear();
    // The step to the second stage is made before its file is read. A failed read must set the
    // index back to 0, which the tests check.
    m->current_stage_index = 1;
    m->ReadNextStageFile(1);
  }
};

const char* const kExamples[] = {"cantilever", "cyclic", "portal-eqr", "pushover", "frame"};

// Line starts of the tables of a stage file: every title (a line of capitals
// underlined by asterisks) and every section block's "MEMBER :" line.
std::vector<size_t> table_starts(const std::string& s) {
  std::vector<size_t> at;
  size_t p = 0;
  while (p < s.size()) {
    const size_t e = s.find('\n', p);
    // The last line may lack a newline. It then ends at the end of the text, and the next start
    // lies beyond it, which stops the loop.
    const size_t end = e == std::string::npos ? s.size() : e;
    const std::string line = s.substr(p, end - p);
    const size_t next = end + 1;
    const size_t ne = next < s.size() ? s.find('\n', next) : std::string::npos;
    const std::string under = next < s.size() ? s.substr(next, (ne == std::string::npos ? s.size() : ne) - next) : "";
    // A title is a non-blank line without asterisks whose next line holds at least four of them.
    // The last condition keeps an underline from being taken for a title when another row of
    // asterisks follows it.
    const bool title = under.find("****") != std::string::npos && line.find_first_not_of(' ') != std::string::npos &&
                       line.find("*") == std::string::npos;
    if (title || line.find("MEMBER :") != std::string::npos) at.push_back(p);
    p = next;
  }
  return at;
}

TEST(Robustness, AStageFileCutAtATableOrInsideOneIsIncompleteAndTheStageBeforeStays) {
  for (const char* ex : kExamples) {
    SCOPED_TRACE(ex);
    TwoStages j(ex);
    if (HasFatalFailure()) return;
    std::vector<size_t> cuts;
    const std::vector<size_t> starts = table_starts(j.s2);
    // Guards against a search that finds next to nothing, which would leave the loops below with
    // no cases to check.
    ASSERT_GT(starts.size(), 8u);
    for (size_t k = 0; k < starts.size(); ++k) {
      // A table runs up to the start of the next one, and the last runs to the end of the file.
      const size_t from = starts[k], to = k + 1 < starts.size() ? starts[k + 1] : j.s2.size();
      // At the title, halfway through the table's lines, and inside a line.
      size_t mid = j.s2.find('\n', from + (to - from) / 2);
      // Moves to the start of the line after the halfway point, or back to the title when that
      // would leave the table.
      mid = mid == std::string::npos || mid >= to ? from : mid + 1;
      // mid + 7 falls within a line, and to - 1 drops just the table's final byte. For the last
      // table that means even a file short of one byte must count as incomplete.
      for (size_t c : {from, mid, mid + 7, to - 1}) cuts.push_back(c);
    }
    for (size_t c : cuts) {
      // An empty file and a whole one are not cuts inside a table; mid + 7 can also pass the end
      // of the text.
      if (c == 0 || c >= j.s2.size()) continue;
      SCOPED_TRACE(c);
      j.read_second(j.s2.substr(0, c));
      EXPECT_EQ(j.m->last_stage_status, 0);
      ASSERT_EQ(j.log.messages.size(), 1u);
      EXPECT_EQ(j.log.messages[0], "Incomplete load file found!\nOutput file reading stopped at Load Stage 2");
      // The records are the first stage's, whole, and it is current again.
      EXPECT_EQ(j.m->current_stage_index, 0);
      const std::vector<Value> now = stage_values(*j.m);
      ASSERT_EQ(now.size(), j.first.size());
      for (size_t i = 0; i < now.size(); ++i) ASSERT_TRUE(same(now[i].v, j.first[i].v)) << i;
    }
  }
}

// Replaces word k (0: the row's number) of the first row after `units`,
// searched from `from`; false when there is no such word.
bool damage_word(std::string& s, size_t from, const std::string& units, int k, const std::string& bad) {
  size_t p = s.find(units, from);
  if (p == std::string::npos) return false;
  p = s.find('\n', p) + 1;
  for (;;) {  // the first line that starts with a number
    const size_t e = s.find('\n', p);
    if (e == std::string::npos) return false;
    const size_t w = s.find_first_not_of(' ', p);
    // On a blank line the first non-blank lies beyond e, or is npos, so the line is passed over
    // without reading s[w].
    if (w < e && std::isdigit(static_cast<unsigned char>(s[w]))) break;
    p = e + 1;
  }
  const size_t e = s.find('\n', p);
  size_t q = p;
  for (int n = 0;; ++n) {
    q = s.find_first_not_of(' ', q);
    if (q >= e) return false;
    // The last word of a row has no space before the newline, and the search would run into the
    // next line, so the end is held to e.
    const size_t qe = std::min(s.find(' ', q), e);
    if (n == k) {
      // The new word may differ in length, so offsets behind it shift while those before it stay
      // valid. In a row "3 1.5 2.0", k = 2 replaces "2.0".
      s.replace(q, qe - q, bad);
      return true;
    }
    q = qe;
  }
}

struct Column {
  const char* title;  // searched first, then its units line
  const char* units;
  int words;          // value words after the row's number
};

// The units strings are searched for literally, so their spacing must match the engine's output
// exactly. A title missing from an example is skipped by the test.
const Column kColumns[] = {
    {"RESTORING FORCES", "(kN)       (kN)       (kN-m)            (kN)", 6},
    {"MEMBER END FORCES", "(kN)       (kN)      (kN-m)         (kN)", 6},
    {"SUPPORT REACTIONS", "(kN)          (kN)         (kN-m)", 3},
    {"JOINT DISPLACEMENTS", "(mm)          (mm)          (Rad)", 3},
    {"MEMBER DEFORMATIONS", "(me)        (me)       (me/m)", 6},
    {"CRACK CONDITIONS", "(mm)    (mm)    (MPa)   (mm)", 5},
    {"NET STRAINS", "(C)      (me)      (me)      (me)", 14},
    {"CONCRETE STRESSES", "(MPa)     (MPa)     (MPa)     (MPa)     (MPa)", 13},
    {"LONGITUDINAL REINFORCEMENT", "(mm)      (C)         (me)", 7},
    {"TRANSVERSE REINFORCEMENT", "(me)       (MPa)       (me)        (MPa)", 4},
};

TEST(Robustness, AValueThatIsNoNumberIsNoDataAndSaidOnceNeverAZeroOrAnInfinity) {
  for (const char* ex : kExamples) {
    SCOPED_TRACE(ex);
    TwoStages j(ex);
    if (HasFatalFailure()) return;
    int cases = 0;
    for (const Column& c : kColumns) {
      const size_t title = j.s2.find(c.title);
      if (title == std::string::npos) continue;
      // Word 0 is the row number and is left alone. Among the bad words, 1e39 is a well-formed
      // number but exceeds the largest float, about 3.4e38, and would turn into infinity.
      for (int k = 1; k <= c.words; ++k)
        for (const char* bad : {"NaN", "Inf", "-inf", "1e39", "-", "*****"}) {
          SCOPED_TRACE(std::string(c.title) + " word " + std::to_string(k) + " " + bad);
          std::string s = j.s2;
          ASSERT_TRUE(damage_word(s, title, c.units, k, bad));
          // Only the first case takes the full path through the file and the messages. The others
          // parse the text straight into slot 0, where the count of unknown values can be checked
          // directly.
          if (cases++ == 0) {
            // Through the stage step, twice: said once for the stage.
            j.read_second(s, true);
            ASSERT_EQ(j.m->last_stage_status, 1);
            j.m->ReadNextStageFile(1);
            ASSERT_EQ(j.log.messages.size(), 1u);
            EXPECT_EQ(j.log.messages[0], StageDamageMessage(2, 1, 0));
          } else {
            j.m->scanner.SetImage(s);
            const CStageParseResult r = ParseStageImage(j.m->scanner, *j.m, 0, true);
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.unknown_values, 1);
          }
          EXPECT_EQ(StageDamageMessage(2, 1, 0).rfind("Load Stage 2:\n1 value in the results file is not a readable number", 0), 0u);
          // Every value the damage changed is unknown; the extremes it left
          // are finite; nothing is infinite.
          const std::vector<Value> now = stage_values(*j.m);
          ASSERT_EQ(now.size(), j.second.size());
          for (size_t i = 0; i < now.size(); ++i) {
            ASSERT_FALSE(std::isinf(now[i].v)) << i;
            if (same(now[i].v, j.second[i].v)) continue;
            if (now[i].extreme)
              EXPECT_TRUE(std::isfinite(now[i].v)) << i;
            else
              EXPECT_TRUE(std::isnan(now[i].v)) << i << " " << now[i].v << " was " << j.second[i].v;
          }
        }
    }
    // Shows that several tables were found: NET STRAINS alone gives 14 words times 6 bad values,
    // 84 cases.
    EXPECT_GT(cases, 100);
  }
}

TEST(Robustness, AShortSectionRowIsSkippedAndTheRestOfTheStageStays) {
  for (const char* ex : kExamples) {
    SCOPED_TRACE(ex);
    TwoStages j(ex);
    if (HasFatalFailure()) return;
    // The first crack row and the second concrete-stress row of the first
    // block lose their last words.
    std::string s = j.s2;
    for (const char* title : {"CRACK CONDITIONS", "CONCRETE STRESSES"}) {
      const size_t t = s.find(title);
      ASSERT_NE(t, std::string::npos);
      // Starts on the line after the units, then moves down until the next non-blank character is
      // a digit, the first data row.
      size_t p = s.find("\n", s.find("(MPa)", t)) + 1;
      while (s.find_first_not_of(" \n", p) != std::string::npos &&
             !std::isdigit(static_cast<unsigned char>(s[s.find_first_not_of(" \n", p)])))
        p = s.find('\n', p) + 1;
      p = s.find_first_not_of(" \n", p);
      const size_t e = s.find('\n', p);
      // Removes the second half of the row but not its newline, so the next row stays on its own
      // line. Of 41 characters, 20 stay and 21 go.
      s.erase(p + (e - p) / 2, e - p - (e - p) / 2);
    }
    j.read_second(s);
    ASSERT_EQ(j.m->last_stage_status, 1);
    // Both short rows are in one stage and must share a single message.
    ASSERT_EQ(j.log.messages.size(), 1u);
    EXPECT_NE(j.log.messages[0].find("2 rows of the member section tables are too short and skipped; shown as no data."),
              std::string::npos)
        << j.log.messages[0];
    const std::vector<Value> now = stage_values(*j.m);
    ASSERT_EQ(now.size(), j.second.size());
    int unknown = 0;
    for (size_t i = 0; i < now.size(); ++i) {
      if (same(now[i].v, j.second[i].v)) continue;
      if (now[i].extreme) {
        EXPECT_TRUE(std::isfinite(now[i].v)) << i;
      } else {
        EXPECT_TRUE(std::isnan(now[i].v)) << i;
        ++unknown;
      }
    }
    // Without this check the test would also pass if the shortened rows had changed none of the
    // compared values.
    EXPECT_GT(unknown, 0);
  }
}

TEST(Robustness, AStageFileFarLargerThanTheModelCanProduceIsRefusedUnread) {
  TwoStages j("cantilever");
  if (HasFatalFailure()) return;
  // Writes the undamaged file first, so that the truncate call below has a file to extend.
  j.read_second(j.s2);
  // 200 MB: a sparse file, refused by its size before a byte is read.
  const std::string path = j.f.path(j.base + "_02.A5E");
  // Extends the file to 200 * 2^20 = 209,715,200 bytes, which the message gives as 200 MB.
  ASSERT_EQ(::truncate(path.c_str(), 200LL << 20), 0);
  j.m->ReadNextStageFile(0);
  j.log.messages.clear();
  j.m->current_stage_index = 1;
  j.m->ReadNextStageFile(1);
  // A refusal by size has its own status, distinct from the 0 of an incomplete file. The first
  // stage stays loaded in both cases.
  EXPECT_EQ(j.m->last_stage_status, -2);
  ASSERT_EQ(j.log.messages.size(), 1u);
  EXPECT_NE(j.log.messages[0].find("Load Stage 2: the results file holds 200 MB, far more than the job's model"),
            std::string::npos)
      << j.log.messages[0];
  EXPECT_EQ(j.m->current_stage_index, 0);
  const std::vector<Value> now = stage_values(*j.m);
  for (size_t i = 0; i < now.size(); ++i) ASSERT_TRUE(same(now[i].v, j.first[i].v)) << i;
  // The largest file the engine writes for it is far below the limit.
  EXPECT_GT(StageFileSizeLimit(*j.m), 20 * static_cast<long long>(j.s2.size()));
}

TEST(Robustness, HugeCountsInTheStructureEchoAreRefusedBeforeAnythingIsSized) {
  vdtest::Folder f;
  ASSERT_TRUE(f.run_example("cantilever", 1));
  const std::string s5e = f.get("CANT.S5E");
  struct Case {
    const char* key;
    const char* value;
  };
  // The two trailing spaces in "No. of Members  " keep the search from matching "No. of Members
  // for Output". 2147483647 is the largest 32-bit int, so adding to it would overflow, while 1999
  // is a modest count that must be refused as well.
  for (const Case& c : {Case{"No. of Members  ", "2147483647"}, Case{"No. of Member Types", "1000000"},
                        Case{"No. of Nodes", "2147483647"}, Case{"No. of Support Nodes", "99999999"},
                        Case{"No. of Members for Output", "2000000000"}, Case{"No. of Members  ", "1999"}}) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    std::string s = s5e;
    const size_t at = s.find(c.key);
    ASSERT_NE(at, std::string::npos);
    const size_t colon = s.find(':', at), e = s.find('\n', at);
    // Only the text between the colon and the line end changes, so the rest of the echo still
    // describes the small model.
    s.replace(colon + 1, e - colon - 1, std::string(" ") + c.value);
    CResultReader r;
    CMesh3dData m;
    r.ReadJobFile(f.path("KOLVEX.JOB"), m);
    r.scanner.SetImage(s);
    EXPECT_EQ(r.ReadStructureFile(m), 0);
    // Nothing was sized by the count.
    EXPECT_LT(m.members.GetSize(), 2000);
    EXPECT_LT(m.nodes.GetSize(), 2000);
    EXPECT_LT(m.member_types.GetSize(), 100);
  }
}

}  // namespace
