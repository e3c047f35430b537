// Where the concrete layers' state lives: every member's from the start in
// the layered analysis, and in the effective-stiffness analyses only for the
// members whose section is analysed (at a stage start, where a member
// differs from the one before it) or whose layers take a temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

namespace {

using namespace kx;

TEST(LayerState, OnlyTheMembersTheAnalysisEvaluatesHoldLayers) {
  // The example cantilever: three members of one type, no temperatures.
  struct Case {
    int analysisType;
    bool layers[3];
  } cases[] = {{1, {true, true, true}}, {2, {true, false, false}}, {4, {true, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("analysis type " + std::to_string(c.analysisType));
    kxtest::JobFolder d;
    d.copy_example("cantilever");
    kxtest::set_value(d, "KX5.AUX", "Analysis Type", std::to_string(c.analysisType));
    ASSERT_EQ(kxtest::run(d).status, 0);
    ASSERT_EQ(MDL().NMEMB, 3);
    for (int m = 1; m <= 3; ++m) {
      EXPECT_EQ(has_layers(m), c.layers[m - 1]) << "member " << m;
      // A member without layers of its own reads its start values.
      if (!has_layers(m)) {
        const LayerState& L = layer_view(m, 1);
        EXPECT_EQ(L.Esec1, MDL().MEMEC(m));
        EXPECT_EQ(L.c.bd.x, 1.0);
        EXPECT_EQ(L.temp, 0.0);
      }
    }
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
