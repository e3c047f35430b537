// The main view of a job: a GL canvas in the job window, the camera, and the
// painting of the document's scene with the axis triad.
#pragma once
#include <wx/docview.h>
#include <wx/glcanvas.h>

#include <GL/gl.h>

#include <string>

#include "viewer/app/plots/history_window.h"

class CMirvakDoc;
class CMirvakView;
class wxImage;

class CMirvakCanvas : public wxGLCanvas {
 public:
  CMirvakCanvas(wxWindow* parent, CMirvakView* view, const wxGLAttributes& attrs);
  ~CMirvakCanvas() override;
  // Renders the picture into the back buffer and reads it (before the swap),
  // then shows it; false without a GL context.
  bool RenderToImage(wxImage& image);
  // Client size in pixels (logical size times the content scale factor).
  wxSize PixelSize() const;
  // Makes the shared context current; false when there is none.
  bool MakeCurrent();
  // Renders the picture at w x h pixels into an offscreen target of the
  // shared context and reads it back; the window is left as it was. False
  // without a context or when the target cannot be made.
  bool RenderOffscreen(int w, int h, wxImage& image);
  // Renders the picture into the back buffer, reads the w x h pixels whose
  // lower-left corner is (x, y) as bottom-up BGR rows (w x 3 bytes each,
  // w a multiple of 4), then shows the picture.
  bool RenderAndReadBgr(int x, int y, int w, int h, unsigned char* out);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnKeyDown(wxKeyEvent& event);
  void Render();
  void Render(int cx, int cy);
  void ApplyProjection(int cx, int cy);

  CMirvakView* m_pView;
  bool m_bStateSet = false;
  wxDECLARE_EVENT_TABLE();
};

// The main view is also the owner of the load-stage history plots (their
// records, workers, Details dialog and detail view).
class CMirvakView : public wxView, public CHistoryPlotWindows {
 public:
  CMirvakView();
  ~CMirvakView() override;

  bool OnCreate(wxDocument* doc, long flags) override;
  void OnDraw(wxDC* dc) override;
  // One page: the picture rendered offscreen, fitted and centred.
  wxPrintout* OnCreatePrintout() override;
  void OnUpdate(wxView* sender, wxObject* hint) override;
  // The first update, once the document has loaded its job.
  void OnInitialUpdate();
  bool OnClose(bool deleteWindow) override;
  void OnChangeFilename() override;
  void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;

  CMirvakDoc* GetDocument() const;
  CMirvakCanvas* GetCanvas() const { return m_pCanvas; }
  void ResetCamera();
  void DrawAxisTriad();
  // The outline of the recording region (window pixels, lower-left origin).
  void DrawRecordingRegion(int x, int y, int width, int height);
  void SetBackgroundGrey() { m_BackColor[0] = m_BackColor[1] = m_BackColor[2] = 0.753f; }
  // The first update runs once, after the document has loaded the job.
  bool InitialUpdateDone() const { return m_bInitialUpdateDone; }

  // Camera.
  int m_nProjection = 0;
  float m_fAspect = 1.0f;
  float m_fRotX = -30, m_fRotY = 0, m_fRotZ = -30;
  int m_nRotationAxes = 0;
  float m_fTransX = 0, m_fTransY = 0, m_fTransZ = -5;
  float m_fScaleX = 1, m_fScaleY = 1, m_fScaleZ = 1;
  float m_fPanSpeed = 1.0f / 35.0f;
  float m_fRotSpeed = 0.5f;
  float m_BackColor[3] = {0.129f, 0.157f, 0.188f};
  float m_fDefaultDeformFactor = 1.0f;

  // Mouse state.
  int m_bLeftDrag = 0, m_bRightDrag = 0, m_bMiddleDrag = 0;
  wxPoint m_ptLeftLast, m_ptMiddleLast;

  // Toggle memory.
  unsigned char m_bFillFamily = 0, m_bFillDrawMode = 0, m_bFillHotspot = 0, m_bFillGauss = 0, m_bNodeLoads = 0,
                m_bNodeSupports = 0, m_bCutMember = 0;
  int m_nFillFamily = 0, m_nNodeLoadKind = 0;
  // Calls of the force-diagram commands since a diagram last went off.
  int m_nDiagramCounter = 0;


 protected:
  CMirvakView* PlotsView() override { return this; }

 private:
  void OnPlots(wxCommandEvent&) { ShowHistoryPlot(); }
  CMirvakCanvas* m_pCanvas = nullptr;
  bool m_bInitialUpdateDone = false;
  wxDECLARE_DYNAMIC_CLASS(CMirvakView);
};

// The main view of the active job window, or null.
CMirvakView* GetActiveMirvakView();
// The main view whose first update ran last (null when it is gone).
extern CMirvakView* g_pCurrentView;

// The GL context shared by the views (null until the first paint), and the
// outline-font list base built in it.
wxGLContext* SharedGLContext();
GLuint SharedFontListBase();
void ReleaseSharedGL();
