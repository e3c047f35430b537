/*
 * Moves UTF-8 text to and from controls and closes dialogs by their modality.
 */
#include "viewer/gui/dlu.h"

#include <wx/textctrl.h>

namespace overlays {

void SetControlText(wxWindow* c, const std::string& text) {
  if (!c) return;
  const wxString t = wxString::FromUTF8(text);
  if (auto* e = dynamic_cast<wxTextCtrl*>(c)) {
    // ChangeValue, unlike SetValue, sends no wxEVT_TEXT, so a refresh is not taken for typing by
    // the legends' text handlers.
    if (e->GetValue() != t) e->ChangeValue(t);
  } else if (c->GetLabel() != t) {
    c->SetLabel(t);
  }
}

void FinishDialog(wxDialog& dlg, int code) {
  if (dlg.IsModal()) {
    dlg.EndModal(code);
  } else {
    dlg.SetReturnCode(code);
    dlg.Hide();
  }
}

std::string ControlText(const wxWindow* c) {
  if (!c) return std::string();
  if (auto* e = dynamic_cast<wxTextCtrl*>(const_cast<wxWindow*>(c))) return std::string(e->GetValue().utf8_str());
  return std::string(c->GetLabel().utf8_str());
}

}  // namespace overlays
