// The colour legend's texts, colours, variable table, ranges and layer rules
// on the hand-built portal frame (three concrete layers, two bar layers,
// output member 2).
#include <gtest/gtest.h>

#include "viewer/data/colour.h"
#include "viewer/overlays/legend_model.h"
#include "viewer/overlays/legend_table.h"
#include "viewer/scene/portal_fixture.h"

using namespace overlays;

namespace {

TEST(LegendValues, TextsForATableOfRanges) {
  struct Case {
    float lo, hi;
    std::vector<std::pair<int, const char*>> bands;
  } cases[] = {
      // Step 1: below 10 three decimals, from 10 two.
      {0, 19, {{0, "0.000"}, {1, "1.000"}, {9, "9.000"}, {10, "10.00"}, {19, "19.00"}}},
      // Step 5000 / 19 = 263.158: band 9 = 9 x 263.158 - 2500 = -131.58.
      {-2500, 2500, {{0, "-2500"}, {1, "-2237"}, {9, "-131.6"}, {10, "131.6"}, {19, "2500"}}},
      // Zero width: the value once, then dashes.
      {5, 5, {{0, "5.000"}, {1, "-"}, {19, "-"}}},
      // No data at all.
      {0, 0, {{0, "0.000"}, {1, "-"}, {19, "-"}}},
  };
  for (const Case& c : cases) {
    const BandTexts t = LegendValueTexts(c.lo, c.hi);
    for (const auto& [band, text] : c.bands) EXPECT_EQ(t[size_t(band)], text) << c.lo << ".." << c.hi << " band " << band;
  }
}

TEST(LegendValues, NumberFormatsByMagnitude) {
  const std::pair<float, const char*> cases[] = {
      {1000, "1000"},  {-1000, "-1000"}, {1500, "1500"},   {999.94f, "999.9"}, {100, "100.0"}, {-100, "-100.0"},
      {250, "250.0"},  {10, "10.00"},    {12.5f, "12.50"}, {9.999f, "9.999"},  {-0.25f, "-0.250"}, {0, "0.000"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(FormatLegendNumber(v), text) << v;
  EXPECT_EQ(FormatLegendWhole(0), "");
  EXPECT_EQ(FormatLegendWhole(12), "12");
}

TEST(LegendSwatches, TwentyEntriesSpreadOverTheSpectrum) {
  const int expected[20] = {0, 13, 26, 40, 53, 67, 80, 93, 107, 120, 134, 147, 161, 174, 187, 201, 214, 228, 241, 255};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(LegendSwatchEntry(i), expected[i]) << i;

  auto mesh = scenetest::MakePortal();
  mesh->result_family = 14;
  mesh->end_forces.Add(new CMemberEndForces(0, 0, 0, 0, 0, 0));
  const LegendFrame f = RefreshLegend(*mesh, 14, 1);
  ASSERT_EQ(f.paint, LegendFrame::kContour);
  CSpectrumTable t;
  t.BuildSpectrum();
  for (int i = 0; i < 20; ++i) {
    const uint8_t k = uint8_t(expected[i]);
    EXPECT_EQ(f.swatches[size_t(i)], (Rgb{t.GetRed(k), t.GetGreen(k), t.GetBlue(k)})) << i;
  }
  // The spectrum's ends: blue at the minimum, red at the maximum.
  EXPECT_EQ(f.swatches[0], (Rgb{0, 0, 255}));
  EXPECT_EQ(f.swatches[19], (Rgb{255, 0, 0}));
}

TEST(LegendTable, TitlesAndRangeSources) {
  struct Case {
    int family, component;
    const char* title;
    LegendList list;
    LegendKind kind;
    const char* field;  // null: no range
  } cases[] = {
      {1, 1, "Displacements dx (mm)", LegendList::kNodeResults, LegendKind::kNode, "GetDisplacementX"},
      {1, 6, "Rotations Rz (rad)", LegendList::kNodeResults, LegendKind::kNode, "GetRotationZ"},
      {1, 7, "", LegendList::kNone, LegendKind::kNone, nullptr},
      {2, 4, "Moments M1 (kNm)", LegendList::kNodeResults, LegendKind::kNode, "GetMomentX"},
      {3, 1, "Materials", LegendList::kNone, LegendKind::kNone, nullptr},
      {3, 9, "Materials", LegendList::kNone, LegendKind::kNone, nullptr},
      {5, 1, "Total Stress fx (MPa)", LegendList::kNone, LegendKind::kNone, nullptr},
      {5, 10, "Concrete Stress vcxy (MPa)", LegendList::kConcreteStresses, LegendKind::kConcreteLayer, "GetVC"},
      {6, 7, "Concrete Strain ecx (me)", LegendList::kNetStrains, LegendKind::kConcreteLayer, "GetEX"},
      {7, 5, "Concrete Stress fc2 (MPa)", LegendList::kConcreteStresses, LegendKind::kConcreteLayer, "GetFC2"},
      {8, 1, "Total Strain e1 (me)", LegendList::kNetStrains, LegendKind::kConcreteLayer, "GetE1T"},
      {9, 3, "Average Truss Stress (MPa)", LegendList::kNone, LegendKind::kNone, nullptr},
      {10, 2, "Long. Reinf. Avg. Strain (me)", LegendList::kLongRebars, LegendKind::kRebarLayer, "GetAverageStrain"},
      {10, 7, "Trans. Reinf. Strain At Crack (me)", LegendList::kTransRebars, LegendKind::kTransverse, "GetCrackStrain"},
      {10, 15, "Trans. Reinf. Stress at Crack (MPa)", LegendList::kTransRebars, LegendKind::kTransverse,
       "GetCrackStress"},
      {10, 16, "For KX5 frame model, Long. Reinf. = Dir. 1 or 2, Trans. Reinf. = Dir. 3", LegendList::kNone,
       LegendKind::kNone, nullptr},
      {10, 0, "For KX5 frame model, Long. Reinf. = Dir. 1 or 2, Trans. Reinf. = Dir. 3", LegendList::kNone,
       LegendKind::kNone, nullptr},
      {12, 1, "", LegendList::kNone, LegendKind::kNone, nullptr},
      {13, 1, "", LegendList::kNone, LegendKind::kNone, nullptr},
      {0, 1, "", LegendList::kNone, LegendKind::kNone, nullptr},
      {16, 1, "", LegendList::kNone, LegendKind::kNone, nullptr},
      {14, 7, "Unbalanced Force Factor", LegendList::kEndForces, LegendKind::kMember, "GetUnbalancedRatio"},
      {15, 3, "Phi (me/m)", LegendList::kDeformations, LegendKind::kMember, "GetPHI"},
      {15, 7, "Max Crack Width (mm)", LegendList::kDeformations, LegendKind::kMember, "GetWCRMax"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << "/" << c.component);
    EXPECT_EQ(LegendTitle(c.family, c.component), c.title);
    const LegendSource s = LegendRangeSource(c.family, c.component);
    EXPECT_EQ(s.IsSet(), c.field != nullptr);
    EXPECT_EQ(s.list, c.list);
    EXPECT_EQ(s.kind, c.kind);
    if (c.field) {
      EXPECT_STREQ(s.field, c.field);
    }
  }
}

TEST(LegendMaterials, ThreeAndTwentyFiveMemberTypes) {
  auto mesh = scenetest::MakePortal();
  CSpectrumTable t;
  t.BuildSpectrum();
  auto rgb = [&](int k) { return Rgb{t.GetRed(uint8_t(k)), t.GetGreen(uint8_t(k)), t.GetBlue(uint8_t(k))}; };

  mesh->Summary()->SetMemberTypeCount(3);
  LegendFrame f = RefreshLegend(*mesh, 3, 1);
  ASSERT_EQ(f.paint, LegendFrame::kMaterials);
  EXPECT_EQ(f.title, "Materials");
  EXPECT_EQ(f.swatches[0], rgb(0));
  EXPECT_EQ(f.swatches[1], rgb(127));  // 1 / 2 x 255 = 127.5
  EXPECT_EQ(f.swatches[2], rgb(255));
  for (int i = 3; i < 20; ++i) EXPECT_EQ(f.swatches[size_t(i)], kUnusedSwatch) << i;
  EXPECT_EQ(f.values[0], "Concrete 1");
  EXPECT_EQ(f.values[2], "Concrete 3");
  for (int i = 3; i < 20; ++i) EXPECT_EQ(f.values[size_t(i)], "-") << i;

  mesh->Summary()->SetMemberTypeCount(25);
  f = RefreshLegend(*mesh, 3, 1);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(f.swatches[size_t(i)], rgb(LegendSwatchEntry(i))) << i;
    EXPECT_EQ(f.values[size_t(i)], "Concrete " + std::to_string(i + 1));
  }
}

// Concrete stresses of the portal for one stage: every member has a block of
// three layers and its minimum and maximum records; fcx of member index k,
// layer j (1-based) is 100 k + j, the block's minimum and maximum -k and k.
void AddPortalStresses(CMesh3d& mesh) {
  for (int k = 0; k < 3; ++k) {
    for (int j = 1; j <= 3; ++j) mesh.concrete_stresses.Add(new CConcreteStressRecord(100.0f * k + j));
    mesh.concrete_stresses.Add(new CConcreteStressRecord(-float(k)));
    mesh.concrete_stresses.Add(new CConcreteStressRecord(float(k)));
  }
}

TEST(LegendRange, NodeMemberAndLayeredSources) {
  auto mesh = scenetest::MakePortal();
  // Node results: four nodes, then min and max records.
  scenetest::SetPortalDisplacements(*mesh, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
  mesh->node_results.SetAt(4, new CNodeResult());
  mesh->node_results[4]->SetDisplacements(-4, -5, 0, 0);
  mesh->node_results.SetAt(5, new CNodeResult());
  mesh->node_results[5]->SetDisplacements(40, 50, 0, 0);
  LegendRange r = ComputeLegendRange(*mesh, 1, 2);
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.lo, -5);
  EXPECT_EQ(r.hi, 50);

  // Layered, member view off: output member 2 (index 1) at layer 2: 102.
  AddPortalStresses(*mesh);
  mesh->selected_layer = 2;
  r = ComputeLegendRange(*mesh, 5, 7);
  EXPECT_EQ(r.lo, 102);
  EXPECT_EQ(r.hi, 102);
  // With member 3 on the output list too: 102 .. 202.
  mesh->output_members.Add(new CIntCell(3));
  r = ComputeLegendRange(*mesh, 5, 7);
  EXPECT_EQ(r.lo, 102);
  EXPECT_EQ(r.hi, 202);
  // A member the model does not hold is passed over.
  mesh->output_members.Add(new CIntCell(42));
  EXPECT_EQ(ComputeLegendRange(*mesh, 5, 7).hi, 202);

  // Member view: the selected member's own minimum and maximum records.
  mesh->member_view = 1;
  mesh->selected_member = 3;
  r = ComputeLegendRange(*mesh, 5, 7);
  EXPECT_EQ(r.lo, -2);
  EXPECT_EQ(r.hi, 2);
  mesh->selected_member = 77;  // not in the model: no range
  EXPECT_FALSE(ComputeLegendRange(*mesh, 5, 7).found);
}

TEST(LegendRange, NoOutputMemberOrNoFieldShowsNoData) {
  auto mesh = scenetest::MakePortal();
  AddPortalStresses(*mesh);
  mesh->output_members.RemoveAll();
  mesh->output_members.Add(new CIntCell(-1));  // the echo named none
  const LegendRange r = ComputeLegendRange(*mesh, 5, 7);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.lo, 0);
  EXPECT_EQ(r.hi, 0);
  mesh->result_family = 5;
  LegendFrame f = RefreshLegend(*mesh, 5, 7);
  EXPECT_EQ(f.values[0], "0.000");
  EXPECT_EQ(f.values[1], "-");
  // A pair without a field: 0 to 0, swatches still painted.
  f = RefreshLegend(*mesh, 5, 1);
  EXPECT_EQ(f.paint, LegendFrame::kContour);
  EXPECT_EQ(f.values[0], "0.000");
  // Family 0: nothing painted, texts kept, no title.
  f = RefreshLegend(*mesh, 0, 0);
  EXPECT_EQ(f.paint, LegendFrame::kNoSwatches);
  EXPECT_FALSE(f.setValues);
  EXPECT_EQ(f.title, "");
}

TEST(LegendRange, TheLegendShowsTheRangeTheContourColouredOver) {
  auto mesh = scenetest::MakePortal();
  AddPortalStresses(*mesh);
  mesh->output_members.Add(new CIntCell(1));
  mesh->result_family = 5;
  mesh->selected_layer = 3;
  scenetest::MessageLog log;
  ASSERT_TRUE(mesh->ColorByTotalStress(0, 7, 0, 1, "fcx"));
  const LegendFrame f = RefreshLegend(*mesh, 5, 7);
  EXPECT_EQ(f.range.lo, mesh->legend_min);
  EXPECT_EQ(f.range.hi, mesh->legend_max);
  EXPECT_EQ(f.range.lo, 3);    // member 1 (index 0), layer 3
  EXPECT_EQ(f.range.hi, 103);  // member 2 (index 1), layer 3
  const LegendRange own = ComputeLegendRange(*mesh, 5, 7);
  EXPECT_EQ(own.lo, f.range.lo);
  EXPECT_EQ(own.hi, f.range.hi);
  EXPECT_TRUE(log.texts.empty());
}

TEST(LegendLayers, RangeTextClampsAndRecolouring) {
  auto mesh = scenetest::MakePortal();
  AddPortalStresses(*mesh);
  mesh->result_family = 5;
  LegendFrame f = RefreshLegend(*mesh, 5, 7);
  EXPECT_TRUE(f.layerControlsEnabled);
  EXPECT_EQ(f.rangeText, "(1 - 3)");
  // Reinforcement: bar layers for directions 0 and 1, concrete layers for
  // transverse bars, nothing for direction 3.
  mesh->result_family = 10;
  EXPECT_EQ(RefreshLegend(*mesh, 10, 1).rangeText, "(1 - 2)");
  EXPECT_EQ(RefreshLegend(*mesh, 10, 3).rangeText, "(1 - 3)");
  EXPECT_EQ(RefreshLegend(*mesh, 10, 4).rangeText, "");
  // A model without layers: nothing between "(1 - " and ")".
  mesh->Summary()->SetMaxConcreteLayers(0);
  EXPECT_EQ(RefreshLegend(*mesh, 5, 7).rangeText, "(1 - )");
  mesh->Summary()->SetMaxConcreteLayers(3);

  const LayerLimits lim = ModelLayerLimits(*mesh);
  struct Case {
    int typed, family, component, stored;
  } clamps[] = {
      {9, 5, 7, 3}, {0, 5, 7, 1}, {-4, 6, 8, 1}, {3, 10, 1, 2}, {3, 10, 3, 3}, {9, 10, 4, 9}, {0, 10, 4, 1},
  };
  for (const Case& c : clamps) EXPECT_EQ(ClampLegendLayer(c.typed, c.family, c.component, lim), c.stored) << c.typed;
  EXPECT_EQ(NextLegendLayer(2, 5, 7, lim), 3);
  EXPECT_EQ(NextLegendLayer(3, 5, 7, lim), 3);
  EXPECT_EQ(NextLegendLayer(2, 10, 1, lim), 2);
  EXPECT_EQ(NextLegendLayer(1, 10, 4, lim), 1);
  EXPECT_EQ(PreviousLegendLayer(1), 1);
  EXPECT_EQ(PreviousLegendLayer(3), 2);

  // A typed layer 9 becomes 3 and the family is coloured at layer 3.
  mesh->result_family = 5;
  scenetest::MessageLog log;
  ApplyLegendLayer(*mesh, ClampLegendLayer(9, 5, 7, lim), 5, 7, ContourArgs{0, 0, 1, "fcx"});
  EXPECT_EQ(mesh->selected_layer, 3);
  EXPECT_EQ(mesh->legend_min, 103);  // output member 2, layer 3
  EXPECT_EQ(RefreshLegend(*mesh, 5, 7).meshLayer, 3);

  // Member view, or a node or member family shown: the controls are off and
  // the range text is left as it was.
  mesh->member_view = 1;
  f = RefreshLegend(*mesh, 5, 7);
  EXPECT_FALSE(f.layerControlsEnabled);
  EXPECT_FALSE(f.setRangeText);
  mesh->member_view = 0;
  mesh->result_family = 14;
  EXPECT_FALSE(RefreshLegend(*mesh, 14, 1).layerControlsEnabled);
}

}  // namespace
