// The in-scene x-y response plot: curves of up to five result variables
// against the load stage or another variable, with grid, zero axes, legend,
// titles and tick labels at fixed eye-space places in front of the viewer.
#include <GL/gl.h>

#include <cmath>
#include <string>

#include "viewer/scene/mesh.h"
#include "viewer/scene/plot_layout.h"

namespace {

// DrawResponsePlot draws with this under a translation of -5, so the curves end up at eye z -10.1,
// while PlotText resets the matrix and its texts stay at -5.
constexpr float kPlotZ = -5.1f;  // the curves, grid and axes, behind the texts
constexpr float kTextZ = -5.0f;

// Variable 1 gives (0.2, 0.8, 0.2) and variable 3 gives (0.6, 0.4, 0.6); curve and legend entry
// share the colour through the variable number.
void SeriesColour(int k) { glColor3f(0.2f * k, 1.0f - 0.2f * k, 0.2f * k); }

}  // namespace

// Text through the outline-font lists, at (x, y) in eye space, scaled.
void CMesh3d::PlotText(const std::string& text, float x, float y, float scale, float angle) {
  // Replaces the modelview matrix and leaves it changed, so geometry that relies on the caller's
  // translation has to be drawn before the first text.
  glLoadIdentity();
  glTranslatef(x, y, kTextZ);
  if (angle != 0.0f) glRotatef(angle, 0.0f, 0.0f, 1.0f);
  glScalef(scale, scale, scale);
  if (outline_font_base == 0 || text.empty()) return;
  // Each byte is added to the current list base, which the caller must have set to
  // outline_font_base; unsigned bytes keep Latin-1 codes above 127 positive.
  glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}

int CMesh3d::DrawResponsePlot() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -5.0f);
  const CPlotData* def = plot_data[0].GetAt(0);
  if (!def) return 1;

  kx::PlotAxis xs{plot_x_min, plot_x_max, plot_x_auto, plot_x_tick, plot_x_label_every, plot_x_digits};
  kx::PlotAxis ys{plot_y_min, plot_y_max, plot_y_auto, plot_y_tick, plot_y_label_every, plot_y_digits};
  const kx::PlotLayout plot = kx::LayOutPlot(*def, plot_rows[0], xs, ys);
  // The layout may adjust the axes, so its results are kept in the members: with automatic
  // scaling, stages 1 to 4 leave plot_x_max at 4.
  plot_x_min = xs.min, plot_x_max = xs.max, plot_x_tick = xs.tick, plot_x_label_every = xs.label_every,
  plot_x_digits = xs.digits;
  plot_y_min = ys.min, plot_y_max = ys.max, plot_y_tick = ys.tick, plot_y_label_every = ys.label_every,
  plot_y_digits = ys.digits;

  // Curves.
  for (const auto& s : plot.series) {
    glLineWidth(1.0f);
    SeriesColour(s.variable);
    glBegin(GL_LINES);
    for (const kx::PlotSegment& g : s.segments) {
      glVertex3f(g.x0, g.y0, kPlotZ);
      glVertex3f(g.x1, g.y1, kPlotZ);
    }
    glEnd();
  }
  // Grid.
  glLineWidth(1.5f);
  glColor3f(0.0f, 0.0f, 0.3f);
  glBegin(GL_LINES);
  for (float p : plot.x.grid) {
    glVertex3f(p, -4.5f, kPlotZ);
    glVertex3f(p, 4.5f, kPlotZ);
  }
  for (float p : plot.y.grid) {
    glVertex3f(-4.5f, p, kPlotZ);
    glVertex3f(4.5f, p, kPlotZ);
  }
  glEnd();
  for (int i = 0; i < plot.x.too_many + plot.y.too_many; ++i) Message("TOO MANY GRIDLINES");
  // Zero axes.
  glLineWidth(1.0f);
  glColor3f(0.0f, 0.0f, 1.0f);
  glBegin(GL_LINES);
  if (plot.y.zero_axis) {
    glVertex3f(-4.5f, plot.y.zero_at, kPlotZ);
    glVertex3f(4.5f, plot.y.zero_at, kPlotZ);
  }
  if (plot.x.zero_axis) {
    glVertex3f(plot.x.zero_at, -4.5f, kPlotZ);
    glVertex3f(plot.x.zero_at, 4.5f, kPlotZ);
  }
  glEnd();

  // Texts.
  glMatrixMode(GL_MODELVIEW);
  // Glyphs are filled triangles and would show as wire outlines if a line polygon mode were still
  // set.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glListBase(outline_font_base);
  const float dark[3] = {0.0f, 0.0f, 0.3f};
  glColor3fv(dark);
  PlotText(plot.x_title, 2.7f, -2.3f, 0.35f);
  for (const auto& s : plot.series) {
    if (s.name.empty()) continue;
    SeriesColour(s.variable);
    // The row follows the variable number, not the drawing order: variable 1 sits at y 1.95 and
    // variable 3 at 1.45, with a gap if 2 is not plotted.
    PlotText(s.name + " ", 2.75f, 2.2f - 0.25f * s.variable, 0.35f);
  }
  glColor3fv(dark);
  // Estimates 0.15 units per character instead of summing glyph advances; four characters start at
  // -0.3.
  auto centred = [](const std::string& t) { return -0.15f * static_cast<float>(t.size()) / 2; };
  if (!plot_titles[1].empty()) PlotText(plot_titles[1], -3.45f, centred(plot_titles[1]), 0.3f, 90.0f);
  if (!plot_titles[0].empty()) PlotText(plot_titles[0], centred(plot_titles[0]), -2.85f, 0.3f);
  if (!plot_titles[2].empty()) PlotText(plot_titles[2], centred(plot_titles[2]), 2.55f, 0.3f);
  // Texts lie at about half the depth of the plot plane, so under perspective half the plot
  // coordinate lines up with it: 4.5 / 10.1 is close to 2.25 / 5. The constant offsets then shift
  // the label off its grid line.
  for (const kx::PlotLabel& l : plot.x.labels) PlotText(l.text, 0.5f * l.p - 0.5f, -2.5f, 0.3f);
  for (const kx::PlotLabel& l : plot.y.labels) PlotText(l.text, -3.5f, 0.5f * l.p - 0.1f, 0.3f);
  glColor3fv(dark);
  return 1;
}

// Returns 0 when the plot is switched on and 1 when it is not. Four zero limits leave all members
// untouched; other rejected input is stored first, but plot mode and the dirty flag stay as they
// were.
int CMesh3d::SetPlotParameters(float xMin, float xMax, float yMin, float yMax, std::string xLabel, std::string yLabel,
                               float xTick, float yTick, int xLabelEvery, int yLabelEvery, int xDigits, int yDigits,
                               int xAuto, int yAuto, std::string title) {
  if (xMin == 0 && xMax == 0 && yMin == 0 && yMax == 0) return 1;
  plot_titles[0] = std::move(xLabel);
  plot_titles[1] = std::move(yLabel);
  plot_titles[2] = std::move(title);
  plot_x_min = xMin, plot_x_max = xMax, plot_y_min = yMin, plot_y_max = yMax;
  plot_x_tick = xTick, plot_y_tick = yTick;
  plot_x_label_every = xLabelEvery, plot_y_label_every = yLabelEvery;
  plot_x_digits = xDigits, plot_y_digits = yDigits;
  plot_x_auto = xAuto, plot_y_auto = yAuto;
  // The negated comparisons also reject NaN, and the checks apply even to an axis with automatic
  // scaling.
  if (!(xTick > 0) || !(yTick > 0) || xLabelEvery < 1 || yLabelEvery < 1 || xDigits < 0 || yDigits < 0 ||
      !(xMin < xMax) || !(yMin < yMax))
    return 1;
  SetPlotMode(1);
  SetDirty(1);
  return 0;
}

int CMesh3d::RoundHalfAway(float value) {
  const float m = std::fabs(value);
  // Comparing the remainder with 0.5 avoids adding 0.5 first, which would round 0.49999997 up to
  // 1. So 2.5 gives 3 and -2.5 gives -3; the magnitude must fit in an int.
  int i = static_cast<int>(m);
  if (m - static_cast<float>(i) >= 0.5f) ++i;
  return value < 0 ? -i : i;
}
