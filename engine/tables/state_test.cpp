// Where the concrete layers' state lives: in the layered analysis every
// member's but the links' and the trusses' from the start, and in the
// effective-stiffness analyses only for the members whose section is
// analysed (at a stage start, where a member differs from the one before
// it) or whose layers take a temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "input/structure_testkit.h"
#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

namespace {

using namespace kx;
using kxtest::JobFolder;

// The frame with links and trusses of the structure tests, with one link
// (member 2) between the two column members (1 and 3), the beam (4), a truss
// column (5) and a truss diagonal (6), as a whole job of the example
// cantilever: 10 load stages of a lateral load at the top of the lower
// column, and, for a temperature deg other than 0, a steady temperature load
// on truss 5; with the given Rebar Dowel Action option.
void write_link_frame(const JobFolder& d, int analysisType, double deg = 0.0, int dowel = 0) {
  d.copy_example("cantilever");
  kxtest::set_value(d, "KX5.AUX", "Analysis Type", std::to_string(analysisType));
  kxtest::set_value(d, "KOLVEX.JOB", "Rebar Dowel Action", std::to_string(dowel));
  kxtest::S5 s = kxtest::frame();
  s.members = {"1 1 2 1 /", "2 2 3 3 /", "3 3 4 1 /", "4 4 5 2 /", "5 6 5 4 /", "6 1 5 4 /"};
  d.write("CANT.S5R", s.text());
  kxtest::replace_text(d, "CANTL.L5R", "    4    5.0    0.0    0.0 /", "    2   30.0    0.0    0.0 /");
  if (deg != 0.0) {
    kxtest::set_value(d, "CANTL.L5R", "No. of Members with Temperature Loads", "1");
    const std::string t = std::to_string(deg), head = "  (#)   (C)    (C)    (C)    (C)   (hr)  (#)  (#)  (#)  (#)\n\n";
    kxtest::replace_text(d, "CANTL.L5R", head, head + "    5  " + t + "  " + t + "  " + t + "  " + t + "  0.0 /\n");
  }
}

std::vector<bool> members_with_layers() {
  std::vector<bool> v;
  for (int m = 1; m <= MDL().NMEMB; ++m) v.push_back(has_layers(m));
  return v;
}

TEST(LayerState, OnlyTheMembersTheAnalysisEvaluatesHoldLayers) {
  // The example cantilever (three members of one type, no temperatures) and
  // the frame with links and trusses.
  struct Case {
    bool frame;
    int analysisType;
    std::vector<bool> layers;
  } cases[] = {{false, 1, {true, true, true}},
               {false, 2, {true, false, false}},
               {false, 4, {true, false, false}},
               {true, 1, {true, false, true, true, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.frame ? "frame, analysis type " : "cantilever, analysis type ") +
                 std::to_string(c.analysisType));
    JobFolder d;
    if (c.frame) {
      write_link_frame(d, c.analysisType);
    } else {
      d.copy_example("cantilever");
      kxtest::set_value(d, "KX5.AUX", "Analysis Type", std::to_string(c.analysisType));
    }
    const kxtest::RunResult r = kxtest::run(d);
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(members_with_layers(), c.layers);
    for (int m = 1; m <= MDL().NMEMB; ++m) {
      ASSERT_GT(STATE().layN(m), 0);
      // A member without layers of its own reads its start values.
      if (!has_layers(m)) {
        const LayerState& L = layer_view(m, 1);
        EXPECT_EQ(L.Esec1, MDL().MEMEC(m)) << "member " << m;
        EXPECT_EQ(L.c.bd.x, 1.0);
        EXPECT_EQ(L.temp, 0.0);
      }
    }
  }
}

// A result file of the folder, without the elapsed seconds of the text
// results.
std::string results_text(const JobFolder& d, const std::string& name) {
  std::string s = d.read(name);
  const std::string label = "Analysis Run-Time";
  for (size_t p = 0; (p = s.find(label, p)) != std::string::npos;) s.erase(p, s.find('\n', p) - p);
  return s;
}

// Links and trusses without layers of their own give the same results as
// with every member's layers allocated at the start: the layered analysis
// of the frame with links and trusses, with a temperature load on truss 5
// (its layers then come with their first temperature), then continued from
// the binary results of its last stage without the temperature load (truss
// 5 gets its layers from the seed, which holds its temperatures; truss 6
// and the link hold only start values there and stay without). As given,
// and with dowel action, which reads the layers of the trusses too.
TEST(LayerState, LinksAndTrussesWithoutLayersGiveTheSameResults) {
  struct EveryMember {  // the comparison's switch, off again whatever happens
    explicit EveryMember(bool on) { set_layers_for_every_member(on); }
    ~EveryMember() { set_layers_for_every_member(false); }
  };
  for (int dowel : {0, 1}) {
    SCOPED_TRACE("dowel action " + std::to_string(dowel));
    JobFolder run[2];
    std::vector<bool> layers[2][2];
    // The results files of both runs, kept as they are read (the restart
    // of the same series clears the first run's stages).
    std::map<std::string, std::string> results[2];
    const auto keep = [&](int every) {
      for (const std::string& n : run[every].names()) {
        const std::string ext = n.size() > 4 ? n.substr(n.size() - 4) : "";
        if (ext == ".A5R" || ext == ".A5E" || ext == ".S5E" || ext == ".L5E")
          results[every][n + (results[every].count(n) ? "'" : "")] = results_text(run[every], n);
      }
    };
    double seedTemp = 0.0;
    for (int every = 0; every < 2; ++every) {
      const EveryMember on(every == 1);
      const JobFolder& d = run[every];
      write_link_frame(d, 1, 40.0, dowel);
      kxtest::RunResult r = kxtest::run(d);
      ASSERT_EQ(r.status, 0) << r.out;
      layers[every][0] = members_with_layers();
      keep(every);
      if (every == 0) seedTemp = layer_view(5, 1).temp;
      write_link_frame(d, 1, 0.0, dowel);
      kxtest::replace_text(d, "KOLVEX.JOB", "Seed File Name                               NULL",
                           "Seed File Name                               CANT_10");
      kxtest::set_value(d, "KOLVEX.JOB", "Starting Load Stage No.", "11");
      kxtest::set_value(d, "KOLVEX.JOB", "No. of Load Stages", "3");
      kxtest::set_case(d, "CANTL", 10.0, 12.0, 1.0);
      r = kxtest::run(d);
      ASSERT_EQ(r.status, 0) << r.out;
      layers[every][1] = members_with_layers();
      keep(every);
      if (every == 0) {
        // The temperature is the seed's.
        EXPECT_GT(seedTemp, 0.0);
        EXPECT_EQ(layer_view(5, 1).temp, seedTemp);
      }
    }
    const std::vector<bool> all(6, true), some{true, false, true, true, true, false};
    EXPECT_EQ(layers[0][0], some);
    EXPECT_EQ(layers[0][1], some);
    EXPECT_EQ(layers[1][0], all);
    EXPECT_EQ(layers[1][1], all);

    ASSERT_EQ(run[0].names(), run[1].names());
    ASSERT_EQ(results[0].size(), results[1].size());
    for (const auto& [n, text] : results[0]) EXPECT_TRUE(text == results[1][n]) << n << " differs";
    EXPECT_GE(results[0].size(), 2u * 13);
  }
}

// A temperature of +0 leaves a member without layers; any other value
// gives it its own, with the temperature in the one layer.
TEST(LayerState, TemperatureOtherThanZeroGivesAMemberItsLayers) {
  reset_model();
  reset_state();
  Model& M = MDL();
  M.NMEMB = 2;
  M.NMTYPE = 1;
  M.NCLAY(1) = 3;
  M.IANTYPE = 4;
  for (int m = 1; m <= 2; ++m) {
    M.MEMTYPE(m) = 1;
    M.MEMEC(m) = 25000;
  }
  INITSTATE();
  set_layer_temp(1, 2, 0.0);
  EXPECT_FALSE(has_layers(1));
  set_layer_temp(1, 2, -0.0);
  set_layer_temp(2, 3, 40.0);
  ASSERT_TRUE(has_layers(1));
  ASSERT_TRUE(has_layers(2));
  EXPECT_TRUE(std::signbit(layer_temp(1, 2)));
  EXPECT_EQ(layer_temp(2, 3), 40.0);
  EXPECT_EQ(layer_temp(2, 1), 0.0);
  EXPECT_EQ(LAY(2, 1).Esec2, 25000.0);
}

}  // namespace
