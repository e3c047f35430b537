/*
 * Holds the dialog's ticks and enabled flags in two arrays indexed by a box's position in the
 * exchange order, not by its id. A table keyed by structure type pairs boxes with scene bytes.
 * Opening loads those bytes into the arrays, clicks change only the arrays, and applying writes
 * the ticks back.
 */
#include "toggle_elements.h"

#include <vector>

namespace pelix {

const int kToggleExchangeOrder[kToggleBoxCount] = {kBoxK2Bond,    kBoxK3Bond,    kBoxK2Truss,    kBoxK3Truss,
                                                   kBoxK4Truss,   kBoxK5Member,  kBoxK6Truss,    kBoxK2Membrane,
                                                   kBoxK3Solid,   kBoxK4Shell,   kBoxK6Annular,  kBoxK6RingBar,
                                                   kBoxSolidWireframe};

namespace {

struct EditionBox {
  int box;
  int kind;  // -1: no visibility byte
};

// The boxes of an edition, its main element box first.
std::vector<EditionBox> EditionBoxes(int structureType) {
  // Opening takes the front entry as the main element box, so the order within each list matters.
  switch (structureType) {
    case 2: return {{kBoxK2Membrane, kK2Membrane}, {kBoxK2Truss, kK2Truss}, {kBoxK2Bond, kK2Bond}};
    case 3: return {{kBoxK3Solid, kK3Solid}, {kBoxK3Truss, kK3Truss}, {kBoxK3Bond, kK3Bond}};
    case 4: return {{kBoxK4Shell, kK4Shell}, {kBoxK4Truss, kK4Truss}};
    case 5: return {{kBoxK5Member, -1}};
    case 6: return {{kBoxK6Annular, kK6Annular}, {kBoxK6Truss, kK6Truss}, {kBoxK6RingBar, kK6RingBar}};
    default: return {};
  }
}

// Guards the indexing by kind: type 5 has kind -1, and an unknown type has an empty list with no
// front entry.
bool IsElementEdition(int structureType) {
  return structureType == 2 || structureType == 3 || structureType == 4 || structureType == 6;
}

// Returns -1 for an unknown id, which the public accessors must test before indexing.
int Slot(int box) {
  for (int i = 0; i < kToggleBoxCount; ++i)
    if (kToggleExchangeOrder[i] == box) return i;
  return -1;
}

}  // namespace

ToggleElementsModel::ToggleElementsModel(int structureType) : type_(structureType) {
  for (const EditionBox& b : EditionBoxes(type_)) checked_[Slot(b.box)] = true;
}

bool ToggleElementsModel::Open(const unsigned char visible[kElementKindCount], unsigned char& solidWireframe) {
  for (bool& e : enabled_) e = false;
  // Read before the byte is cleared below, so a byte of 1 stays ticked here and applying writes 1
  // back.
  checked_[Slot(kBoxSolidWireframe)] = solidWireframe != 0;
  if (!IsElementEdition(type_)) return false;
  const std::vector<EditionBox> boxes = EditionBoxes(type_);
  for (const EditionBox& b : boxes) {
    enabled_[Slot(b.box)] = true;
    checked_[Slot(b.box)] = visible[b.kind] != 0;
  }
  if (!checked_[Slot(boxes.front().box)]) {
    enabled_[Slot(kBoxSolidWireframe)] = true;
    return false;
  }
  const bool cleared = solidWireframe != 0;
  solidWireframe = 0;
  return cleared;
}

// Changes only the enabled flag; the main box's own tick has to be set separately through
// SetChecked.
void ToggleElementsModel::MainElementClicked(bool ticked) { enabled_[Slot(kBoxSolidWireframe)] = !ticked; }

void ToggleElementsModel::Apply(unsigned char visible[kElementKindCount], unsigned char& solidWireframe) const {
  // Bytes of other editions stay untouched, and those written become exactly 0 or 1.
  if (IsElementEdition(type_))
    for (const EditionBox& b : EditionBoxes(type_)) visible[b.kind] = checked_[Slot(b.box)] ? 1 : 0;
  solidWireframe = checked_[Slot(kBoxSolidWireframe)] ? 1 : 0;
}

bool ToggleElementsModel::Checked(int box) const {
  const int i = Slot(box);
  return i >= 0 && checked_[i];
}

bool ToggleElementsModel::Enabled(int box) const {
  const int i = Slot(box);
  return i >= 0 && enabled_[i];
}

void ToggleElementsModel::SetChecked(int box, bool ticked) {
  const int i = Slot(box);
  if (i >= 0) checked_[i] = ticked;
}

bool ToggleElementsModel::IsMainElementBox(int box) {
  return box == kBoxK2Membrane || box == kBoxK3Solid || box == kBoxK4Shell || box == kBoxK6Annular;
}

}  // namespace pelix
