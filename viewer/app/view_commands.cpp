/*
 * Turns mouse input and menu commands into changes of a view's camera, background colour and
 * displacement scale. BindViewInput connects everything once per view, and the handlers then write
 * straight into the view's public fields and ask for a repaint. Nothing is drawn here, since the
 * canvas reads those fields at its next paint. Commands that need results go through MeshOf, which
 * yields null until a job is loaded.
 */
#include "view_commands.h"

#include <wx/colordlg.h>
#include <wx/event.h>

#include "doc.h"
#include "platform/winui/ids.h"
#include "platform/winui/message.h"
#include "settings_dlgs.h"
#include "view.h"
#include "view_math.h"
#include "view_options_dlg.h"
#include "view_toggles.h"
#include "viewer/scene/mesh.h"

namespace {

// Refresh only queues a paint, so several changes in a row can end in a single picture.
void Redraw(CMirvakView& v) {
  if (CMirvakCanvas* c = v.GetCanvas()) c->Refresh(false);
}

CMesh3d* MeshOf(CMirvakView& v) {
  CMirvakDoc* d = v.GetDocument();
  return d && d->IsLoaded() ? d->GetMesh() : nullptr;
}

// Changes just the three angles, so the user's pan and zoom survive a switch of plane.
void PlaneView(CMirvakView& v, float x, float y, float z) {
  v.m_fRotX = x;
  v.m_fRotY = y;
  v.m_fRotZ = z;
  Redraw(v);
}

void SetCameraView(CMirvakView& v) {
  CMesh3d* mesh = MeshOf(v);
  // The dialog works on copies of the camera values, so Cancel leaves the view as it was.
  CViewDialog dlg(nullptr);
  dlg.m_fRotationX = v.m_fRotX;
  dlg.m_fRotationY = v.m_fRotY;
  dlg.m_fRotationZ = v.m_fRotZ;
  dlg.m_fPositionX = v.m_fTransX;
  dlg.m_fPositionY = v.m_fTransY;
  dlg.m_fPositionZ = v.m_fTransZ;
  // The dialog has a single scale, filled from Z. OK writes it back to all three axes, which makes
  // them equal.
  dlg.m_fScale = v.m_fScaleZ;
  // Speeds are shown relative to the defaults: 0.5 * 2 and 1/35 * 35 both appear as 1. The
  // assignments after OK divide by the same factors, so both places must change together.
  dlg.m_fRotationSpeed = v.m_fRotSpeed * 2.0f;
  dlg.m_fTranslationSpeed = v.m_fPanSpeed * 35.0f;
  dlg.m_nAxesOption = v.m_nRotationAxes;
  dlg.m_nProjectionOption = v.m_nProjection;
  dlg.EnableRotations(mesh ? mesh->GetStructureType() : 0);
  if (dlg.ShowModal() != wxID_OK) return;
  v.m_fRotX = dlg.m_fRotationX;
  v.m_fRotY = dlg.m_fRotationY;
  v.m_fRotZ = dlg.m_fRotationZ;
  v.m_fTransX = dlg.m_fPositionX;
  v.m_fTransY = dlg.m_fPositionY;
  v.m_fTransZ = dlg.m_fPositionZ;
  v.m_fScaleX = v.m_fScaleY = v.m_fScaleZ = dlg.m_fScale;
  v.m_fRotSpeed = dlg.m_fRotationSpeed / 2.0f;
  v.m_fPanSpeed = dlg.m_fTranslationSpeed / 35.0f;
  v.m_nRotationAxes = dlg.m_nAxesOption;
  v.m_nProjection = dlg.m_nProjectionOption;
  // The canvas sets the projection of m_nProjection at every paint.
  if (mesh)
    if (CCameraView* cam = mesh->camera.GetAt(0)) {
      // The accepted values are also copied to the mesh's first camera, so that it agrees with the
      // view.
      cam->SetRotationX(v.m_fRotX);
      cam->SetRotationY(v.m_fRotY);
      cam->SetRotationZ(v.m_fRotZ);
      cam->SetTranslationX(v.m_fTransX);
      cam->SetTranslationY(v.m_fTransY);
      cam->SetTranslationZ(v.m_fTransZ);
      cam->SetScaleX(v.m_fScaleX);
      cam->SetScaleY(v.m_fScaleY);
      cam->SetScaleZ(v.m_fScaleZ);
      cam->SetFactorA(v.m_fRotSpeed);
      cam->SetFactorB(v.m_fPanSpeed);
      cam->SetRotationAxes(v.m_nRotationAxes);
      cam->SetProjection(v.m_nProjection);
    }
  Redraw(v);
  if (CMirvakDoc* d = v.GetDocument()) d->UpdateAllViews();
}

void BackgroundColor(CMirvakView& v) {
  wxColourData data;
  // The cast cuts off the fraction, so 0.753 becomes 192 and returns as about 0.7529. The stored
  // colour changes only after OK.
  data.SetColour(wxColour(static_cast<unsigned char>(v.m_BackColor[0] * 255),
                          static_cast<unsigned char>(v.m_BackColor[1] * 255),
                          static_cast<unsigned char>(v.m_BackColor[2] * 255)));
  wxColourDialog dlg(nullptr, &data);
  if (dlg.ShowModal() != wxID_OK) return;
  const wxColour c = dlg.GetColourData().GetColour();
  v.m_BackColor[0] = c.Red() / 255.0f;
  v.m_BackColor[1] = c.Green() / 255.0f;
  v.m_BackColor[2] = c.Blue() / 255.0f;
  Redraw(v);
}

// The rescale of the three commands once the factor is known.
void Rescale(CMirvakView& v, float factor) {
  CMesh3d* mesh = MeshOf(v);
  if (!mesh) return;
  // A repaint is requested only when the rescale reports success.
  if (pelix::RescaleDisplacements(*mesh, factor)) Redraw(v);
}

// Also tells the user when there are no results, so callers just return on false. A job that is
// not loaded gives the same message.
bool HasNodeResults(CMirvakView& v) {
  CMesh3d* mesh = MeshOf(v);
  if (mesh && mesh->node_results.GetSize() > 0) return true;
  winui::ShowMessage("There is no Displacement Data");
  return false;
}

void SetCrackView(CMirvakView& v) {
  CMesh3d* mesh = MeshOf(v);
  if (!mesh || (mesh->quad_crack_lines.GetSize() == 0 && mesh->triangle_crack_lines.GetSize() == 0))
    winui::ShowMessage("There is no Crack Data");
}

void ToggleElements(CMirvakView& v) {
  CMirvakDoc* d = v.GetDocument();
  if (!d || !d->IsLoaded()) return;
  CToggleElementsDlg dlg(nullptr, d);
  dlg.ShowModal();
}

// ---------------------------------------------------------------- mouse

void OnLeftDown(CMirvakView& v, CMirvakCanvas& c, wxMouseEvent& e) {
  v.m_bLeftDrag = 1;
  v.m_bMiddleDrag = 0;
  v.m_ptLeftLast = e.GetPosition();
  // Capturing the mouse keeps the drag going when the pointer leaves the canvas. The test avoids a
  // second capture when another button already holds it.
  if (!c.HasCapture()) c.CaptureMouse();
  // Key events go to the focused window, so a click is what lets the canvas receive the stage keys
  // and Esc.
  c.SetFocus();
  e.Skip();
}

void ReleaseCapture(CMirvakCanvas& c) {
  // The test is needed because wx asserts on a release without capture. If left and middle are
  // both pressed, the first button released gives up the capture and the second finds none.
  if (c.HasCapture()) c.ReleaseMouse();
}

void OnLeftUp(CMirvakView& v, CMirvakCanvas& c, wxMouseEvent& e) {
  v.m_bRightDrag = 0;
  v.m_bLeftDrag = 0;
  ReleaseCapture(c);
  e.Skip();
}

void OnMiddleDown(CMirvakView& v, CMirvakCanvas& c, wxMouseEvent& e) {
  v.m_ptMiddleLast = e.GetPosition();
  // Pressing the middle button ends a left drag, so panning stops even if the left button is still
  // held.
  v.m_bLeftDrag = 0;
  v.m_bRightDrag = 0;
  v.m_bMiddleDrag = 1;
  if (!c.HasCapture()) c.CaptureMouse();
  e.Skip();
}

void OnMiddleUp(CMirvakView& v, CMirvakCanvas& c, wxMouseEvent& e) {
  v.m_bMiddleDrag = 0;
  ReleaseCapture(c);
  e.Skip();
}

void OnMotion(CMirvakView& v, wxMouseEvent& e) {
  if (v.m_bLeftDrag) {
    const wxPoint p = e.GetPosition();
    pelix::PanStep(v.m_fTransX, v.m_fTransY, v.m_ptLeftLast.x, v.m_ptLeftLast.y, p.x, p.y, v.m_fPanSpeed);
    // The last point moves along with the pointer, so each event adds only its own small step.
    // Keeping the starting point would add the whole distance again at every event.
    v.m_ptLeftLast = p;
    Redraw(v);
  }
  e.Skip();
}

void OnWheel(CMirvakView& v, wxMouseEvent& e) {
  // wx reports the signed delta of 120 a notch, as the zoom steps expect.
  pelix::WheelZoom(v.m_nProjection, e.GetWheelRotation(), v.m_fPanSpeed, v.m_fTransZ, v.m_fScaleX, v.m_fScaleY,
                   v.m_fScaleZ);
  Redraw(v);
  e.Skip();
}

}  // namespace

// Restores the opening camera along with speeds, axes and projection, but not the background
// colour. It works without a loaded job too; only the mesh camera's projection is then skipped.
void DefaultView(CMirvakView& v) {
  v.m_fRotX = v.m_fRotY = v.m_fRotZ = 0;
  v.m_fTransX = v.m_fTransY = 0;
  v.m_fTransZ = -5;
  v.m_fScaleX = v.m_fScaleY = v.m_fScaleZ = 1;
  v.m_fRotSpeed = 0.5f;
  v.m_fPanSpeed = 1.0f / 35.0f;
  v.m_nRotationAxes = 0;
  v.m_nProjection = 0;
  if (CMesh3d* mesh = MeshOf(v))
    if (CCameraView* cam = mesh->camera.GetAt(0)) cam->SetProjection(0);
  Redraw(v);
}

void OnSelectScaleFactor(CMirvakView& v) {
  if (!HasNodeResults(v)) return;
  CDisplScale dlg(nullptr);
  if (CMesh3d* mesh = MeshOf(v)) dlg.m_fFactor = pelix::UserDeformFactor(*mesh);
  if (dlg.ShowModal() != wxID_OK) return;
  // Zero and negative factors are refused with a message before anything is rescaled, and the user
  // has to start the command again.
  if (dlg.m_fFactor <= 0) {
    winui::ShowMessage("Select a Factor Greater than Zero");
    return;
  }
  Rescale(v, dlg.m_fFactor);
}

void OnDefaultScaleFactor(CMirvakView& v) {
  if (!HasNodeResults(v)) return;
  Rescale(v, v.m_fDefaultDeformFactor);
}

// The variant without a dialog: a factor of zero or less is ignored silently, though missing
// results still bring up the message.
void OnSetDiagramScale(CMirvakView& v, float userFactor) {
  if (!HasNodeResults(v)) return;
  if (userFactor <= 0) return;
  Rescale(v, userFactor);
}

void BindViewInput(CMirvakView* view, CMirvakCanvas* canvas) {
  // The handlers below keep these references, so both pointers must be valid and both objects must
  // outlive the events bound here.
  CMirvakView& v = *view;
  CMirvakCanvas& c = *canvas;
  c.Bind(wxEVT_LEFT_DOWN, [&v, &c](wxMouseEvent& e) { OnLeftDown(v, c, e); });
  c.Bind(wxEVT_LEFT_UP, [&v, &c](wxMouseEvent& e) { OnLeftUp(v, c, e); });
  c.Bind(wxEVT_MIDDLE_DOWN, [&v, &c](wxMouseEvent& e) { OnMiddleDown(v, c, e); });
  c.Bind(wxEVT_MIDDLE_UP, [&v, &c](wxMouseEvent& e) { OnMiddleUp(v, c, e); });
  // The right button does nothing at all.
  c.Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent&) {});
  c.Bind(wxEVT_RIGHT_UP, [](wxMouseEvent&) {});
  c.Bind(wxEVT_MOTION, [&v](wxMouseEvent& e) { OnMotion(v, e); });
  c.Bind(wxEVT_MOUSEWHEEL, [&v](wxMouseEvent& e) { OnWheel(v, e); });
  // wx requires a window that captures the mouse to handle this event. The capture is already
  // gone, so only the drag flags are cleared and nothing is released.
  c.Bind(wxEVT_MOUSE_CAPTURE_LOST, [&v](wxMouseCaptureLostEvent&) { v.m_bLeftDrag = v.m_bMiddleDrag = 0; });

  // Takes a plain function pointer, so the lambdas passed below must not capture anything. They
  // get the view as their argument instead.
  auto on = [view](int number, void (*f)(CMirvakView&)) {
    view->Bind(wxEVT_MENU, [view, f](wxCommandEvent&) { f(*view); }, winui::CommandId(number));
  };
  on(32811, BackgroundColor);
  on(32849, DefaultView);
  // The angles pick the plane facing the viewer. All zero shows X to the right and Y up, -90 about
  // X shows X to the right and Z up, and a further -90 about Z shows Y to the right and Z up.
  on(32914, [](CMirvakView& w) { PlaneView(w, 0, 0, 0); });
  on(32915, [](CMirvakView& w) { PlaneView(w, -90, 0, 0); });
  on(32916, [](CMirvakView& w) { PlaneView(w, -90, 0, -90); });
  on(32917, SetCameraView);
  on(32919, OnSelectScaleFactor);
  on(32920, OnDefaultScaleFactor);
  on(32924, SetCrackView);
  on(33050, ToggleElements);
  // The navigation dialog is never offered.
  view->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, winui::ID_NAVIGATION_DIALOG);
  on(32977, OnToggleFaceFill);
  on(32978, OnToggle3DView);
  on(32991, OnToggleNodeFeature);
  on(33086, [](CMirvakView& w) {
    if (CMirvakDoc* d = w.GetDocument(); d && d->IsLoaded()) ToggleViewOptions(*d, &w);
  });
}
