/*
 * Paints a job's scene into an OpenGL canvas and connects the document, the camera values and the
 * window. OnCreate makes the frame and canvas, and OnInitialUpdate later sets the opening state.
 * Each picture then goes through Render, which makes the context current, sets the projection,
 * applies the view's camera and has the document draw. The screen, image and offscreen paths all
 * share Render, so they show the same picture. One GL context and one set of font lists serve all
 * canvases, so a canvas must make the context current and set its own projection before it draws.
 */
#include "view.h"

#include <GL/glu.h>
#include <wx/dcclient.h>
#include <wx/image.h>

#include <cstring>
#include <vector>

#include "childfrm.h"
#include "diagram_commands.h"
#include "doc.h"
#include "mainfrm.h"
#include "media.h"
#include "member_commands.h"
#include "mesh_link.h"
#include "platform/winui/offscreen.h"
#include "platform/winui/ids.h"
#include "view_commands.h"
#include "view_toggles.h"
#include "view_options_dlg.h"
#include "viewer/app/plots/data_platform_dlg.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMirvakView, wxView);

CMirvakView* g_pCurrentView = nullptr;

namespace {
wxGLContext* g_context = nullptr;
GLuint g_fontBase = 0;

// Asks for a 24-bit depth buffer with stencil first. If the display refuses, it settles for 16
// bits without stencil, and that second choice is not tested here.
wxGLAttributes CanvasAttributes() {
  wxGLAttributes a;
  a.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).Stencil(8).EndList();
  if (wxGLCanvas::IsDisplaySupported(a)) return a;
  wxGLAttributes b;
  b.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
  return b;
}

// The model-view the axis triad and the recording region are drawn in,
// with lines 1.5 pixels wide.
void LoadCornerModelview(int projection) {
  glLineWidth(1.5f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The scale also shrinks the translation that follows it. In perspective the origin lands at
  // (-0.3, -0.2, -0.43), just beyond the near plane at 0.2. In the parallel projection it lands at
  // (-2.4, -1.6, -3.44), inside a box that reaches from -3 to 3 in height. Both put it at the
  // lower left.
  const float s = projection == 1 ? 0.8f : 0.1f;
  glScalef(s, s, s);
  glTranslatef(-3.0f, -2.0f, -4.3f);
}
}  // namespace

wxGLContext* SharedGLContext() { return g_context; }
GLuint SharedFontListBase() { return g_fontBase; }

// The font lists live in the context, so their base is cleared along with it. A later MakeCurrent
// then builds both again.
void ReleaseSharedGL() {
  delete g_context;
  g_context = nullptr;
  g_fontBase = 0;
}

// ---------------------------------------------------------------- canvas

wxBEGIN_EVENT_TABLE(CMirvakCanvas, wxGLCanvas)
  EVT_PAINT(CMirvakCanvas::OnPaint)
  EVT_SIZE(CMirvakCanvas::OnSize)
  EVT_ERASE_BACKGROUND(CMirvakCanvas::OnEraseBackground)
  EVT_KEY_DOWN(CMirvakCanvas::OnKeyDown)
wxEND_EVENT_TABLE()

CMirvakCanvas::CMirvakCanvas(wxWindow* parent, CMirvakView* view, const wxGLAttributes& attrs)
    : wxGLCanvas(parent, attrs, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_pView(view) {
  // With this style wx does not clear the window before a paint. Together with the empty erase
  // handler it prevents flicker, as Render clears the whole buffer itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

CMirvakCanvas::~CMirvakCanvas() = default;

// GL viewports and pixel reads count physical pixels, while wx reports logical ones. At a scale of
// 1.5, a client area of 800 x 600 gives 1200 x 900.
wxSize CMirvakCanvas::PixelSize() const {
  const double s = GetContentScaleFactor();
  const wxSize c = GetClientSize();
  return wxSize(static_cast<int>(c.x * s), static_cast<int>(c.y * s));
}

bool CMirvakCanvas::MakeCurrent() {
  // The context is made once the window is on screen (GLX needs a realised
  // window); until then there is nothing to draw into.
  if (!IsShownOnScreen()) return false;
  if (!g_context) {
    wxGLContextAttrs ctx;
    // The drawing uses glBegin, the matrix stack and display lists, which a core profile does not
    // have.
    ctx.PlatformDefaults().CompatibilityProfile().EndList();
    auto* c = new wxGLContext(this, nullptr, &ctx);
    if (!c->IsOK()) {
      delete c;
      return false;
    }
    g_context = c;
    if (!SetCurrent(*g_context)) return false;
    // Display lists belong to the context that is current when they are made, so this has to
    // follow SetCurrent.
    g_fontBase = BuildSceneFontLists();
    return true;
  }
  return SetCurrent(*g_context);
}

void CMirvakCanvas::ApplyProjection(int cx, int cy) {
  if (CMirvakDoc* doc = m_pView->GetDocument()) doc->ResizeViewport(cx, cy);
  else glViewport(0, 0, cx, cy);
  // A height of zero would divide by zero, so the width alone then serves as the aspect.
  m_pView->m_fAspect = static_cast<float>(cy != 0 ? static_cast<double>(cx) / cy : static_cast<double>(cx));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double a = m_pView->m_fAspect;
  // A 1200 x 600 window has aspect 2, so the parallel box spans -6 to 6 across and -3 to 3 in
  // height. A zero aspect skips gluPerspective, which would divide by it. A projection value other
  // than 0 or 1 leaves the identity matrix.
  if (m_pView->m_nProjection == 0) {
    if (a > 0) gluPerspective(60.0, a, 0.2, 1000.0);
  } else if (m_pView->m_nProjection == 1) {
    glOrtho(-3 * a, 3 * a, -3, 3, -20, 20);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDrawBuffer(GL_BACK);
}

void CMirvakCanvas::OnSize(wxSizeEvent& event) {
  event.Skip();
  // The test of g_context comes first so that a size event before the first paint does not create
  // the context.
  if (!g_context || !MakeCurrent()) return;
  const wxSize px = PixelSize();
  ApplyProjection(px.x, px.y);
  Refresh(false);
}

void CMirvakCanvas::Render() {
  const wxSize px = PixelSize();
  Render(px.x, px.y);
}

void CMirvakCanvas::Render(int cx, int cy) {
  if (!MakeCurrent()) return;
  // The flag belongs to the canvas but the state to the shared context, so each canvas sets these
  // values once, in its first render.
  if (!m_bStateSet) {
    m_bStateSet = true;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    const GLfloat grey[] = {0.8f, 0.8f, 0.8f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, grey);
    glLightfv(GL_LIGHT0, GL_SPECULAR, grey);
    glClearDepth(1.0);
    glPolygonMode(GL_FRONT, GL_FILL);
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
  }
  // Repeated for each picture because another canvas may have used the shared context since, and
  // because an offscreen picture has its own size.
  ApplyProjection(cx, cy);
  CMirvakView& v = *m_pView;
  glClearColor(v.m_BackColor[0], v.m_BackColor[1], v.m_BackColor[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // GL applies these to a vertex in reverse: scale, then rotation about Z, Y and X, then
  // translation. The model thus turns about its own origin, and the pan stays parallel to the
  // screen.
  glTranslatef(v.m_fTransX, v.m_fTransY, v.m_fTransZ);
  glRotatef(v.m_fRotX, 1, 0, 0);
  glRotatef(v.m_fRotY, 0, 1, 0);
  glRotatef(v.m_fRotZ, 0, 0, 1);
  glScalef(v.m_fScaleX, v.m_fScaleY, v.m_fScaleZ);
  CMirvakDoc* doc = v.GetDocument();
  if (doc && doc->IsLoaded()) {
    SetSceneFontBase(doc->GetMesh(), g_fontBase);
    doc->RenderScene();
    DrawMemberViewCaption(*doc, cx, cy);
    // When the mesh asks for a plot, the triad and the recorder outline are left out.
    if (!ScenePlotRequested(doc->GetMesh())) {
      v.DrawAxisTriad();
      DrawRecorderOutline(v);
    }
  } else {
    v.DrawAxisTriad();
  }
  // The mode is set again in case the scene drawing left another one. The pop also discards the
  // corner matrix that the triad loaded over the camera matrix.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void CMirvakCanvas::OnPaint(wxPaintEvent&) {
  // wx needs a paint DC in every paint handler, even when nothing is drawn. Without it the area
  // stays invalid on some platforms and paint events keep coming.
  wxPaintDC dc(this);
  if (!IsShownOnScreen()) return;
  Render();
  if (!g_context) return;
  SwapBuffers();
  glFlush();
}

bool CMirvakCanvas::RenderToImage(wxImage& image) {
  Render();
  if (!g_context) return false;
  const wxSize px = PixelSize();
  if (px.x <= 0 || px.y <= 0) return false;
  glFinish();
  // The read has to come before SwapBuffers, since the content of the back buffer is undefined
  // after a swap.
  glReadBuffer(GL_BACK);
  // Alignment 1 packs the rows without padding, as the stride below expects. With the default of
  // 4, a row 5 pixels wide would take 16 bytes and not 15.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<unsigned char> rows(static_cast<size_t>(px.x) * px.y * 3);
  glReadPixels(0, 0, px.x, px.y, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  SwapBuffers();
  image.Create(px.x, px.y, false);
  unsigned char* out = image.GetData();
  const size_t stride = static_cast<size_t>(px.x) * 3;
  // GL delivers the bottom row first and wxImage stores the top row first, so the rows are copied
  // in reverse. With four rows, image row 0 comes from GL row 3.
  for (int y = 0; y < px.y; ++y)
    std::memcpy(out + static_cast<size_t>(y) * stride, rows.data() + static_cast<size_t>(px.y - 1 - y) * stride,
                stride);
  return true;
}

bool CMirvakCanvas::RenderOffscreen(int w, int h, wxImage& image) {
  // The context must be current before the target begins, because the target's GL objects are made
  // in it.
  if (!MakeCurrent()) return false;
  winui::OffscreenTarget target;
  if (!target.Begin(w, h)) return false;
  Render(w, h);
  std::vector<unsigned char> rgb = target.EndReadRgb();
  // Back to the window's own viewport and projection.
  const wxSize px = PixelSize();
  ApplyProjection(px.x, px.y);
  // The length is checked before the copy, so a failed or short read returns false and leaves the
  // image untouched. The rows are copied in the order the target delivers them, without the flip
  // RenderToImage needs.
  if (rgb.size() != static_cast<size_t>(w) * h * 3) return false;
  image.Create(w, h, false);
  std::memcpy(image.GetData(), rgb.data(), rgb.size());
  return true;
}

bool CMirvakCanvas::RenderAndReadBgr(int x, int y, int w, int h, unsigned char* out) {
  Render();
  if (!g_context || w <= 0 || h <= 0) return false;
  glFinish();
  glReadBuffer(GL_BACK);
  // Rows are padded to 4 bytes. A width of 8 gives 24 bytes and no padding, but a width of 5 would
  // write 16 bytes a row, so the caller's buffer must allow for that.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, y, w, h, GL_BGR, GL_UNSIGNED_BYTE, out);
  SwapBuffers();
  return true;
}

void CMirvakCanvas::OnKeyDown(wxKeyEvent& event) {
  CMirvakDoc* doc = m_pView ? m_pView->GetDocument() : nullptr;
  // A stage key is used up here: passed on, GTK would take the arrows and
  // Page keys for focus moves and the next key would miss the view.
  if (doc && doc->IsLoaded() && StepStageForKey(*doc, event.GetKeyCode())) return;
  // Esc leads out of a member layer or crack view.
  if (doc && doc->IsLoaded() && event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers() &&
      LeaveMemberView(*m_pView))
    return;
  // Keys that neither handler used go on to the normal wx handling.
  event.Skip();
}

// ---------------------------------------------------------------- view

CMirvakView::CMirvakView() {
  ResetCamera();
  Bind(wxEVT_MENU, &CMirvakView::OnPlots, this, winui::ID_PLOTS);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        if (CViewData* d = DataPlatformOf(dynamic_cast<CMirvakDoc*>(GetDocument()))) d->ShowDataPlatform();
      },
      winui::ID_DATA_PLATFORM);
}

CMirvakView::~CMirvakView() {
  // Cleared only if it still points here, so closing an older view does not drop a newer current
  // one.
  if (g_pCurrentView == this) g_pCurrentView = nullptr;
}

// Resets rotation in degrees, translation and scale only. Projection, speeds and rotation axes
// keep their values.
void CMirvakView::ResetCamera() {
  m_fRotX = -30;
  m_fRotY = 0;
  m_fRotZ = -30;
  m_fTransX = 0;
  m_fTransY = 0;
  m_fTransZ = -5;
  m_fScaleX = m_fScaleY = m_fScaleZ = 1;
}

// Hides the base method of the same name, so the call must be qualified or it would recurse
// without end. The result is null if the document is of another type.
CMirvakDoc* CMirvakView::GetDocument() const { return dynamic_cast<CMirvakDoc*>(wxView::GetDocument()); }

bool CMirvakView::OnCreate(wxDocument* doc, long) {
  CMainFrame* main = GetMainFrame();
  if (!main) return false;
  auto* frame = new CChildFrame(doc, this, main);
  // The canvas has to exist before BindViewInput, which dereferences it. The frame is shown last,
  // when all handlers are in place.
  m_pCanvas = new CMirvakCanvas(frame, this, CanvasAttributes());
  BindViewInput(this, m_pCanvas);
  BindMediaCommands(this);
  InstallMemberCommands(this);
  InstallDiagramCommands(this);
  frame->Show(true);
  return true;
}

// wxView requires this override. The picture is painted by the canvas's own paint handler, so
// there is nothing to do here.
void CMirvakView::OnDraw(wxDC*) {}

wxPrintout* CMirvakView::OnCreatePrintout() { return new CMirvakPrintout(this); }

void CMirvakView::OnUpdate(wxView*, wxObject*) {
  if (m_pCanvas) m_pCanvas->Refresh(false);
}

void CMirvakView::OnChangeFilename() {
  if (auto* frame = dynamic_cast<CChildFrame*>(GetFrame())) frame->OnUpdateFrameTitle();
}

void CMirvakView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) {
  // Activation can come before the first paint, when there is no context yet, so this only rebinds
  // an existing one and never creates it.
  if (activate && m_pCanvas && g_context && m_pCanvas->IsShownOnScreen()) m_pCanvas->SetCurrent(*g_context);
  if (activate && m_bInitialUpdateDone)
    if (auto* frame = dynamic_cast<CChildFrame*>(GetFrame())) frame->OnUpdateFrameTitle();
  wxView::OnActivateView(activate, activeView, deactiveView);
}

void CMirvakView::OnInitialUpdate() {
  if (m_bInitialUpdateDone) return;
  m_bInitialUpdateDone = true;
  if (auto* frame = dynamic_cast<CChildFrame*>(GetFrame())) {
    frame->BuildJobMenuBar();
    frame->OnUpdateFrameTitle();
  }
  // Replaces the tilted angles that the constructor set through ResetCamera, so a job opens
  // looking straight along the Z axis.
  m_fRotX = m_fRotY = m_fRotZ = 0;
  m_fTransX = m_fTransY = 0;
  m_fTransZ = -5;
  if (CMirvakDoc* doc = GetDocument()) {
    doc->InitPlotSettings();
    // A job opens with its deformed shape, the supports at medium size and
    // the members in their material colours.
    doc->ToggleDeformations();
    // The flag is cleared first so that the call below does not start from a leftover value. The
    // materials flag is treated the same way.
    doc->m_bSupports = 0;
    doc->OnRestraint(2);
    doc->m_bMaterials = 0;
    doc->ShowMaterials();
  }
  SetBackgroundGrey();

  // The pointer is borrowed from the document, which goes on owning the scene graph.
  if (CMirvakDoc* doc = GetDocument()) m_pSceneGraph = &doc->SceneGraph();
  InitPlotRecords();
  g_pCurrentView = this;
  if (CMirvakDoc* doc = GetDocument()) OpenViewOptions(*doc, this);
  if (m_pCanvas) m_pCanvas->Refresh(false);
}

bool CMirvakView::OnClose(bool deleteWindow) {
  // The base class can refuse the close, for instance when the user cancels saving. The view then
  // stays active.
  if (!wxView::OnClose(deleteWindow)) return false;
  Activate(false);
  return true;
}

void CMirvakView::DrawAxisTriad() {
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  LoadCornerModelview(m_nProjection);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // Only the camera's rotation is applied, so the triad turns with the model but ignores pan and
  // zoom.
  glRotatef(m_fRotX, 1, 0, 0);
  glRotatef(m_fRotY, 0, 1, 0);
  glRotatef(m_fRotZ, 0, 0, 1);
  glColor3f(0.0f, 0.0f, 0.0f);
  glBegin(GL_LINES);
  glVertex3f(0, 0, 0);
  glVertex3f(0.3f, 0, 0);
  glVertex3f(0, 0, 0);
  glVertex3f(0, 0.3f, 0);
  glVertex3f(0, 0, 0);
  glVertex3f(0, 0, 0.3f);
  glEnd();
  const GLuint base = SharedFontListBase();
  // Without font lists the three axes are still drawn, just without letters.
  if (base == 0) return;
  // Each character code is added to the base, so "X" (88) calls list base + 88. The base is set
  // back to 0 at the end so that later list calls are not shifted.
  glListBase(base);
  glScalef(0.8f, 0.8f, 0.8f);
  // After the scale of 0.8 this puts the X at 0.336, just past the axis end at 0.3. The transforms
  // add up from here on, so moving one letter also moves those after it.
  glTranslatef(0.42f, 0, 0);
  glScalef(0.2f, 0.2f, 1.0f);
  glCallLists(1, GL_UNSIGNED_BYTE, "X");
  glTranslatef(-2.7f, 2.0f, 0);
  glCallLists(1, GL_UNSIGNED_BYTE, "Y");
  glTranslatef(-0.7f, -2.2f, 0.42f);
  glRotatef(90, 0, 1, 0);
  glRotatef(90, 0, 0, 1);
  glScalef(1.0f, 0.2f, 1.0f);
  glCallLists(1, GL_UNSIGNED_BYTE, "Z");
  glListBase(0);
}

void CMirvakView::DrawRecordingRegion(int x, int y, int width, int height) {
  LoadCornerModelview(m_nProjection);
  GLdouble model[16], proj[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glGetIntegerv(GL_VIEWPORT, viewport);
  const double wx[4] = {double(x), double(x + width), double(x + width), double(x)};
  const double wy[4] = {double(y), double(y), double(y + height), double(y + height)};
  double p[4][3] = {};
  // Window depth 0 is the near plane, so the outline lies in front of the scene. Since the same
  // matrices are used to project the points back, they land on the requested window pixels again.
  for (int i = 0; i < 4; ++i) gluUnProject(wx[i], wy[i], 0.0, model, proj, viewport, &p[i][0], &p[i][1], &p[i][2]);
  glColor3f(0.01961f, 0.3922f, 0.651f);
  glBegin(GL_LINES);
  for (int i = 0; i < 4; ++i) {
    glVertex3dv(p[i]);
    // The modulo joins corner 3 to corner 0 and closes the rectangle.
    glVertex3dv(p[(i + 1) % 4]);
  }
  glEnd();
}

// Returns null when there is no main frame, no active child window or a child whose view is of
// another class, so callers must check the result.
CMirvakView* GetActiveMirvakView() {
  CMainFrame* main = GetMainFrame();
  if (!main) return nullptr;
  auto* child = dynamic_cast<wxDocMDIChildFrame*>(main->GetActiveChild());
  if (!child) return nullptr;
  return dynamic_cast<CMirvakView*>(child->GetView());
}
