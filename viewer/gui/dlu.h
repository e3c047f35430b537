// Dialog layouts given in dialog units, as the viewer's dialog tables give
// them, converted to pixels of the dialog's font.
#pragma once
#include <wx/dialog.h>
#include <wx/window.h>

namespace overlays {

inline wxPoint DluPos(wxWindow* dlg, int x, int y) { return dlg->ConvertDialogToPixels(wxPoint(x, y)); }
inline wxSize DluSize(wxWindow* dlg, int w, int h) { return dlg->ConvertDialogToPixels(wxSize(w, h)); }
// Places a control by its rectangle in its dialog's units.
inline wxWindow* Place(wxWindow* w, int x, int y, int cx, int cy) {
  wxWindow* dlg = w->GetParent();
  w->SetSize(wxRect(DluPos(dlg, x, y), DluSize(dlg, cx, cy)));
  return w;
}

// Ends a dialog with a code: a modal one ends its loop, a modeless one
// keeps the code and hides.
void FinishDialog(wxDialog& dlg, int code);

// Sets a control's text only when it differs, so a refresh leaves an
// unchanged control alone (no flicker, no change event).
void SetControlText(wxWindow* c, const std::string& text);
std::string ControlText(const wxWindow* c);

}  // namespace overlays
