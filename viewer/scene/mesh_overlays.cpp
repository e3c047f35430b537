// Eye-space legend bars and columns, and the mesh's text and texture
// utilities. Each overlay resets the model-view matrix and works in eye
// space; the caller's matrix and attributes are restored afterwards.
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "viewer/scene/bitmapfile.h"
#include "viewer/scene/legendmath.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/textfont.h"
#include "viewer/data/number_text.h"

namespace {

// A mesh with no camera at index 0 counts as projection 0, so the bar layout still gets a defined
// code.
int Projection(const CMesh3d& mesh) {
  const CCameraView* cam = mesh.camera.GetAt(0);
  return cam ? cam->GetProjection() : 0;
}

// The layout supplies one box shape and a step, and the loop stamps that shape once per box in a
// colour from the table. With fill false the caller's polygon mode stays in force, so a caller in
// GL_LINE mode gets outlined boxes.
void DrawBar(const CMesh3d& mesh, const CSpectrumTable& table, scene::LegendBar bar, int count, bool fill) {
  const scene::LegendBarLayout l = scene::LegendBarLayoutFor(bar, Projection(mesh), count);
  // GL_POLYGON_BIT covers the polygon mode and GL_CURRENT_BIT the colour, the two attributes
  // changed below. Each push needs its pop at the end, or the GL stacks drift with every frame.
  glPushAttrib(GL_POLYGON_BIT | GL_CURRENT_BIT);
  glPushMatrix();
  if (fill) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glLoadIdentity();
  glTranslatef(l.startX, l.startY, l.startZ);
  for (int i = 0; i < l.boxes; ++i) {
    // The translations add up, and the first comes before the first box: box 0 lies one step from
    // startY and box 2 three steps.
    glTranslatef(0.0f, l.step, 0.0f);
    // The entry is narrowed to eight bits, so the index passed to the table stays within 0 to 255.
    const std::uint8_t e = static_cast<std::uint8_t>(scene::LegendBoxEntry(bar, i, l.boxes));
    glColor3ub(table.GetRed(e), table.GetGreen(e), table.GetBlue(e));
    glBegin(GL_QUADS);
    glVertex3f(l.right, l.bottom, 0.0f);
    glVertex3f(l.left, l.bottom, 0.0f);
    glVertex3f(l.left, l.top, 0.0f);
    glVertex3f(l.right, l.top, 0.0f);
    glEnd();
  }
  glPopMatrix();
  glPopAttrib();
}

// One text item of a legend column, in eye space.
void ColumnText(GLuint base, float x, float y, float z, float sx, float sy, float r, float g, float b,
                const std::string& text) {
  // Starting from the identity keeps items independent of the one drawn before. The matrix and
  // colour are overwritten without being saved, so the caller must have pushed both. The
  // translation precedes the scale so that x, y and z stay in unscaled eye units.
  glLoadIdentity();
  glTranslatef(x, y, z);
  glScalef(sx, sy, 1.0f);
  glColor3f(r, g, b);
  scene::CallTextLists(base, text);
}

void Head(GLuint base, float x, float y, float z, const std::string& text) {
  ColumnText(base, x, y, z, 0.15f, 0.17f, 0.0f, 0.0f, 0.3f, text);
}

// Draws row i of a column whose row 0 stands at (x, y, z). Like ColumnText, it relies on the
// caller having saved the matrix and colour.
void Entry(GLuint base, float x, float y, float z, int i, const std::string& text) {
  glLoadIdentity();
  glTranslatef(x, y, z);
  glScalef(0.16f, 0.16f, 1.0f);
  glColor3f(0.25f, 0.0f, 0.0f);
  // This offset follows the scale and is therefore shrunk by it: one row is 0.79 * 0.16 = 0.1264
  // eye units. With y = -0.2, row 2 lands at -0.2 - 0.2528 = -0.4528.
  glTranslatef(0.0f, -0.79f * static_cast<float>(i), 0.0f);
  scene::CallTextLists(base, text);
}

}  // namespace

void CMesh3d::DrawTwentyStepLegendBar(const CSpectrumTable& table) {
  DrawBar(*this, table, scene::LegendBar::kTwentyStep, 0, true);
}

void CMesh3d::DrawMemberTypeLegendBar(const CSpectrumTable& table) {
  const CModelSummary* s = Summary();
  // Without a model summary the count is 0, and the layout decides how many boxes that gives.
  int n = s ? s->GetMemberTypeCount() + s->GetMemberTypeCount2() : 0;
  DrawBar(*this, table, scene::LegendBar::kMemberType, n, true);
}

// Unlike the twenty-step and member-type bars, this one and the load-group bar keep the caller's
// polygon mode.
void CMesh3d::DrawSevenStepLegendBar(const CSpectrumTable& table) {
  DrawBar(*this, table, scene::LegendBar::kSevenStep, 0, false);
}

void CMesh3d::DrawLoadGroupLegendBar(const CSpectrumTable& table) {
  DrawBar(*this, table, scene::LegendBar::kLoadGroup, load_group_count, false);
}

void CMesh3d::DrawLegendValueColumn() {
  // A base of 0 means there are no outline font lists. The return comes before the pushes so that
  // the stacks stay balanced.
  if (outline_font_base == 0) return;
  glPushAttrib(GL_CURRENT_BIT);
  glPushMatrix();
  Head(outline_font_base, 2.0f, 0.2f, -5.0f, caption);
  // The rows follow the order of this vector, with its first value at the top and each later one a
  // row lower.
  const std::vector<float> values = scene::LegendValues(legend_min, legend_max);
  for (int i = 0; i < static_cast<int>(values.size()); ++i)
    Entry(outline_font_base, 3.3f, -0.2f, -5.0f, i, scene::FormatLegendValue(values[i]));
  glPopMatrix();
  glPopAttrib();
}

void CMesh3d::DrawLegendNumberColumn() {
  if (outline_font_base == 0) return;
  glPushAttrib(GL_CURRENT_BIT);
  glPushMatrix();
  Head(outline_font_base, 2.25f, 1.25f, -5.0f, caption);
  char text[16];
  // The width of 4 right-aligns the number, giving three spaces and then the 1.
  std::snprintf(text, sizeof text, "%4d", 1);
  Entry(outline_font_base, 3.3f, 1.04f, -5.0f, 0, text);
  glPopMatrix();
  glPopAttrib();
}

void CMesh3d::DrawSupportRestraintLegend() {
  if (outline_font_base == 0) return;
  glPushAttrib(GL_CURRENT_BIT);
  glPushMatrix();
  Head(outline_font_base, 2.6f, 0.0f, -5.0f, "SUPPORT RESTRAINTS");
  const std::vector<std::string>& lines = scene::SupportRestraintLegendLines();
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) Entry(outline_font_base, 3.3f, -0.2f, -5.0f, i, lines[i]);
  glPopMatrix();
  glPopAttrib();
}

// Returns the pointer it was given, so a null argument is accepted and comes back as null.
int* CMesh3d::GetResultStageIndex(int* out) const {
  if (out) *out = result_stage_index;
  return out;
}

void CMesh3d::BuildBitmapFont() {
  // The old lists go first, because overwriting the base would lose the only handle to them. That
  // makes repeated calls possible, for instance through InitGLState.
  DeleteBitmapFont();
  bitmap_font_base = scene::BuildBitmapFontLists(32, 96, 24);
}

void CMesh3d::DeleteBitmapFont() {
  // The 96 must match the count used in BuildBitmapFont, or lists would leak or foreign ones be
  // deleted. Resetting the base to 0 afterwards turns a second call into a no-op and silences
  // PrintBitmapText.
  if (bitmap_font_base != 0) glDeleteLists(bitmap_font_base, 96);
  bitmap_font_base = 0;
}

// printf-style text through the mesh's bitmap-font lists (characters 32 to
// 127) at the current raster position.
void PrintBitmapText(const CMesh3d& mesh, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintBitmapText(const CMesh3d& mesh, const char* format, ...) {
  if (!format || mesh.bitmap_font_base == 0) return;
  char text[256];
  va_list ap;
  va_start(ap, format);
  // Longer text is cut to 255 characters plus the terminator.
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  // The first list belongs to character 32, so the base is shifted down by 32 to let character
  // codes select lists directly: 'A', code 65, reaches the list at bitmap_font_base + 33.
  scene::CallTextLists(mesh.bitmap_font_base - 32, vdata::WithoutNegativeZero(text).c_str());
}

// Needs a current GL context, since it sets GL state and builds the bitmap font lists there.
int CMesh3d::InitGLState() {
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  // With LEQUAL, a later fragment at exactly the same depth replaces the earlier one, which plain
  // GL_LESS would reject.
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  BuildBitmapFont();
  return 1;
}

int CMesh3d::DrawAnimatedCaption() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -1.0f);
  glColor3f(std::cos(caption_c1), std::sin(caption_c2), 1.0f - 0.5f * std::cos(caption_c1 + caption_c2));
  // The caption sways between x = -0.5 and -0.4 and between y = -0.35 and 0.35.
  glRasterPos2f(0.05f * std::cos(caption_c1) - 0.45f, 0.35f * std::sin(caption_c2));
  scene::PrintOutlineText(outline_font_base, "Pelix - %7.2f", caption_c1);
  // The phases advance per call and not per unit of time, so the speed follows the frame rate. The
  // first takes about 123 calls for a full turn, the second about 1257.
  caption_c1 += 0.051f;
  caption_c2 += 0.005f;
  return 1;
}

// Returns 0 if the file cannot be loaded, and the previous texture then stays as it was. On
// success the new texture is left bound.
int CMesh3d::LoadTextureBitmap() {
  std::unique_ptr<CBitmapImage> img = LoadBitmapFile(texture_file.c_str());
  if (!img) return 0;
  // One texture at a time: the previous one is released first.
  if (texture_name != 0) glDeleteTextures(1, &texture_name);
  glGenTextures(1, &texture_name);
  glBindTexture(GL_TEXTURE_2D, texture_name);
  GLint align;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
  // Rows are read as tightly packed. With an alignment of 4, a row of three RGB pixels, 9 bytes,
  // would be read as 12 and the image would shear. The caller's alignment is put back after the
  // upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, img->width, img->height, 0, GL_RGB, GL_UNSIGNED_BYTE, img->rgb.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, align);
  // Only level 0 is uploaded, and GL's default minification filter expects mipmaps, so without
  // this line the texture would be incomplete and not be applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return 1;
}

void CMesh3d::DrawTexturedSquare() {
  // The bitmap is read and uploaded again on every call. This happens before the attribute push,
  // so the new binding outlasts the pop; if loading fails, the square is still drawn but texturing
  // is not switched on here.
  const bool loaded = LoadTextureBitmap() == 1;
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT);
  glLoadIdentity();
  glTranslatef(-2.0f, 1.2f, -5.0f);
  if (loaded) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_name);
  }
  // With the translation above, the square spans x from -3 to -1 and y from 0.2 to 2.2 in eye
  // space, at z = -4.
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-1.0f, -1.0f, 1.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(1.0f, -1.0f, 1.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(1.0f, 1.0f, 1.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(-1.0f, 1.0f, 1.0f);
  glEnd();
  glPopAttrib();
}
