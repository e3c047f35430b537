// What the legend windows and the scene dialogs ask of the application: the
// active document as they see it, and the document's display state.
//
// A window binds, when it opens, to the document active then and keeps to it
// whatever job becomes active later; it holds the document by weak reference
// (through the document's event handler), so a closed document reads as
// gone instead of as a dangling pointer.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "viewer/overlays/legend_model.h"

class wxEvtHandler;
class CMesh3d;

namespace overlays {

class OverlayDocument {
 public:
  virtual ~OverlayDocument() = default;
  // The object whose destruction ends the binding.
  virtual wxEvtHandler* Lifetime() = 0;
  // The job's mesh (null before a load).
  virtual CMesh3d* Mesh() = 0;
  // The displayed result family and component and the contour arguments the
  // result command stored.
  virtual int ResultFamily() = 0;
  virtual int ResultComponent() = 0;
  virtual ContourArgs StoredContour() = 0;
  // The shown load kind (0 none, 1 joint forces, 2 imposed displacements)
  // and load case (0 to 4).
  virtual int LoadKind() = 0;
  virtual int LoadCase() = 0;
  // Repaints every view of the document.
  virtual void RedrawViews() = 0;
};

// The active document, as the application finds it (null: none). The
// application installs its finder at start-up; tests install their own.
using ActiveDocumentFinder = std::function<std::shared_ptr<OverlayDocument>()>;
void SetActiveDocumentFinder(ActiveDocumentFinder finder);
std::shared_ptr<OverlayDocument> ActiveOverlayDocument();

}  // namespace overlays
