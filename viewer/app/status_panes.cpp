/*
 * Turns a plain snapshot of the active job into the status bar's texts and pane widths, keeping no
 * state between calls. The width functions take fixed fractions of the client width, and the
 * fitting step then moves room between panes to suit their texts. The texts are filled in stages:
 * the stage, mode and convergence texts are set on every call, while the load and node texts
 * depend on an active load case and on displacement rows. An early return leaves the matching
 * written flag false.
 */
#include "status_panes.h"
#include "viewer/data/number_text.h"

#include <cmath>
#include <cstdio>

namespace pelix {

namespace {
// Drops the fraction, so 166.67 becomes 166; a NaN width fails the comparison and becomes 0.
int Clamp(double w) { return w > 0 ? static_cast<int>(w) : 0; }

// The caller passes a float, whose longest %f text is 47 characters with its sign, so buf holds it
// whole.
std::string Format(const char* fmt, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a);
  return vdata::WithoutNegativeZero(buf);
}
}  // namespace

std::array<int, kStatusPaneCount> InitialPaneWidths(int w) {
  return {Clamp(w / 1000), Clamp(w / 10), Clamp(w / 6), Clamp(w / 3.5), Clamp(w / 3.5), Clamp(w / 11),
          Clamp(w / 3)};
}

std::array<int, kStatusPaneCount> RefreshPaneWidths(int w, float f) {
  // The product is a float, as the frame's width factor is; the divisions by
  // 3.5 are done in double precision, the others in float.
  const float wf = static_cast<float>(w) * f;
  return {Clamp(wf / 100.0f), Clamp(wf / 6.0f), Clamp(wf / 6.0f), Clamp(wf / 3.5), Clamp(wf / 3.5),
          Clamp(wf / 11.0f),  Clamp(wf / 3.0f)};
}

FittedPanes FitPaneWidths(const std::array<int, kStatusPaneCount>& widths,
                          const std::array<int, kStatusPaneCount>& need, int clientWidth) {
  FittedPanes f;
  f.widths = widths;
  int total = 0;
  for (int i = 0; i < kStatusPaneCount; ++i) {
    if (i > 0 && f.widths[size_t(i)] < need[size_t(i)]) f.widths[size_t(i)] = need[size_t(i)];
    total += f.widths[size_t(i)];
  }
  // For own widths 7, 116, 116, 200, 200, 63, 233 and needs 0, 100, 160, 220, 260, 70, 180 in a
  // client width of 1000, widening gives 1066. Pane 6 then gives up 53 and pane 1 the last 13,
  // ending at 180 and 103.
  for (int i = kStatusPaneCount - 1; i >= 0 && total > clientWidth; --i) {
    const int floor = i > 0 ? need[size_t(i)] : 0;
    const int spare = f.widths[size_t(i)] - floor;
    if (spare <= 0) continue;
    const int take = spare < total - clientWidth ? spare : total - clientWidth;
    f.widths[size_t(i)] -= take;
    total -= take;
  }
  // When this is false every pane has already been cut to its floor, pane 0 to nothing.
  f.fits = total <= clientWidth;
  return f;
}

int StatusStageNumber(const StatusInputs& in) {
  // The stage's number: the index counts from the job's first stage.
  return (in.structureType == 5 ? in.currentStageIndex : in.resultStageIndex) + in.firstStage;
}

StatusTexts ComputeStatusTexts(const StatusInputs& in) {
  StatusTexts t;
  const int n = StatusStageNumber(in);
  t.stage = "Load stage: " + (in.diagramShown ? in.viewOptionsStageText : std::to_string(n));
  if (in.analysisMode == 1 || in.analysisMode == 2)
    t.mode = "Mode: Static  Elapsed Time: -";
  else
    t.mode = "Mode: Dynamic  Elapsed Time: " + (in.diagramShown ? in.diagramElapsedTime : in.elapsedTime) + " sec";
  t.convergence = "Convergence: " + (in.hasConvergence ? Format("%f", in.lastConvergence) : std::string("n/a"));

  int active = -1;
  // The search stops at the first active case, so one of another kind ends the work below even if
  // a later case would qualify.
  for (int c = 0; c < 5; ++c)
    if (in.loadCases[c].loadCount > 0 && in.loadCases[c].increment > 0.0f) {
      active = c;
      break;
    }
  if (active < 0) return t;
  const int kind = in.loadCases[active].firstLoadKind;
  if (kind != 1 && kind != 2) return t;

  double fx = 0, fy = 0, fm = 0;
  // Sums run over the restraint list, so a joint listed twice is added twice and one without a
  // reaction row adds nothing.
  for (int joint : in.supportRestraints) {
    for (size_t k = 0; k < in.reactionNodes.size(); ++k) {
      if (in.reactionNodes[k] != joint) continue;
      if (in.diagramShown) {
        if (k < in.diagramReactionX.size()) fx += in.diagramReactionX[k];
        if (k < in.diagramReactionY.size()) fy += in.diagramReactionY[k];
        if (k < in.diagramReactionM.size()) fm += in.diagramReactionM[k];
      } else {
        if (k < in.reactionX.size()) fx += in.reactionX[k];
        if (k < in.reactionY.size()) fy += in.reactionY[k];
        if (k < in.reactionM.size()) fm += in.reactionM[k];
      }
    }
  }
  char buf[160];
  std::snprintf(buf, sizeof buf, "Fx= %.2f Fy= %.2f Fz= %.2f (kN&m)", fx, fy, fm);
  t.loads = vdata::WithoutNegativeZero(buf);
  t.loadPanesWritten = true;

  const size_t rows = in.displacementNodes.size();
  if (rows == 0) return t;
  float max = 0.0f;
  size_t at = 0;
  for (size_t k = 0; k < rows; ++k) {
    const float v[3] = {k < in.displacementX.size() ? in.displacementX[k] : 0.0f,
                        k < in.displacementY.size() ? in.displacementY[k] : 0.0f,
                        k < in.displacementRot.size() ? in.displacementRot[k] : 0.0f};
    // Strict comparison keeps the earlier row on ties, and a table of zeros leaves row 0.
    // Millimetres and radians are compared as bare numbers.
    for (float x : v)
      if (std::fabs(x) > max) {
        max = std::fabs(x);
        at = k;
      }
  }
  const double dx = at < in.displacementX.size() ? in.displacementX[at] : 0.0;
  const double dy = at < in.displacementY.size() ? in.displacementY[at] : 0.0;
  const double dr = at < in.displacementRot.size() ? in.displacementRot[at] : 0.0;
  std::snprintf(buf, sizeof buf, "Dx = %.2f Dy = %.2f Dz= %.2f (mm&rad)", dx, dy, dr);
  t.deformations = vdata::WithoutNegativeZero(buf);
  t.node = "Node = " + std::to_string(in.displacementNodes[at]);
  t.nodePanesWritten = true;
  return t;
}

}  // namespace pelix
