// Text in the scene.
//
// Bitmap text goes through freeglut's bitmap fonts at the current raster
// position (glutInit is run once, on the first use). The outline-font and
// bitmap-font display lists are built from FreeType glyphs of the DejaVu
// fonts: an outline glyph is the character's filled outline, one em high,
// tessellated by GLU into triangles, and ends by moving the current position
// on by the glyph's advance; a bitmap glyph is a glBitmap of the character
// with its advance. Lists belong to the GL context that was current when they
// were built, and text is drawn at whatever list base the caller holds.
#pragma once
#include <GL/gl.h>

#include <string>

namespace scene {

// Runs glutInit once for the process (the bitmap fonts need it).
void EnsureGlut();

// freeglut's Helvetica 10 and 12 bitmap fonts.
void* Helvetica10();
void* Helvetica12();

// Draws text at the current raster position in a freeglut bitmap font.
void DrawBitmapString(void* font, const std::string& text);
// Width of the text in pixels in that font.
int BitmapStringWidth(void* font, const std::string& text);

// The font files the lists are made from.
std::string OutlineFontFile();
std::string BitmapFontFile();

// Generates count lists and fills list base + c with the outline glyph of
// character c (Latin-1) for c = 0 .. count - 2, the last list staying empty.
// Returns the base, or 0 when no lists or no font are available.
GLuint BuildOutlineFontLists(int count = 256);
// Generates count lists holding the bitmaps of characters first .. first +
// count - 1 in a bold monospaced face, pixelHeight pixels high. Returns the
// base (the list of character first) or 0.
GLuint BuildBitmapFontLists(int first = 32, int count = 96, int pixelHeight = 24);

// Advance of character c in the outline font, in em units (0 when none).
float OutlineAdvance(unsigned char c);

// Draws text through lists at listBase (list base + character code).
void CallTextLists(GLuint listBase, const std::string& text);

// printf-style text through the outline lists at fontBase (the list of
// character 0). Nothing for a null format; the text is cut to 255 characters.
void PrintOutlineText(GLuint fontBase, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace scene
