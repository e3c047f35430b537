/*
 * Nests sizers in the constructor, text column within icon row within dialog, so positions follow
 * from the contents.
 */
#include "about_dlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "platform/winui/ids.h"

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, winui::IDD_ABOUTBOX, "About Pelix", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
           wxALL, 10);
  auto* text = new wxBoxSizer(wxVERTICAL);
  text->Add(new wxStaticText(this, wxID_ANY, "Pelix Version 1.0"), 0, wxBOTTOM, 6);
  text->Add(new wxStaticText(this, wxID_ANY, "Result viewer of the Kolvex5 frame analysis"), 0);
  row->Add(text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(row, 1, wxEXPAND);
  // The stock wxID_OK lets wxDialog close itself, so no handler is bound here.
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  all->Add(ok, 0, wxALIGN_RIGHT | wxALL, 10);
  // Fits the dialog to its contents, so it comes after the last Add and before the centring, which
  // depends on the final size.
  SetSizerAndFit(all);
  CentreOnParent();
}
