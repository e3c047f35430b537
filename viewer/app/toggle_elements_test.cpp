#include "toggle_elements.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace pelix;

const int kAllBoxes[] = {kBoxK2Membrane, kBoxK2Truss,  kBoxK2Bond,   kBoxK3Solid,   kBoxK3Truss,
                         kBoxK3Bond,     kBoxK4Shell,  kBoxK4Truss,  kBoxK5Member,  kBoxK6Annular,
                         kBoxK6Truss,    kBoxK6RingBar, kBoxSolidWireframe};

struct Edition {
  int type;
  std::vector<int> boxes;  // the edition's boxes, main element first
  std::vector<int> kinds;  // their visibility bytes
};

TEST(ToggleElements, EachEditionOffersItsOwnBoxesOverItsOwnBytes) {
  const Edition editions[] = {
      {2, {kBoxK2Membrane, kBoxK2Truss, kBoxK2Bond}, {kK2Membrane, kK2Truss, kK2Bond}},
      {3, {kBoxK3Solid, kBoxK3Truss, kBoxK3Bond}, {kK3Solid, kK3Truss, kK3Bond}},
      {4, {kBoxK4Shell, kBoxK4Truss}, {kK4Shell, kK4Truss}},
      {6, {kBoxK6Annular, kBoxK6Truss, kBoxK6RingBar}, {kK6Annular, kK6Truss, kK6RingBar}},
  };
  for (const Edition& e : editions) {
    SCOPED_TRACE(e.type);
    ToggleElementsModel t(e.type);
    const std::set<int> own(e.boxes.begin(), e.boxes.end());
    for (int box : kAllBoxes) EXPECT_EQ(t.Checked(box), own.count(box) == 1) << box;
    // Every byte of the scene 1 but the edition's second kind, which shows
    // cleared; the other editions' bytes are left alone by OK.
    unsigned char visible[kElementKindCount];
    for (unsigned char& v : visible) v = 1;
    visible[e.kinds[1]] = 0;
    unsigned char wire = 0;
    EXPECT_FALSE(t.Open(visible, wire));
    for (int box : kAllBoxes) EXPECT_EQ(t.Enabled(box), own.count(box) == 1) << box;
    EXPECT_TRUE(t.Checked(e.boxes[0]));
    EXPECT_FALSE(t.Checked(e.boxes[1]));
    EXPECT_FALSE(t.Checked(kBoxSolidWireframe));
    t.SetChecked(e.boxes[0], false);
    t.SetChecked(e.boxes[1], true);
    t.Apply(visible, wire);
    for (int k = 0; k < kElementKindCount; ++k)
      EXPECT_EQ(visible[k], k == e.kinds[0] ? 0 : 1) << k;
    EXPECT_EQ(wire, 0);
  }
}

TEST(ToggleElements, FrameEditionShowsMemberOnlyAndOkRewritesTheWireframeByteAlone) {
  for (unsigned char before : {0, 1}) {
    ToggleElementsModel t(5);
    unsigned char visible[kElementKindCount] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    unsigned char wire = before;
    EXPECT_FALSE(t.Open(visible, wire));
    EXPECT_EQ(wire, before);
    for (int box : kAllBoxes) {
      EXPECT_FALSE(t.Enabled(box)) << box;
      EXPECT_EQ(t.Checked(box), box == kBoxK5Member || (box == kBoxSolidWireframe && before)) << box;
    }
    wire = 7;
    t.Apply(visible, wire);
    EXPECT_EQ(wire, before);
    const unsigned char same[kElementKindCount] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    for (int k = 0; k < kElementKindCount; ++k) EXPECT_EQ(visible[k], same[k]) << k;
  }
  // A structure type outside the editions offers and ticks nothing.
  ToggleElementsModel other(9);
  unsigned char visible[kElementKindCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  unsigned char wire = 0;
  other.Open(visible, wire);
  for (int box : kAllBoxes) EXPECT_FALSE(other.Enabled(box) || other.Checked(box)) << box;
}

TEST(ToggleElements, WireframeBoxFollowsTheMembraneBox) {
  // Membranes hidden in the scene with the wire-frame on: the box may be
  // changed and shows the byte.
  ToggleElementsModel t(2);
  unsigned char visible[kElementKindCount] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  unsigned char wire = 1;
  EXPECT_FALSE(t.Open(visible, wire));
  EXPECT_EQ(wire, 1);
  EXPECT_TRUE(t.Enabled(kBoxSolidWireframe));
  EXPECT_TRUE(t.Checked(kBoxSolidWireframe));
  // Ticking "Membrane (Tri/Rect/Quad)" disables it, clearing it enables it.
  t.SetChecked(kBoxK2Membrane, true);
  t.MainElementClicked(true);
  EXPECT_FALSE(t.Enabled(kBoxSolidWireframe));
  t.SetChecked(kBoxK2Membrane, false);
  t.MainElementClicked(false);
  EXPECT_TRUE(t.Enabled(kBoxSolidWireframe));
  EXPECT_TRUE(ToggleElementsModel::IsMainElementBox(kBoxK2Membrane));
  EXPECT_FALSE(ToggleElementsModel::IsMainElementBox(kBoxK2Truss));
  EXPECT_FALSE(ToggleElementsModel::IsMainElementBox(kBoxK5Member));
}

TEST(ToggleElements, ShownMainElementsClearTheWireframeByteWhenTheDialogOpens) {
  ToggleElementsModel t(3);
  unsigned char visible[kElementKindCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  unsigned char wire = 1;
  EXPECT_TRUE(t.Open(visible, wire));
  EXPECT_EQ(wire, 0);
  // The disabled box keeps the state it showed, and OK writes it back.
  EXPECT_FALSE(t.Enabled(kBoxSolidWireframe));
  EXPECT_TRUE(t.Checked(kBoxSolidWireframe));
  t.Apply(visible, wire);
  EXPECT_EQ(wire, 1);
  // Opened again with the byte clear, nothing is cleared.
  ToggleElementsModel again(3);
  wire = 0;
  EXPECT_FALSE(again.Open(visible, wire));
}

}  // namespace
