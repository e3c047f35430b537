/*
 * Opens a window with a GL context on the shared X server, and gives helpers that work on
 * whichever context is current, so one must be current before they are called. Feedback and Select
 * switch the render mode, run the caller's drawing and switch back to GL_RENDER, whose return
 * value says how much of their buffer to parse. Pixel, Row, Column and Save read pixels instead,
 * from the back buffer that the constructor selects. GlState::Take and Project only query the
 * current state.
 */
#include "testkit/glharness.h"

#include <GL/glu.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "testkit/xserver.h"

namespace kxtest {

// Keeps the Xlib and GLX types out of the header. A null or zero handle means "not created", which
// the destructor relies on.
struct GlContext::Impl {
  Display* dpy = nullptr;
  Window win = 0;
  Colormap cmap = 0;
  GLXContext ctx = nullptr;
};

// Each failure sets error_ and returns with ok_ still false. Handles made up to that point stay in
// impl_ for the destructor to release.
GlContext::GlContext(int w, int h) : impl_(new Impl), w_(w), h_(h) {
  XServer& server = SharedXServer();
  if (!server.ok()) {
    error_ = "no X server: " + server.error();
    return;
  }
  impl_->dpy = XOpenDisplay(server.display().c_str());
  if (!impl_->dpy) {
    error_ = "cannot open display " + server.display();
    return;
  }
  int attrs[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                 GLX_DEPTH_SIZE, 24, None};
  XVisualInfo* vi = glXChooseVisual(impl_->dpy, DefaultScreen(impl_->dpy), attrs);
  if (!vi) {
    error_ = "no RGBA visual";
    return;
  }
  Window root = RootWindow(impl_->dpy, vi->screen);
  impl_->cmap = XCreateColormap(impl_->dpy, root, vi->visual, AllocNone);
  XSetWindowAttributes swa{};
  // The chosen visual may differ from the root window's. Without a colormap and border pixel of
  // its own, the window would then be refused with BadMatch.
  swa.colormap = impl_->cmap;
  swa.border_pixel = 0;
  impl_->win = XCreateWindow(impl_->dpy, root, 0, 0, w, h, 0, vi->depth, InputOutput, vi->visual,
                             CWColormap | CWBorderPixel, &swa);
  XMapWindow(impl_->dpy, impl_->win);
  XSync(impl_->dpy, False);
  impl_->ctx = glXCreateContext(impl_->dpy, vi, nullptr, True);
  XFree(vi);
  if (!impl_->ctx) {
    error_ = "glXCreateContext failed";
    return;
  }
  if (!glXMakeCurrent(impl_->dpy, impl_->win, impl_->ctx)) {
    error_ = "glXMakeCurrent failed";
    return;
  }
  glViewport(0, 0, w, h);
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  // Rows are read without padding, as Save expects. With GL's default alignment of 4, a row of 801
  // pixels would take 2404 bytes instead of 2403.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  ok_ = true;
}

// Also runs after a constructor that stopped halfway, hence the checks. The display is closed last
// because the other calls need the connection.
GlContext::~GlContext() {
  if (impl_->dpy) {
    if (impl_->ctx) {
      // A context that is still current is not really destroyed until it is released.
      glXMakeCurrent(impl_->dpy, None, nullptr);
      glXDestroyContext(impl_->dpy, impl_->ctx);
    }
    if (impl_->win) XDestroyWindow(impl_->dpy, impl_->win);
    if (impl_->cmap) XFreeColormap(impl_->dpy, impl_->cmap);
    XCloseDisplay(impl_->dpy);
  }
  delete impl_;
}

void GlContext::MakeCurrent() {
  if (impl_->ctx) glXMakeCurrent(impl_->dpy, impl_->win, impl_->ctx);
}

// Leaves GL_MODELVIEW as the matrix mode, so transformations that follow do not touch the
// projection.
void GlContext::Ortho(double l, double r, double b, double t, double n, double f) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(l, r, b, t, n, f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void GlContext::Clear(float r, float g, float b) {
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// For shot.png the pixels go to shot.png.ppm first, which is removed only when the conversion
// succeeds.
bool GlContext::Save(const std::string& path) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w_) * h_ * 3);
  glFinish();
  glReadPixels(0, 0, w_, h_, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  bool ppm = path.size() > 4 && path.compare(path.size() - 4, 4, ".ppm") == 0;
  std::string file = ppm ? path : path + ".ppm";
  {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << w_ << " " << h_ << "\n255\n";
    // GL's first row is the bottom one and PPM's is the top one, so rows are written in reverse.
    for (int y = h_ - 1; y >= 0; --y)
      out.write(reinterpret_cast<const char*>(&px[static_cast<std::size_t>(y) * w_ * 3]), w_ * 3);
    if (!out) return false;
  }
  if (ppm) return true;
  std::string cmd = "convert '" + file + "' '" + path + "' && rm -f '" + file + "'";
  return std::system(cmd.c_str()) == 0;
}

// Feedback buffer layout (GL_3D_COLOR, RGBA mode): a token, then for every
// vertex x, y, z and four colour values.
std::vector<FbItem> Feedback(const std::function<void()>& draw, std::size_t capacity) {
  // The capacity counts floats, not bytes. The buffer must be given to GL before feedback mode is
  // entered.
  std::vector<GLfloat> buf(capacity);
  glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D_COLOR, buf.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  GLint n = glRenderMode(GL_RENDER);
  std::vector<FbItem> items;
  if (n < 0) return items;  // overflow: the caller sees nothing rather than a part
  // Reads seven floats and moves i past them. A line thus takes 15 floats with its token, and a
  // triangle 23 with its token and vertex count.
  auto vertex = [&](GLint& i) {
    FbVertex v;
    v.x = buf[i++];
    v.y = buf[i++];
    v.z = buf[i++];
    v.r = buf[i++];
    v.g = buf[i++];
    v.b = buf[i++];
    v.a = buf[i++];
    return v;
  };
  GLint i = 0;
  while (i < n) {
    GLint token = static_cast<GLint>(buf[i++]);
    FbItem it;
    switch (token) {
      case GL_POINT_TOKEN:
        it.kind = FbItem::kPoint;
        it.v.push_back(vertex(i));
        break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN:
        it.kind = FbItem::kLine;
        it.reset = token == GL_LINE_RESET_TOKEN;
        it.v.push_back(vertex(i));
        it.v.push_back(vertex(i));
        break;
      case GL_POLYGON_TOKEN: {
        it.kind = FbItem::kPolygon;
        GLint count = static_cast<GLint>(buf[i++]);
        for (GLint k = 0; k < count; ++k) it.v.push_back(vertex(i));
        break;
      }
      case GL_BITMAP_TOKEN:
        it.kind = FbItem::kBitmap;
        it.v.push_back(vertex(i));
        break;
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN:
        it.kind = FbItem::kPixels;
        it.v.push_back(vertex(i));
        break;
      case GL_PASS_THROUGH_TOKEN:
        it.kind = FbItem::kPassThrough;
        it.token = buf[i++];
        break;
      default:
        // The length of an unknown record is not known either, so the next token cannot be found.
        // Items parsed so far are returned.
        return items;  // not a token: stop rather than misread
    }
    items.push_back(std::move(it));
  }
  return items;
}

std::vector<FbItem> FeedbackList(GLuint list) {
  return Feedback([list] { glCallList(list); });
}

std::vector<FbItem> OfKind(const std::vector<FbItem>& items, FbItem::Kind kind) {
  std::vector<FbItem> out;
  for (const FbItem& it : items)
    if (it.kind == kind) out.push_back(it);
  return out;
}

std::vector<Hit> Select(const std::function<void()>& draw, int x, int y, int w, int h) {
  std::vector<GLuint> buf(1 << 16);
  GLint viewport[4];
  GLdouble proj[16];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Saved before the matrix is replaced, so that the pick matrix can be put in front of the
  // caller's projection.
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glSelectBuffer(static_cast<GLsizei>(buf.size()), buf.data());
  glRenderMode(GL_SELECT);
  // GL ignores name stack calls outside selection mode, so this has to follow the mode change.
  glInitNames();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // The half pixel moves the centre from the pixel's corner to its middle: x = 10 with w = 1
  // covers 10 to 11.
  gluPickMatrix(x + 0.5, y + 0.5, w, h, viewport);
  glMultMatrixd(proj);
  glMatrixMode(GL_MODELVIEW);
  draw();
  // The drawing may have left another matrix mode, and the pop must reach the projection stack
  // pushed above.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  GLint hits = glRenderMode(GL_RENDER);
  std::vector<Hit> out;
  std::size_t i = 0;
  // On overflow hits is negative, so the loop is skipped and the result is empty. A record is the
  // name count, zmin, zmax and the names: five entries for two names.
  for (GLint k = 0; k < hits; ++k) {
    Hit hit;
    GLuint count = buf[i++];
    hit.zmin = buf[i++];
    hit.zmax = buf[i++];
    for (GLuint j = 0; j < count; ++j) hit.names.push_back(buf[i++]);
    out.push_back(std::move(hit));
  }
  return out;
}

std::vector<Hit> SelectList(GLuint list, int x, int y, int w, int h) {
  return Select([list] { glCallList(list); }, x, y, w, h);
}

Rgb Pixel(int x, int y) {
  unsigned char p[3] = {0, 0, 0};
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
  return Rgb{p[0], p[1], p[2]};
}

// Both ends count: x0 = 2 and x1 = 4 give three pixels, and x1 below x0 gives none.
std::vector<Rgb> Row(int y, int x0, int x1) {
  std::vector<Rgb> out;
  for (int x = x0; x <= x1; ++x) out.push_back(Pixel(x, y));
  return out;
}

std::vector<Rgb> Column(int x, int y0, int y1) {
  std::vector<Rgb> out;
  for (int y = y0; y <= y1; ++y) out.push_back(Pixel(x, y));
  return out;
}

GlState GlState::Take() {
  GlState s;
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attrib);
  glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &s.clientAttrib);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelview);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projection);
  glGetIntegerv(GL_NAME_STACK_DEPTH, &s.names);
  glGetIntegerv(GL_RENDER_MODE, &s.renderMode);
  glGetIntegerv(GL_LIST_INDEX, &s.listIndex);
  // Reading the error also clears it, so a second Take does not report the same one again.
  s.error = glGetError();
  return s;
}

std::string Describe(const GlState& s) {
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "attrib %d, client %d, modelview %d, projection %d, names %d, mode 0x%x, list %d, error 0x%x",
                s.attrib, s.clientAttrib, s.modelview, s.projection, s.names, s.renderMode, s.listIndex,
                s.error);
  return buf;
}

// The origin is at the bottom left, as for Pixel. With Ortho(-4, 4, ...) and a width of 800, x = 1
// lands at (1 + 4) / 8 * 800 = 500.
void Project(double x, double y, double z, double* wx, double* wy) {
  GLint viewport[4];
  GLdouble mv[16], proj[16];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  double wz;
  gluProject(x, y, z, mv, proj, viewport, wx, wy, &wz);
}

}  // namespace kxtest
