/*
 * Turns support reactions and member end values into vertices, colours and texts for a caller to
 * draw, and keeps no state of its own. ReactionMarksAt builds the marks of one node in one call.
 * For a member, DiagramEndValues picks the pair of values that DiagramBand takes.
 * DiagramStartLabel depends on call order, because it compares its value with the one the previous
 * call left in prev. Band and label both scale through Offset, so they move together with S.
 */
#include "viewer/scene/diagram_layout.h"
#include "viewer/data/number_text.h"

#include <cmath>
#include <cstdio>

namespace kx {

namespace {

constexpr Rgb kLightBlue{0.69f, 0.769f, 0.871f};
constexpr Rgb kLightPurple{0.847f, 0.749f, 0.847f};
constexpr Rgb kBlue{0, 0, 1};
constexpr Rgb kRed{1, 0, 0};

// P + (u, v), lifted over the node.
Vec3 At(Vec3 P, float u, float v) { return {P.x + u, P.y + v, P.z + kDiagramLift}; }

float Offset(double v, float S) { return float(v / 1000.0 * S / 10.0); }

std::string Fixed(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  // A small negative value rounds to minus zero: -0.04 under %.1f prints -0.0, which must read
  // 0.0.
  return vdata::WithoutNegativeZero(buf);
}

}  // namespace

float JointDotSize(int t) {
  if (t == 4) return 5;
  if (t == 6) return 7;
  return 4;
}

ReactionMarks ReactionMarksAt(Vec3 P, const std::vector<std::array<float, 3>>& rows,
                              const std::vector<char>& memberOrientations) {
  ReactionMarks m;
  // A sign flag counts only beside its has flag, and a later zero resets neither: X values 5, -3,
  // 0 leave hasX true and posX false.
  bool hasX = false, hasY = false, hasM = false, posX = false, posY = false, posM = false;
  for (const auto& r : rows) {
    if (r[0] != 0) { hasX = true; posX = r[0] > 0; }
    if (r[1] != 0) { hasY = true; posY = r[1] > 0; }
    if (r[2] != 0) { hasM = true; posM = r[2] > 0; }
  }
  auto tick = [&](float u1, float v1, float u2, float v2) {
    m.ticks.push_back(At(P, u1, v1));
    m.ticks.push_back(At(P, u2, v2));
  };
  if (hasX) tick(-0.3f, 0, -0.1f, 0);
  if (hasM) tick(-0.1f, -0.1f, -0.3f, -0.3f);
  if (hasY)
    for (char o : memberOrientations) {
      if (o == 'v') tick(0, -0.1f, 0, -0.3f);
      else if (o != 0) tick(0, 0.1f, 0, 0.3f);
    }

  if (hasX) {
    // The X tick runs from -0.3 to -0.1, so a positive head extends its near end to -0.05 and a
    // negative one its far end to -0.35.
    if (posX) m.triangles.push_back({At(P, -0.1f, 0.05f), At(P, -0.1f, -0.05f), At(P, -0.05f, 0)});
    else m.triangles.push_back({At(P, -0.3f, 0.05f), At(P, -0.3f, -0.05f), At(P, -0.35f, 0)});
  }
  if (hasY) {
    std::vector<Vec3> heads;
    for (char o : memberOrientations) {
      if (o == 0) continue;
      const bool lower = o == 'v';
      float tip, base;
      // Heads of both ticks point the same way: for positive Y the lower tip at -0.05 points up at
      // the node, the upper tip at 0.35 up and away from it.
      if (lower) { tip = posY ? -0.05f : -0.35f; base = posY ? -0.1f : -0.3f; }
      else { tip = posY ? 0.35f : 0.05f; base = posY ? 0.3f : 0.1f; }
      heads.push_back(At(P, 0, tip));
      heads.push_back(At(P, -0.05f, base));
      heads.push_back(At(P, 0.05f, base));
    }
    // With no member, or only orientations of 0, there are no heads, and an empty batch is not
    // stored.
    if (!heads.empty()) m.triangles.push_back(heads);
  }
  if (hasM) {
    const float u1 = posM ? -0.33f : -0.13f, v1 = posM ? -0.27f : -0.07f;
    const float u2 = posM ? -0.27f : -0.07f, v2 = posM ? -0.33f : -0.13f;
    const float u3 = posM ? -0.33f : -0.07f, v3 = posM ? -0.33f : -0.07f;
    // Shifts the second head along the tick toward its middle: the corner goes from -0.33 to
    // -0.29, or from -0.07 to -0.11.
    const float d = posM ? 0.04f : -0.04f;
    m.triangles.push_back({At(P, u1, v1), At(P, u2, v2), At(P, u3, v3)});
    m.triangles.push_back({At(P, u1 + d, v1 + d), At(P, u2 + d, v2 + d), At(P, u3 + d, v3 + d)});
  }

  for (const auto& r : rows) {
    if (r[0] != 0) m.values.push_back({Fixed("%.2f", r[0]), At(P, -0.3f, 0.055f)});
    if (r[1] != 0) m.values.push_back({Fixed("%.2f", r[1]), At(P, 0.07f, -0.2f)});
    if (r[2] != 0) m.values.push_back({Fixed("%.2f", r[2]), At(P, -0.45f, -0.2f)});
  }
  return m;
}

void DiagramEndValues(DiagramKind kind, const double values[6], double& a, double& b) {
  // The six values lie in pairs: moment at 0 and 1, axial at 2 and 3, shear at 4 and 5.
  const int first = kind == DiagramKind::moment ? 0 : kind == DiagramKind::axial ? 2 : 4;
  a = values[first];
  b = values[first + 1];
}

Band DiagramBand(DiagramKind kind, char o, Vec3 P1, Vec3 P2, double a, double b, float S) {
  Band band;
  const float fa = Offset(a, S), fb = Offset(b, S);
  const bool axial = kind == DiagramKind::axial;
  if (o == 'h') {
    // End values of opposite sign land on the same side: moments 60 and -40 at S = 10 lift the
    // ends by 0.06 and 0.04.
    band.e1 = axial ? At(P1, 0, -fa) : At(P1, 0, fa);
    band.e2 = axial ? At(P2, 0, fb) : At(P2, 0, -fb);
  } else if (o == 'v') {
    band.e1 = axial ? At(P1, fa, 0) : At(P1, -fa, 0);
    band.e2 = axial ? At(P2, -fb, 0) : At(P2, fb, 0);
  } else {
    // Inclined members: both ends offset along the one member normal, start
    // value to one side and end value to the other, as for the horizontal
    // and vertical members. Coincident ends keep the diagonal (1, -1).
    float nx = 1, ny = -1;
    const float dx = P2.x - P1.x, dy = P2.y - P1.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // The length test prevents a division by zero.
    if (o != 0 && len > 0) {
      nx = -dy / len;
      ny = dx / len;
    }
    band.e1 = At(P1, fa * nx, fa * ny);
    band.e2 = At(P2, -fb * nx, -fb * ny);
  }
  const bool startUpEndDown = a >= 0 && b <= 0;
  switch (kind) {
    case DiagramKind::shear:
      band.fill = a >= b ? kLightBlue : kLightPurple;
      band.outline = startUpEndDown ? kBlue : kRed;
      break;
    case DiagramKind::axial:
      band.fill = startUpEndDown ? kLightPurple : kLightBlue;
      band.outline = startUpEndDown ? kRed : kBlue;
      break;
    case DiagramKind::moment:
      // The first test adds only the case of two zero moments, which a > b would miss.
      band.fill = startUpEndDown || a > b ? kLightBlue : kLightPurple;
      band.outline = startUpEndDown || a > b ? kBlue : kRed;
      break;
  }
  return band;
}

// q1 and q2 are written only when the result is true.
bool DashedLine(char o, int flag, Vec3 P1, Vec3 P2, Vec3& q1, Vec3& q2) {
  float u, v;
  if (o == 'h') { u = 0; v = flag == 1 ? -0.01f : 0.01f; }
  else if (o == 'v') { u = flag == 1 ? 0.01f : -0.01f; v = 0; }
  else if (o != 0) { u = v = flag == 1 ? 0.01f : -0.01f; }
  else return false;
  q1 = At(P1, u, v);
  q2 = At(P2, u, v);
  return true;
}

double RoundToOneDecimal(double a) { return std::round(a * 10.0) / 10.0; }

DiagramLabel DiagramStartLabel(DiagramKind kind, char o, Vec3 P1, double a, float S, double& prev) {
  DiagramLabel l;
  // The 5 % margin is taken from this rounded value: after 10.0, 10.4 needs 10.52 and stays blank,
  // while 10.6 passes 10.53.
  const double c = RoundToOneDecimal(a);
  const bool axial = kind == DiagramKind::axial;
  // The axial force keeps its sign (tension or compression); shear and
  // moment show their size, the side of the band giving the sign.
  if (c >= prev + 5 * c / 100 || c <= prev - 5 * c / 100) l.text = Fixed("%.1f", axial ? c : std::fabs(c));
  // Updated even when the text is blank or the ends coincide, so the next member is compared with
  // its direct predecessor.
  prev = c;
  if (o == 0) return l;
  l.placed = true;
  // Estimates 0.04 units a character, so the text must be set first: "20.0" gives 0.16.
  const float w = 0.04f * float(l.text.size());
  const float s = c < 0 ? -1.0f : 1.0f;  // a zero value counts as positive
  const float f = Offset(c, S);
  if (o == 'h') {
    l.raster3d = true;
    l.pos = {P1.x, axial ? P1.y - f - 0.06f * s : P1.y + f + 0.06f * s, P1.z + kDiagramLift};
  } else if (o == 'v') {
    // Beside the band's end on the band's side, never across the member:
    // right of an end right of the member, else its text's width left of it.
    const float end = axial ? P1.x + f : P1.x - f;
    // Follows the signs in DiagramBand: shear 20 at S = 10 ends 0.02 left, so the text starts 0.02
    // + 0.02 + 0.16 = 0.2 left of the node.
    const bool right = axial ? s > 0 : s < 0;
    l.pos = {right ? end + (axial ? 0.09f : 0.02f) : end - (axial ? 0.09f : 0.02f) - w, P1.y, 0};
  } else {
    l.pos = {P1.x + float(1.5 * c / 100.0 * S / 10.0), P1.y + f + w, 0};
  }
  return l;
}

}  // namespace kx
