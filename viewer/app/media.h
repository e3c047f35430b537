// Printing, copying the view to the clipboard and recording movies of the
// load stages: the view's output paths.
#pragma once
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/print.h>
#include <wx/weakref.h>

#include <string>

class CMirvakDoc;
class CMirvakView;
class wxGauge;
class wxTextCtrl;
class wxCheckBox;

// Binds the view's print, copy and recorder commands (called once the view
// is created).
void BindMediaCommands(CMirvakView* view);

// ---------------------------------------------------------------- printing

// Where the last printed or previewed page put the picture, in page pixels.
struct PrintPlacement {
  bool drawn = false;
  bool preview = false;
  int pageWidth = 0, pageHeight = 0;  // the page in device pixels
  int imageWidth = 0, imageHeight = 0;
  int x = 0, y = 0, width = 0, height = 0;  // the picture on the page
};
const PrintPlacement& LastPrintPlacement();

// One printed page: a picture fitted whole to the page and centred on it.
// The views say which part of their own coordinates makes the picture and
// draw it; the page is laid out the same way for every view.
class CPagePrintout : public wxPrintout {
 public:
  bool OnPrintPage(int page) override;
  bool HasPage(int page) override { return page == 1; }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

 protected:
  CPagePrintout() : wxPrintout("Pelix") {}
  // The picture in the view's own units, for a page of pageW x pageH
  // pixels; an empty rectangle prints an empty page.
  virtual wxRect PictureRect(int pageW, int pageH, bool preview) = 0;
  // Draws the picture: the DC maps the rectangle onto its place on the
  // page. False when it cannot be drawn (the page stays empty).
  virtual bool DrawPicture(wxDC& dc, const wxRect& picture) = 0;
};

// The main view's page: its picture rendered offscreen at the page's
// resolution.
class CMirvakPrintout : public CPagePrintout {
 public:
  explicit CMirvakPrintout(CMirvakView* view);

 protected:
  wxRect PictureRect(int pageW, int pageH, bool preview) override;
  bool DrawPicture(wxDC& dc, const wxRect& picture) override;

 private:
  CMirvakView* m_pView;
};

// Prints a view's page into a PostScript file with no dialog (the test
// probe's "print"); false when there is nothing to print or it failed.
bool PrintViewToFile(wxView* view, const std::string& path);

// ---------------------------------------------------------------- clipboard

// Copies the view's picture (its client size) to the clipboard as an image;
// nothing happens when the clipboard cannot be opened.
void CopyViewToClipboard(CMirvakView* view);

// ---------------------------------------------------------------- movies

// The Video Recorder of one document and its view.
class CVideoDlg : public wxDialog {
 public:
  CVideoDlg(CMirvakDoc* doc, CMirvakView* view);
  ~CVideoDlg() override;
  int m_nRegionX = 0, m_nRegionY = 0, m_nRegionHeight = 0, m_nRegionWidth = 0;
  int m_nViewWidthLimit = 0, m_nViewHeightLimit = 0;

 private:
  void OnRecordFullScreen(wxCommandEvent& event);
  void OnRegionText(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void EnableRegionControls(bool enable);
  void Redraw();
  void Finish();

  wxWeakRef<CMirvakDoc> m_pDoc;
  wxWeakRef<CMirvakView> m_pView;
  wxGauge* m_pProgress = nullptr;
  wxCheckBox* m_pFullScreen = nullptr;
  bool m_bRewriting = false;
};

// Opens the document's recorder unless one is open (command 32989).
void ShowVideoRecorder(CMirvakDoc* doc, CMirvakView* view);
// Records stages first..last by increment into "Untitled.avi" in the job's
// folder; false (after a message) when it could not.
bool RecordMovie(CMirvakView* view, int frameRate, int first, int last, int increment, int regionX, int regionY,
                 int regionHeight, int regionWidth);
// The stage jump of a recording: makes a stage of the loaded range current
// through the document's jump.
void JumpToStageForRecording(CMirvakDoc& doc, int stageNumber);
// The loaded stages: first number and count (the stage files of a
// frame-edition job).
void LoadedStageRange(CMirvakDoc& doc, int& first, int& count);
// Draws the region outline when the view's document records a region.
void DrawRecorderOutline(CMirvakView& view);
