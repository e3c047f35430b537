// Bitmap text as textured quads.
//
// freeglut draws a character of a bitmap font with one glBitmap call, which
// Mesa's software renderer turns into a draw of its own: several thousand
// number labels cost a third of a second a frame. The same pixels can come
// from one texture: every character of the two Helvetica fonts is drawn once
// by freeglut into an offscreen buffer and read back, so the atlas holds
// exactly the bits glBitmap would draw; a label then becomes one quad per
// character in the display list (one quad per text in the label lists that
// a picture keeps from one build to the next, GlyphQuadList below). A small
// vertex program puts every corner of those quads at the label's raster
// position, rounded down to the pixel as glBitmap rounds it, plus the
// character's whole-pixel offset, under whatever matrices and viewport are
// current when the list is called; a label whose raster position lies
// outside the view volume is dropped whole, like a bitmap at an invalid
// raster position. The text keeps its colour (the current colour), its depth
// (the raster position's) and its pixels.
//
// The quads are used only while a list is compiled in render mode between
// BeginGlyphBuild and EndGlyphBuild, in a context where PrepareBitmapGlyphs
// succeeded; anywhere else (selection and feedback builds, direct calls, a
// context without framebuffer objects or vertex programs) the text is drawn
// with glBitmap as before. UpdateBitmapGlyphViewport must run before such a
// list is called, so the program knows the viewport it draws into.
#pragma once
#include <string>
#include <vector>

namespace scene {

// Makes the atlas and the program of the current context, once per context;
// false when the context cannot draw glyph quads. Must not run while a list
// is being compiled.
bool PrepareBitmapGlyphs();
// Hands the current viewport to the program of the current context (nothing
// when it has none).
void UpdateBitmapGlyphViewport();

// Marks the compilation of a list that may hold glyph quads (nested calls
// count), and its end.
void BeginGlyphBuild();
void EndGlyphBuild();

// For tests and benchmarks: false draws every text with glBitmap.
void SetBitmapGlyphsEnabled(bool on);
bool BitmapGlyphsEnabled();

// One corner of a character's quad.
struct GlyphCorner {
  float s, t, dx, dy;  // atlas texel, pixel offset from the raster position
  float x, y, z;       // raster position
};

// Draws a run of texts in one bitmap font (Helvetica 10 or 12), each at its
// own raster position, in the current colour. The GL state the quads need is
// set once for the run and restored at its end. With quads the texts are
// gathered and drawn at the end of the run in one draw, in the order given
// (what is drawn between the texts comes before them all): a run that draws
// quads lives in a render-mode build, where selection names do nothing, so
// callers push names between the texts only when Quads() is false.
class BitmapTextRun {
 public:
  explicit BitmapTextRun(void* font);
  ~BitmapTextRun();
  BitmapTextRun(const BitmapTextRun&) = delete;
  BitmapTextRun& operator=(const BitmapTextRun&) = delete;

  // The text with its raster position at (x, y, z) in scene coordinates.
  void Text(float x, float y, float z, const std::string& text);
  // True when the run draws quads (false: glBitmap).
  bool Quads() const { return glyphs_ != nullptr; }

 private:
  void* font_;
  const void* glyphs_ = nullptr;
  std::vector<GlyphCorner> corners_;
};

// A run of texts kept as quads in a list of its own, so that a picture whose
// texts stay the same from one build to the next (the numbers of a frame
// through a stage step) calls that list instead of compiling the quads
// again. Each text is one quad: the texts' pictures, made from the atlas's
// characters as glBitmap would draw them in a row, are kept in a texture of
// the list's own, made again only when the words change. The texts are given between Begin and End in a render-mode build
// of a context that draws quads, before the build's own list is opened (a
// list cannot be compiled inside another); Call then draws them from inside
// that list, as a BitmapTextRun of the same texts would.
class GlyphQuadList {
 public:
  GlyphQuadList() = default;
  ~GlyphQuadList();  // the list is deleted when its context is current
  GlyphQuadList(const GlyphQuadList&) = delete;
  GlyphQuadList& operator=(const GlyphQuadList&) = delete;

  // False (and the texts are ignored) where quads are not drawn.
  bool Begin(void* font);
  void Text(float x, float y, float z, const std::string& text);
  // Compiles the texts into the list unless it holds exactly these in this
  // context already; false when there is no list to call.
  bool End();
  void Call() const;

 private:
  // Texts as given: raster positions (x, y, z each), characters, and where
  // each text ends in them.
  struct Texts {
    std::vector<float> at;
    std::string chars;
    std::vector<unsigned> ends;
    void clear();
    bool SameWords(const Texts& o) const;
    bool operator==(const Texts& o) const;
  };
  // A text's picture: its box from the raster position rounded down, in
  // pixels, and its texel in the list's texture (w = 0: no set pixel).
  struct Box {
    int dx = 0, dy = 0, w = 0, h = 0, tx = 0, ty = 0;
  };
  bool MakeTexture(const void* glyphs);

  const void* glyphs_ = nullptr;  // while gathering
  void* font_ = nullptr;
  Texts next_;
  // What the list holds, and where.
  unsigned list_ = 0;
  const void* context_ = nullptr;
  unsigned serial_ = 0;  // of the context's glyph record
  void* keptFont_ = nullptr;
  Texts kept_;
  // The texts' pictures, when they fit one texture.
  unsigned texture_ = 0;
  bool ownTexture_ = false;
  std::vector<Box> boxes_;
  float sx_ = 0, sy_ = 0;  // 1 / texture size
};

}  // namespace scene
