// The About box (dialog 100): the application icon, two lines of text, OK.
#pragma once
#include <wx/dialog.h>

class CAboutDlg : public wxDialog {
 public:
  explicit CAboutDlg(wxWindow* parent);
};
