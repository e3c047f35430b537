// The rules of the Toggle Elements dialog without its window: which element
// boxes a structure type offers, what they show when the dialog opens, when
// "Draw Solid Wireframe" may be changed, and what OK writes into the scene.
//
// The scene keeps one visibility byte per element kind of the element
// editions (ElementKind below) and the solid-wireframe byte, which draws the
// member wire-frame over the picture. The frame edition (type 5) has only
// members, so its dialog shows "Member" ticked and offers nothing.
#pragma once

namespace pelix {

// The scene's element visibility bytes, in this order.
enum ElementKind : int {
  kK2Membrane,
  kK2Truss,
  kK2Bond,
  kK3Solid,
  kK3Truss,
  kK3Bond,
  kK4Shell,
  kK4Truss,
  kK6Annular,
  kK6Truss,
  kK6RingBar,
  kElementKindCount
};

// Box ids of dialog 259.
enum ToggleBox : int {
  kBoxK2Membrane = 1504,
  kBoxK2Truss = 1506,
  kBoxK2Bond = 1507,
  kBoxK3Solid = 1508,
  kBoxK3Truss = 1510,
  kBoxK3Bond = 1511,
  kBoxK4Shell = 1516,
  kBoxK4Truss = 1518,
  kBoxK5Member = 1521,
  kBoxK6Annular = 1522,
  kBoxK6Truss = 1524,
  kBoxK6RingBar = 1527,
  kBoxSolidWireframe = 1528,
};

constexpr int kToggleBoxCount = 13;
// The boxes in the order their states are exchanged with the controls.
extern const int kToggleExchangeOrder[kToggleBoxCount];

class ToggleElementsModel {
 public:
  // All boxes cleared, then those of the job's own structure type ticked.
  explicit ToggleElementsModel(int structureType);

  // The dialog's opening: every box disabled; the wire-frame box shows the
  // scene's byte; an element edition enables its own boxes and shows the
  // scene's bytes. While the edition's main elements are hidden the
  // wire-frame box may be changed; while they are shown the scene's
  // wire-frame byte is cleared (the box keeps the state it showed). True
  // when the byte was cleared from 1.
  bool Open(const unsigned char visible[kElementKindCount], unsigned char& solidWireframe);

  // A click on a main element box (membrane, solid, shell, annular): the
  // wire-frame box may be changed exactly while that box is cleared.
  void MainElementClicked(bool ticked);

  // OK: an element edition's boxes go into its visibility bytes; for every
  // edition the wire-frame box goes into the wire-frame byte.
  void Apply(unsigned char visible[kElementKindCount], unsigned char& solidWireframe) const;

  bool Checked(int box) const;
  bool Enabled(int box) const;
  void SetChecked(int box, bool ticked);
  int StructureType() const { return type_; }
  static bool IsMainElementBox(int box);

 private:
  int type_;
  bool checked_[kToggleBoxCount] = {};
  bool enabled_[kToggleBoxCount] = {};
};

}  // namespace pelix
