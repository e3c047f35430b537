#include <gtest/gtest.h>

#include "viewer/data/colour.h"
#include "viewer/data/element_id.h"
#include "viewer/data/mesh_data.h"
#include "viewer/data/records.h"
#include "viewer/data/testfiles.h"

namespace {

TEST(ElementID, LookupsOfEachKindOnMembers10_20_30) {
  CElementID id;
  EXPECT_EQ(id.Find5(20), -1);  // unallocated
  EXPECT_EQ(id.Get0(0), -1);
  ASSERT_TRUE(id.Allocate5(3));
  ASSERT_TRUE(id.Allocate0(3));
  EXPECT_EQ(id.Get5(1), -1);  // allocated entries start at -1
  const int numbers[] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(id.Set5(i, numbers[i]));
    EXPECT_TRUE(id.Set0(i, numbers[i]));
  }
  EXPECT_EQ(id.GetCount0(), 3);
  EXPECT_EQ(id.Find5(20), 1);
  EXPECT_EQ(id.Find0(10), 0);
  EXPECT_EQ(id.Get0(2), 30);
  EXPECT_EQ(id.Get5(0), 10);
  EXPECT_EQ(id.Find5(25), -1);
  EXPECT_EQ(id.Find9(10), -1);
  EXPECT_EQ(id.Get0(3), -1);  // index equal to the count
  EXPECT_EQ(id.Get0(-1), -1);
  EXPECT_FALSE(id.Set0(3, 40));
  // A second allocation is refused and keeps the first array.
  EXPECT_FALSE(id.Allocate5(10));
  EXPECT_EQ(id.GetCount5(), 3);
  EXPECT_EQ(id.Get5(2), 30);
  // Two entries with one number: the first index.
  id.Set5(2, 10);
  EXPECT_EQ(id.Find5(10), 0);
  // Overwriting the first holder hands the number on to the next; a number
  // no entry holds any more is not found.
  id.Set5(0, 40);
  EXPECT_EQ(id.Find5(10), 2);
  EXPECT_EQ(id.Find5(40), 0);
  id.Set5(2, 30);
  EXPECT_EQ(id.Find5(10), -1);
  EXPECT_EQ(id.Find5(30), 2);
  id.Set5(1, -1);
  EXPECT_EQ(id.Find5(-1), 1);
  EXPECT_EQ(id.Find5(20), -1);
}

TEST(Spectrum, NewTableIsTheGreyRamp) {
  CSpectrumTable t;
  EXPECT_EQ(t.GetRed(0), 0);
  EXPECT_EQ(t.GetGreen(128), 128);
  EXPECT_EQ(t.GetBlue(128), 128);
  EXPECT_EQ(t.GetRed(255), 255);
  EXPECT_EQ(t.GetKeyCount(), 2);
}

TEST(Spectrum, EntriesAcrossTheRange) {
  // By hand from the keys, single precision, truncated:
  //  1: green 0 + 254/48 = 5.29 -> 5.
  // 24: green 24 * 254/48 = 127.
  // 72: keys 48 (0,254,255) and 96 (0,254,0): blue 255 - 24 * 255/48 = 127.5 -> 127.
  // 120: keys 96 and 144 (255,255,0): red 24 * 255/48 = 127.5 -> 127; green 254 + 24/48 = 254.5 -> 254.
  // 143: red 47 * 5.3125 = 249.7 -> 249.
  // 168: keys 144 and 192 (255,126,0): green 255 - 24 * 129/48 = 190.5 -> 190.
  // 216: keys 192 and 240 (128,0,0): red 255 - 24 * 127/48 = 191.5 -> 191; green 126 - 63 = 63.
  // 241: keys 240 and 255 (255,0,0): red 128 + 127/15 = 136.5 -> 136.
  // 247: 128 + 7 * 8.4667 = 187.3 -> 187.  254: 128 + 14 * 8.4667 = 246.5 -> 246.
  struct Row {
    int i, r, g, b;
  } rows[] = {{1, 0, 5, 255},     {24, 0, 127, 255},  {72, 0, 254, 127}, {120, 127, 254, 0},
              {143, 249, 254, 0}, {168, 255, 190, 0}, {216, 191, 63, 0}, {241, 136, 0, 0},
              {247, 187, 0, 0},   {254, 246, 0, 0}};
  CSpectrumTable t;
  EXPECT_EQ(t.BuildSpectrum(), 1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.i);
    EXPECT_EQ(t.GetRed(static_cast<uint8_t>(r.i)), r.r);
    EXPECT_EQ(t.GetGreen(static_cast<uint8_t>(r.i)), r.g);
    EXPECT_EQ(t.GetBlue(static_cast<uint8_t>(r.i)), r.b);
  }
  // Every key holds its own colour; seven keys.
  EXPECT_EQ(t.GetKeyCount(), 7);
  const int keys[7][4] = {{0, 0, 0, 255},     {48, 0, 254, 255},  {96, 0, 254, 0},  {144, 255, 255, 0},
                          {192, 255, 126, 0}, {240, 128, 0, 0},   {255, 255, 0, 0}};
  for (int k = 0; k < 7; ++k) {
    const uint8_t i = static_cast<uint8_t>(keys[k][0]);
    EXPECT_EQ(t.GetKey(k), i);
    EXPECT_EQ(t.GetRed(i), keys[k][1]);
    EXPECT_EQ(t.GetGreen(i), keys[k][2]);
    EXPECT_EQ(t.GetBlue(i), keys[k][3]);
  }
}

TEST(Records, DefaultsAndSetters) {
  EXPECT_EQ(CRgba().GetAlpha(), 0);
  EXPECT_EQ(CRgba(225, 225, 225).GetAlpha(), 255);

  CNodeRecord n(1, 2, 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(n.GetRestraint(i), 0);
  EXPECT_EQ(n.GetColor().GetAlpha(), 0);
  n.SetRestraints(1, 0, 1, 1);
  EXPECT_EQ(n.GetRestraint(0), 1);
  EXPECT_EQ(n.GetRestraint(2), 0);  // the third value is ignored
  EXPECT_EQ(n.GetRestraint(5), 1);

  CLoadingCondition lc(0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
  EXPECT_FLOAT_EQ(lc.GetLoadFactor(4), 0.5f);
  EXPECT_EQ(lc.GetLoadFactor(-1), 0.0f);
  EXPECT_EQ(lc.GetLoadFactor(5), 0.0f);

  CNodeLoad force(3, 1, 1, 2, 9, 4);
  EXPECT_EQ(force.GetForceX(), 1);
  EXPECT_EQ(force.GetMomentZ(), 4);
  EXPECT_EQ(force.GetForceZ(), 0);
  EXPECT_EQ(force.GetDisplacementX(), 0);
  CNodeLoad disp(3, 2, 1, 2, 9, 4);
  EXPECT_EQ(disp.GetForceX(), 0);
  EXPECT_EQ(disp.GetDisplacementY(), 2);
  EXPECT_EQ(disp.GetRotationZ(), 4);
  CNodeLoad other(3, 7, 1, 2, 9, 4);
  EXPECT_EQ(other.GetForceX() + other.GetDisplacementX(), 0);

  CCrackConditionRecord c;
  c.SetSlotValues(0, 1, 2, 3, 4, 5, 6, 7, 8);
  c.SetSlotValues(1, 10, 20, 30, 40, 50, 60, 70, 80);
  EXPECT_EQ(c.GetValue(0), 1);
  EXPECT_EQ(c.GetValue(5), 6);
  EXPECT_EQ(c.GetSlotValue(1, 1), 20);
  EXPECT_EQ(c.IsSlotPresent(0), 0);
  c.SetSlotPresent(0);
  EXPECT_EQ(c.IsSlotPresent(0), 1);
}

TEST(RecordList, OwnsItsRecordsAndReadsNothingOutside) {
  CRecordList<CNodeResult> l;
  l.SetSize(24);  // 10 nodes, 2 stages: min of slot 1 at 22, max at 23
  EXPECT_TRUE(l.SetAt((10 + 2) * 1 + 10, new CNodeResult(1, 0, 0)));
  EXPECT_TRUE(l.SetAt(23, new CNodeResult(2, 0, 0)));
  EXPECT_EQ(l[22]->GetReactionX(), 1);
  EXPECT_EQ(l[23]->GetReactionX(), 2);
  EXPECT_EQ(l[0], nullptr);
  EXPECT_EQ(l[24], nullptr);
  EXPECT_EQ(l[-1], nullptr);
  EXPECT_FALSE(l.SetAt(24, new CNodeResult));  // released, not stored
  l.SetAt(22, new CNodeResult(5, 0, 0));       // replaces (and releases) the old record
  EXPECT_EQ(l[22]->GetReactionX(), 5);
}

TEST(RecordList, SlotsShareOneZeroRecordThatOutlivesThem) {
  CRecordList<CFloatCell> l;
  l.SetSize(4);
  EXPECT_TRUE(l.ShareAt(0, CFloatCell(0)));
  EXPECT_TRUE(l.ShareAt(2, CFloatCell(0)));
  EXPECT_FALSE(l.ShareAt(4, CFloatCell(0)));
  EXPECT_EQ(l[0], l[2]);
  EXPECT_TRUE(l.IsShared(2));
  EXPECT_FALSE(l.IsShared(1));  // empty
  l.SetAt(3, new CFloatCell(7));
  EXPECT_FALSE(l.IsShared(3));
  // Replacing, copying and releasing the list leave the shared record alone.
  const CFloatCell* zero = l[2];
  l.SetAt(0, new CFloatCell(5));
  EXPECT_EQ(l[0]->value, 5);
  CRecordList<CFloatCell> copy;
  copy.CopyFrom(l);
  EXPECT_EQ(copy[2], zero);
  EXPECT_NE(copy[3], l[3]);
  EXPECT_EQ(copy[3]->value, 7);
  l.RemoveAll();
  copy.SetSize(1);
  EXPECT_EQ(zero->value, 0);
  copy.SetSize(3);
  EXPECT_TRUE(copy.ShareAt(1, CFloatCell(0)));
  EXPECT_EQ(copy[1], zero);
}

TEST(SceneGraph, OwnsItsObjectsAndReleasesTheMesh) {
  vdtest::MessageLog log;
  {
    CSceneGraph3d scene;
    EXPECT_EQ(scene.GetSceneObject(0), nullptr);
    scene.Draw();  // an empty scene only sets the built flag
    EXPECT_EQ(scene.IsBuilt(), 1);
    auto* mesh = new CMesh3dData;
    mesh->nodes.SetSize(2);
    mesh->nodes.SetAt(0, new CNodeRecord(0, 0, 0));
    EXPECT_EQ(scene.AddObject(mesh), 0);
    EXPECT_EQ(scene.AddObject(new CObject3d), 1);
    EXPECT_EQ(scene.GetSceneObject(0), mesh);
    scene.DrawOverlay(5);
  }
  // Neither object has a drawing of its own (the data mesh draws nothing);
  // each says so once for the one draw.
  ASSERT_EQ(log.messages.size(), 2u);
  EXPECT_EQ(log.messages[1], "CObject3d::BuildList : virtual function");
}

TEST(Mesh, NewMeshDefaults) {
  CMesh3dData m;
  EXPECT_EQ(m.nodes.GetSize(), 0);
  EXPECT_EQ(m.camera.GetSize(), 0);
  EXPECT_EQ(m.custom_node_colour, 0x00E1E1E1u);
  EXPECT_EQ(m.detailed_reading, 1);
  EXPECT_FALSE(m.scanner.HasImage());
  m.ReleaseResults();
  m.ReleaseResults();
}

}  // namespace
