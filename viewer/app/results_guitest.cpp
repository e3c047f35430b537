// The Results and Structure menus, the stage keys and the structure commands
// of Pelix on jobs the engine has just run, driven through the test probe.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "testkit/probe_driver.h"

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::ReadMessages;
using kxtest::RunPelix;

namespace {

using Dump = std::map<std::string, std::string>;

// The pushover example run by the engine once for the suite.
class PelixResults : public kxtest::PelixJobTest<PelixResults> {
 protected:
  static void SetUpTestSuite() { RunJob("pushover", "/tmp/pelixresXXXXXX"); }

  // Runs the script after opening the job; the dumps by name.
  std::map<std::string, Dump> Run(const std::vector<std::string>& body, const std::string& job = "") {
    // The first key only closes the splash window.
  std::vector<std::string> script = {"size 1000 700", "wait 300", "key Escape", "open " + (job.empty() ? Job() : job)};
    script.insert(script.end(), body.begin(), body.end());
    script.push_back("quit");
    const auto r = RunPelix(x, d.probe(), d.home(), script, {}, 150);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0);
    std::map<std::string, Dump> dumps;
    for (const auto& l : body)
      if (l.rfind("dump ", 0) == 0) dumps[l.substr(5)] = ReadDump(d.file(l.substr(5)));
    return dumps;
  }
  std::vector<std::string> Messages() const { return ReadMessages(d.probe()); }

  // Pixels of a shot.
  struct Shot {
    wxImage img;
    std::array<int, 3> At(int x, int y) const { return {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)}; }
    // Distinct colours that are neither the grey background nor a grey.
    std::map<std::array<int, 3>, int> Colours() const {
      std::map<std::array<int, 3>, int> c;
      for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x) {
          const auto p = At(x, y);
          if (p[0] == p[1] && p[1] == p[2]) continue;
          ++c[p];
        }
      return c;
    }
  };
  Shot Load(const std::string& name) {
    static wxInitializer wx;
    static bool png = (wxImage::AddHandler(new wxPNGHandler), true);
    (void)png;
    Shot s;
    EXPECT_TRUE(s.img.LoadFile(d.file(name), wxBITMAP_TYPE_PNG)) << name;
    return s;
  }
};

}  // namespace

TEST_F(PelixResults, FrameEditionMenusLeaveOutAndEnableAsTheRulesSay) {
  auto s = Run({"dump open.txt"})["open.txt"];
  EXPECT_EQ(s["doc.structure_type"], "5");
  EXPECT_EQ(s["menubar"], "&File &View &Results &Structure &Window &Help");
  // Left out for the frame edition.
  for (int id : {32843, 32992, 32805, 33010, 33011, 32867, 33013, 33014, 32815, 32816, 32817, 32818, 32819, 32820,
                 32870, 32826, 32828, 32829, 32873, 32839, 32841, 32842, 32879, 32793, 32794, 32798, 33050, 33068,
                 32914, 32915, 32916, 32924})
    EXPECT_EQ(s.count("menu " + std::to_string(id)), 0u) << id;
  struct Item {
    int id;
    const char* state;
  } items[] = {
      {32783, "checked, enabled"},    // Deformations: on after opening
      {32880, "checked, enabled"},    // Material: on after opening
      {32803, "unchecked, enabled"},  {32804, "unchecked, enabled"}, {33012, "unchecked, enabled"},
      {32865, "unchecked, enabled"},  {33016, "unchecked, enabled"},
      {32868, "unchecked, enabled"},  {32824, "unchecked, enabled"}, {32871, "unchecked, enabled"},
      {32837, "unchecked, enabled"},  {32877, "unchecked, enabled"},
      {32831, "unchecked, disabled"}, {32874, "unchecked, disabled"},  // total stresses: not the frame edition
      {32881, "unchecked, disabled"}, {33046, "unchecked, disabled"}, {33048, "unchecked, disabled"},
      {32889, "unchecked, enabled"},  {32891, "unchecked, enabled"},  // reinforcement directions 1 and 2
      {32897, "unchecked, disabled"}, {32984, "unchecked, disabled"},  // directions 3 and 4
      {32998, "unchecked, disabled"},  // no element temperatures
      {33033, "unchecked, enabled"},  {33043, "unchecked, enabled"}, {33042, "unchecked, enabled"},
      {33005, "unchecked, enabled"},  {33006, "unchecked, disabled"},  // load case 1 only
      {33059, "unchecked, enabled"},  {33060, "checked, enabled"},    // Medium after opening
      {33061, "unchecked, disabled"}, {33066, "unchecked, enabled"},
      {33063, "unchecked, enabled"},  {33064, "checked, enabled"}, {33065, "unchecked, enabled"},
      // The main view's camera, scale and background commands.
      {32849, "unchecked, enabled"},  {32917, "unchecked, enabled"}, {32919, "unchecked, enabled"},
      {32920, "unchecked, enabled"},  {32811, "unchecked, enabled"},
  };
  for (const Item& i : items) EXPECT_EQ(s["menu " + std::to_string(i.id)], i.state) << i.id;
  EXPECT_EQ(s["menu_label 32891"], "Average es");
  EXPECT_EQ(s["menu_label 33039"], "Concrete Axial Strain  ecl");
  EXPECT_TRUE(Messages().empty());
}

namespace {

// Whether a colour is one of the contour spectrum's: saturated, not a grey
// and not the material colours of the opening picture.
bool Saturated(const std::array<int, 3>& c) {
  const int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
  return hi - lo > 60;
}

int CountSaturated(const std::map<std::array<int, 3>, int>& colours) {
  int n = 0;
  for (const auto& [c, count] : colours)
    if (Saturated(c)) n += count;
  return n;
}

}  // namespace

TEST_F(PelixResults, StressCommandColoursTheMembersAndTheStageKeysRecolourThem) {
  std::vector<std::string> body = {"dump open.txt", "cmd 32837", "dump fcx.txt", "shot fcx.png"};
  for (int i = 0; i < 30; ++i) body.push_back("key PageUp");
  body.insert(body.end(), {"shot up.png", "dump up.txt", "key PageDown", "shot down.png", "dump down.txt", "key Up", "key Right",
                           "key Plus", "dump plus.txt", "key Left", "key Down", "key Minus", "dump minus.txt",
                           "cmd 32987", "dump legend-off.txt", "cmd 32987", "dump legend-on.txt"});
  auto s = Run(body);
  EXPECT_TRUE(Messages().empty());
  auto& fcx = s["fcx.txt"];
  EXPECT_EQ(fcx["doc.family"], "5");
  EXPECT_EQ(fcx["mesh.family"], "5");
  EXPECT_EQ(fcx["doc.component"], "7");
  EXPECT_EQ(fcx["doc.caption"], "Concrete Stress fcx (MPa)");
  EXPECT_EQ(fcx["tool 252"], "shown");
  EXPECT_EQ(fcx["doc.stage_index"], "0");
  // The supports stay on, at the size the Restraint item checks (Medium).
  EXPECT_EQ(fcx["mesh.supports"], "1");
  EXPECT_EQ(fcx["mesh.glyph_scale"], "3");
  EXPECT_EQ(fcx["menu 33060"], "checked, enabled");
  // The members are drawn in spectrum colours.
  const Shot first = Load("fcx.png");
  EXPECT_GT(CountSaturated(first.Colours()), 200);

  // Thirty stages on: the stage file of stage 31 was read, the family is
  // still fcx and its range and colours follow the new stage's values.
  auto& up = s["up.txt"];
  EXPECT_EQ(up["doc.stage_index"], "30");
  EXPECT_EQ(up["pane.1"], "Load stage: 31");
  EXPECT_EQ(up["doc.family"], "5");
  EXPECT_EQ(up["doc.caption"], "Concrete Stress fcx (MPa)");
  EXPECT_NE(up["mesh.legend_range"], fcx["mesh.legend_range"]);
  const Shot later = Load("up.png");
  EXPECT_NE(later.Colours(), first.Colours());
  // The column is now coloured along its height in several bands of the
  // spectrum (stage 1 is unloaded: one colour).
  int bands = 0;
  for (const auto& [c, count] : later.Colours())
    if (Saturated(c) && count > 30) ++bands;
  EXPECT_GE(bands, 3);
  EXPECT_EQ(s["down.txt"]["doc.stage_index"], "29");
  EXPECT_EQ(s["down.txt"]["pane.1"], "Load stage: 30");
  // Up, Right and + step forward; Left, Down and - back.
  EXPECT_EQ(s["plus.txt"]["doc.stage_index"], "32");
  EXPECT_EQ(s["minus.txt"]["doc.stage_index"], "29");
  // The legend button closes the colour legend and opens it again.
  EXPECT_EQ(s["legend-off.txt"]["tool 252"], "closed");
  EXPECT_EQ(s["legend-on.txt"]["tool 252"], "shown");
}

TEST_F(PelixResults, StepsStopAtAMissingStageFileAndAtTheFirstStage) {
  // Stage 4 is missing: the files counted are those of stages 1 to 3.
  const std::string job = d.root() + "/gap";
  ProbeDirs::Shell("cp -r '" + dir_ + "' '" + job + "' && rm '" + job + "/PUSH_04.A5E' '" + job + "/PUSH_04.A5R'");
  auto s = Run({"key PageDown", "shot back.png", "dump back.txt", "cmd 33033", "dump n1.txt", "key PageUp", "key PageUp",
                "dump third.txt", "key PageUp", "shot stopped.png", "dump stopped.txt", "key PageDown", "dump second.txt"},
               job + "/KOLVEX.JOB");
  EXPECT_EQ(s["back.txt"]["doc.stage_index"], "0");
  EXPECT_EQ(s["back.txt"]["pane.1"], "Load stage: 1");
  EXPECT_EQ(s["n1.txt"]["doc.family"], "14");
  EXPECT_EQ(s["n1.txt"]["doc.component"], "1");
  EXPECT_EQ(s["third.txt"]["doc.stage_index"], "2");
  EXPECT_EQ(s["third.txt"]["doc.stage_files"], "3");
  // Past the last file: the stage stays, the message comes once.
  EXPECT_EQ(s["stopped.txt"]["doc.stage_index"], "2");
  EXPECT_EQ(s["stopped.txt"]["doc.stage_control"], "2");
  EXPECT_EQ(s["stopped.txt"]["pane.1"], "Load stage: 3");
  EXPECT_EQ(s["stopped.txt"]["doc.family"], "14");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Output file reading stopped at Load Stage 4"});
  EXPECT_EQ(s["second.txt"]["doc.stage_index"], "1");
}

TEST_F(PelixResults, MissingDataShowsItsMessageAndChangesNothing) {
  // Stage files of an analysis that writes neither the compatibility forces
  // nor the member deformations (a file that has the first and lacks the
  // second is incomplete).
  const std::string job = d.root() + "/nodef";
  ProbeDirs::Shell("cp -r '" + dir_ + "' '" + job + "' && cd '" + job +
                   "' && for f in PUSH_*.A5E; do awk '/MEMBER DEFORMATIONS/{skip=1} /MEMBER SECTION STRESSES/{skip=0} "
                   "/RESTORING FORCES/{skip=1} /MEMBER END FORCES/{skip=0} !skip' \"$f\" > t && mv t \"$f\"; done");
  auto s = Run({"cmd 32837", "dump fcx.txt", "shot fcx.png", "cmd 33042", "dump wcr.txt", "shot wcr.png", "key PageUp",
                "dump up.txt"},
               job + "/KOLVEX.JOB");
  const auto m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], "No Member Deformation Data! Check Input Files");
  auto& wcr = s["wcr.txt"];
  EXPECT_EQ(wcr["doc.family"], "5");
  EXPECT_EQ(wcr["doc.component"], "7");
  EXPECT_EQ(wcr["doc.caption"], "Concrete Stress fcx (MPa)");
  EXPECT_EQ(Load("wcr.png").Colours(), Load("fcx.png").Colours());
  // The next step colours fcx again, not the command's component.
  EXPECT_EQ(s["up.txt"]["doc.component"], "7");
  EXPECT_EQ(s["up.txt"]["doc.family"], "5");
}

TEST_F(PelixResults, MaterialDeformationsLoadCaseAndLegendCommands) {
  auto s = Run({"dump open.txt", "shot open.png", "cmd 32880", "dump material-off.txt", "shot material-off.png",
                "cmd 32880", "dump material-on.txt", "cmd 32783", "dump undeformed.txt", "cmd 32783",
                "dump deformed.txt", "cmd 33005", "dump case1.txt", "cmd 32987", "dump toggled-off.txt", "cmd 32987",
                "dump toggled-on.txt", "cmd 33060", "dump medium.txt"});
  EXPECT_TRUE(Messages().empty());
  auto& open = s["open.txt"];
  EXPECT_EQ(open["doc.family"], "3");
  EXPECT_EQ(open["doc.caption"], "          Material Type");
  EXPECT_EQ(open["doc.materials"], "1");
  // The frame edition opens no legend for the materials.
  EXPECT_EQ(open["tool 252"], "closed");
  auto& off = s["material-off.txt"];
  EXPECT_EQ(off["doc.family"], "0");
  EXPECT_EQ(off["menu 32880"], "unchecked, enabled");
  // Material off: every node takes the custom node colour; the material
  // colours are gone from the picture.
  EXPECT_NE(Load("material-off.png").Colours(), Load("open.png").Colours());
  EXPECT_EQ(s["material-on.txt"]["doc.family"], "3");
  EXPECT_EQ(s["material-on.txt"]["menu 32880"], "checked, enabled");
  EXPECT_EQ(s["undeformed.txt"]["doc.deformed"], "0");
  EXPECT_EQ(s["undeformed.txt"]["mesh.deformed"], "0");
  EXPECT_EQ(s["undeformed.txt"]["menu 32783"], "unchecked, enabled");
  EXPECT_EQ(s["deformed.txt"]["mesh.deformed"], "1");
  EXPECT_EQ(s["deformed.txt"]["menu 32783"], "checked, enabled");
  // Load Case 1: its load kind, the supports off, the load-case legend.
  auto& c1 = s["case1.txt"];
  EXPECT_EQ(c1["doc.load_case"], "0");
  EXPECT_NE(c1["doc.load_kind"], "0");
  EXPECT_EQ(c1["mesh.load_kind"], c1["doc.load_kind"]);
  EXPECT_EQ(c1["doc.supports"], "0");
  EXPECT_EQ(c1["tool 232"], "shown");
  EXPECT_EQ(c1["doc.family"], "3");
  // The legend button: with only the load-case legend open it opens the
  // colour legend (a family is shown) and closes the load-case legend; the
  // next click closes the colour legend and opens the load-case legend.
  EXPECT_EQ(s["toggled-off.txt"]["tool 232"], "closed");
  EXPECT_EQ(s["toggled-off.txt"]["tool 252"], "shown");
  EXPECT_EQ(s["toggled-on.txt"]["tool 232"], "shown");
  EXPECT_EQ(s["toggled-on.txt"]["tool 252"], "closed");
  // A restraint size hides the loads and closes the load-case legend.
  EXPECT_EQ(s["medium.txt"]["doc.load_kind"], "0");
  EXPECT_EQ(s["medium.txt"]["tool 232"], "closed");
  EXPECT_EQ(s["medium.txt"]["mesh.glyph_scale"], "3");
}

TEST_F(PelixResults, StructureCommandsAsATable) {
  struct Step {
    const char* command;
    std::map<std::string, std::string> expect;
  };
  const std::vector<Step> steps = {
      {"cmd 33063", {{"mesh.line_width", "2"}, {"menu 33063", "checked, enabled"}, {"menu 33064", "unchecked, enabled"}}},
      {"cmd 33065", {{"mesh.line_width", "6"}, {"menu 33065", "checked, enabled"}, {"menu 33063", "unchecked, enabled"}}},
      {"cmd 33064", {{"mesh.line_width", "4"}, {"menu 33064", "checked, enabled"}, {"menu 33065", "unchecked, enabled"}}},
      {"cmd 33059", {{"mesh.glyph_scale", "2"}, {"menu 33059", "checked, enabled"}, {"menu 33060", "unchecked, enabled"}}},
      {"cmd 33066", {{"mesh.supports", "0"}, {"doc.supports", "0"}, {"menu 33066", "checked, enabled"}}},
      {"cmd 33060", {{"mesh.supports", "1"}, {"mesh.glyph_scale", "3"}, {"menu 33060", "checked, enabled"}}},
      // Large is always disabled: the command is not run.
      {"cmd 33061", {{"mesh.glyph_scale", "3"}, {"menu 33061", "unchecked, disabled"}}},
      {"cmd 33083", {{"mesh.labels", "10001"}, {"doc.labels", "10001"}}},  // lengths clear the numbers
      {"cmd 33071", {{"mesh.labels", "11000"}}},                           // node numbers clear the lengths
      {"cmd 33075", {{"mesh.labels", "11100"}}},
      {"cmd 33081", {{"mesh.labels", "10010"}}},                           // types show alone
      {"cmd 33068", {{"mesh.labels", "00010"}}},
      {"cmd 33079", {{"mesh.node_label_offset", "-0.005"}}},
      {"cmd 33078", {{"mesh.node_label_offset", "0"}}},
      {"cmd 33076", {{"mesh.member_label_offset", "0.005"}}},
      {"cmd 33077", {{"mesh.member_label_offset", "0"}}},
      {"cmd 33088", {{"mesh.status_width_factor", "0.75"}}},
      {"cmd 33090", {{"mesh.status_width_factor", "0.7"}}},
      // The 2-D frame view: deformed, joint dots only, materials off.
      {"cmd 33087", {{"doc.frame_view_2d", "1"}, {"mesh.frame_2d", "1"}, {"mesh.deformed", "1"},
                     {"mesh.labels", "10000"}, {"doc.materials", "0"}, {"doc.family", "0"}}},
      // and off again: materials on, node and member numbers.
      {"cmd 33087", {{"doc.frame_view_2d", "0"}, {"mesh.frame_2d", "0"}, {"mesh.labels", "11100"},
                     {"doc.materials", "1"}, {"doc.family", "3"}}},
      // With the 2-D view on, a stress command leaves it on; a
      // displacement command switches it off first.
      {"cmd 33087", {{"doc.frame_view_2d", "1"}}},
      {"cmd 32837", {{"doc.frame_view_2d", "1"}, {"doc.family", "5"}}},
      {"cmd 32803", {{"doc.frame_view_2d", "0"}, {"mesh.frame_2d", "0"}, {"doc.family", "1"}, {"doc.component", "1"},
                     {"doc.caption", " Displacement dx  mm"}}},
  };
  std::vector<std::string> body;
  for (size_t i = 0; i < steps.size(); ++i) {
    body.push_back(steps[i].command);
    body.push_back("dump step" + std::to_string(i) + ".txt");
  }
  // Footer Narrow far past zero: the panes keep a width.
  for (int i = 0; i < 20; ++i) body.push_back("cmd 33090");
  body.push_back("key PageUp");
  body.push_back("dump narrow.txt");
  auto s = Run(body);
  EXPECT_TRUE(Messages().empty());
  for (size_t i = 0; i < steps.size(); ++i)
    for (const auto& [key, value] : steps[i].expect)
      if (key.find("offset") != std::string::npos || key.find("factor") != std::string::npos)
        EXPECT_NEAR(std::stod(s["step" + std::to_string(i) + ".txt"][key]), std::stod(value), 1e-6)
            << steps[i].command << " " << key;
      else
        EXPECT_EQ(s["step" + std::to_string(i) + ".txt"][key], value) << steps[i].command << " " << key;
  auto& narrow = s["narrow.txt"];
  EXPECT_NEAR(std::stod(narrow["mesh.status_width_factor"]), 0.05, 1e-6);
  for (int i = 1; i < 7; ++i) EXPECT_GE(std::stoi(narrow["pane_width." + std::to_string(i)]), 0) << i;
}

TEST_F(PelixResults, AJumpToAStageNumberReadsThatStage) {
  std::vector<std::string> body = {"cmd 32837", "stage 21", "shot jump.png", "dump jump.txt", "stage 1"};
  for (int i = 0; i < 20; ++i) body.push_back("key PageUp");
  body.insert(body.end(), {"shot stepped.png", "dump stepped.txt", "stage 81", "shot wrong.png", "dump wrong.txt",
                           "stage 80", "dump last.txt"});
  auto s = Run(body);
  // The jump reads the stage's file as twenty steps do, and colours fcx
  // for it in the same way.
  auto& jump = s["jump.txt"];
  EXPECT_EQ(jump["doc.stage_index"], "20");
  EXPECT_EQ(jump["pane.1"], "Load stage: 21");
  EXPECT_EQ(jump["doc.family"], "5");
  EXPECT_EQ(jump["mesh.legend_range"], s["stepped.txt"]["mesh.legend_range"]);
  EXPECT_EQ(jump["pane.3"], s["stepped.txt"]["pane.3"]);
  EXPECT_EQ(Load("jump.png").Colours(), Load("stepped.png").Colours());
  // Stage 81 is past the 80 stage files: the message, then the first stage.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Wrong Load Stage No."});
  EXPECT_EQ(s["wrong.txt"]["doc.stage_index"], "0");
  EXPECT_EQ(s["wrong.txt"]["pane.1"], "Load stage: 1");
  EXPECT_EQ(s["last.txt"]["doc.stage_index"], "79");
}
