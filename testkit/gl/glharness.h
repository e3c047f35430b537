// Test support: drawing tests over a real GL context.
//
// GlContext opens a window on the test program's own X server (XServer) with
// a compatibility GL context on Mesa's software renderer and makes it current.
// The helpers then look at what a display list or a drawing function really
// produces:
//   - Feedback: the primitives after transformation, in window coordinates,
//     with their colours (GL_3D_COLOR);
//   - Select: the hit records (name stacks) of a small pick box;
//   - Pixel: one pixel of the back buffer.
// GlState takes the depths of the attribute, matrix and name stacks and the GL
// error, so a test can check that a drawer leaves the state as it found it.
//
// Mesa 22.3 crashes in feedback and selection mode when a list holds three or
// more glBegin/glEnd blocks of different primitive types with no other call
// between them; the drawing code keeps a colour, name or matrix call between
// such blocks, and drawings replayed here must do the same.
#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kxtest {

class GlContext {
 public:
  // An RGBA, double-buffered window with a depth buffer, w x h pixels, its
  // viewport set to the whole window.
  explicit GlContext(int w = 800, int h = 800);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  int width() const { return w_; }
  int height() const { return h_; }
  void MakeCurrent();

  // Projection := glOrtho(l, r, b, t, n, f), model-view := identity.
  void Ortho(double l, double r, double b, double t, double n, double f);
  // Clears colour and depth to the given background.
  void Clear(float r = 1, float g = 1, float b = 1);
  // Writes the back buffer as a PNG (through ImageMagick) or, for a .ppm
  // name, as a binary PPM.
  bool Save(const std::string& path);

 private:
  struct Impl;
  Impl* impl_ = nullptr;
  bool ok_ = false;
  std::string error_;
  int w_ = 0, h_ = 0;
};

struct FbVertex {
  float x = 0, y = 0, z = 0;  // window coordinates
  float r = 0, g = 0, b = 0, a = 0;
};

struct FbItem {
  enum Kind { kPoint, kLine, kPolygon, kBitmap, kPixels, kPassThrough };
  Kind kind = kPoint;
  bool reset = false;         // a line that begins a new strip (GL_LINE_RESET_TOKEN)
  float token = 0;            // the pass-through value
  std::vector<FbVertex> v;    // 1 for points, bitmaps and pixels, 2 for lines, n for polygons
};

// Runs draw in GL_FEEDBACK mode (GL_3D_COLOR) and parses the buffer.
std::vector<FbItem> Feedback(const std::function<void()>& draw, std::size_t capacity = 1 << 22);
// Replays a compiled display list in feedback mode.
std::vector<FbItem> FeedbackList(GLuint list);
// The items of one kind.
std::vector<FbItem> OfKind(const std::vector<FbItem>& items, FbItem::Kind kind);

struct Hit {
  GLuint zmin = 0, zmax = 0;
  std::vector<GLuint> names;
};

// Runs draw in GL_SELECT mode with a w x h pick box centred on window pixel
// (x, y) (origin at the bottom left), over the current projection.
std::vector<Hit> Select(const std::function<void()>& draw, int x, int y, int w = 1, int h = 1);
std::vector<Hit> SelectList(GLuint list, int x, int y, int w = 1, int h = 1);

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};
// One pixel of the back buffer (origin at the bottom left).
Rgb Pixel(int x, int y);
// The pixels of row y from x0 to x1 inclusive.
std::vector<Rgb> Row(int y, int x0, int x1);
// The pixels of column x from y0 to y1 inclusive.
std::vector<Rgb> Column(int x, int y0, int y1);

// The state a drawer must leave as it found it.
struct GlState {
  GLint attrib = 0, clientAttrib = 0, modelview = 0, projection = 0, names = 0;
  GLenum error = GL_NO_ERROR;
  GLint renderMode = 0;
  GLint listIndex = 0;
  static GlState Take();
  bool SameStacks(const GlState& o) const {
    return attrib == o.attrib && clientAttrib == o.clientAttrib && modelview == o.modelview &&
           projection == o.projection && names == o.names && renderMode == o.renderMode &&
           listIndex == o.listIndex;
  }
};
std::string Describe(const GlState& s);

// Window coordinates of a point of the scene under the current matrices.
void Project(double x, double y, double z, double* wx, double* wy);

}  // namespace kxtest
