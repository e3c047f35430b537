// The main view's mouse and view commands on a job the engine has just run,
// driven through the test probe and real pointer input (xdotool).
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "testkit/probe_driver.h"
#include "testkit/shot_pixels.h"

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::ReadMessages;
using kxtest::WaitForFile;
using kxtest::RunPelix;

namespace {

class ViewInput : public kxtest::PelixJobTest<ViewInput> {
 protected:
  static void SetUpTestSuite() { RunJob("portal-eqr", "/tmp/pelixinputXXXXXX"); }
};

std::vector<float> Floats(const std::string& s) {
  std::vector<float> v;
  std::istringstream in(s);
  float f;
  while (in >> f) v.push_back(f);
  return v;
}

using kxtest::CountColour;

}  // namespace

TEST_F(ViewInput, LeftDragPansWheelZoomsMiddleDragDoesNothing) {
  std::thread pointer([&] {
    if (!WaitForFile(d.file("pos.txt"), 60000)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto pos = Floats(ReadDump(d.file("pos.txt"))["view.screen_origin"]);
    if (pos.size() != 2) return;
    const int x0 = static_cast<int>(pos[0]) + 700, y0 = static_cast<int>(pos[1]) + 250;  // clear of the View Options panel
    const std::string xdo = "DISPLAY=" + x.display() + " xdotool ";
    ProbeDirs::Shell(xdo + "mousemove " + std::to_string(x0) + " " + std::to_string(y0) +
                     " sleep 0.1 mousedown 1 sleep 0.1 mousemove " + std::to_string(x0 + 35) + " " +
                     std::to_string(y0) + " sleep 0.1 mouseup 1");
    if (!WaitForFile(d.file("panned.txt"), 20000)) return;
    ProbeDirs::Shell(xdo + "click 4");
    if (!WaitForFile(d.file("zoomed.txt"), 20000)) return;
    ProbeDirs::Shell(xdo + "mousedown 2 sleep 0.1 mousemove " + std::to_string(x0 + 80) + " " +
                     std::to_string(y0 + 40) + " sleep 0.1 mouseup 2");
  });
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 400", "open " + Job(), "wait 300", "dump pos.txt", "wait 1500",
                           "dump panned.txt", "wait 1200", "dump zoomed.txt", "wait 1500", "dump middle.txt", "quit"});
  pointer.join();
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto before = Floats(ReadDump(d.file("pos.txt"))["camera.translation"]);
  auto panned = Floats(ReadDump(d.file("panned.txt"))["camera.translation"]);
  auto zoomed = Floats(ReadDump(d.file("zoomed.txt"))["camera.translation"]);
  auto middle = ReadDump(d.file("middle.txt"));
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(panned.size(), 3u);
  ASSERT_EQ(zoomed.size(), 3u);
  // 35 pixels to the right at the default pan speed of 1/35.
  EXPECT_NEAR(panned[0] - before[0], 1.0f, 1e-4);
  EXPECT_NEAR(panned[1], before[1], 1e-6);
  // One notch forward in perspective: 120 / 350 towards the scene.
  EXPECT_NEAR(zoomed[2] - panned[2], 120.0f / 350.0f, 1e-4);
  EXPECT_EQ(middle["camera.translation"], ReadDump(d.file("zoomed.txt"))["camera.translation"]);
  EXPECT_EQ(middle["camera.rotation"], ReadDump(d.file("zoomed.txt"))["camera.rotation"]);
}

TEST_F(ViewInput, CameraDialogRefusesOutOfRangeAndStoresOnOk) {
  const auto r = RunPelix(
      x, d.probe(), d.home(),
      {"size 1000 700", "wait 400", "open " + Job(), "cmd 32914", "cmd 32917", "dump cam.txt",
       "dialog set 1050 0.5", "dialog ok", "dump refused.txt", "dialog set 1050 -7", "dialog set 1052 11",
       "dialog ok", "dialog set 1052 abc", "dialog ok", "dialog set 1052 2", "dialog set 1045 30",
       "dialog set 1051 2", "dialog set 1090 1", "dialog ok", "dump stored.txt", "cmd 32849", "dump default.txt",
       "cmd 32915", "dump xz.txt", "cmd 32916", "dump yz.txt", "cmd 32917", "dialog set 1050 0",
       "dialog set 1052 10", "dialog ok", "dump limits.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto cam = ReadDump(d.file("cam.txt"));
  EXPECT_EQ(cam["current_dialog"], "Set Camera View");
  // The frame edition sets only the rotation about Z.
  EXPECT_EQ(cam["control 1043"], "disabled shown 0");
  EXPECT_EQ(cam["control 1044"], "disabled shown 0");
  EXPECT_EQ(cam["control 1045"], "enabled shown 0");
  EXPECT_EQ(cam["control 1050"], "enabled shown -5");
  EXPECT_EQ(cam["control 1046"], "enabled shown 1");
  EXPECT_EQ(cam["control 1051"], "enabled shown 1");
  EXPECT_EQ(cam["control 1089"], "enabled shown 1");
  EXPECT_EQ(ReadDump(d.file("refused.txt"))["current_dialog"], "Set Camera View");
  const auto m = ReadMessages(d.probe());
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0], "Enter a number between -3.4e+38 and 0.");
  EXPECT_EQ(m[1], "Enter a number between 0 and 10.");
  EXPECT_EQ(m[2], "Enter a number.");
  auto stored = ReadDump(d.file("stored.txt"));
  EXPECT_EQ(stored["current_dialog"], "View Options");
  EXPECT_EQ(stored["camera.rotation"], "0 0 30");
  EXPECT_EQ(stored["camera.translation"], "0 0 -7");
  EXPECT_EQ(stored["camera.scale"], "2 2 2");
  EXPECT_EQ(stored["camera.projection"], "1");
  auto def = ReadDump(d.file("default.txt"));
  EXPECT_EQ(def["camera.rotation"], "0 0 0");
  EXPECT_EQ(def["camera.translation"], "0 0 -5");
  EXPECT_EQ(def["camera.scale"], "1 1 1");
  EXPECT_EQ(def["camera.projection"], "0");
  EXPECT_EQ(ReadDump(d.file("xz.txt"))["camera.rotation"], "-90 0 0");
  EXPECT_EQ(ReadDump(d.file("yz.txt"))["camera.rotation"], "-90 0 -90");
  // The limits themselves are taken.
  auto limits = ReadDump(d.file("limits.txt"));
  EXPECT_EQ(limits["camera.translation"], "0 0 0");
  EXPECT_EQ(limits["camera.scale"], "10 10 10");
}

TEST_F(ViewInput, DeformationScaleDialogRescales) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 1000 700", "wait 400", "open " + Job(), "dump open.txt", "cmd 32919",
                           "dump dlg.txt", "dialog set 1087 0.005", "dialog ok", "dialog set 1087 4", "dialog ok",
                           "dump four.txt", "cmd 32919", "dialog cancel", "dump cancelled.txt", "cmd 32920",
                           "dump default.txt", "cmd 32919", "dialog set 1087 0.01", "dialog ok", "dump least.txt",
                           "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto open = ReadDump(d.file("open.txt"));
  const float model = std::stof(open["stage.model_scale"]);
  ASSERT_GT(model, 0.0f);
  auto dlg = ReadDump(d.file("dlg.txt"));
  EXPECT_EQ(dlg["current_dialog"], "");
  const float shown = std::stof(dlg["control 1087"].substr(std::string("enabled shown ").size()));
  EXPECT_NEAR(shown, std::stof(open["stage.deformation_scale"]) / model, 1e-3 * shown);
  const auto m = ReadMessages(d.probe());
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], "Enter a number between 0.01 and 3.4e+38.");
  EXPECT_NEAR(std::stof(ReadDump(d.file("four.txt"))["stage.deformation_scale"]), 4 * model, 1e-6);
  EXPECT_NEAR(std::stof(ReadDump(d.file("cancelled.txt"))["stage.deformation_scale"]), 4 * model, 1e-6);
  EXPECT_NEAR(std::stof(ReadDump(d.file("default.txt"))["stage.deformation_scale"]), model, 1e-6);
  // The least factor the dialog takes.
  EXPECT_NEAR(std::stof(ReadDump(d.file("least.txt"))["stage.deformation_scale"]), 0.01f * model, 1e-6);
}

TEST_F(ViewInput, DisplayTogglesSwitchOffAndRestore) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 300", "open " + Job(), "cmd 33086", "dump open.txt",
                           "shot open.png", "cmd 32977", "dump fill_off.txt", "shot fill_off.png", "cmd 32977",
                           "dump fill_on.txt", "shot fill_on.png", "cmd 32977", "dump fill_again.txt",
                           "cmd 32991", "dump node_off.txt", "cmd 32991", "dump node_on.txt", "cmd 32915",
                           "cmd 32978", "dump three_d.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(ReadMessages(d.probe()).empty());
  // The job opens in its material colours.
  auto open = ReadDump(d.file("open.txt"));
  ASSERT_EQ(open["doc.family"], "3");
  ASSERT_EQ(open["doc.supports"], "1");
  // The navigation dialog's button is never enabled.
  EXPECT_EQ(open["tool_enabled.16"], "no");
  EXPECT_EQ(open["tool_tip.16"], "Navigation dialog");
  // Face fill: the colours and the legend go, and come back with a legend.
  auto off = ReadDump(d.file("fill_off.txt"));
  EXPECT_EQ(off["doc.family"], "0");
  EXPECT_EQ(off["mesh.family"], "0");
  EXPECT_EQ(off["doc.materials"], "0");
  EXPECT_EQ(off["tool 252"], "closed");
  // The portal's members are drawn in the member-type colours (pure red and
  // blue for its two types), then all in one colour.
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  EXPECT_GT(CountColour(d.file("open.png"), 255, 0, 0), 200);
  EXPECT_GT(CountColour(d.file("open.png"), 0, 0, 255), 200);
  EXPECT_EQ(CountColour(d.file("fill_off.png"), 0, 0, 255), 0);
  // Red is left only in the support symbols.
  EXPECT_LT(4 * CountColour(d.file("fill_off.png"), 255, 0, 0), CountColour(d.file("open.png"), 255, 0, 0));
  EXPECT_GT(CountColour(d.file("fill_on.png"), 0, 0, 255), 200);
  auto on = ReadDump(d.file("fill_on.txt"));
  EXPECT_EQ(on["doc.family"], "3");
  EXPECT_EQ(on["mesh.family"], "3");
  EXPECT_EQ(on["tool 252"], "shown");
  auto again = ReadDump(d.file("fill_again.txt"));
  EXPECT_EQ(again["doc.family"], "0");
  EXPECT_EQ(again["tool 252"], "closed");
  // Node feature: the supports off and back on, at the size the Restraint
  // item checks (Medium since the job opened).
  auto nodeOff = ReadDump(d.file("node_off.txt"));
  EXPECT_EQ(nodeOff["doc.supports"], "0");
  EXPECT_EQ(nodeOff["mesh.supports"], "0");
  auto nodeOn = ReadDump(d.file("node_on.txt"));
  EXPECT_EQ(nodeOn["doc.supports"], "1");
  EXPECT_EQ(nodeOn["mesh.supports"], "1");
  EXPECT_EQ(nodeOn["mesh.glyph_scale"], "3");
  // The 3-D toggle in the free view ends in the default view.
  auto threeD = ReadDump(d.file("three_d.txt"));
  EXPECT_EQ(threeD["camera.rotation"], "0 0 0");
  EXPECT_EQ(threeD["camera.translation"], "0 0 -5");
  EXPECT_EQ(threeD["camera.projection"], "0");
}

TEST_F(ViewInput, ToggleElementsOnTheFrameEditionShowsMemberOnly) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 300", "open " + Job(), "cmd 33086", "dump open.txt",
                           "cmd 33050", "dump dlg.txt", "dialog set 1521 0", "dialog ok", "dump ok.txt",
                           "shot ok.png", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(ReadMessages(d.probe()).empty());
  auto open = ReadDump(d.file("open.txt"));
  ASSERT_EQ(open["doc.structure_type"], "5");
  EXPECT_EQ(open["mesh.element_visible"], "11111111111");
  EXPECT_EQ(open["mesh.solid_wireframe"], "0");
  // The frame edition has no menu item for it; the command still opens the
  // dialog, which shows the members and offers nothing.
  EXPECT_EQ(open.count("menu 33050"), 0u);
  auto dlg = ReadDump(d.file("dlg.txt"));
  EXPECT_EQ(dlg["current_dialog"], "Toggle Elements Dialog");
  for (int id : {1504, 1506, 1507, 1508, 1510, 1511, 1516, 1518, 1521, 1522, 1524, 1527, 1528})
    EXPECT_EQ(dlg["control " + std::to_string(id)], id == 1521 ? "disabled shown 1" : "disabled shown 0") << id;
  // OK closes it and rewrites only the wire-frame byte, with what it showed.
  auto ok = ReadDump(d.file("ok.txt"));
  EXPECT_EQ(ok["shown_dialogs"], open["shown_dialogs"]);
  EXPECT_EQ(ok["mesh.element_visible"], "11111111111");
  EXPECT_EQ(ok["mesh.solid_wireframe"], "0");
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  EXPECT_GT(CountColour(d.file("ok.png"), 0, 0, 255), 200);
  EXPECT_EQ(CountColour(d.file("ok.png"), 0, 0, 76), 0);
}

TEST_F(ViewInput, ToggleElementsOfAMembraneJobDrawsTheWireframeOverHiddenMembranes) {
  // The portal's files with the structure type of the membrane edition.
  char t[] = "/tmp/pelixk2XXXXXX";
  const std::string k2 = ::mkdtemp(t);
  ProbeDirs::Shell("cp -r '" + dir_ + "/.' '" + k2 + "/' && sed -i 's/^\\(Structure Type  *\\)5\\s*$/\\12/' '" + k2 +
                   "/KOLVEX.JOB'");
  const auto r = RunPelix(
      x, d.probe(), d.home(),
      {"key Escape", "size 1000 700", "wait 300", "open " + k2 + "/KOLVEX.JOB", "cmd 33086", "dump open.txt",
       "shot before.png", "cmd 33050", "dump dlg.txt", "dialog set 1504 0", "dump cleared.txt", "dialog set 1504 1",
       "dump ticked.txt", "dialog set 1504 0", "dialog set 1528 1", "dialog set 1506 0", "dialog ok",
       "dump ok.txt", "shot ok.png", "cmd 33050", "dump again.txt", "dialog cancel", "quit"});
  ProbeDirs::Shell("rm -rf '" + k2 + "'");
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(ReadMessages(d.probe()).empty());
  auto open = ReadDump(d.file("open.txt"));
  ASSERT_EQ(open["doc.structure_type"], "2");
  // The element editions keep the items the frame edition leaves out.
  for (int id : {33050, 32914, 32915, 32916, 32924})
    EXPECT_EQ(open["menu " + std::to_string(id)], "unchecked, enabled") << id;
  auto control = [&](const char* file, int id) { return ReadDump(d.file(file))["control " + std::to_string(id)]; };
  // Membrane, truss and bond offered and shown; the wire-frame box only
  // while the membranes are cleared.
  for (int id : {1504, 1506, 1507}) EXPECT_EQ(control("dlg.txt", id), "enabled shown 1") << id;
  for (int id : {1508, 1516, 1521, 1522}) EXPECT_EQ(control("dlg.txt", id), "disabled shown 0") << id;
  EXPECT_EQ(control("dlg.txt", 1528), "disabled shown 0");
  EXPECT_EQ(control("cleared.txt", 1528), "enabled shown 0");
  EXPECT_EQ(control("ticked.txt", 1528), "disabled shown 0");
  // OK: membranes and trusses hidden, the wire-frame on and drawn in its
  // dark blue over the frame.
  auto ok = ReadDump(d.file("ok.txt"));
  EXPECT_EQ(ok["mesh.element_visible"], "00111111111");
  EXPECT_EQ(ok["mesh.solid_wireframe"], "1");
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  EXPECT_EQ(CountColour(d.file("before.png"), 0, 0, 76), 0);
  EXPECT_GT(CountColour(d.file("ok.png"), 0, 0, 76), 200);
  // Opened again: the boxes show the scene's bytes.
  EXPECT_EQ(control("again.txt", 1504), "enabled shown 0");
  EXPECT_EQ(control("again.txt", 1506), "enabled shown 0");
  EXPECT_EQ(control("again.txt", 1528), "enabled shown 1");
}
