// The moment diagram button of Pelix on the pushover column the engine has
// just run, driven through the test probe under an Xvfb of its own: on, a
// stage step with it on, and off again.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include <string>

#include "testkit/probe_driver.h"

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::RunPelix;
using kxtest::XServer;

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

}  // namespace

TEST(PelixDiagrams, MomentDiagramFollowsTheStageAndGoesOff) {
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  ProbeDirs d;
  const std::string job = d.root() + "/job";
  // Three stages, the first already at 40 mm of the imposed displacement, so
  // every stage carries end moments and they grow from stage to stage.
  ProbeDirs::Shell("mkdir -p '" + job + "' && cp '" + std::string(KX_EXAMPLES_DIR) + "/pushover/'* '" + job +
                   "/' && cd '" + job + "' && sed -i 's/^\\(No. of Load Stages  *\\)80/\\1 3/; s/^\\(    1PUSHD  *\\)  0.0     400.0/\\1 40.0     400.0/' KOLVEX.JOB && '" +
                   KX_FRAMECORE + "' < /dev/null > console.txt");

  XServer x;
  ASSERT_TRUE(x.ok());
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
