/*
 * Draws text in GL either as filled outline glyphs that scale with the scene or as bitmaps of
 * fixed pixel size. For outlines, FreeType walks each glyph, callbacks flatten its curves into
 * contours, and the GLU tessellator sends triangles into the display list being compiled. Bitmaps
 * come from GLUT's fonts or from lists of glyphs rendered by FreeType. The list builders need a
 * current GL context and return the first list's name, or 0 on failure; CallTextLists then uses
 * the bytes of a string as offsets from a list base.
 */
#include "textfont.h"
#include "viewer/data/number_text.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace scene {

namespace {

bool FileExists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// The order of the names is the order of preference. An empty result means no font, and FaceHolder
// then leaves its face null.
std::string FirstExisting(std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (FileExists(n)) return n;
  return std::string();
}

// One glyph's outline as closed contours of points, in em units.
struct Contours {
  std::vector<std::vector<double>> polys;  // x0, y0, x1, y1, ...
  double scale = 1;
  // The pen position: FreeType passes a curve's control and end points but not its start, so the
  // last point is kept here.
  double lastx = 0, lasty = 0;
};

// Straight pieces per curve; a higher number gives smoother glyphs and more triangles.
constexpr int kCurveSteps = 8;

// Starts a new contour. Like the other outline callbacks it returns 0, since any other value makes
// FreeType stop the decomposition.
int MoveTo(const FT_Vector* to, void* user) {
  auto* c = static_cast<Contours*>(user);
  c->polys.emplace_back();
  c->lastx = to->x * c->scale;
  c->lasty = to->y * c->scale;
  c->polys.back().push_back(c->lastx);
  c->polys.back().push_back(c->lasty);
  return 0;
}

void Add(Contours* c, double x, double y) {
  if (c->polys.empty()) c->polys.emplace_back();
  c->polys.back().push_back(x);
  c->polys.back().push_back(y);
  c->lastx = x;
  c->lasty = y;
}

int LineTo(const FT_Vector* to, void* user) {
  auto* c = static_cast<Contours*>(user);
  Add(c, to->x * c->scale, to->y * c->scale);
  return 0;
}

// Evaluates the quadratic Bezier curve at t = 1/8 to 1. The start point is already in the contour,
// so t = 0 is left out. It is copied first because Add moves lastx and lasty on. At t = 0.5 the
// three points weigh 0.25, 0.5 and 0.25.
int ConicTo(const FT_Vector* ctrl, const FT_Vector* to, void* user) {
  auto* c = static_cast<Contours*>(user);
  double x0 = c->lastx, y0 = c->lasty;
  double x1 = ctrl->x * c->scale, y1 = ctrl->y * c->scale;
  double x2 = to->x * c->scale, y2 = to->y * c->scale;
  for (int i = 1; i <= kCurveSteps; ++i) {
    double t = double(i) / kCurveSteps, u = 1 - t;
    Add(c, u * u * x0 + 2 * u * t * x1 + t * t * x2, u * u * y0 + 2 * u * t * y1 + t * t * y2);
  }
  return 0;
}

// Same scheme for a cubic curve with two control points; at t = 0.5 the weights are 0.125, 0.375,
// 0.375 and 0.125.
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* c = static_cast<Contours*>(user);
  double x0 = c->lastx, y0 = c->lasty;
  double x1 = c1->x * c->scale, y1 = c1->y * c->scale;
  double x2 = c2->x * c->scale, y2 = c2->y * c->scale;
  double x3 = to->x * c->scale, y3 = to->y * c->scale;
  for (int i = 1; i <= kCurveSteps; ++i) {
    double t = double(i) / kCurveSteps, u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    Add(c, a * x0 + b * x1 + d * x2 + e * x3, a * y0 + b * y1 + d * y2 + e * y3);
  }
  return 0;
}

// Vertices made by the tessellator where contours cross live until the
// glyph's list is closed.
std::deque<std::vector<GLdouble>>* g_combined = nullptr;

// The tessellator's callbacks issue GL calls directly, so whatever list is open at that moment
// records the triangles.
void GLAPIENTRY TessBegin(GLenum type) { glBegin(type); }
void GLAPIENTRY TessEnd() { glEnd(); }
void GLAPIENTRY TessVertex(void* data) { glVertex3dv(static_cast<GLdouble*>(data)); }
// With an edge-flag callback the tessellator hands out separate triangles only.
void GLAPIENTRY TessEdgeFlag(GLboolean) {}
// Stores the new vertex and hands back its address. A deque keeps its elements in place as it
// grows, so earlier addresses stay valid. g_combined must be set before a polygon begins.
void GLAPIENTRY TessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out) {
  g_combined->push_back({coords[0], coords[1], coords[2]});
  *out = g_combined->back().data();
}
void GLAPIENTRY TessError(GLenum) {}

// Owns a FreeType library and one face. Every failure shows as a null face, which is what callers
// test.
struct FaceHolder {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  explicit FaceHolder(const std::string& file) {
    if (file.empty() || FT_Init_FreeType(&lib) != 0) return;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0) face = nullptr;
  }
  ~FaceHolder() {
    // The face belongs to the library, so it is released first.
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

}  // namespace

// GLUT's font calls need an initialised library, and glutInit may run only once per process. If
// the application has already called it, nothing is done.
void EnsureGlut() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (glutGet(GLUT_INIT_STATE)) return;
    int argc = 1;
    char name[] = "pelix";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
  });
}

void* Helvetica10() { return GLUT_BITMAP_HELVETICA_10; }
void* Helvetica12() { return GLUT_BITMAP_HELVETICA_12; }

// Starts at the current raster position, which the caller sets, and each character moves it on.
// Reading bytes as unsigned keeps codes above 127 from turning negative.
void DrawBitmapString(void* font, const std::string& text) {
  EnsureGlut();
  for (unsigned char c : text) glutBitmapCharacter(font, c);
}

int BitmapStringWidth(void* font, const std::string& text) {
  EnsureGlut();
  int w = 0;
  for (unsigned char c : text) w += glutBitmapWidth(font, c);
  return w;
}

std::string OutlineFontFile() {
  return FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
}

std::string BitmapFontFile() {
  return FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"});
}

// Returns the advance in ems, for instance 1024 font units of 2048 give 0.5. The face is opened on
// the first call and kept until the program ends. A missing font or glyph gives 0, matching the
// zero advance in the compiled lists.
float OutlineAdvance(unsigned char c) {
  static FaceHolder holder(OutlineFontFile());
  if (!holder.face) return 0;
  FT_UInt gi = FT_Get_Char_Index(holder.face, c);
  if (gi == 0 || FT_Load_Glyph(holder.face, gi, FT_LOAD_NO_SCALE) != 0) return 0;
  return float(holder.face->glyph->metrics.horiAdvance) / holder.face->units_per_EM;
}

// The caller owns the returned lists and frees them with glDeleteLists.
GLuint BuildOutlineFontLists(int count) {
  if (count < 1) return 0;
  FaceHolder holder(OutlineFontFile());
  if (!holder.face) return 0;
  GLuint base = glGenLists(count);
  if (base == 0) return 0;
  FT_Face face = holder.face;
  double scale = 1.0 / face->units_per_EM;
  GLUtesselator* tess = gluNewTess();
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void(GLAPIENTRY*)()>(TessBegin));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void(GLAPIENTRY*)()>(TessEnd));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void(GLAPIENTRY*)()>(TessVertex));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<void(GLAPIENTRY*)()>(TessEdgeFlag));
  gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<void(GLAPIENTRY*)()>(TessCombine));
  gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<void(GLAPIENTRY*)()>(TessError));
  // With the nonzero rule, overlapping strokes of one direction stay filled, while inner contours
  // running the other way, as in an "O", become holes.
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessNormal(tess, 0, 0, 1);
  FT_Outline_Funcs funcs{};
  funcs.move_to = MoveTo;
  funcs.line_to = LineTo;
  funcs.conic_to = ConicTo;
  funcs.cubic_to = CubicTo;
  // Covers all but the last list, so a count of 256 gives glyphs to codes 0 to 254. Codes from 256
  // up get no glyph and no advance.
  for (int c = 0; c + 1 < count; ++c) {
    glNewList(base + c, GL_COMPILE);
    FT_UInt gi = c < 256 ? FT_Get_Char_Index(face, c) : 0;
    double advance = 0;
    if (gi != 0 && FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE) == 0) {
      advance = face->glyph->metrics.horiAdvance * scale;
      if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        Contours contours;
        contours.scale = scale;
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &contours);
        std::deque<std::vector<GLdouble>> combined;
        g_combined = &combined;
        // The tessellator keeps the address of each vertex until the polygon ends, so this storage
        // has to outlive gluTessEndPolygon.
        std::vector<std::vector<GLdouble>> verts;
        std::size_t total = 0;
        for (auto& p : contours.polys) total += p.size() / 2;
        verts.reserve(total);
        gluTessBeginPolygon(tess, nullptr);
        for (auto& p : contours.polys) {
          // Six numbers are three points; anything shorter encloses no area.
          if (p.size() < 6) continue;
          gluTessBeginContour(tess);
          for (std::size_t k = 0; k + 1 < p.size(); k += 2) {
            verts.push_back({p[k], p[k + 1], 0.0});
            gluTessVertex(tess, verts.back().data(), verts.back().data());
          }
          gluTessEndContour(tess);
        }
        gluTessEndPolygon(tess);
        g_combined = nullptr;
      }
    }
    // Compiled into the list, so the next glyph starts where this one ends. A blank has no
    // contours but still moves on. Callers who need the old position push the matrix first.
    glTranslated(advance, 0, 0);
    glEndList();
  }
  glNewList(base + count - 1, GL_COMPILE);
  glEndList();
  gluDeleteTess(tess);
  return base;
}

// List base + i holds character first + i, so plain character codes find their glyphs when the
// list base is base - first.
GLuint BuildBitmapFontLists(int first, int count, int pixelHeight) {
  if (count < 1) return 0;
  FaceHolder holder(BitmapFontFile());
  if (!holder.face) return 0;
  FT_Face face = holder.face;
  if (FT_Set_Pixel_Sizes(face, 0, pixelHeight) != 0) return 0;
  GLuint base = glGenLists(count);
  if (base == 0) return 0;
  GLint align;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
  // The rows below are packed without padding, and GL's default alignment of 4 would misread them.
  // glBitmap reads its data while the list is compiled, so the setting is needed only during this
  // loop.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int i = 0; i < count; ++i) {
    glNewList(base + i, GL_COMPILE);
    FT_UInt gi = FT_Get_Char_Index(face, first + i);
    if (gi != 0 && FT_Load_Glyph(face, gi, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) == 0) {
      FT_GlyphSlot g = face->glyph;
      const FT_Bitmap& bm = g->bitmap;
      // glBitmap rows run bottom-up, FreeType's top-down.
      int rowBytes = (int(bm.width) + 7) / 8;
      // A glyph 10 pixels wide takes 2 bytes a row here, while FreeType's own rows may be longer,
      // hence bm.pitch on the reading side.
      std::vector<GLubyte> rows(std::size_t(rowBytes) * bm.rows);
      for (unsigned r = 0; r < bm.rows; ++r)
        for (int b = 0; b < rowBytes; ++b)
          rows[std::size_t(bm.rows - 1 - r) * rowBytes + b] = bm.buffer[r * bm.pitch + b];
      // The origin is measured from the bitmap's lower left corner: 12 rows with a top of 9 put 3
      // rows below the base line. FreeType counts the advance in 64ths of a pixel, so 448 moves 7
      // pixels. A blank has no rows and only advances.
      glBitmap(bm.width, bm.rows, float(-g->bitmap_left), float(int(bm.rows) - g->bitmap_top),
               float(g->advance.x) / 64.0f, 0, rows.empty() ? nullptr : rows.data());
    }
    glEndList();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, align);
  return base;
}

// Restoring GL_LIST_BIT brings back the caller's list base but leaves the matrix or raster
// position where the text ended.
void CallTextLists(GLuint listBase, const std::string& text) {
  if (text.empty()) return;
  glPushAttrib(GL_LIST_BIT);
  glListBase(listBase);
  glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
  glPopAttrib();
}

void PrintOutlineText(GLuint fontBase, const char* format, ...) {
  if (!format) return;
  char text[256];
  va_list ap;
  // Longer text is cut to 255 characters.
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  CallTextLists(fontBase, vdata::WithoutNegativeZero(text).c_str());
}

}  // namespace scene
