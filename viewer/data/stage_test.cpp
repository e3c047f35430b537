// Stage results on files the engine has just written: the frame edition's
// one-stage path with stepping, the member section blocks of a cracked
// stage, the all-stage path, the stage file names and the loader's progress.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "viewer/data/names.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"

namespace {

// ---- an independent reading of the stage file's tables ----------------------

using Rows = std::vector<std::vector<double>>;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> r;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  for (std::string w; in >> w;) {
    char* e = nullptr;
    const double x = std::strtod(w.c_str(), &e);
    v.push_back(*e == '\0' ? x : NAN);
  }
  return v;
}

bool integer_first(const std::string& line) {
  std::istringstream in(line);
  std::string w;
  if (!(in >> w)) return false;
  return w.find_first_not_of("0123456789") == std::string::npos;
}

// The rows (lines that start with a whole number) of the first table titled
// `title` at or after line `from`; `at` receives the line after the table.
Rows table(const std::string& text, const std::string& title, size_t from = 0, size_t* at = nullptr) {
  const std::vector<std::string> l = lines_of(text);
  size_t i = from;
  while (i < l.size() && l[i].find(title) == std::string::npos) ++i;
  EXPECT_LT(i, l.size()) << title;
  while (i < l.size() && !integer_first(l[i])) ++i;
  Rows r;
  while (i < l.size() && integer_first(l[i])) r.push_back(numbers(l[i++]));
  if (at) *at = i;
  return r;
}

size_t line_of(const std::string& text, const std::string& key) {
  const std::vector<std::string> l = lines_of(text);
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].find(key) != std::string::npos) return i;
  ADD_FAILURE() << key;
  return l.size();
}

double last_number_on(const std::string& text, const std::string& key) {
  const std::string line = lines_of(text)[line_of(text, key)];
  return numbers(line).back();
}

// ---- test doubles of the application ---------------------------------------------

class Host : public CViewerHost, public CLoadStatus {
 public:
  Host() { SetViewerHost(this); }
  ~Host() override { SetViewerHost(nullptr); }
  bool HasActiveDocument() override { return active; }
  void StopPlayback() override { log.push_back("stop playback"); }
  CLoadStatus* CreateLoadStatus(CResultReader&, CMesh3dData&) override {
    open = true;
    log.push_back("status open");
    return this;
  }
  bool LoadStatusExists(CLoadStatus*) override { return open; }
  void DestroyLoadStatus(CLoadStatus*) override {
    open = false;
    log.push_back("status closed");
  }
  void Pause(int ms) override { log.push_back("pause " + std::to_string(ms)); }
  void SetJobFileStatus(int r) override { log.push_back("job " + std::to_string(r)); }
  void SetStatusEdition(int t) override { log.push_back("edition " + std::to_string(t)); }
  void SetStructureFileStatus(int r) override { log.push_back("structure " + std::to_string(r)); }
  void SetLoadFileStatus(int r) override { log.push_back("load " + std::to_string(r)); }
  void SetResultFileStatus(int r) override { log.push_back("result " + std::to_string(r)); }
  void UpdateStatusLines() override { ++updates; }

  bool active = false, open = false;
  int updates = 0;
  std::vector<std::string> log;
};

// Messages and host calls in one sequence.
struct Recorder : public vdtest::MessageLog {
  Host* host = nullptr;
  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    if (host) host->log.push_back("message: " + text);
  }
};

struct Job {
  vdtest::Folder f;
  Recorder msgs;
  Host host;
  CSceneGraph3d scene;
  CMesh3dData* mesh = nullptr;
  explicit Job(const std::string& example, int stages = 0) {
    msgs.host = &host;
    EXPECT_TRUE(f.run_example(example, stages));
  }
  std::string a5e(const std::string& base, int n) const {
    char num[16];
    std::snprintf(num, sizeof num, "%02d", n);
    return f.get(base + "_" + num + ".A5E");
  }
  int load() {
    CResultReader r;
    const int res = r.LoadJobResults(f.path("KOLVEX.JOB"), scene);
    mesh = dynamic_cast<CMesh3dData*>(scene.GetSceneObject(0));
    return res;
  }
};

// Stage slot s of the mesh's lists against the stage file's tables.
void expect_stage(const CMesh3dData& m, const std::string& a5e, int s) {
  const int M = m.GetMemberCount(), N = m.GetNodeCount();
  const float scale = m.StageControl()->GetDeformationScale();

  EXPECT_FLOAT_EQ(m.loading_conditions[s]->GetLoadFactor(0), last_number_on(a5e, "CANTL LATERAL"));
  EXPECT_FLOAT_EQ(m.convergence[s]->value, last_number_on(a5e, "Convergence   "));

  const Rows ef = table(a5e, "MEMBER END FORCES");
  const Rows ub = table(a5e, "RESTORING FORCES");
  ASSERT_EQ(static_cast<int>(ef.size()), M);
  float largest = -3.4e38f;
  for (int i = 0; i < M; ++i) {
    const CMemberEndForces& r = *m.end_forces[(M + 2) * s + i];
    const double* e = &ef[static_cast<size_t>(i)][1];
    EXPECT_FLOAT_EQ(r.GetN1(), e[0]);
    EXPECT_FLOAT_EQ(r.GetV1(), e[1]);
    EXPECT_FLOAT_EQ(r.GetM1(), e[2]);
    EXPECT_FLOAT_EQ(r.GetN2(), e[3]);
    EXPECT_FLOAT_EQ(r.GetV2(), e[4]);
    EXPECT_FLOAT_EQ(r.GetM2(), e[5]);
    // Largest |unbalanced / end force| over the components with a force.
    const double* u = &ub[static_cast<size_t>(i)][4];
    float ratio = -3.4e38f;
    for (int k = 0; k < 6; ++k)
      if (e[k] != 0) ratio = std::max(ratio, static_cast<float>(std::fabs(u[k % 3] / e[k])));
    EXPECT_FLOAT_EQ(r.GetUnbalancedRatio(), ratio);
    largest = std::max(largest, ratio);
  }
  EXPECT_FLOAT_EQ(m.end_forces[(M + 2) * s + M]->GetUnbalancedRatio(), 0.0f);
  EXPECT_FLOAT_EQ(m.end_forces[(M + 2) * s + M + 1]->GetUnbalancedRatio(), largest);
  EXPECT_FLOAT_EQ(m.end_forces[(M + 2) * s + M + 1]->GetM1(), ef[0][3]);  // the base moment is the largest

  const Rows re = table(a5e, "SUPPORT REACTIONS");
  ASSERT_EQ(re.size(), 1u);
  EXPECT_FLOAT_EQ(m.node_results[(N + 2) * s + 0]->GetReactionX(), re[0][1]);
  EXPECT_FLOAT_EQ(m.node_results[(N + 2) * s + 0]->GetMomentZ(), re[0][3]);

  const Rows d = table(a5e, "JOINT DISPLACEMENTS");
  ASSERT_EQ(static_cast<int>(d.size()), N);
  double lo = 1e30, hi = -1e30;
  for (int i = 0; i < N; ++i) {
    const CNodeResult& r = *m.node_results[(N + 2) * s + i];
    EXPECT_FLOAT_EQ(r.GetDisplacementX(), static_cast<float>(d[static_cast<size_t>(i)][1]) * scale);
    EXPECT_FLOAT_EQ(r.GetDisplacementY(), static_cast<float>(d[static_cast<size_t>(i)][2]) * scale);
    EXPECT_FLOAT_EQ(r.GetRotationZ(), d[static_cast<size_t>(i)][3]);
    lo = std::min(lo, d[static_cast<size_t>(i)][1]);
    hi = std::max(hi, d[static_cast<size_t>(i)][1]);
  }
  // The extremes are the file's values, not scaled.
  EXPECT_FLOAT_EQ(m.node_results[(N + 2) * s + N]->GetDisplacementX(), lo);
  EXPECT_FLOAT_EQ(m.node_results[(N + 2) * s + N + 1]->GetDisplacementX(), hi);

  const Rows df = table(a5e, "MEMBER DEFORMATIONS");
  ASSERT_EQ(static_cast<int>(df.size()), M);
  for (int i = 0; i < M; ++i) {
    const CMemberDeformation& r = *m.deformations[(M + 2) * s + i];
    const std::vector<double>& row = df[static_cast<size_t>(i)];
    EXPECT_FLOAT_EQ(r.GetECL(), row[1]);
    EXPECT_FLOAT_EQ(r.GetPHI(), row[3]);
    EXPECT_FLOAT_EQ(r.GetESTMax(), row[6]);
    EXPECT_FLOAT_EQ(r.GetWCRMax(), row.size() > 7 ? row[7] : 0.0);
  }
}

TEST(FrameEdition, CantileverLoadsAndSteps) {
  Job j("cantilever");
  ASSERT_EQ(j.load(), 1);
  CMesh3dData& m = *j.mesh;
  EXPECT_TRUE(j.msgs.messages.empty());
  EXPECT_EQ(m.stage_file_count, 10);
  EXPECT_EQ(m.current_stage_index, 0);
  {
    SCOPED_TRACE("stage 1");
    expect_stage(m, j.a5e("CANT", 1), 0);
  }
  // Each step re-reads slot 0 from the next file.
  for (int idx = 1; idx < 10; ++idx) {
    SCOPED_TRACE(idx + 1);
    m.current_stage_index = idx;
    m.ReadNextStageFile(idx);
    EXPECT_EQ(m.last_stage_status, 1);
    expect_stage(m, j.a5e("CANT", idx + 1), 0);
  }
  EXPECT_EQ(m.end_forces.GetSize(), 3 + 2);  // one stage held
  // Past the last file: the message names stage 11, the index steps back to
  // stage 10, whose records stay.
  j.host.active = true;
  m.current_stage_index = 10;
  m.SetDirty(0);
  m.ReadNextStageFile(10);
  EXPECT_EQ(j.msgs.messages.back(), "Output file reading stopped at Load Stage 11");
  EXPECT_EQ(m.current_stage_index, 9);
  EXPECT_EQ(m.StageControl()->GetCurrentStage(), 9);
  EXPECT_EQ(m.GetDirty(), 1);
  EXPECT_EQ(j.host.log.back(), "message: Output file reading stopped at Load Stage 11");
  EXPECT_EQ(j.host.log[j.host.log.size() - 2], "stop playback");
  expect_stage(m, j.a5e("CANT", 10), 0);
}

TEST(FrameEdition, CrLfFilesReadAlike) {
  Job j("cantilever");
  auto crlf = [&](const std::string& name) {
    std::string t = j.f.get(name), r;
    for (char c : t) {
      if (c == '\n') r.push_back('\r');
      r.push_back(c);
    }
    j.f.put(name, r);
  };
  const std::string s2 = j.a5e("CANT", 2);
  for (const char* n : {"KOLVEX.JOB", "CANT.S5E", "CANTL.L5E", "CANT_01.A5E", "CANT_02.A5E"}) crlf(n);
  ASSERT_EQ(j.load(), 1);
  CMesh3dData& m = *j.mesh;
  EXPECT_TRUE(j.msgs.messages.empty());
  EXPECT_EQ(m.StageControl()->GetStageCount(), 10);
  EXPECT_EQ(m.load_case_keys[0], "CANTL");
  EXPECT_EQ(m.output_members.GetSize(), 3);
  EXPECT_EQ(m.load_cases[0].GetSize(), 1);
  m.current_stage_index = 1;
  m.ReadNextStageFile(1);
  EXPECT_EQ(m.last_stage_status, 1);
  expect_stage(m, s2, 0);
}

TEST(FrameEdition, BrokenStageFileKeepsTheStageBefore) {
  Job j("cantilever");
  // Stage 3 cut after its end forces, stage 4 garbled in the displacement table.
  const std::string s3 = j.a5e("CANT", 3);
  j.f.put("CANT_03.A5E", s3.substr(0, s3.find("SUPPORT REACTIONS")));
  std::string s4 = j.a5e("CANT", 4);
  s4.replace(s4.find("(mm)          (mm)          (Rad)"), 4, "(xx)");
  j.f.put("CANT_04.A5E", s4);
  ASSERT_EQ(j.load(), 1);
  CMesh3dData& m = *j.mesh;
  m.current_stage_index = 1;
  m.ReadNextStageFile(1);
  expect_stage(m, j.a5e("CANT", 2), 0);
  j.host.active = true;
  for (int idx : {2, 3}) {
    m.current_stage_index = idx;
    m.ReadNextStageFile(idx);
    EXPECT_EQ(m.last_stage_status, 0);
    // The stage whose records are held, stage 2, is current again.
    EXPECT_EQ(m.current_stage_index, 1);
    EXPECT_EQ(m.loaded_stage_index, 1);
    EXPECT_EQ(j.msgs.messages.back(),
              "Incomplete load file found!\nOutput file reading stopped at Load Stage " + std::to_string(idx + 1));
  }
  // The displacements still those of stage 2.
  const Rows d = table(j.a5e("CANT", 2), "JOINT DISPLACEMENTS");
  EXPECT_FLOAT_EQ(m.node_results[3]->GetDisplacementX(), static_cast<float>(d[3][1]) * 0.01f);
}

TEST(FrameEdition, IncompleteFirstStageIsReportedAtOpen) {
  Job j("cantilever");
  const std::string s1 = j.a5e("CANT", 1);
  j.f.put("CANT_01.A5E", s1.substr(0, s1.size() / 3));
  ASSERT_EQ(j.load(), 1);
  EXPECT_EQ(j.msgs.messages,
            std::vector<std::string>{"Incomplete load file found!\nOutput file reading stopped at Load Stage 1"});
  EXPECT_NE(std::find(j.host.log.begin(), j.host.log.end(), "result 0"), j.host.log.end());
  // The job opens at the first stage that reads whole, stage 2; a step back
  // onto stage 1 reports it and keeps stage 2, never an index below 0.
  CMesh3dData& m = *j.mesh;
  EXPECT_EQ(m.stage_file_count, 10);
  EXPECT_EQ(m.current_stage_index, 1);
  EXPECT_EQ(m.StageControl()->GetCurrentStage(), 1);
  expect_stage(m, j.a5e("CANT", 2), 0);
  for (int k = 0; k < 3; ++k) {
    m.current_stage_index = std::max(0, m.current_stage_index - 1);
    m.ReadNextStageFile(m.current_stage_index);
    EXPECT_EQ(m.current_stage_index, 1);
    expect_stage(m, j.a5e("CANT", 2), 0);
  }
}

// A missing first stage file: the stages after it are counted and the job
// opens at stage 2, with one message naming stage 1.
TEST(FrameEdition, MissingFirstStageFileOpensAtTheNextStage) {
  Job j("cantilever");
  j.f.remove("CANT_01.A5E");
  ASSERT_EQ(j.load(), 1);
  EXPECT_EQ(j.msgs.messages, std::vector<std::string>{"Output file reading stopped at Load Stage 1"});
  CMesh3dData& m = *j.mesh;
  EXPECT_EQ(m.stage_file_count, 10);
  EXPECT_EQ(m.current_stage_index, 1);
  expect_stage(m, j.a5e("CANT", 2), 0);
}

TEST(FrameEdition, DynamicStageWithElapsedTimeAndPeakTables) {
  Job j("portal-eqr", 4);
  ASSERT_EQ(j.load(), 1);
  const CMesh3dData& m = *j.mesh;
  const std::string a5e = j.a5e("PORT", 1);
  // "Elapsed Time            :   0.0500000 sec" gives the number alone.
  std::string want = lines_of(a5e)[line_of(a5e, "Elapsed Time")];
  want = want.substr(want.find(':') + 1);
  want = want.substr(want.find_first_not_of(' '));
  want = want.substr(0, want.find(' '));
  EXPECT_EQ(m.elapsed_time, want);
  // The deformation table is followed by the peak tables: every row read as
  // the file has it.
  const Rows df = table(a5e, "MEMBER DEFORMATIONS");
  ASSERT_EQ(static_cast<int>(df.size()), m.GetMemberCount());
  for (size_t i = 0; i < df.size(); ++i) {
    EXPECT_FLOAT_EQ(m.deformations[static_cast<int>(i)]->GetECL(), df[i][1]);
    EXPECT_FLOAT_EQ(m.deformations[static_cast<int>(i)]->GetWCRMax(), df[i].size() > 7 ? df[i][7] : 0.0);
  }
  const Rows re = table(a5e, "SUPPORT REACTIONS");
  ASSERT_EQ(re.size(), 2u);
  EXPECT_FLOAT_EQ(m.node_results[6]->GetReactionY(), re[1][2]);  // node 7
  EXPECT_EQ(m.reaction_nodes, (std::vector<int>{1, 7}));
}

// ---- member section blocks -------------------------------------------------------

TEST(FrameEdition, SectionBlocksOfACrackedStage) {
  Job j("pushover", 3);
  ASSERT_EQ(j.load(), 1);
  CMesh3dData& m = *j.mesh;
  m.current_stage_index = 1;
  m.ReadNextStageFile(1);
  ASSERT_EQ(m.last_stage_status, 1);
  const std::string a5e = j.a5e("PUSH", 2);
  const int M = m.GetMemberCount();
  const int L = m.Summary()->GetMaxConcreteLayers(), S = m.Summary()->GetMaxRebarLayers();
  ASSERT_EQ(m.output_members.GetSize(), 10);

  for (int member : {1, 2}) {
    SCOPED_TRACE(member);
    const int pos = m.element_id.Find5(member);
    const size_t at = line_of(a5e, "MEMBER :   " + std::to_string(member));
    size_t after = 0;
    const Rows cr = table(a5e, "CRACK CONDITIONS", at, &after);
    const Rows ns = table(a5e, "NET STRAINS", after, &after);
    const Rows cs = table(a5e, "CONCRETE STRESSES", after, &after);
    const Rows lr = table(a5e, "LONGITUDINAL REINFORCEMENT", after, &after);
    const Rows tr = table(a5e, "TRANSVERSE REINFORCEMENT", after, &after);
    const int nc = static_cast<int>(cr.size());
    ASSERT_EQ(nc, L);
    bool cracked = false;
    float wmin = 3.4e38f, wmax = -3.4e38f;
    for (int g = 0; g < nc; ++g) {
      const size_t r = static_cast<size_t>(g);
      const CCrackConditionRecord& c = *m.cracks[(L + 2) * pos + g];
      EXPECT_EQ(c.IsSlotPresent(0), 1);
      EXPECT_FLOAT_EQ(c.GetValue(0), cr[r][1]);  // width
      EXPECT_FLOAT_EQ(c.GetValue(1), cr[r][2]);  // spacing
      EXPECT_FLOAT_EQ(c.GetValue(5), cr[r][5]);  // state
      cracked = cracked || cr[r][1] > 0;
      wmin = std::min(wmin, static_cast<float>(cr[r][1]));
      wmax = std::max(wmax, static_cast<float>(cr[r][1]));
      const CNetStrainRecord& n = *m.net_strains[(L + 2) * pos + g];
      EXPECT_FLOAT_EQ(n.GetEX(), ns[r][3]);
      EXPECT_FLOAT_EQ(n.GetGXY(), ns[r][5]);
      EXPECT_FLOAT_EQ(n.GetE1(), ns[r][6]);
      EXPECT_FLOAT_EQ(n.GetE2(), ns[r][7]);
      EXPECT_FLOAT_EQ(n.GetCrackAngle(), ns[r][8]);  // principal direction THETA1
      const CConcreteStressRecord& s = *m.concrete_stresses[(L + 2) * pos + g];
      EXPECT_FLOAT_EQ(s.GetFCX(), cs[r][1]);
      EXPECT_FLOAT_EQ(s.GetFC1(), cs[r][4]);
      EXPECT_FLOAT_EQ(s.GetFC2(), cs[r][5]);
      const CTransRebarResult& t = *m.trans_rebars[(L + 2) * pos + g];
      EXPECT_FLOAT_EQ(t.GetAverageStrain(), tr[r][1]);
      EXPECT_FLOAT_EQ(t.GetAverageStress(), tr[r][2]);
      EXPECT_FLOAT_EQ(t.GetCrackStress(), tr[r][4]);
    }
    EXPECT_TRUE(cracked || member != 1);
    // Minimum and maximum records after the layers; not flagged as cracks.
    const CCrackConditionRecord& lo = *m.cracks[(L + 2) * pos + L];
    const CCrackConditionRecord& hi = *m.cracks[(L + 2) * pos + L + 1];
    EXPECT_FLOAT_EQ(lo.GetValue(0), wmin);
    EXPECT_FLOAT_EQ(hi.GetValue(0), wmax);
    EXPECT_EQ(hi.IsSlotPresent(0), 0);
    EXPECT_FLOAT_EQ(hi.GetValue(5), cr.back()[5]);  // the last layer's state
    ASSERT_EQ(static_cast<int>(lr.size()), S);
    float fmax = -3.4e38f;
    for (int g = 0; g < S; ++g) {
      const size_t r = static_cast<size_t>(g);
      const CLongRebarResult& b = *m.long_rebars[(S + 2) * pos + g];
      EXPECT_FLOAT_EQ(b.GetDepth(), lr[r][1]);
      EXPECT_FLOAT_EQ(b.GetAverageStrain(), lr[r][3]);
      EXPECT_FLOAT_EQ(b.GetAverageStress(), lr[r][4]);
      EXPECT_FLOAT_EQ(b.GetStrainAtCrack(), lr[r][5]);
      EXPECT_FLOAT_EQ(b.GetCrackStress(), lr[r][6]);
      EXPECT_FLOAT_EQ(b.GetForce(), lr[r][7]);
      fmax = std::max(fmax, static_cast<float>(lr[r][7]));
    }
    EXPECT_FLOAT_EQ(m.long_rebars[(S + 2) * pos + S + 1]->GetForce(), fmax);
    EXPECT_FLOAT_EQ(m.long_rebars[(S + 2) * pos + S + 1]->GetDepth(), 0.0f);
  }
  // A crack width of 2 mm or more in the deformation table is read as the
  // crack width, not as the next member's number.
  const Rows df = table(a5e, "MEMBER DEFORMATIONS");
  for (int i = 0; i < M; ++i)
    EXPECT_FLOAT_EQ(m.deformations[i]->GetWCRMax(), df[static_cast<size_t>(i)].size() > 7 ? df[static_cast<size_t>(i)][7] : 0.0);

  // Detailed reading off: the section lists keep what the stage before left.
  const float w = m.cracks[0]->GetValue(1);
  m.detailed_reading = 0;
  m.current_stage_index = 2;
  m.ReadNextStageFile(2);
  EXPECT_FLOAT_EQ(m.cracks[0]->GetValue(1), w);
}

// ---- the all-stage path ----------------------------------------------------------

// Rewrites the one-digit value at the end of a job file line.
void set_job_digit(const vdtest::Folder& f, const std::string& label, int digit) {
  std::string job = f.get("KOLVEX.JOB");
  const size_t at = job.find(label);
  ASSERT_NE(at, std::string::npos) << label;
  job[job.find('\n', at) - 1] = static_cast<char>('0' + digit);
  f.put("KOLVEX.JOB", job);
}
void set_structure_type(const vdtest::Folder& f, int type) { set_job_digit(f, "Structure Type", type); }

// The pushover's echo names member 5 for output no more, so that a stage may
// leave its section block out, and the given stage's file leaves it out.
void drop_member5_block(Job& j, int stage) {
  std::string echo = j.f.get("PUSH.S5E");
  const size_t count = echo.find("No. of Members for Output  :  10");
  ASSERT_NE(count, std::string::npos);
  echo.replace(count, 32, "No. of Members for Output  :   9");
  const size_t row = echo.find("               5         5        6            1         1");
  ASSERT_NE(row, std::string::npos);
  echo[row + 57] = '0';
  j.f.put("PUSH.S5E", echo);
  std::string a5e = j.a5e("PUSH", stage);
  const size_t from = a5e.rfind('\n', a5e.find("MEMBER :   5")) + 1;
  const size_t to = a5e.rfind('\n', a5e.find("MEMBER :   6")) + 1;
  a5e.erase(from, to - from);
  char name[16];
  std::snprintf(name, sizeof name, "PUSH_%02d.A5E", stage);
  j.f.put(name, a5e);
}

TEST(AllStages, EveryStageAtItsSlot) {
  Job j("cantilever");
  set_structure_type(j.f, 4);
  ASSERT_EQ(j.load(), 1);
  const CMesh3dData& m = *j.mesh;
  EXPECT_TRUE(j.msgs.messages.empty());
  EXPECT_EQ(m.StageControl()->GetStagesRead(), 10);
  EXPECT_EQ(m.end_forces.GetSize(), (3 + 2) * 10);
  EXPECT_EQ(m.node_results.GetSize(), (4 + 2) * 10);
  for (int s = 0; s < 10; ++s) {
    SCOPED_TRACE(s + 1);
    expect_stage(m, j.a5e("CANT", s + 1), s);
  }
  EXPECT_EQ(m.plot_data[0][0]->GetRowCount(), 10);
}

TEST(AllStages, ListsGrowWithTheStagesRead) {
  // A job of 2,000,000 stages whose case is not monotonic keeps that count;
  // the loader reads the ten files there are, and sizes nothing beyond them.
  Job j("cantilever");
  set_structure_type(j.f, 2);
  std::string job = j.f.get("KOLVEX.JOB");
  job.replace(job.find("No. of Load Stages") + 41, 7, "2000000");
  const size_t row = job.find("    1CANTL");
  job[row + 60] = '2';  // case type, columns 56-61
  j.f.put("KOLVEX.JOB", job);
  ASSERT_EQ(j.load(), 1);
  const CMesh3dData& m = *j.mesh;
  EXPECT_EQ(m.StageControl()->GetStageCount(), 2000000);
  EXPECT_EQ(m.StageControl()->GetStagesRead(), 10);
  EXPECT_EQ(m.node_results.GetSize(), (4 + 2) * 10);
  EXPECT_EQ(m.cracks.GetSize(), (20 + 2) * 3 * 10);
  EXPECT_TRUE(j.msgs.messages.empty());
}

TEST(AllStages, AStageThatFailsKeepsTheStagesBefore) {
  Job j("cantilever");
  set_structure_type(j.f, 4);
  const std::string s3 = j.a5e("CANT", 3);
  j.f.put("CANT_03.A5E", s3.substr(0, s3.find("MEMBER END FORCES") + 30));
  ASSERT_EQ(j.load(), 1);
  const CMesh3dData& m = *j.mesh;
  EXPECT_EQ(j.msgs.messages,
            std::vector<std::string>{"Incomplete load file found!\nOutput file reading stopped at Load Stage 3"});
  EXPECT_EQ(m.StageControl()->GetStagesRead(), 2);
  expect_stage(m, j.a5e("CANT", 1), 0);
  expect_stage(m, j.a5e("CANT", 2), 1);
}

TEST(AllStages, SectionBlocksOfEveryStage) {
  Job j("pushover", 3);
  set_structure_type(j.f, 3);
  ASSERT_EQ(j.load(), 1);
  const CMesh3dData& m = *j.mesh;
  const int M = m.GetMemberCount(), L = m.Summary()->GetMaxConcreteLayers();
  ASSERT_EQ(m.StageControl()->GetStagesRead(), 3);
  for (int s = 0; s < 3; ++s) {
    const std::string a5e = j.a5e("PUSH", s + 1);
    const Rows cr = table(a5e, "CRACK CONDITIONS", line_of(a5e, "MEMBER :   2"));
    for (int g = 0; g < L; ++g)
      EXPECT_FLOAT_EQ(m.cracks[((s * M) + 1) * (L + 2) + g]->GetValue(0), cr[static_cast<size_t>(g)][1]);
  }
}

// Members without a section block hold the one shared zero record in every
// layer list, on both paths; a block read later for such a member gets records
// of its own, and nothing is ever written into the shared one.
TEST(AllStages, MembersWithoutABlockShareOneZeroRecordThatStaysZero) {
  for (int type : {5, 3}) {
    SCOPED_TRACE(type);
    // Member 5 has no detailed output in the echo and no block in stage 1.
    Job j("pushover", 3);
    ASSERT_NO_FATAL_FAILURE(drop_member5_block(j, 1));
    set_structure_type(j.f, type);
    ASSERT_EQ(j.load(), 1);
    CMesh3dData& m = *j.mesh;
    const int M = m.GetMemberCount(), L = m.Summary()->GetMaxConcreteLayers();
    const int S = m.Summary()->GetMaxRebarLayers();
    const int pos = m.element_id.Find5(5);
    for (int g = 0; g < L + 2; ++g) {
      EXPECT_TRUE(m.cracks.IsShared(pos * (L + 2) + g)) << g;
      EXPECT_TRUE(m.net_strains.IsShared(pos * (L + 2) + g)) << g;
      EXPECT_FALSE(m.cracks.IsShared((pos + 1) * (L + 2) + g)) << g;
    }
    EXPECT_TRUE(m.long_rebars.IsShared(pos * (S + 2)));
    const CCrackConditionRecord* zero = m.cracks[pos * (L + 2)];
    // The next stage has the block: its records are the member's own.
    int slot = 0;
    if (type == 5) {
      m.current_stage_index = 1;
      m.ReadNextStageFile(1);
      ASSERT_EQ(m.last_stage_status, 1);
    } else {
      slot = 1;
    }
    const std::string s2 = j.a5e("PUSH", 2);
    const Rows cr = table(s2, "CRACK CONDITIONS", line_of(s2, "MEMBER :   5"));
    for (int g = 0; g < L; ++g) {
      const int at = ((slot * M) + pos) * (L + 2) + g;
      EXPECT_FALSE(m.cracks.IsShared(at)) << g;
      EXPECT_FLOAT_EQ(m.cracks[at]->GetValue(0), cr[static_cast<size_t>(g)][1]) << g;
      EXPECT_FLOAT_EQ(m.cracks[at]->GetValue(1), cr[static_cast<size_t>(g)][2]) << g;
    }
    EXPECT_EQ(zero->IsSlotPresent(0), 0);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(zero->GetValue(k), 0.0f) << k;
  }
}

// The layer records of a member at stage slot s against its block in the
// stage file; a member without a block there reads zero in every layer.
void expect_layers(const CMesh3dData& m, const std::string& a5e, int s, int member, bool has_block) {
  SCOPED_TRACE("member " + std::to_string(member) + ", slot " + std::to_string(s));
  const int M = m.GetMemberCount(), pos = m.element_id.Find5(member);
  const int L = m.Summary()->GetMaxConcreteLayers(), S = m.Summary()->GetMaxRebarLayers();
  const int c0 = ((s * M) + pos) * (L + 2), b0 = ((s * M) + pos) * (S + 2);
  if (!has_block) {
    for (int g = 0; g < L + 2; ++g) {
      ASSERT_NE(m.cracks[c0 + g], nullptr);
      EXPECT_EQ(m.cracks[c0 + g]->IsSlotPresent(0), 0) << g;
      EXPECT_EQ(m.cracks[c0 + g]->GetValue(1), 0.0f) << g;
      EXPECT_EQ(m.net_strains[c0 + g]->GetEX(), 0.0f) << g;
      EXPECT_EQ(m.concrete_stresses[c0 + g]->GetFCX(), 0.0f) << g;
      EXPECT_EQ(m.trans_rebars[c0 + g]->GetAverageStrain(), 0.0f) << g;
    }
    for (int g = 0; g < S + 2; ++g) EXPECT_EQ(m.long_rebars[b0 + g]->GetDepth(), 0.0f) << g;
    return;
  }
  char title[32];
  std::snprintf(title, sizeof title, "MEMBER :%4d", member);
  size_t after = 0;
  const Rows cr = table(a5e, "CRACK CONDITIONS", line_of(a5e, title), &after);
  const Rows ns = table(a5e, "NET STRAINS", after, &after);
  const Rows cs = table(a5e, "CONCRETE STRESSES", after, &after);
  const Rows lr = table(a5e, "LONGITUDINAL REINFORCEMENT", after, &after);
  const Rows tr = table(a5e, "TRANSVERSE REINFORCEMENT", after, &after);
  ASSERT_EQ(static_cast<int>(cr.size()), L);
  ASSERT_EQ(static_cast<int>(lr.size()), S);
  for (int g = 0; g < L; ++g) {
    const size_t r = static_cast<size_t>(g);
    EXPECT_EQ(m.cracks[c0 + g]->IsSlotPresent(0), 1) << g;
    EXPECT_FLOAT_EQ(m.cracks[c0 + g]->GetValue(1), cr[r][2]) << g;
    EXPECT_FLOAT_EQ(m.net_strains[c0 + g]->GetEX(), ns[r][3]) << g;
    EXPECT_FLOAT_EQ(m.net_strains[c0 + g]->GetSPC1(), ns[r][13]) << g;
    EXPECT_FLOAT_EQ(m.concrete_stresses[c0 + g]->GetFCX(), cs[r][1]) << g;
    EXPECT_FLOAT_EQ(m.trans_rebars[c0 + g]->GetAverageStress(), tr[r][2]) << g;
  }
  for (int g = 0; g < S; ++g) EXPECT_FLOAT_EQ(m.long_rebars[b0 + g]->GetDepth(), lr[static_cast<size_t>(g)][1]) << g;
}

// A member that has a section block in stages 1 and 3 but none in stage 2
// reads its own records in stages 1 and 3 and zero in stage 2, on both paths
// (on the one-stage path, nothing of stage 1 is left in stage 2).
TEST(LayerTables, AMemberWithoutABlockInOneStageReadsZeroInThatStageOnly) {
  for (int type : {5, 3}) {
    SCOPED_TRACE(type);
    Job j("pushover", 3);
    ASSERT_NO_FATAL_FAILURE(drop_member5_block(j, 2));
    set_structure_type(j.f, type);
    ASSERT_EQ(j.load(), 1);
    CMesh3dData& m = *j.mesh;
    EXPECT_TRUE(j.msgs.messages.empty());
    for (int s = 0; s < 3; ++s) {
      int slot = s;
      if (type == 5) {
        slot = 0;
        m.current_stage_index = s;
        m.ReadNextStageFile(s);
        ASSERT_EQ(m.last_stage_status, 1);
      }
      const std::string a5e = j.a5e("PUSH", s + 1);
      expect_layers(m, a5e, slot, 4, true);
      expect_layers(m, a5e, slot, 5, s != 1);
      expect_layers(m, a5e, slot, 6, true);
    }
  }
}

// A stage file cut inside a section block leaves the layer records of the
// stage held before, read again whole.
TEST(LayerTables, AStageCutInsideASectionBlockKeepsTheHeldStagesRecords) {
  Job j("pushover", 3);
  const std::string s3 = j.a5e("PUSH", 3);
  j.f.put("PUSH_03.A5E", s3.substr(0, s3.find("CONCRETE STRESSES", s3.find("MEMBER :   3"))));
  ASSERT_EQ(j.load(), 1);
  CMesh3dData& m = *j.mesh;
  m.current_stage_index = 1;
  m.ReadNextStageFile(1);
  ASSERT_EQ(m.last_stage_status, 1);
  m.current_stage_index = 2;
  m.ReadNextStageFile(2);
  EXPECT_EQ(m.last_stage_status, 0);
  EXPECT_EQ(m.loaded_stage_index, 1);
  const std::string s2 = j.a5e("PUSH", 2);
  for (int member : {1, 3, 10}) expect_layers(m, s2, 0, member, true);
}

// ---- stage file names -----------------------------------------------------------

TEST(StageNames, CandidatesOfEachWidth) {
  struct Case {
    long long n;
    std::vector<std::string> names;
  } cases[] = {
      {7, {"A_07.a5e", "A_007.a5e", "A_0007.a5e", "A_00007.a5e", "A_000007.a5e"}},
      {42, {"A_42.a5e", "A_042.a5e", "A_0042.a5e", "A_00042.a5e", "A_000042.a5e"}},
      {120, {"A_120.a5e", "A_0120.a5e", "A_00120.a5e", "A_000120.a5e"}},
      {1234, {"A_1234.a5e", "A_01234.a5e", "A_001234.a5e"}},
      {12345, {"A_12345.a5e", "A_012345.a5e"}},
      {999999, {"A_999999.a5e"}},
      {1000000, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(vdata::stage_candidates("A", c.n), c.names) << c.n;
  EXPECT_EQ(vdata::series_base("ABCDEFG"), "ABCDE");
  EXPECT_EQ(vdata::file_base("LONGNAME12"), "LONGNAME");
}

TEST(StageNames, FoundInEitherCaseFromTheFirstStage) {
  Job j("cantilever");
  // The job starts at stage 5: its files 5 to 7, spelt in different widths
  // and cases.
  set_job_digit(j.f, "Starting Load Stage No.", 5);
  const std::string s1 = j.a5e("CANT", 1), s2 = j.a5e("CANT", 2), s3 = j.a5e("CANT", 3);
  for (int n = 1; n <= 10; ++n) {
    char num[16];
    std::snprintf(num, sizeof num, "%02d", n);
    j.f.remove(std::string("CANT_") + num + ".A5E");
  }
  j.f.put("CANT_05.A5E", s1);
  j.f.put("cant_006.a5e", s2);
  j.f.put("CANT_0007.A5E", s3);
  ASSERT_EQ(j.load(), 1);
  CMesh3dData& m = *j.mesh;
  EXPECT_EQ(m.stage_file_count, 3);
  expect_stage(m, s1, 0);
  m.current_stage_index = 2;
  m.ReadNextStageFile(2);
  expect_stage(m, s3, 0);
  m.current_stage_index = 1;
  m.ReadNextStageFile(1);
  expect_stage(m, s2, 0);
  // Stage 8 is never found.
  m.current_stage_index = 3;
  m.ReadNextStageFile(3);
  EXPECT_EQ(j.msgs.messages.back(), "Output file reading stopped at Load Stage 8");
  // Back at the stage whose records are held.
  EXPECT_EQ(m.current_stage_index, 1);
  expect_stage(m, s2, 0);
}

// ---- the loader's progress -----------------------------------------------------------

TEST(Loader, ProgressAndMessagesInOrder) {
  {
    Job j("cantilever");
    ASSERT_EQ(j.load(), 1);
    EXPECT_EQ(j.host.log, (std::vector<std::string>{"status open", "job 1", "edition 5", "structure 1", "load 1",
                                                     "result 1", "pause 2000", "status closed"}));
    // The new mesh is object 0, with the camera, colours and plot rows set.
    const CMesh3dData& m = *j.mesh;
    EXPECT_FLOAT_EQ(m.camera[0]->GetRotationX(), -30.0f);
    EXPECT_FLOAT_EQ(m.camera[0]->GetTranslationZ(), -5.0f);
    EXPECT_FLOAT_EQ(m.camera[0]->GetFactorB(), 1.0f / 35.0f);
    EXPECT_EQ(m.nodes[0]->GetColor().GetRed(), 225);
    EXPECT_EQ(m.nodes[0]->GetColor().GetAlpha(), 255);
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(m.plot_data[p][0]->GetRowCount(), 10);
      EXPECT_EQ(m.plot_data[p][0]->GetTitle(), "Data Plotted by Pelix");
      EXPECT_EQ(m.plot_rows[p].GetSize(), 10);
    }
  }
  {
    Job j("cantilever");
    j.f.remove("CANT.S5E");
    EXPECT_EQ(j.load(), 0);
    EXPECT_EQ(j.host.log, (std::vector<std::string>{"status open", "job 1", "edition 5",
                                                     "message: Error: no structure file found at expected location: "
                                                     "\n\n" + j.f.path("CANT.s5e"),
                                                     "status closed"}));
    ASSERT_NE(j.mesh, nullptr);  // the mesh stays in the scene
  }
  {
    Job j("cantilever");
    const std::string s5e = j.f.get("CANT.S5E");
    j.f.put("CANT.S5E", s5e.substr(0, s5e.find("SUPPORT RESTRAINT")));
    EXPECT_EQ(j.load(), 0);
    EXPECT_EQ(j.host.log, (std::vector<std::string>{"status open", "job 1", "edition 5", "structure 0",
                                                     "message: Error: invalid S5E file. Load failed.",
                                                     "status closed"}));
  }
  {
    Job j("cantilever");
    j.f.remove("CANTL.L5E");
    EXPECT_EQ(j.load(), 1);
    EXPECT_EQ(j.host.log,
              (std::vector<std::string>{"status open", "job 1", "edition 5", "structure 1", "load -1",
                                        "message: Warning: expected L5E file is missing.\n\nPlease confirm job "
                                        "settings and/or model file directory.",
                                        "result 1", "pause 2000", "status closed"}));
    EXPECT_EQ(j.mesh->end_forces.GetSize(), 5);  // loading went on
  }
  {
    // A negative results option names a binary structure file of no known layout.
    Job j("cantilever");
    std::string job = j.f.get("KOLVEX.JOB");
    const size_t at = job.find("Results Files");
    job.replace(job.find('\n', at) - 2, 2, "-1");
    j.f.put("KOLVEX.JOB", job);
    EXPECT_EQ(j.load(), 0);
    EXPECT_EQ(j.host.log, (std::vector<std::string>{"status open", "job 1", "edition 5", "structure 0",
                                                     "message: Error: unsupported structure file format (.s3b): "
                                                     "\n\n" + j.f.path("CANT.s3b"),
                                                     "status closed"}));
  }
  {
    // A job file that fails before its structure name stops with its own message.
    Job j("cantilever");
    std::string job = j.f.get("KOLVEX.JOB");
    j.f.put("KOLVEX.JOB", job.substr(0, job.find("Structure Type")));
    EXPECT_EQ(j.load(), 0);
    EXPECT_EQ(j.host.log, (std::vector<std::string>{"status open",
                                                     "message: Error: invalid job file: no \"Structure Type\" line.",
                                                     "job 0", "edition 0", "status closed"}));
  }
}

}  // namespace
