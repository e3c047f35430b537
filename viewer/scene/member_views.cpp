/*
 * Turns a member number, and for results a stage slot, into plain data for drawing: a
 * cross-section with its bars, a side view with its crack, colour-table entries, and the layers
 * whose value passes given limits. Functions that take a member number map it with MemberIndexOf
 * before they read its records. Layered results lie in blocks, one per member and slot, with the
 * layer records followed by a minimum and a maximum record. The colour functions scale a value
 * between those two, while the hotspot functions reach the same lists through a table of
 * variables. The mesh is only read, and nothing is kept between calls.
 */
#include "viewer/scene/member_views.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "viewer/scene/member_bands.h"
#include "viewer/data/number_text.h"

// Reinforcement kind of a component of the reinforcement family (sections.cpp).
int ReinforcementKind(int component);

namespace kx {

namespace {

constexpr double kDegToRad = 0.017453292;
constexpr double kBarCover = 40.0;  // mm from each side face to the outer bar centres

int MemberCountOf(const CMesh3dData& mesh) {
  const CModelSummary* s = mesh.Summary();
  return s ? s->GetMemberCount() : 0;
}

// Concrete and bar layer counts of the member's type, with the type.
bool TypeLayers(const CMesh3dData& mesh, int m, int& type, int& nc, int& nr) {
  // The counts are clamped to the block sizes in the summary, so loops up to nc or nr stay within
  // the records of this type.
  type = mesh.MemberTypeAt(m);
  const CMemberTypeRecord* t = mesh.MemberType(type);
  const CModelSummary* s = mesh.Summary();
  if (!t || !s) return false;
  nc = std::clamp(t->GetConcreteLayerCount(), 0, s->GetMaxConcreteLayers());
  nr = std::clamp(t->GetRebarLayerCount(), 0, s->GetMaxRebarLayers());
  return true;
}

// Faces of the concrete layers of type t, y = (T / 2 - d) / S; false for a
// section without depth.
bool LayerFaces(const CMesh3dData& mesh, int type, int nc, double& T, std::vector<double>& thick,
                std::vector<double>& width) {
  // Uses the summary without a test, so TypeLayers must have succeeded first. The vectors are
  // appended to and have to arrive empty.
  const int Lmax = mesh.Summary()->GetMaxConcreteLayers();
  T = 0;
  for (int i = 0; i < nc; ++i) {
    const CConcreteLayerRecord* c = mesh.concrete_layers.GetAt((type - 1) * Lmax + i);
    // A missing layer or a non-positive size becomes 0 but still takes its place, which keeps
    // positions equal to layer numbers.
    const double t = c && c->GetThickness() > 0 ? c->GetThickness() : 0.0;
    const double w = c && c->GetWidth() > 0 ? c->GetWidth() : 0.0;
    thick.push_back(t);
    width.push_back(w);
    T += t;
  }
  return nc > 0 && T > 0 && std::isfinite(T);
}

// Faces are measured from mid-depth, positive upwards. For T = 400 and S = 400 / 3, a first layer
// of 100 mm runs from 1.5 to 0.75. The bottom of one layer and the top of the next come from the
// same d, so they match exactly and leave no gap.
void Bands(double T, double S, const std::vector<double>& thick, std::vector<float>& top, std::vector<float>& bottom) {
  double d = 0;
  for (double t : thick) {
    top.push_back(static_cast<float>((T / 2 - d) / S));
    d += t;
    bottom.push_back(static_cast<float>((T / 2 - d) / S));
  }
}

// A negative start, as a negative slot can produce, gives no record instead of an index into some
// other block.
template <class R>
const R* LayerRecordAt(const CRecordList<R>& list, int start, int j) {
  return start < 0 ? nullptr : list.GetAt(start + j);
}

}  // namespace

// Gives -1 for an unknown number. Unlike MemberBand, it has no fallback that takes the number as
// an index.
int MemberIndexOf(const CMesh3dData& mesh, int memberNumber) {
  const int m = mesh.element_id.Find5(memberNumber);
  return m >= 0 && m < mesh.GetMemberCount() ? m : -1;
}

// v is cleared first and filled on the way, so after a false result it may hold part of a view and
// should not be drawn.
bool MemberSectionView(const CMesh3dData& mesh, int memberNumber, SectionView& v) {
  v = SectionView();
  const int m = MemberIndexOf(mesh, memberNumber);
  int nc = 0, nr = 0;
  if (m < 0 || !TypeLayers(mesh, m, v.type, nc, nr)) return false;
  v.member = m;
  v.number = memberNumber;
  std::vector<double> thick, width;
  if (!LayerFaces(mesh, v.type, nc, v.T, thick, width)) return false;
  // The larger of the widest layer and the depth fills 3 scene units, so both directions share one
  // scale. max_element needs a non-empty list, which the success of LayerFaces guarantees.
  const double E = std::max(*std::max_element(width.begin(), width.end()), v.T);
  v.S = E / 3.0;
  if (!(v.S > 0)) return false;
  Bands(v.T, v.S, thick, v.top, v.bottom);
  for (double w : width) v.half.push_back(static_cast<float>(w / (2 * v.S)));

  const int Rmax = mesh.Summary()->GetMaxRebarLayers();
  // The width of the top layer spaces the bars of every row, whatever the width of the layer they
  // lie in.
  const double w0 = width[0];
  for (int j = 0; j < nr; ++j) {
    const CRebarLayerRecord* r = mesh.rebar_layers.GetAt((v.type - 1) * Rmax + j);
    if (!r || !(r->GetBarDiameter() > 0) || !(r->GetArea() > 0)) continue;
    const double db = r->GetBarDiameter();
    // Steel area over the area of one bar, rounded to the nearest whole bar below. An area of 400
    // with 16 mm bars gives 400 / 201.06 = 1.99, hence 2 bars; less than half a bar gives no row.
    const double bars = r->GetArea() / (db * db * 3.14159265359 * 0.25);
    // Converting an infinite or NaN count to int would be undefined.
    if (!std::isfinite(bars)) continue;
    const int n = static_cast<int>(std::floor(bars + 0.5));
    if (n <= 0) continue;
    BarRow row;
    row.layer = j;
    row.y = static_cast<float>((v.T / 2 - r->GetDepth()) / v.S);
    row.diameter = static_cast<float>(db / v.S);
    for (int k = 0; k < n; ++k) {
      double x = 0;
      // Spreads the bars evenly between the covers: three bars in 300 mm lie at -110, 0 and 110. A
      // single bar, or a width with no room between the two covers, puts them at the centre, which
      // also avoids dividing by n - 1 = 0.
      if (n >= 2 && w0 > 2 * kBarCover) x = -w0 / 2 + kBarCover + k * (w0 - 2 * kBarCover) / (n - 1);
      row.x.push_back(static_cast<float>(x / v.S));
    }
    v.bars.push_back(row);
  }
  return true;
}

// Follows the crack down from mid-length, x = 0, each layer starting where the last drawn one
// ended. A layer gives one segment, or two when the crack leaves through one end and comes back in
// at the other. Unlike CrackPath, it wraps at most once per layer and draws nothing for a layer
// without a crack.
std::vector<CrackSegment> CrackSegments(float xL, float xR, const std::vector<float>& top,
                                        const std::vector<float>& bottom, const std::vector<float>& width,
                                        const std::vector<float>& angle) {
  std::vector<CrackSegment> out;
  double x = 0;
  const size_t n = std::min({top.size(), bottom.size(), width.size(), angle.size()});
  for (size_t i = 0; i < n; ++i) {
    const double yT = top[i], yB = bottom[i];
    const double h = std::fabs(yB - yT);
    const double w = width[i], th = angle[i];
    // A skipped layer leaves x alone, so the crack resumes below it at the same position. The
    // height test also protects the division by h.
    if (w == 0 || !std::isfinite(w) || !(h > 0) || !std::isfinite(th)) continue;
    double dx = 0;
    if (th >= -45 && th <= 0)
      dx = -h * std::tan(std::fabs(th) * kDegToRad);
    else if (th > 0 && th < 90)
      dx = h * std::tan(th * kDegToRad);
    else if (th > 90 && th <= 135)
      dx = -h * std::tan(std::fabs(th - 180) * kDegToRad);
    const double k = dx / h;
    const double Z = x + dx;
    const int layer = static_cast<int>(i);
    auto seg = [&](double a, double b, double c, double d) {
      out.push_back({layer, static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d)});
    };
    if (dx < 0 && Z <= xL) {
      const double yC = yT - std::fabs(xL - x) / std::fabs(k);
      // Holds the crack at the left end if the remaining run would cross the whole band again.
      const double x2 = std::max<double>(xL, xR - std::fabs(yB - yC) * std::fabs(k));
      seg(x, yT, xL, yC);
      seg(xR, yC, x2, yB);
      x = x2;
    } else if (dx > 0 && Z >= xR) {
      // Height at which the right end is reached. From x = 1.4 with xR = 1.5, a 45 degree layer
      // from 0.5 to 0.2 gives yC = 0.4; the remaining 0.2 of depth continues from xL = -1.5 to
      // -1.3.
      const double yC = yT - std::fabs(xR - x) / k;
      const double x2 = std::min<double>(xR, xL + std::fabs(yB - yC) * k);
      seg(x, yT, xR, yC);
      seg(xL, yC, x2, yB);
      x = x2;
    } else {
      seg(x, yT, Z, yB);
      x = Z;
    }
  }
  return out;
}

bool MemberCrackView(const CMesh3dData& mesh, int memberNumber, int slot, CrackView& v) {
  v = CrackView();
  const int m = MemberIndexOf(mesh, memberNumber);
  int nc = 0, nr = 0;
  if (m < 0 || !TypeLayers(mesh, m, v.type, nc, nr)) return false;
  v.member = m;
  v.number = memberNumber;
  const CMemberRecord* rec = mesh.members.GetAt(m);
  const CNodeRecord* a = rec ? mesh.nodes.GetAt(rec->GetStartNode()) : nullptr;
  const CNodeRecord* b = rec ? mesh.nodes.GetAt(rec->GetEndNode()) : nullptr;
  if (!a || !b) return false;
  std::vector<double> thick, width;
  if (!LayerFaces(mesh, v.type, nc, v.T, thick, width)) return false;
  // The length is taken in millimetres, the unit of the thicknesses, so that length and depth can
  // share the scale S.
  v.length = std::hypot(WorldCoordinate(mesh, b->GetX(), kXMin) - WorldCoordinate(mesh, a->GetX(), kXMin),
                        WorldCoordinate(mesh, b->GetY(), kYMin) - WorldCoordinate(mesh, a->GetY(), kYMin));
  if (!std::isfinite(v.length)) return false;
  v.S = std::max(v.length, v.T) / 3.0;
  if (!(v.S > 0)) return false;
  v.xL = static_cast<float>(-v.length / (2 * v.S));
  v.xR = static_cast<float>(v.length / (2 * v.S));
  Bands(v.T, v.S, thick, v.top, v.bottom);

  const int Lmax = mesh.Summary()->GetMaxConcreteLayers();
  const int M = MemberCountOf(mesh);
  // Each block has Lmax + 2 records, and a slot holds one block per member. With Lmax = 3, M = 2,
  // m = 1 and slot 1 the block starts at 5 * 3 = 15: layers in 15 to 17, minimum in 18, maximum in
  // 19.
  const int start = (Lmax + 2) * (m + M * slot);
  for (int i = 0; i < nc; ++i) {
    const CCrackConditionRecord* c = LayerRecordAt(mesh.cracks, start, i);
    const CNetStrainRecord* s = LayerRecordAt(mesh.net_strains, start, i);
    // A missing crack record reads as width 0, which CrackSegments skips. The entry is still
    // pushed, because the four lists are matched by position.
    v.width.push_back(c ? c->GetValue(0) : 0.0f);
    v.angle.push_back(s ? s->GetCrackAngle() : 0.0f);
  }
  v.segments = CrackSegments(v.xL, v.xR, v.top, v.bottom, v.width, v.angle);
  return true;
}

std::string CrackWidthLabel(float w) {
  if (!std::isfinite(w) || w < 0) w = 0;
  // Hundredths, rounded.
  return vdata::FixedText(w, 2);
}

std::string CrackAngleLabel(float theta) {
  if (!std::isfinite(theta)) return "0";
  return vdata::FixedText(theta, 0);
}

// Places v on a table of 256 entries, cutting off the fraction: 30 between 20 and 40 gives 127.5,
// so entry 127. Equal ends give 0 instead of a division by zero. Ends in falling order work too,
// since both differences change sign.
int RampIndex(float v, float lo, float hi) {
  if (!(hi != lo)) return 0;
  const float q = (v - lo) / (hi - lo) * 255.0f;
  if (!(q > 0)) return 0;  // below the table, or not a number
  if (q >= 255.0f) return 255;
  return static_cast<int>(q);
}

namespace {

// Layer i of member m in a layered list of K slots a block: the record and
// the block's minimum and maximum records; false when one is missing.
template <class R>
bool Triple(const CRecordList<R>& list, int K, int m, int M, int slot, int i, const R*& v, const R*& lo,
            const R*& hi) {
  // Without the bound on i, the minimum and maximum records behind the layers could be read as
  // layers.
  if (m < 0 || i < 0 || i >= K || slot < 0) return false;
  const int start = (K + 2) * (m + M * slot);
  v = list.GetAt(start + i);
  lo = list.GetAt(start + K);
  hi = list.GetAt(start + K + 1);
  return v && lo && hi;
}

// field picks one value from a record and is applied to all three records, so the colour is
// relative to the range of this member at this slot. The result is -1 without data, otherwise 0 to
// 255.
template <class R, class F>
int RampOf(const CRecordList<R>& list, int K, int m, int M, int slot, int i, F field) {
  const R *v, *lo, *hi;
  if (!Triple(list, K, m, M, slot, i, v, lo, hi)) return -1;
  // A value the file did not give is no data, not the bottom of the ramp.
  if (std::isnan(field(*v))) return -1;
  return RampIndex(field(*v), field(*lo), field(*hi));
}

}  // namespace

// Returns -1 when there is nothing to colour, otherwise a table entry from 0 to 255. Callers must
// keep the two apart, as 0 is a real colour.
int LayerColourIndex(const CMesh3dData& mesh, int memberNumber, int layer, int family, int component, int slot) {
  const int m = MemberIndexOf(mesh, memberNumber);
  const CModelSummary* s = mesh.Summary();
  if (m < 0 || !s) return -1;
  int type = 0, nc = 0, nr = 0;
  // Colours by member type and ignores layer and slot. With three types, type 1 gets 0, type 2
  // gets 127 and type 3 gets 255; a single type would leave no range, so it gets 0.
  if (family == 3) {
    const int count = s->GetMemberTypeCount();
    const float t = static_cast<float>(mesh.MemberTypeAt(m));
    return count > 1 ? RampIndex(t, 1.0f, static_cast<float>(count)) : 0;
  }
  if (family < 5 || family > 10 || family == 9) return -1;
  if (family == 10 && ::ReinforcementKind(component) != 2) return -1;
  if (!TypeLayers(mesh, m, type, nc, nr) || layer < 0 || layer >= nc) return -1;
  const int K = s->GetMaxConcreteLayers();
  const int M = s->GetMemberCount();
  const auto& cs = mesh.concrete_stresses;
  const auto& ns = mesh.net_strains;
  const auto& tr = mesh.trans_rebars;
  using C = CConcreteStressRecord;
  using N = CNetStrainRecord;
  using T = CTransRebarResult;
  // Family and component are joined into one key: family 10, component 3 becomes 1003. The minimum
  // and maximum used for scaling come from the same list as the value.
  switch (family * 100 + component) {
    case 507: return RampOf(cs, K, m, M, slot, layer, [](const C& r) { return r.GetFCX(); });
    case 508: return RampOf(cs, K, m, M, slot, layer, [](const C& r) { return r.GetFCY(); });
    case 510: return RampOf(cs, K, m, M, slot, layer, [](const C& r) { return r.GetVC(); });
    case 607: return RampOf(ns, K, m, M, slot, layer, [](const N& r) { return r.GetEX(); });
    case 608: return RampOf(ns, K, m, M, slot, layer, [](const N& r) { return r.GetEY(); });
    case 610: return RampOf(ns, K, m, M, slot, layer, [](const N& r) { return r.GetGXY(); });
    case 704: return RampOf(cs, K, m, M, slot, layer, [](const C& r) { return r.GetFC1(); });
    case 705: return RampOf(cs, K, m, M, slot, layer, [](const C& r) { return r.GetFC2(); });
    case 801: return RampOf(ns, K, m, M, slot, layer, [](const N& r) { return r.GetE1T(); });
    case 802: return RampOf(ns, K, m, M, slot, layer, [](const N& r) { return r.GetE2T(); });
    case 804: return RampOf(ns, K, m, M, slot, layer, [](const N& r) { return r.GetE1(); });
    case 805: return RampOf(ns, K, m, M, slot, layer, [](const N& r) { return r.GetE2(); });
    case 1003: return RampOf(tr, K, m, M, slot, layer, [](const T& r) { return r.GetAverageStrain(); });
    case 1007: return RampOf(tr, K, m, M, slot, layer, [](const T& r) { return r.GetCrackStrain(); });
    case 1011: return RampOf(tr, K, m, M, slot, layer, [](const T& r) { return r.GetAverageStress(); });
    case 1015: return RampOf(tr, K, m, M, slot, layer, [](const T& r) { return r.GetCrackStress(); });
    default: return 0;  // a component of families 5 to 8 without a layer field
  }
}

// Has two negative answers: -2 for family 0, whatever the member or layer, and -1 when there is no
// bar result to show.
int BarColourIndex(const CMesh3dData& mesh, int memberNumber, int layer, int family, int component, int slot) {
  if (family == 0) return -2;
  const int kind = ::ReinforcementKind(component);
  if (family != 10 || (kind != 0 && kind != 1)) return -1;
  const int m = MemberIndexOf(mesh, memberNumber);
  const CModelSummary* s = mesh.Summary();
  int type = 0, nc = 0, nr = 0;
  if (m < 0 || !s || !TypeLayers(mesh, m, type, nc, nr) || layer < 0 || layer >= nr) return -1;
  // Bar results use blocks sized by the bar layer maximum, not by the concrete one as in
  // LayerColourIndex.
  const int K = s->GetMaxRebarLayers();
  const int M = s->GetMemberCount();
  using L = CLongRebarResult;
  int at = -1;
  // Components come in runs of four: 1 to 4 show average strain, 5 to 8 strain at the crack, 9 to
  // 12 average stress, and higher ones stress at the crack.
  switch ((component - 1) / 4) {
    case 0: at = RampOf(mesh.long_rebars, K, m, M, slot, layer, [](const L& r) { return r.GetAverageStrain(); }); break;
    case 1: at = RampOf(mesh.long_rebars, K, m, M, slot, layer, [](const L& r) { return r.GetStrainAtCrack(); }); break;
    case 2: at = RampOf(mesh.long_rebars, K, m, M, slot, layer, [](const L& r) { return r.GetAverageStress(); }); break;
    default: at = RampOf(mesh.long_rebars, K, m, M, slot, layer, [](const L& r) { return r.GetCrackStress(); }); break;
  }
  return at;
}

// ---- hotspots ----------------------------------------------------------------

namespace {

using LL = LayerList;
// The position in this table is the variable number v that the functions below take, so reordering
// rows changes what a stored v means. The field number is decoded by the accessor for the row's
// list, and the last flag tells whether blocks are sized by bar layers or by concrete layers.
// Transverse bar rows carry false, since their results are stored per concrete layer.
const HotspotVariableInfo kVariables[kHotspotVariables] = {
    {1229, "ecx - Strain", LL::kNetStrain, 0, false},
    {1230, "ecy - Strain", LL::kNetStrain, 1, false},
    {1232, "ecxy - Strain", LL::kNetStrain, 2, false},
    {1235, "ec1 - Strain", LL::kNetStrain, 3, false},
    {1236, "ec2 - Strain", LL::kNetStrain, 4, false},
    {1226, "e1 - Strain", LL::kNetStrain, 5, false},
    {1227, "e2 - Strain", LL::kNetStrain, 6, false},
    {1211, "fcx - Stress", LL::kConcreteStress, 0, false},
    {1212, "fcy - Stress", LL::kConcreteStress, 1, false},
    {1214, "vcxy - Stress", LL::kConcreteStress, 2, false},
    {1217, "fc1 - Stress", LL::kConcreteStress, 3, false},
    {1218, "fc2 - Stress", LL::kConcreteStress, 4, false},
    {1487, "Crack Width", LL::kCrack, 0, false},
    {1488, "Crack Spacing", LL::kCrack, 3, false},
    {1489, "Shear on Crack", LL::kCrack, 6, false},
    {1490, "Crack Slip", LL::kCrack, 12, false},
    {1495, "Avg. Stress (fs)", LL::kLongRebar, 0, true},
    {1496, "Avg. Strain (es)", LL::kLongRebar, 1, true},
    {1491, "Stress at Crack (fcs1)", LL::kLongRebar, 2, true},
    {1492, "Strain at Crack (ecs1)", LL::kLongRebar, 3, true},
    {1464, "Avg. Stress (fs)", LL::kTransRebar, 0, false},
    {1465, "Avg. Strain (es)", LL::kTransRebar, 1, false},
    {1493, "Stress at Crack (fcs1)", LL::kTransRebar, 2, false},
    {1494, "Strain at Crack (ecs1)", LL::kTransRebar, 3, false},
    {1287, "SPC1", LL::kNetStrain, 7, false},
    {1288, "SPC2", LL::kNetStrain, 8, false},
    {1289, "EX", LL::kConcreteStress, 5, false},
    {1290, "FSL", LL::kConcreteStress, 6, false},
    {1291, "EX,CR", LL::kConcreteStress, 7, false},
    {1292, "FSL,CR", LL::kConcreteStress, 8, false},
    {1286, "Temp. (Concrete)", LL::kNetStrain, 9, false},
    {1293, "Temp (Reinf.)", LL::kLongRebar, 4, true},
    {1294, "Force (Reinf.)", LL::kLongRebar, 5, true},
};

// The case numbers here and in the three functions below must stay in step with the field column
// of kVariables. The default branch serves the last field of the list, so a wrong number returns
// that field without any sign of an error.
float NetStrainField(const CNetStrainRecord& r, int f) {
  switch (f) {
    case 0: return r.GetEX();
    case 1: return r.GetEY();
    case 2: return r.GetGXY();
    case 3: return r.GetE1();
    case 4: return r.GetE2();
    case 5: return r.GetE1T();
    case 6: return r.GetE2T();
    case 7: return r.GetSPC1();
    case 8: return r.GetSPC2();
    default: return r.GetTemperature();
  }
}

float StressField(const CConcreteStressRecord& r, int f) {
  switch (f) {
    case 0: return r.GetFCX();
    case 1: return r.GetFCY();
    case 2: return r.GetVC();
    case 3: return r.GetFC1();
    case 4: return r.GetFC2();
    case 5: return r.GetEX();
    case 6: return r.GetFSL();
    case 7: return r.GetEXCR();
    default: return r.GetFSLCR();
  }
}

float LongField(const CLongRebarResult& r, int f) {
  switch (f) {
    case 0: return r.GetAverageStress();
    case 1: return r.GetAverageStrain();
    case 2: return r.GetCrackStress();
    case 3: return r.GetStrainAtCrack();
    case 4: return r.GetTemperature();
    default: return r.GetForce();
  }
}

float TransField(const CTransRebarResult& r, int f) {
  switch (f) {
    case 0: return r.GetAverageStress();
    case 1: return r.GetAverageStrain();
    case 2: return r.GetCrackStress();
    default: return r.GetCrackStrain();
  }
}

}  // namespace

// An out-of-range v yields the first or last row, so the reference is valid for any argument.
// HotspotValue and HotspotBlock refuse such a v instead.
const HotspotVariableInfo& HotspotVariable(int v) { return kVariables[std::clamp(v, 0, kHotspotVariables - 1)]; }

int HotspotVariableOfRadio(int radio) {
  for (int v = 0; v < kHotspotVariables; ++v)
    if (kVariables[v].radio == radio) return v;
  return -1;
}

// record is an absolute position in the list, not a layer number. value is written only when the
// result is true.
bool HotspotValue(const CMesh3dData& mesh, int v, int record, float& value) {
  if (v < 0 || v >= kHotspotVariables) return false;
  const HotspotVariableInfo& info = kVariables[v];
  switch (info.list) {
    case LL::kNetStrain:
      if (const auto* r = mesh.net_strains.GetAt(record)) return value = NetStrainField(*r, info.field), true;
      return false;
    case LL::kConcreteStress:
      if (const auto* r = mesh.concrete_stresses.GetAt(record)) return value = StressField(*r, info.field), true;
      return false;
    case LL::kCrack:
      // The field number packs two arguments, the remainder by 3 and the quotient: 12 becomes (0,
      // 4) and 3 becomes (0, 1).
      if (const auto* r = mesh.cracks.GetAt(record))
        return value = r->GetSlotValue(info.field % 3, info.field / 3), true;
      return false;
    case LL::kLongRebar:
      if (const auto* r = mesh.long_rebars.GetAt(record)) return value = LongField(*r, info.field), true;
      return false;
    case LL::kTransRebar:
      if (const auto* r = mesh.trans_rebars.GetAt(record)) return value = TransField(*r, info.field), true;
      return false;
  }
  return false;
}

bool HotspotBlock(const CMesh3dData& mesh, int memberNumber, int v, int slot, LayerBlock& b) {
  b = LayerBlock();
  const CModelSummary* s = mesh.Summary();
  const int m = MemberIndexOf(mesh, memberNumber);
  int type = 0, nc = 0, nr = 0;
  if (v < 0 || v >= kHotspotVariables || !s || m < 0 || slot < 0 || !TypeLayers(mesh, m, type, nc, nr)) return false;
  const bool rebar = kVariables[v].rebar;
  // L is the number of layer places in the block and fixes where the minimum and maximum lie; N is
  // the number this member's type really uses. Mixing them up would read unused places or miss the
  // range records.
  b.L = rebar ? s->GetMaxRebarLayers() : s->GetMaxConcreteLayers();
  b.N = rebar ? nr : nc;
  b.start = (b.L + 2) * (m + s->GetMemberCount() * slot);
  // The whole block, minimum and maximum included, must be in the list.
  float probe;
  // Reading the maximum, the last record of the block, is the test; the value itself is dropped.
  return HotspotValue(mesh, v, b.start + b.L + 1, probe);
}

// Reads the stored extremes at places L and L + 1 rather than searching the layers. lo may already
// be written when the result is false.
bool HotspotRange(const CMesh3dData& mesh, int memberNumber, int v, int slot, float& lo, float& hi) {
  LayerBlock b;
  if (!HotspotBlock(mesh, memberNumber, v, slot, b)) return false;
  return HotspotValue(mesh, v, b.start + b.L, lo) && HotspotValue(mesh, v, b.start + b.L + 1, hi);
}

// The enabled modes are tested independently, so j can enter a list more than once if several are
// set.
void ClassifyHotspot(float v, float a, float b, const RangeModes& modes, int j, std::vector<int>& between,
                     std::vector<int>& over) {
  if (std::isnan(v)) return;
  if (modes.between) {
    // The lower limit belongs to the range and the upper one to over: with a = 2 and b = 5, a
    // value of 2 is between and 5 is over.
    if (a <= v && v < b) between.push_back(j);
    if (v >= b) over.push_back(j);
  }
  if (modes.reversed) {
    // For limits that fall, as with compression: with a = -2 and b = -5, a value of -2 is between
    // and -5 is over.
    if (v <= a && v > b) between.push_back(j);
    if (v <= b) over.push_back(j);
  }
  if (modes.equal) {
    // Only b counts here, and its sign sets the direction, so a negative limit is passed by going
    // further below zero.
    if (b >= 0 && v >= b) over.push_back(j);
    if (b < 0 && v <= b) over.push_back(j);
  }
}

// Fills either the bar lists or the concrete lists, depending on the variable; the other pair
// stays empty. An unknown member or variable, or an incomplete block, gives empty lists, which
// look the same as no hits.
LayerHits FindLayerHits(const CMesh3dData& mesh, int memberNumber, int v, int slot, float lower, float upper,
                        const RangeModes& modes) {
  LayerHits hits;
  LayerBlock b;
  if (!HotspotBlock(mesh, memberNumber, v, slot, b)) return hits;
  const bool rebar = kVariables[v].rebar;
  std::vector<int>& between = rebar ? hits.rebarBetween : hits.concreteBetween;
  std::vector<int>& over = rebar ? hits.rebarOver : hits.concreteOver;
  // Stops at N, so unused places and the minimum and maximum records are never reported as layers.
  for (int j = 0; j < b.N; ++j) {
    float value;
    if (HotspotValue(mesh, v, b.start + j, value)) ClassifyHotspot(value, lower, upper, modes, j, between, over);
  }
  return hits;
}

}  // namespace kx
