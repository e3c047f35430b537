#define GL_GLEXT_PROTOTYPES 1
#include "viewer/scene/bitmap_glyphs.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "viewer/scene/mesh.h"
#include "viewer/scene/textfont.h"

namespace scene {

namespace {

// One character as glBitmap draws it: the box of its set pixels relative to
// the raster position rounded down to the pixel, its place in the atlas, and
// the advance of the raster position.
struct Glyph {
  int dx = 0, dy = 0, w = 0, h = 0;  // w = 0: no set pixel
  int tx = 0, ty = 0;                // texel of the box's lower left corner
  int advance = 0;
};

constexpr int kFirst = 1, kLast = 255;  // the codes freeglut draws
constexpr int kFonts = 2;               // Helvetica 10, Helvetica 12

struct Fonts {
  Glyph glyph[kFonts][kLast + 1];
  int texW = 0, texH = 0;
  std::vector<unsigned char> texels;  // alpha, texW x texH, row 0 at the bottom
  bool ok = false;
};

int FontIndex(void* font) { return font == Helvetica10() ? 0 : 1; }
void* FontOf(int index) { return index == 0 ? Helvetica10() : Helvetica12(); }

bool HasExtension(const char* name) {
  const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!all) return false;
  const size_t n = std::strlen(name);
  for (const char* p = all; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Every character drawn once by freeglut into a framebuffer object, white on
// black, each in a cell of its own, and read back.
// Boxes packed in rows into a texture width texels wide, left to right
// from texel (1, 1), with a clear texel between neighbours.
struct Shelves {
  int width;
  int x = 1, y = 1, shelf = 0;
  void Place(int w, int h, int& tx, int& ty) {
    if (x + w + 1 > width) x = 1, y += shelf + 1, shelf = 0;
    tx = x, ty = y;
    x += w + 1;
    shelf = std::max(shelf, h);
  }
  // The least power of two that holds the rows.
  int Height() const {
    int h = 1;
    while (h < y + shelf + 1) h *= 2;
    return h;
  }
};

// Saves the client's pixel-store state (glPopClientAttrib gives it back) and
// unpacks texel rows byte-packed from their start, as the atlas lays them out.
void PushTightUnpacking() {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

constexpr int kCellW = 32, kCellH = 40, kOriginX = 8, kOriginY = 12;
constexpr int kCellsPerRow = 32;
constexpr int kRowsPerFont = (kLast - kFirst + 1 + kCellsPerRow - 1) / kCellsPerRow;

bool Capture(Fonts& f) {
  const int W = kCellW * kCellsPerRow, H = kCellH * kRowsPerFont * kFonts;
  GLint drawFb = 0, readFb = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFb);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFb);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  GLuint fb = 0, rb = 0;
  glGenFramebuffers(1, &fb);
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, W, H);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  std::vector<unsigned char> px;
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, W, H);
    for (GLenum cap : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_STENCIL_TEST,
                       GL_SCISSOR_TEST, GL_COLOR_LOGIC_OP, GL_FOG, GL_LIGHTING, GL_DITHER})
      glDisable(cap);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    for (int font = 0; font < kFonts; ++font)
      for (int c = kFirst; c <= kLast; ++c) {
        const int cell = c - kFirst, row = font * kRowsPerFont + cell / kCellsPerRow;
        glWindowPos2i((cell % kCellsPerRow) * kCellW + kOriginX, row * kCellH + kOriginY);
        glutBitmapCharacter(FontOf(font), c);
      }
    glFinish();
    px.resize(static_cast<size_t>(W) * H);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RED, GL_UNSIGNED_BYTE, px.data());
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFb));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFb));
  glDeleteRenderbuffers(1, &rb);
  glDeleteFramebuffers(1, &fb);
  glPopClientAttrib();
  glPopAttrib();
  if (!complete || glGetError() != GL_NO_ERROR) return false;

  // The boxes, packed in rows into an alpha texture 512 texels wide with a
  // clear texel between neighbours.
  const int texW = 512;
  Shelves shelves{texW};
  for (int font = 0; font < kFonts; ++font)
    for (int c = kFirst; c <= kLast; ++c) {
      Glyph& g = f.glyph[font][c];
      g.advance = glutBitmapWidth(FontOf(font), c);
      const int cell = c - kFirst, row = font * kRowsPerFont + cell / kCellsPerRow;
      const int x0 = (cell % kCellsPerRow) * kCellW, y0 = row * kCellH;
      int lx = kCellW, ly = kCellH, hx = -1, hy = -1;
      for (int j = 0; j < kCellH; ++j)
        for (int i = 0; i < kCellW; ++i)
          if (px[static_cast<size_t>(y0 + j) * W + x0 + i] > 127) {
            lx = std::min(lx, i), hx = std::max(hx, i);
            ly = std::min(ly, j), hy = std::max(hy, j);
          }
      if (hx < 0) continue;
      g.dx = lx - kOriginX, g.dy = ly - kOriginY;
      g.w = hx - lx + 1, g.h = hy - ly + 1;
      shelves.Place(g.w, g.h, g.tx, g.ty);
    }
  const int texH = shelves.Height();
  f.texW = texW, f.texH = texH;
  f.texels.assign(static_cast<size_t>(texW) * texH, 0);
  for (int font = 0; font < kFonts; ++font)
    for (int c = kFirst; c <= kLast; ++c) {
      const Glyph& g = f.glyph[font][c];
      const int cell = c - kFirst, row = font * kRowsPerFont + cell / kCellsPerRow;
      const int x0 = (cell % kCellsPerRow) * kCellW + kOriginX + g.dx, y0 = row * kCellH + kOriginY + g.dy;
      for (int j = 0; j < g.h; ++j)
        for (int i = 0; i < g.w; ++i)
          if (px[static_cast<size_t>(y0 + j) * W + x0 + i] > 127)
            f.texels[static_cast<size_t>(g.ty + j) * texW + g.tx + i] = 255;
    }
  return true;
}

// The corners' raster position in window space, rounded down as glBitmap
// rounds it, plus their pixel offset (texture coordinates r and q); a raster
// position outside the view volume sends every corner beyond it.
const char kProgram[] =
    "!!ARBvp1.0\n"
    "PARAM mvp[4] = { state.matrix.mvp };\n"
    "PARAM vp = program.env[0];\n"   // viewport x, y, width / 2, height / 2
    "PARAM inv = program.env[1];\n"  // 2 / width, 2 / height
    "PARAM k = { 1.0, 0.0001, 0.0, 2.0 };\n"
    "TEMP clip, ndc, win, a, o;\n"
    "DP4 clip.x, mvp[0], vertex.position;\n"
    "DP4 clip.y, mvp[1], vertex.position;\n"
    "DP4 clip.z, mvp[2], vertex.position;\n"
    "DP4 clip.w, mvp[3], vertex.position;\n"
    "RCP a.w, clip.w;\n"
    "MUL ndc.xy, clip, a.w;\n"
    "ADD ndc.xy, ndc, k.x;\n"
    "MAD win.xy, ndc, vp.zwzw, vp.xyxy;\n"
    "ADD win.xy, win, k.y;\n"
    "FLR win.xy, win;\n"
    "ADD win.xy, win, vertex.texcoord[0].zwzw;\n"
    "SUB win.xy, win, vp.xyxy;\n"
    "MAD ndc.xy, win, inv.xyxy, -k.x;\n"
    "MUL o.xy, ndc, clip.w;\n"
    "MOV o.zw, clip;\n"
    "ABS a.xyz, clip;\n"
    "SUB a.xyz, a, clip.w;\n"
    "MAX a.x, a.x, a.y;\n"
    "MAX a.x, a.x, a.z;\n"
    "SGE a.x, k.z, a.x;\n"
    "SUB o, o, k.wwwx;\n"
    "MAD result.position, o, a.x, k.wwwx;\n"
    "MOV result.color, vertex.color;\n"
    "MOV result.texcoord[0].xy, vertex.texcoord[0];\n"
    "MOV result.texcoord[0].zw, k.zzzx;\n"
    "END\n";

struct ContextGlyphs {
  const Fonts* fonts = nullptr;
  GLuint texture = 0, program = 0;
  float sx = 0, sy = 0;  // 1 / texture size
  // Tells this record from the one of a context made later at the same
  // address (so that lists kept for the old one are never called).
  unsigned serial = 0;
};

unsigned g_context_serial = 0;

std::map<const void*, ContextGlyphs>& Contexts() {
  static std::map<const void*, ContextGlyphs> contexts;
  return contexts;
}

const Fonts* TheFonts() {
  static std::unique_ptr<Fonts> fonts;
  static bool tried = false;
  if (!tried) {
    tried = true;
    auto f = std::make_unique<Fonts>();
    EnsureGlut();
    if (Capture(*f)) {
      f->ok = true;
      fonts = std::move(f);
    }
  }
  return fonts.get();
}

int g_build_depth = 0;
bool g_enabled = true;

const ContextGlyphs* Current() {
  auto it = Contexts().find(CurrentGlContextKey());
  if (it == Contexts().end() || it->second.program == 0) return nullptr;
  return &it->second;
}

}  // namespace

bool PrepareBitmapGlyphs() {
  const void* key = CurrentGlContextKey();
  if (!key) return false;
  GLint mode = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  auto it = Contexts().find(key);
  // A context made later at the address of a released one holds none of its objects.
  if (it != Contexts().end() && it->second.program != 0 &&
      (!glIsTexture(it->second.texture) || !glIsProgramARB(it->second.program)))
    Contexts().erase(it), it = Contexts().end();
  if (it != Contexts().end()) return it->second.program != 0;
  if (mode != GL_RENDER) return false;
  ContextGlyphs& c = Contexts()[key];
  c.serial = ++g_context_serial;
  if (!HasExtension("GL_ARB_vertex_program") || !HasExtension("GL_ARB_framebuffer_object")) return false;
  const Fonts* fonts = TheFonts();
  if (!fonts) return false;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint boundTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  PushTightUnpacking();
  glGenTextures(1, &c.texture);
  glBindTexture(GL_TEXTURE_2D, c.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, fonts->texW, fonts->texH, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
               fonts->texels.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
  glPopClientAttrib();
  GLint boundProgram = 0;
  glGetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &boundProgram);
  glGenProgramsARB(1, &c.program);
  glBindProgramARB(GL_VERTEX_PROGRAM_ARB, c.program);
  glProgramStringARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(sizeof kProgram - 1),
                     kProgram);
  GLint errorAt = -1;
  glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorAt);
  glBindProgramARB(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(boundProgram));
  if (errorAt != -1 || glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &c.texture);
    glDeleteProgramsARB(1, &c.program);
    c.texture = c.program = 0;
    return false;
  }
  c.fonts = fonts;
  c.sx = 1.0f / static_cast<float>(fonts->texW);
  c.sy = 1.0f / static_cast<float>(fonts->texH);
  return true;
}

void UpdateBitmapGlyphViewport() {
  if (!CurrentGlContextKey()) return;
  const ContextGlyphs* c = Current();
  if (!c) return;
  GLint v[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, v);
  if (v[2] <= 0 || v[3] <= 0) return;
  const float hw = 0.5f * static_cast<float>(v[2]), hh = 0.5f * static_cast<float>(v[3]);
  glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 0, static_cast<float>(v[0]), static_cast<float>(v[1]), hw, hh);
  glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, 1, 1.0f / hw, 1.0f / hh, 0, 0);
}

void BeginGlyphBuild() { ++g_build_depth; }
void EndGlyphBuild() {
  if (g_build_depth > 0) --g_build_depth;
}

void SetBitmapGlyphsEnabled(bool on) { g_enabled = on; }
bool BitmapGlyphsEnabled() { return g_enabled; }

namespace {

// The texts' quads of a run, four corners a character that draws pixels.
void AppendCorners(const ContextGlyphs& c, void* fontKey, float x, float y, float z, const std::string& text,
                   std::vector<GlyphCorner>& out) {
  const Glyph* font = c.fonts->glyph[FontIndex(fontKey)];
  int pen = 0;
  for (unsigned char ch : text) {
    if (ch < kFirst) continue;  // freeglut draws nothing for it
    const Glyph& g = font[ch];
    if (g.w > 0) {
      const float x0 = static_cast<float>(pen + g.dx), y0 = static_cast<float>(g.dy);
      const float x1 = x0 + static_cast<float>(g.w), y1 = y0 + static_cast<float>(g.h);
      const float s0 = static_cast<float>(g.tx) * c.sx, t0 = static_cast<float>(g.ty) * c.sy;
      const float s1 = static_cast<float>(g.tx + g.w) * c.sx, t1 = static_cast<float>(g.ty + g.h) * c.sy;
      out.push_back({s0, t0, x0, y0, x, y, z});
      out.push_back({s1, t0, x1, y0, x, y, z});
      out.push_back({s1, t1, x1, y1, x, y, z});
      out.push_back({s0, t1, x0, y1, x, y, z});
    }
    pen += g.advance;
  }
}

// The glyph program and atlas of the current context when the quads may be
// used here: a render-mode build in a context that has them.
const ContextGlyphs* QuadsHere() {
  if (!g_enabled || g_build_depth == 0 || !CurrentGlContextKey()) return nullptr;
  GLint mode = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  if (mode != GL_RENDER) return nullptr;
  return Current();
}

// The state the quads are drawn in, pushed and set; EndQuadState restores it.
void BeginQuadState(const ContextGlyphs& c, GLuint texture) {
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_POLYGON_STIPPLE);
  glDisable(GL_POLYGON_SMOOTH);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_VERTEX_PROGRAM_ARB);
  glBindProgramARB(GL_VERTEX_PROGRAM_ARB, c.program);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.5f);
}

void EndQuadState() { glPopAttrib(); }

// The quads in one draw: a list compiles them as one batch, however many
// texts they come from.
void DrawCorners(const std::vector<GlyphCorner>& corners) {
  if (corners.empty()) return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_INDEX_ARRAY);
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  glDisableClientState(GL_FOG_COORD_ARRAY);
  glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
  glClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  const GLsizei stride = sizeof(GlyphCorner);
  glTexCoordPointer(4, GL_FLOAT, stride, &corners[0].s);
  glVertexPointer(3, GL_FLOAT, stride, &corners[0].x);
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(corners.size()));
  glPopClientAttrib();
}

template <class T>
bool SameItems(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

}  // namespace

BitmapTextRun::BitmapTextRun(void* font) : font_(font) {
  EnsureGlut();
  const ContextGlyphs* c = QuadsHere();
  if (!c) return;
  glyphs_ = c;
  BeginQuadState(*c, c->texture);
}

BitmapTextRun::~BitmapTextRun() {
  if (!glyphs_) return;
  DrawCorners(corners_);
  EndQuadState();
}

void BitmapTextRun::Text(float x, float y, float z, const std::string& text) {
  if (!glyphs_) {
    glRasterPos3f(x, y, z);
    DrawBitmapString(font_, text);
    return;
  }
  AppendCorners(*static_cast<const ContextGlyphs*>(glyphs_), font_, x, y, z, text, corners_);
}

void GlyphQuadList::Texts::clear() {
  at.clear();
  chars.clear();
  ends.clear();
}

bool GlyphQuadList::Texts::SameWords(const Texts& o) const { return chars == o.chars && SameItems(ends, o.ends); }

bool GlyphQuadList::Texts::operator==(const Texts& o) const { return SameWords(o) && SameItems(at, o.at); }

GlyphQuadList::~GlyphQuadList() {
  if (context_ == nullptr || context_ != CurrentGlContextKey()) return;
  if (list_ != 0) glDeleteLists(list_, 1);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool GlyphQuadList::Begin(void* font) {
  EnsureGlut();
  glyphs_ = QuadsHere();
  font_ = font;
  next_.clear();
  return glyphs_ != nullptr;
}

void GlyphQuadList::Text(float x, float y, float z, const std::string& text) {
  if (!glyphs_) return;
  next_.at.insert(next_.at.end(), {x, y, z});
  next_.chars += text;
  next_.ends.push_back(static_cast<unsigned>(next_.chars.size()));
}

// Every text's pixels, as glBitmap draws them one character after the other,
// put together once in a texture of the list's own (a text met again shares
// its picture), so that a text becomes one quad. False when they do not fit.
bool GlyphQuadList::MakeTexture(const void* glyphs) {
  const auto& c = *static_cast<const ContextGlyphs*>(glyphs);
  const Fonts& f = *c.fonts;
  const Glyph* font = f.glyph[FontIndex(font_)];
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  const int texW = std::min(1024, static_cast<int>(maxSize));
  const size_t count = next_.ends.size();
  boxes_.assign(count, Box{});
  std::map<std::string, size_t> first;  // text -> its first label
  Shelves shelves{texW};
  for (size_t k = 0, begin = 0; k < count; begin = next_.ends[k++]) {
    const std::string text = next_.chars.substr(begin, next_.ends[k] - begin);
    auto [it, fresh] = first.emplace(text, k);
    if (!fresh) {
      boxes_[k] = boxes_[it->second];
      continue;
    }
    int pen = 0, lx = 0, ly = 0, hx = 0, hy = 0;
    bool any = false;
    for (unsigned char ch : text) {
      if (ch < kFirst) continue;
      const Glyph& g = font[ch];
      if (g.w > 0) {
        const int gx = pen + g.dx;
        lx = any ? std::min(lx, gx) : gx, hx = any ? std::max(hx, gx + g.w) : gx + g.w;
        ly = any ? std::min(ly, g.dy) : g.dy, hy = any ? std::max(hy, g.dy + g.h) : g.dy + g.h;
        any = true;
      }
      pen += g.advance;
    }
    if (!any) continue;
    Box& b = boxes_[k];
    b.dx = lx, b.dy = ly, b.w = hx - lx, b.h = hy - ly;
    if (b.w + 2 > texW) return false;
    shelves.Place(b.w, b.h, b.tx, b.ty);
  }
  const int texH = shelves.Height();
  if (texH > maxSize) return false;
  std::vector<unsigned char> texels(static_cast<size_t>(texW) * texH, 0);
  for (const auto& [text, k] : first) {
    const Box& b = boxes_[k];
    if (b.w == 0) continue;
    int pen = 0;
    for (unsigned char ch : text) {
      if (ch < kFirst) continue;
      const Glyph& g = font[ch];
      for (int j = 0; j < g.h; ++j)
        for (int i = 0; i < g.w; ++i)
          if (f.texels[static_cast<size_t>(g.ty + j) * f.texW + g.tx + i])
            texels[static_cast<size_t>(b.ty + g.dy - b.dy + j) * texW + b.tx + pen + g.dx - b.dx + i] = 255;
      pen += g.advance;
    }
  }
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  PushTightUnpacking();
  if (texture_ == 0) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, texW, texH, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  glPopClientAttrib();
  sx_ = 1.0f / static_cast<float>(texW), sy_ = 1.0f / static_cast<float>(texH);
  return true;
}

bool GlyphQuadList::End() {
  const auto* c = static_cast<const ContextGlyphs*>(glyphs_);
  glyphs_ = nullptr;
  if (!c) return false;
  const void* context = CurrentGlContextKey();
  // A list of another context, or of an earlier context at this one's
  // address, is not this context's to call or to replace.
  const bool here = list_ != 0 && context_ == context && serial_ == c->serial && glIsList(list_) == GL_TRUE &&
                    (texture_ == 0 || glIsTexture(texture_) == GL_TRUE);
  const bool sameFont = here && keptFont_ == font_;
  if (sameFont && kept_ == next_) return true;
  if (!here) {
    list_ = glGenLists(1);
    texture_ = 0, ownTexture_ = false;
  }
  if (list_ == 0) return false;
  context_ = context, serial_ = c->serial, keptFont_ = font_;
  // The texts' pictures stay while only their places change (the deformed
  // shape through the stages).
  if (!(sameFont && ownTexture_ && kept_.SameWords(next_))) ownTexture_ = MakeTexture(c);
  std::vector<GlyphCorner> corners;
  if (ownTexture_) {
    corners.reserve(4 * boxes_.size());
    for (size_t k = 0; k < boxes_.size(); ++k) {
      const Box& b = boxes_[k];
      if (b.w == 0) continue;
      const float x = next_.at[3 * k], y = next_.at[3 * k + 1], z = next_.at[3 * k + 2];
      const float x0 = static_cast<float>(b.dx), y0 = static_cast<float>(b.dy);
      const float x1 = static_cast<float>(b.dx + b.w), y1 = static_cast<float>(b.dy + b.h);
      const float s0 = static_cast<float>(b.tx) * sx_, t0 = static_cast<float>(b.ty) * sy_;
      const float s1 = static_cast<float>(b.tx + b.w) * sx_, t1 = static_cast<float>(b.ty + b.h) * sy_;
      corners.push_back({s0, t0, x0, y0, x, y, z});
      corners.push_back({s1, t0, x1, y0, x, y, z});
      corners.push_back({s1, t1, x1, y1, x, y, z});
      corners.push_back({s0, t1, x0, y1, x, y, z});
    }
  } else {
    // Too many texts for one texture: a quad per character from the atlas.
    for (size_t k = 0, begin = 0; k < next_.ends.size(); begin = next_.ends[k++])
      AppendCorners(*c, font_, next_.at[3 * k], next_.at[3 * k + 1], next_.at[3 * k + 2],
                    next_.chars.substr(begin, next_.ends[k] - begin), corners);
  }
  glNewList(list_, GL_COMPILE);
  BeginQuadState(*c, ownTexture_ ? texture_ : c->texture);
  DrawCorners(corners);
  EndQuadState();
  glEndList();
  std::swap(kept_, next_);
  return true;
}

void GlyphQuadList::Call() const {
  if (list_ != 0 && context_ == CurrentGlContextKey()) glCallList(list_);
}

}  // namespace scene
