/*
 * Works out where a member's layered band lies in the scene and how its crack, labels and bar
 * states are shown. MemberBand gathers the records of one member, derives the millimetres per
 * scene unit from WorldCoordinate and turns layer thicknesses into faces across the axis. Those
 * faces and the length are the kind of input CrackPath takes to run one continuous crack from the
 * top layer down. The remaining functions are independent rules that map a value to a class, text,
 * offset or state.
 */
#include "viewer/scene/member_bands.h"
#include "viewer/data/number_text.h"

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

constexpr double kPi = 3.14159265;
constexpr double kDegToRad = 0.017453292;
// A crack whose run wraps round the band more often than this (an angle a
// hair from 90 degrees) has its remaining wraps taken at once.
constexpr int kMaxWraps = 256;

}  // namespace

// The larger model extent fills 3 units, and n = 0 is the middle of the axis's own box. With an
// extent of 6000 mm, n = 1.5 lies 3000 mm beyond that middle. The axis maximum must follow its
// minimum in world_box.
double WorldCoordinate(const CMesh3dData& mesh, double n, int axisMin) {
  const double overall = double(mesh.world_box[kOverallMax]) - mesh.world_box[kOverallMin];
  return overall * n / 3.0 + (double(mesh.world_box[axisMin]) + mesh.world_box[axisMin + 1]) / 2.0;
}

double MemberDirection(float x1, float y1, float x2, float y2) {
  double deg;
  if (x1 == x2) {
    deg = y2 > y1 ? 90.0 : 270.0;
  } else {
    deg = std::atan2(double(y2) - y1, double(x2) - x1) * 180.0 / M_PI;
    if (deg < 0) deg += 360.0;
  }
  return deg * kPi / 180.0;
}

// Use f only after a true result: an early failure leaves it as it was, a later one leaves it
// partly filled.
bool MemberBand(const CMesh3dData& mesh, int m, BandFrame& f) {
  const CMemberRecord* rec = mesh.members.GetAt(m);
  const CModelSummary* summary = mesh.Summary();
  if (!rec || !summary) return false;
  const CNodeRecord* n1 = mesh.nodes.GetAt(rec->GetStartNode());
  const CNodeRecord* n2 = mesh.nodes.GetAt(rec->GetEndNode());
  if (!n1 || !n2) return false;
  f = BandFrame();
  f.member = m;
  f.number = rec->GetMemberNumber();
  f.start = rec->GetStartNode();
  f.end = rec->GetEndNode();
  int at = mesh.element_id.Find5(f.number);
  if (at < 0) at = m;
  f.type = mesh.MemberTypeAt(at);
  const CMemberTypeRecord* type = mesh.MemberType(f.type);
  if (!type) return false;
  const int Lmax = summary->GetMaxConcreteLayers();
  const int nc = type->GetConcreteLayerCount();
  // Each type owns Lmax consecutive layer records, so a larger count would read into the next
  // type's block.
  if (nc <= 0 || nc > Lmax) return false;

  f.x1 = n1->GetX(), f.y1 = n1->GetY(), f.x2 = n2->GetX(), f.y2 = n2->GetY();
  f.L = std::hypot(double(f.x2) - f.x1, double(f.y2) - f.y1);
  const double wx = WorldCoordinate(mesh, f.x2, kXMin) - WorldCoordinate(mesh, f.x1, kXMin);
  const double wy = WorldCoordinate(mesh, f.y2, kYMin) - WorldCoordinate(mesh, f.y1, kYMin);
  const double ell = std::hypot(wx, wy);
  // Written as negated comparisons so that a NaN length is refused as well.
  if (!(f.L > 0) || !(ell > 0)) return false;
  f.lambda = ell / f.L;

  for (int k = 0; k < nc; ++k) {
    const CConcreteLayerRecord* layer = mesh.concrete_layers.GetAt((f.type - 1) * Lmax + k);
    const double t = layer ? layer->GetThickness() : 0.0;
    // A missing or non-positive layer counts as 0 mm but keeps its entry, so position k in the
    // vectors remains layer k.
    f.thickness.push_back(t > 0 ? t : 0.0);
    f.D += f.thickness.back();
  }
  if (!(f.D > 0) || !std::isfinite(f.lambda)) return false;
  f.d = f.D / f.lambda;
  double above = 0;
  for (double t : f.thickness) {
    f.top.push_back((f.D / 2 - above) / f.lambda);
    f.bot.push_back((f.D / 2 - above - t) / f.lambda);
    above += t;
  }
  f.phi = MemberDirection(f.x1, f.y1, f.x2, f.y2);
  f.c = std::cos(f.phi);
  f.s = std::sin(f.phi);
  return true;
}

bool IsOutputMemberIndex(const CMesh3dData& mesh, int m) {
  const CIntCell* first = mesh.output_members.GetAt(0);
  if (!first || first->value == -1) return false;
  for (int i = 0; i < mesh.output_members.GetSize(); ++i) {
    const CIntCell* c = mesh.output_members.GetAt(i);
    if (!c) continue;
    int at = mesh.element_id.Find5(c->value);
    if (at < 0) at = c->value;
    if (at == m) return true;
  }
  return false;
}

// The tests run upwards, so each one only needs its upper bound. A NaN fails them all and gets the
// last class.
CrackClass CrackClassOf(double w) {
  if (w <= 0.1) return {1, 1, 1, 2};
  if (w <= 0.5) return {0, 0, 0, 1};
  if (w <= 1.0) return {0, 0, 0, 2};
  if (w <= 1.5) return {0, 0, 0, 3};
  if (w <= 3.0) return {1, 0, 0, 2};
  return {1, 0, 0, 3};
}

std::vector<CrackPiece> CrackPath(double L, const std::vector<double>& top, const std::vector<double>& bot,
                                  const std::vector<float>& width, const std::vector<float>& angle) {
  std::vector<CrackPiece> pieces;
  const size_t n = std::min({top.size(), bot.size(), width.size(), angle.size()});
  // c is the crack's position along the axis and carries over from layer to layer.
  double c = L / 2;
  for (size_t k = 0; k < n; ++k) {
    const int layer = static_cast<int>(k);
    const double t = top[k], b = bot[k];
    if (width[k] == 0.0f) {
      pieces.push_back({layer, c, t, c, t});
      continue;
    }
    const double h = t - b;
    const double theta = angle[k];
    double rho = 0;
    if (theta >= -45 && theta <= 0)
      rho = -h * std::tan(-theta * kDegToRad);
    else if (theta > 0 && theta < 90)
      rho = h * std::tan(theta * kDegToRad);
    else if (theta > 90 && theta <= 135)
      rho = -h * std::tan((180 - theta) * kDegToRad);
    double u0 = c, v0 = t;
    if (rho != 0 && h > 0 && L > 0 && std::isfinite(rho)) {
      // Signed run per unit of depth. It stays the same through all wraps, so each new piece keeps
      // the slope of the crack.
      const double g = rho / h;
      double vs = t;
      for (int wraps = 0; rho != 0 && (c + rho <= 0 || c + rho >= L); ++wraps) {
        if (wraps == kMaxWraps) {
          // Where the crack reaches the bottom of the layer, taken round the
          // band at once.
          c = std::fmod(c + rho, L);
          // fmod keeps the sign of its first argument, so a crack running towards node 1 can come
          // out negative.
          if (c < 0) c += L;
          // The run is already contained in c; clearing it keeps the addition after the loop from
          // counting it twice.
          rho = 0;
          break;
        }
        const bool left = c + rho <= 0;
        // Depth at which the crack meets the band end. With L = h = 1, top 0.5 and 45 degrees, c =
        // 0.5 and rho = 1 overshoot L, so vstar = 0.5 - 0.5 = 0; the rest enters at u = 0 with rho
        // = 0.5 and ends at 0.5.
        const double vstar = vs - (left ? std::fabs(c) : std::fabs(L - c)) / std::fabs(g);
        pieces.push_back({layer, u0, v0, left ? 0.0 : L, vstar});
        u0 = left ? L : 0.0;
        v0 = vstar;
        rho = g * std::fabs(b - vstar);
        c = u0;
        vs = vstar;
      }
    }
    c += rho;
    pieces.push_back({layer, u0, v0, c, b});
  }
  return pieces;
}

std::string CrackWidthText(float w) {
  // The width rounded to tenths: 1.69 reads 1.7.
  return vdata::FixedText(w, 1);
}

// Steep members pointing up, and those with s from -0.8 to -0.707, keep their offset unchanged.
void LabelOffset(double s, double& a, double& f, double df) {
  if (std::fabs(s) < 0.707) {
    a -= 0.025;
    f -= df;
  } else if (s < -0.8) {
    f -= 0.025;
  }
}

// Each test overwrites the one before, so their order is the ranking. With fu = 600 a stress of
// 480 is exactly 20 % short and still counts as before rupture, and so does a stress above fu,
// whose margin is negative.
RebarState RebarStateOf(float stress, float strain, const CRebarLayerRecord& bar) {
  RebarState st = RebarState::kNone;
  if (stress >= bar.GetFy()) st = RebarState::kYielding;
  if (strain >= bar.GetEsh()) st = RebarState::kHardening;
  if (bar.GetFu() > 0.0f && (bar.GetFu() - stress) * 100.0f / bar.GetFu() <= 20.0f) st = RebarState::kBeforeRupture;
  if (strain >= bar.GetEu()) st = RebarState::kRuptured;
  return st;
}

}  // namespace kx
