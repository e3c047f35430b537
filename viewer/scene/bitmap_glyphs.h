// Bitmap text as textured quads.
//
// freeglut draws a character of a bitmap font with one glBitmap call, which
// Mesa's software renderer turns into a draw of its own: several thousand
// number labels cost a third of a second a frame. The same pixels can come
// from one texture: every character of the two Helvetica fonts is drawn once
// by freeglut into an offscreen buffer and read back, so the atlas holds
// exactly the bits glBitmap would draw; a label then becomes one quad per
// character in the display list. A small vertex program puts every corner of
// those quads at the label's raster position, rounded down to the pixel as
// glBitmap rounds it, plus the character's whole-pixel offset, under whatever
// matrices and viewport are current when the list is called; a label whose
// raster position lies outside the view volume is dropped whole, like a
// bitmap at an invalid raster position. The text keeps its colour (the current
// colour), its depth (the raster position's) and its pixels.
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
  struct Corner {
    float s, t, dx, dy;  // atlas texel, pixel offset from the raster position
    float x, y, z;       // raster position
  };
  void Flush();

  void* font_;
  const void* glyphs_ = nullptr;
  std::vector<Corner> corners_;
};

}  // namespace scene
