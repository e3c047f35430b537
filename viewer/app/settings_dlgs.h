// The camera dialog and the deformation-scale dialog of the main view. Both
// are modal, exchange their fields with the framework's conversion and range
// messages, and stay open on a field that is refused.
#pragma once
#include <wx/dialog.h>

#include <string>

#include "toggle_elements.h"

class CMirvakDoc;

class CViewDialog : public wxDialog {
 public:
  explicit CViewDialog(wxWindow* parent);
  // The frame edition and the plane editions set only some rotations.
  void EnableRotations(int structureType);
  int ShowModal() override;

  float m_fRotationSpeed = 1.0f;
  float m_fRotationX = -30.0f, m_fRotationY = 0.0f, m_fRotationZ = -30.0f;
  float m_fTranslationSpeed = 1.0f;
  float m_fPositionX = 0.0f, m_fPositionY = 0.0f, m_fPositionZ = -5.0f;
  float m_fScale = 1.0f;
  int m_nAxesOption = 0;
  int m_nProjectionOption = 0;

 private:
  bool Exchange(bool save);
  void OnOK(wxCommandEvent&);
};

class wxRadioButton;

// The Select Variable picker: one radio button a result variable, those the
// job's edition does not produce disabled. After OK with a button ticked
// the name and code are the chosen variable's; otherwise they keep their
// construction values (empty, -1).
class CSelectVariable : public wxDialog {
 public:
  CSelectVariable(wxWindow* parent, int structureType);
  std::string m_strName;
  int m_nCode = -1;
  int m_nSelection = -1;

 private:
  void OnOK(wxCommandEvent&);
  // Ticked while no variable is: GTK radio groups always hold a ticked
  // button.
  wxRadioButton* m_pNone = nullptr;
};

class CDisplScale : public wxDialog {
 public:
  explicit CDisplScale(wxWindow* parent);
  int ShowModal() override;
  float m_fFactor = 1.0f;

 private:
  bool Exchange(bool save);
  void OnOK(wxCommandEvent&);
};

// Toggle Elements: the element kinds of the job's edition shown or hidden,
// and the member wire-frame drawn over the picture. OK writes the boxes into
// the document's scene and redraws its views; the frame edition's dialog
// only shows "Member" ticked.
class CToggleElementsDlg : public wxDialog {
 public:
  CToggleElementsDlg(wxWindow* parent, CMirvakDoc* doc);
  int ShowModal() override;
  // The opening of the dialog: boxes enabled and ticked from the scene.
  void OnInitDialog();

 private:
  void Exchange(bool save);
  void OnMainElementCheck(wxCommandEvent& event);
  void OnOK(wxCommandEvent&);

  CMirvakDoc* m_pDoc;
  pelix::ToggleElementsModel m_model;
};
