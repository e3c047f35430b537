// The force diagram buttons of Pelix on the pushover column the engine has
// just run, driven through the test probe under an Xvfb of its own: on, a
// stage step with one on (with the View Options panel open and closed),
// switching from one diagram to another, and off again.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/probe_driver.h"

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::RunPelix;

// Each test drives Pelix under an X server of its own.
using PelixDiagrams = kxtest::PelixTest;

namespace {

// Pixels that differ between two shots of the same size (-1: unreadable).
int Differing(const std::string& a, const std::string& b) {
  wxImage x, y;
  if (!x.LoadFile(a, wxBITMAP_TYPE_PNG) || !y.LoadFile(b, wxBITMAP_TYPE_PNG)) return -1;
  if (x.GetSize() != y.GetSize()) return -1;
  int n = 0;
  const unsigned char *p = x.GetData(), *q = y.GetData();
  for (int i = 0; i < x.GetWidth() * x.GetHeight(); ++i, p += 3, q += 3)
    if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++n;
  return n;
}

// Member 1's row of the MEMBER END FORCES table of a stage file, in the
// order the diagram keeps it: M1, M2, N1, N2, V1, V2.
std::vector<double> MemberOneEnds(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  bool table = false;
  while (std::getline(in, line)) {
    if (line.find("MEMBER END FORCES") != std::string::npos) table = true;
    if (!table) continue;
    std::istringstream row(line);
    int member = 0;
    double n1, v1, m1, n2, v2, m2;
    if (row >> member >> n1 >> v1 >> m1 >> n2 >> v2 >> m2 && member == 1) return {m1, m2, n1, n2, v1, v2};
  }
  return {};
}

std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

void ExpectEnds(const std::string& dumped, const std::vector<double>& file) {
  const std::vector<double> shown = Numbers(dumped);
  ASSERT_EQ(shown.size(), 6u) << dumped;
  ASSERT_EQ(file.size(), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(shown[k], file[k], 0.006) << "end value " << k + 1;
}

// A copy of the pushover example with its job file edited by a sed script,
// run by the engine.
std::string RunEditedPushover(const ProbeDirs& d, const std::string& sed) {
  const std::string job = d.root() + "/job";
  ProbeDirs::Shell("mkdir -p '" + job + "' && cp '" + std::string(KX_EXAMPLES_DIR) + "/pushover/'* '" + job +
                   "/' && cd '" + job + "' && sed -i '" + sed + "' KOLVEX.JOB && '" + KX_FRAMECORE +
                   "' < /dev/null > console.txt");
  return job;
}

// Three stages, the first already at 40 mm of the imposed displacement.
std::string RunThreeStageJob(const ProbeDirs& d) {
  return RunEditedPushover(d, "s/^\\(No. of Load Stages  *\\)80/\\1 3/; s/^\\(    1PUSHD  *\\)  0.0     400.0/\\1 40.0     400.0/");
}

// Four stages from rest: the column's shear and moments grow from stage 2
// to stage 4, so each stage has end forces of its own.
std::string RunFourStageJob(const ProbeDirs& d) {
  return RunEditedPushover(d, "s/^\\(No. of Load Stages  *\\)80/\\1 4/");
}

}  // namespace

// Shear at stage 4 shows stage 4's member values while the model holds stage
// 1; Axial then leaves only Axial, at the same stage; Axial again goes off
// with the numbers checked and the model back at stage 4. With the panel
// closed, a stage step redraws a shown diagram for the new stage, and the
// next press, which opens the panel, takes the model back to that stage.
TEST_F(PelixDiagrams, ShearAndAxialSwitchAndFollowTheStageWithThePanelClosed) {
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  const std::string job = RunFourStageJob(d);
  const std::vector<double> ends3 = MemberOneEnds(job + "/PUSH_03.A5E"), ends4 = MemberOneEnds(job + "/PUSH_04.A5E");
  ASSERT_EQ(ends4.size(), 6u);
  ASSERT_EQ(ends3.size(), 6u);
  EXPECT_GT(std::abs(ends4[4] - ends3[4]), 1.0);  // V1 grows by kilonewtons a stage

  const auto r = RunPelix(
      x, d.probe(), d.home(),
      // The first key only closes the splash window.
      {"size 1000 700", "wait 300", "key Escape", "open " + job + "/KOLVEX.JOB", "wait 300", "key PageUp", "key PageUp",
       "key PageUp", "dump before.txt", "shot before.png", "cmd 33092", "wait 200", "dump shear.txt", "shot shear.png",
       "cmd 33093", "wait 200", "dump axial.txt", "shot axial.png", "cmd 33093", "wait 200", "dump off.txt",
       "cmd 33092", "dialog cancel", "key PageDown", "wait 200", "dump closed.txt", "shot closed.png", "cmd 33092",
       "wait 200", "dump reopened.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  for (const auto& m : kxtest::ReadMessages(d.probe())) ADD_FAILURE() << m;

  EXPECT_EQ(ReadDump(d.file("before.txt"))["stage.index"], "3");
  // Shear on at stage 4: its flag alone, stage 4's six end values, the
  // model at stage 1 and the box and the status bar naming stage 4.
  auto shear = ReadDump(d.file("shear.txt"));
  EXPECT_EQ(shear["diagram.flags"], "1 0 0");
  ExpectEnds(shear["diagram.member1.ends"], ends4);
  EXPECT_EQ(shear["stage.index"], "0");
  EXPECT_EQ(shear["diagram.stage_box"], "4");
  EXPECT_EQ(shear["pane.1"], "Load stage: 4");
  // The reaction sums are the diagram's copies of stage 4's reactions: at
  // the base of the cantilever they balance member 1's first end, Fx = -V1
  // and the moment M1 (no axial force).
  char reactions[96];
  std::snprintf(reactions, sizeof reactions, "Fx= %.2f Fy= 0.00 Fz= %.2f (kN&m)", -ends4[4], ends4[0]);
  EXPECT_EQ(shear["pane.3"], reactions);
  EXPECT_EQ(shear["view_options.control 1536"].back(), '0');
  EXPECT_EQ(shear["view_options.control 1537"].back(), '0');
  EXPECT_EQ(shear["view_options.control 1573"].substr(0, 8), "enabled ");
  EXPECT_GT(Differing(d.file("before.png"), d.file("shear.png")), 500);

  // Axial: only Axial, still stage 4's values, the numbers still unchecked;
  // the column carries no axial force, so its band is gone from the picture.
  auto axial = ReadDump(d.file("axial.txt"));
  EXPECT_EQ(axial["diagram.flags"], "0 1 0");
  ExpectEnds(axial["diagram.member1.ends"], ends4);
  EXPECT_EQ(axial["stage.index"], "0");
  EXPECT_EQ(axial["diagram.stage_box"], "4");
  EXPECT_EQ(axial["view_options.control 1537"].back(), '0');
  EXPECT_GT(Differing(d.file("shear.png"), d.file("axial.png")), 100);

  // Axial again: off, the numbers checked, "Diagram Values" disabled and
  // clear, the model back at stage 4.
  auto off = ReadDump(d.file("off.txt"));
  EXPECT_EQ(off["diagram.flags"], "0 0 0");
  EXPECT_EQ(off["stage.index"], "3");
  EXPECT_EQ(off["diagram.stage"], "0");
  EXPECT_EQ(off["view_options.control 1536"].back(), '1');
  EXPECT_EQ(off["view_options.control 1537"].back(), '1');
  EXPECT_EQ(off["view_options.control 1573"], "disabled shown 0");

  // Shear on, the panel closed, one stage back: the diagram is drawn for
  // stage 3 with the model held at stage 1.
  auto closed = ReadDump(d.file("closed.txt"));
  EXPECT_EQ(closed["tool 267"], "closed");
  EXPECT_EQ(closed["diagram.flags"], "1 0 0");
  ExpectEnds(closed["diagram.member1.ends"], ends3);
  EXPECT_EQ(closed["stage.index"], "0");
  EXPECT_EQ(closed["diagram.stage"], "3");
  EXPECT_EQ(closed["pane.1"], "Load stage: 3");
  EXPECT_GT(Differing(d.file("shear.png"), d.file("closed.png")), 0);

  // Pressed again, Shear opens the panel on stage 3 and goes off there.
  auto reopened = ReadDump(d.file("reopened.txt"));
  EXPECT_EQ(reopened["tool 267"], "shown");
  EXPECT_EQ(reopened["diagram.flags"], "0 0 0");
  EXPECT_EQ(reopened["diagram.stage_box"], "3");
  EXPECT_EQ(reopened["stage.index"], "2");
}

TEST_F(PelixDiagrams, MomentDiagramFollowsTheStageAndGoesOff) {
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  const std::string job = RunThreeStageJob(d);

  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 1000 700", "wait 300", "open " + job + "/KOLVEX.JOB", "wait 300", "dump off.txt",
                           "shot off.png", "cmd 33095", "wait 300", "dump on.txt", "shot on.png", "dialog click 1551",
                           "wait 300", "dump next.txt", "shot next.png", "cmd 33095", "wait 300", "dump gone.txt",
                           "shot gone.png", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);

  auto off = ReadDump(d.file("off.txt"));
  EXPECT_EQ(off["diagram.flags"], "0 0 0");
  EXPECT_EQ(off["stage.index"], "0");

  // On at stage 1: the moment flag alone, one diagram member per member
  // with its end moments, and a picture that changes.
  auto on = ReadDump(d.file("on.txt"));
  EXPECT_EQ(on["diagram.flags"], "0 0 1");
  EXPECT_NE(on["diagram.members"], "0");
  EXPECT_EQ(on["diagram.stage_box"], "1");
  EXPECT_NE(on["diagram.member1"], "0 0");
  EXPECT_GT(Differing(d.file("off.png"), d.file("on.png")), 500);

  // The panel's "+" keeps the diagram on and draws it for stage 2: the box
  // names stage 2 while the model is held at stage 1, and the end moments
  // are the larger ones of the next stage.
  auto next = ReadDump(d.file("next.txt"));
  EXPECT_EQ(next["diagram.flags"], "0 0 1");
  EXPECT_EQ(next["diagram.stage_box"], "2");
  EXPECT_EQ(next["stage.index"], "0");
  EXPECT_NE(next["diagram.member1"], on["diagram.member1"]);
  EXPECT_GT(Differing(d.file("on.png"), d.file("next.png")), 0);

  // Pressed again it goes off and the model returns to the stage shown.
  auto gone = ReadDump(d.file("gone.txt"));
  EXPECT_EQ(gone["diagram.flags"], "0 0 0");
  EXPECT_EQ(gone["diagram.stage_box"], "2");
  EXPECT_EQ(gone["stage.index"], "1");
  EXPECT_GT(Differing(d.file("next.png"), d.file("gone.png")), 500);
}
