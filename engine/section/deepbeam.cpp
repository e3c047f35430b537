#include "section/deepbeam.h"

#include <algorithm>
#include <cmath>

#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "tables/model.h"

namespace kx {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double ES = 200000.0;  // modulus of the chord bars (MPa)

// One longitudinal chord of the section (the bar layers above or below the
// transformed centroid).
struct Chord {
  double As = 0;   // bar area (mm2)
  double d = 0;    // depth of the bars from the top face (mm)
  double n = 0;    // number of bars
  double db = 0;   // mean bar diameter (mm)
  double z = 0;    // lever depth from the opposite face (mm)
  double cv = 0;   // cover h - z (mm)
  double fy = 0;   // yield strength (MPa)
  double alpha = 0, alphaL = 0;  // crack angle and its value limited to 30 degrees (rad)
  double l0 = 0, x = 0, l = 0;   // base length, extension and length term (mm)
};

// The section and member quantities that stay fixed during one evaluation.
struct Section {
  double h = 0, b = 0, fc = 0, Ec = 0, ag = 0, fyt = 0, rhoT = 0, L = 0;
  double p5 = 0;
  Chord top, bot;
  double Fv = 0;    // stirrup force term (N per unit of stirrup stress)
  double KVel = 0;  // elastic shear stiffness (N/mm)
};

double cot(double a) { return 1.0 / std::tan(a); }

Section section_of(int m) {
  const Model& M = MDL();
  const Geometry& G = GEO();
  const int t = M.MEMTYPE(m);
  const ConcreteProps& c = M.MTCONC(t);
  Section s;
  s.h = M.MTPROP(t).H;
  s.b = M.NCLAY(t) >= 1 ? M.LAYERTAB(1, t).Wc : 0.0;
  s.fc = c.fc;
  s.Ec = c.Ec;
  s.ag = c.Agg;
  s.fyt = M.MTREINF(t).Fyt;
  s.L = G.MEMLEN(m);
  for (int i = 1; i <= M.NCLAY(t); ++i) s.rhoT = std::max(s.rhoT, M.LAYERTAB(i, t).RhoT);
  const double p3 = M.DPBMDIM(1, m), p4 = M.DPBMDIM(2, m), p5 = M.DPBMDIM(3, m), p6 = M.DPBMDIM(4, m);
  s.p5 = p5;

  // Concrete (layers stacked from the top) and transformed centroid.
  double Ac = 0, Qc = 0;
  for (int i = 1; i <= M.NCLAY(t); ++i) {
    const ConcLayer& Ly = M.LAYERTAB(i, t);
    Ac += Ly.Dc * Ly.Wc;
    Qc += Ly.Dc * Ly.Wc * Ly.yL;
  }
  const double np = ES / s.Ec - 1.0;
  double nA = 0, nAy = 0;
  for (int k = 1; k <= M.NSLAY(t); ++k) {
    const RebarLayer& B = M.REBARTAB(k, t);
    nA += np * B.As;
    nAy += np * B.As * B.Ys;
  }
  const double yc = (Qc + nAy) / (Ac + nA);

  // Chords: bar layers at or below the centroid form the bottom chord.
  double AyT = 0, AyB = 0;
  for (int k = 1; k <= M.NSLAY(t); ++k) {
    const RebarLayer& B = M.REBARTAB(k, t);
    Chord& ch = B.Ys >= yc ? s.bot : s.top;
    double& Ay = B.Ys >= yc ? AyB : AyT;
    ch.As += B.As;
    Ay += B.As * B.Ys;
    ch.n = std::round(ch.n + B.As / (PI * B.Db * B.Db / 4.0));
  }
  // A chord without bars lies at its face and has no bar diameter, so that
  // none of its terms divides by its zero area or bar count.
  s.bot.d = s.bot.As > 0 ? AyB / s.bot.As : s.h;
  s.top.d = s.top.As > 0 ? AyT / s.top.As : 0.0;
  for (Chord* ch : {&s.bot, &s.top})
    ch->db = (ch->As > 0 && ch->n > 0) ? std::sqrt((4.0 / PI) * ch->As / ch->n) : 0.0;
  s.bot.z = s.bot.d;
  s.top.z = s.h - s.top.d;
  s.bot.cv = s.h - s.bot.z;
  s.top.cv = s.h - s.top.z;
  s.bot.fy = M.NSLAY(t) >= 1 ? M.REBARTAB(1, t).Fy : 0.0;
  s.top.fy = M.NSLAY(t) >= 2 ? M.REBARTAB(2, t).Fy : 0.0;

  // Crack angles and chord lengths.
  const double a = s.L - p3 / 2.0 - p4 / 2.0;
  s.top.alpha = std::atan(s.h / (a + p4 - p6));
  s.bot.alpha = std::atan(s.h / (a + p5));
  for (Chord* ch : {&s.bot, &s.top}) {
    ch->alphaL = std::max(ch->alpha, PI / 6.0);
    const double ca = cot(ch->alphaL);
    const double bond = ch->As > 0 ? 0.695 * s.b * ch->db * ch->cv / ch->As : 0.0;
    ch->l0 = std::min(std::max(bond, 1.5 * ch->cv * ca), ch->z * ca / 2.0);
    ch->x = std::min(ch->l0, (cot(ch->alpha) - ca) * ch->z);
    ch->l = ch->z * ca + ch->x;
  }

  // Stirrups.
  if (s.fyt > 0 && s.rhoT > 0)
    s.Fv = std::max(0.0, (s.bot.d * cot(s.bot.alphaL) - s.bot.l0 - 1.5 * p5) *
                             std::min(s.rhoT, 0.15 * s.fc / s.fyt) * s.b);

  // Elastic shear stiffness of the member.
  const double h = s.h, dT = s.top.d, dB = s.bot.d, AsT = s.top.As, AsB = s.bot.As;
  const double At = Ac + np * (AsT + AsB);
  const double y0 = (Ac * h / 2.0 + np * AsT * (h - dT) + np * AsB * (h - dB)) / At;
  const double I = Ac * (h / 2.0 - y0) * (h / 2.0 - y0) + np * AsT * (y0 - (h - dT)) * (y0 - (h - dT)) +
                   np * AsB * (y0 - (h - dB)) * (y0 - (h - dB)) + s.b * h * h * h / 12.0;
  const double g = 12.0 / (5.0 * s.Ec * At);
  const double L = s.L;
  s.KVel = std::fabs((L / (2.4 * s.Ec * I * g - L * L / 3.0) + 2.0 / L) / (L * L / (6.0 * s.Ec * I) + 2.4 * g));
  return s;
}

double rel(double now, double used, double floor) { return (now - used) / std::max(now, floor); }

}  // namespace

void DeepConcTable::build(double f, double Ec) {
  const double nc = 0.8 + f / 17.0, kc = 0.67 + f / 62.0;
  // A strength of 3.4 MPa or less (nc <= 1) leaves the curve without a peak
  // strain; the curve's stresses tend to 0 as nc falls to 1, and the table
  // holds that limit.
  if (!(nc > 1.0) || !(Ec > 0.0)) {
    for (int k = 0; k < N; ++k) S[k] = mean[k] = 0.0;
    return;
  }
  const double e0 = f * nc / (Ec * (nc - 1.0));
  const double p = nc * kc;
  double area = 0.0;
  S[0] = mean[0] = 0.0;
  for (int k = 1; k < N; ++k) {
    const double e = k * STEP, r = e / e0;
    S[k] = f * nc * r / ((nc - 1.0) + std::pow(r, p));
    area += 0.5 * (S[k - 1] + S[k]) * STEP;
    mean[k] = area / e;
  }
}

double DeepConcTable::stress(double e) const {
  if (!(e >= 0.0) || !(e < (N - 1) * STEP)) return 0.0;
  const double u = e / STEP;
  const int k = std::min(static_cast<int>(u), N - 2);
  return S[k] + (S[k + 1] - S[k]) * (u - k);
}

double DeepConcTable::mean_stress(double e) const {
  if (!(e >= 0.0)) return 0.0;
  if (!(e < (N - 1) * STEP)) return mean[N - 1];
  const double u = e / STEP;
  const int k = std::min(static_cast<int>(u), N - 2);
  return mean[k] + (mean[k + 1] - mean[k]) * (u - k);
}

void DEEPBEAM(double& N, double& V, double& Mom, int m, int stage, const DeepHist& h, DeepOut& o,
              int lastPass) {
  const Model& M = MDL();
  const Geometry& G = GEO();
  const State& St = STATE();
  N = 0.0;
  const int code = M.DPBMCODE(m);
  o = DeepOut();
  // A type without concrete layers has no depth for the model (every term
  // would divide by its zero section); it is left as for an unknown code.
  const bool noSection = M.MTPROP(M.MEMTYPE(m)).H <= 0.0;
  if ((code != 1 && code != 2) || noSection) {
    o.carry = h.c;
    return;
  }
  const Section s = section_of(m);
  const double L = s.L, hh = s.h, b = s.b, fc = s.fc;
  const double sf = code == 1 ? -0.001 : 0.001;
  const double sgn = code == 1 ? 1.0 : -1.0;
  const Chord& c1 = code == 1 ? s.top : s.bot;  // chord of end 1
  const Chord& c2 = code == 1 ? s.bot : s.top;  // chord of end 2
  const double z1 = c1.z, z2 = c2.z;
  o.alphaB = s.bot.alphaL;
  o.lk = s.bot.l0 + s.bot.x;
  const double lk = o.lk;

  // Start values.
  double KM1 = 1e11, KM2 = 1e11, KV = 1e8;
  DeepCarry cur = h.c;  // unloading stiffnesses and plastic values
  if (stage <= 1) {
    cur.k1 = 180000.0 * c1.As * z1 * z1 / c1.l;
    cur.k2 = 180000.0 * c2.As * z2 * z2 / c2.l;
    cur.thp1 = cur.thp2 = cur.dp = 0.0;
  }
  double KVel = s.KVel;
  if (stage >= 3) {
    KM1 = h.c.KM1;
    KM2 = h.c.KM2;
    KV = h.c.KV;
    const double dD = h.Dref[1] - h.Dref[0];
    if (std::fabs(dD) > 1e-12) {
      const double sec = (h.Vref[1] - h.Vref[0]) / dD;
      if (sec > 1e-12) KVel = sec;
    }
  }

  // End displacements in member axes.
  const double cs = G.MEMCOS(m), sn = G.MEMSIN(m);
  const int n1 = M.INC1(m), n2 = M.INC2(m);
  const double y1 = cs * St.DISP(dof(n1, 2)) - sn * St.DISP(dof(n1, 1));
  const double y2 = cs * St.DISP(dof(n2, 2)) - sn * St.DISP(dof(n2, 1));
  const double r1 = -St.DISP(dof(n1, 3)), r2 = -St.DISP(dof(n2, 3));
  const double dy = y2 - y1;

  DeepConcTable full, soft;
  full.build(fc, s.Ec);
  // Facet directions of the aggregate-interlock integral.
  double fsin[50], fcos[50];
  for (int i = 0; i < 50; ++i) {
    const double th = (2 * i + 1) * PI / 100.0;
    fsin[i] = std::sin(th);
    fcos[i] = std::cos(th);
  }
  const double fc3 = std::cbrt(fc);
  const double cotB = cot(s.bot.alpha);
  const double tanB = std::tan(s.bot.alpha), sinB = std::sin(s.bot.alpha);
  const double sinBL = std::sin(s.bot.alphaL), cosBL = std::cos(s.bot.alphaL);

  double pKM1 = 0, pKM2 = 0, pKV = 0;  // used in the previous pass
  double V0 = 0, M1 = 0, M2 = 0;
  for (int pass = 0; pass <= lastPass; ++pass) {
    // Relaxation.
    const double uKM1 = 0.5 * (KM1 + pKM1), uKM2 = 0.5 * (KM2 + pKM2), uKV = 0.5 * (KV + pKV);
    pKM1 = uKM1;
    pKM2 = uKM2;
    pKV = uKV;
    cur.KM1 = uKM1;
    cur.KM2 = uKM2;
    cur.KV = uKV;

    // Kinematics.
    const double Dn = L * L * uKV + uKM1 + uKM2;
    const double th1 = -sgn * (L * uKV * dy + r1 * (L * L * uKV + uKM2) - r2 * uKM2) / Dn;
    const double th2 = -sgn * (L * uKV * dy + r2 * (L * L * uKV + uKM1) - r1 * uKM1) / Dn;
    const double D = std::fabs((uKM1 + uKM2) * dy + L * (uKM1 * r1 + uKM2 * r2)) / Dn;

    // Chord strains.
    const double e1 = z1 * th1 / c1.l, e2 = z2 * th2 / c2.l;

    // End moments.
    double T[2] = {0, 0}, Me[2] = {0, 0};
    const double th[2] = {th1, th2}, ee[2] = {e1, e2};
    const Chord* ch[2] = {&c1, &c2};
    for (int i = 0; i < 2; ++i) {
      const Chord& c = *ch[i];
      const Chord& cj = *ch[1 - i];
      const double e = ee[i];
      if (th[i] > 0) {
        const double ftp = std::min(s.Ec * e, 0.33 * std::sqrt(fc) / std::sqrt(1.0 + 200.0 * e));
        T[i] = std::min(ftp * b * std::min(2.5 * c.cv, hh / 2.0) + ES * e * c.As,
                        std::max(c.fy, c.fy + 20000.0 * (e - c.fy / ES)) * c.As);
        Me[i] = 0.9 * T[i] * c.z;
      } else if (th[i] < 0) {
        const double ca = std::cos(std::atan(0.9 * cj.z / L));
        Me[i] = -ca * ca *
                (0.9 * z1 * full.stress(std::fabs(e)) * b * std::min(2.5 * c.cv, hh / 2.0) +
                 (z1 + z2 - hh) * std::min(ES * std::fabs(e), c.fy) * c.As);
      }
    }
    // Moment history.
    if (stage >= 4) {
      const double kc[2] = {h.c.k1, h.c.k2}, thp[2] = {h.c.thp1, h.c.thp2};
      for (int i = 0; i < 2; ++i) {
        const double R = (th[i] - thp[i]) * kc[i];
        if (th[i] >= 0)
          Me[i] = std::min(Me[i], std::max(R, 0.0));
        else
          Me[i] = std::max(Me[i], std::min(R, 0.0));
      }
    }
    M1 = Me[0];
    M2 = Me[1];

    // Secant stiffnesses of the end moments.
    double nKM1 = std::fabs(th1) <= 1e-12 ? uKM1 : M1 / th1;
    double nKM2 = std::fabs(th2) <= 1e-12 ? uKM2 : M2 / th2;
    if (!(nKM1 > 0)) {
      con_item("KM1 IS NOT POSITIVE");
      nKM1 = 100000.0;
    }
    if (!(nKM2 > 0)) {
      con_item("KM2 IS NOT POSITIVE");
      nKM2 = 100000.0;
    }

    // Unloading data: a yielded chord keeps its committed unloading
    // stiffness and takes the plastic rotation; a chord without bars never
    // yields.
    if (stage >= 3) {
      const double kc[2] = {h.c.k1, h.c.k2}, nK[2] = {nKM1, nKM2};
      double kk[2], tp[2];
      for (int i = 0; i < 2; ++i) {
        const Chord& c = *ch[i];
        if (c.As > 0 && std::fabs(T[i]) >= c.fy * c.As && kc[i] > 0) {
          kk[i] = kc[i];
          tp[i] = th[i] - Me[i] / kc[i];
        } else {
          kk[i] = nK[i];
          tp[i] = 0.0;
        }
      }
      cur.k1 = kk[0];
      cur.k2 = kk[1];
      cur.thp1 = tp[0];
      cur.thp2 = tp[1];
    }

    // Softening of the loading zone by the top chord's strain.
    double eT = code == 1 ? e1 : e2;
    if (s.rhoT != 0) eT *= 0.75;
    const double e1p = std::max(0.0, (1.0 + cotB * cotB) * eT);
    const double beta = std::min(1.0, 1.0 / (0.8 + 170.0 * e1p));
    soft.build(beta * fc, s.Ec);

    // Shape factor.
    const double MB = code == 1 ? M2 : M1;
    const double r = (M1 * M2 == 0 || M1 + M2 == 0) ? 0.0 : MB / (M1 + M2);
    const double shape = (r >= 0.3 && r <= 0.6) ? 1.0 : std::min(1.0, std::max(0.0, 5.0 - 2.0 * cotB));

    // Critical loading zone.
    const double eCLZ = D * tanB / (3.0 * s.p5);
    double VCLZ = sinB * sinB * s.p5 * b * shape * beta * soft.mean_stress(eCLZ);
    if (VCLZ < 0) {
      con_item("VCLZ IS NEGATIVE.");
      VCLZ = 0.0;
    }

    // Stirrups.
    const double ct1 = cot(c1.alphaL), ct2 = cot(c2.alphaL);
    const double ev = (D + 0.25 * (z1 * e1 * ct1 * ct1 + z2 * e2 * ct2 * ct2)) / (0.45 * (z1 + z2 - hh));
    const double fst = ev > 0.1 ? 0.0 : std::max(0.0, std::min(s.fyt, ES * ev));
    const double VS = fst * s.Fv;

    // Dowel action of the bottom bars (none without a dowel length).
    const double eB = code == 1 ? e2 : e1;
    double VD = 0.0;
    if (s.bot.As > 0 && eB >= 0 && lk > 0) {
      const Chord& c = s.bot;
      const double q = ES * eB / c.fy;
      const double fye = c.fy * std::max(0.0, 1.0 - q * q);
      const double db4 = c.db * c.db * c.db * c.db;
      VD = std::min(12.0 * ES * (PI * db4 / 64.0) * c.n * D / (lk * lk * lk),
                    c.n * fye * c.db * c.db * c.db / (3.0 * lk));
      if (VD < 0) {
        con_item("VD IS NEGATIVE.");
        VD = 0.0;
      }
    }

    // Aggregate interlock.
    const double w = std::max(0.0, eB * lk / (2.0 * sinBL) + D * cosBL);
    const double sl = std::max(0.0, D * sinBL);
    const double K = w <= 1e-12 ? 1.0 : std::max(0.0, 1.0 - std::exp(1.0 - s.ag / w));
    double sum = 0.0;
    for (int i = 0; i < 50; ++i) {
      const double p = -(w * fsin[i] + sl * fcos[i]);
      const double q = std::max(0.0, std::min(342.5 * fc3 * p, 13.7 * fc3));
      sum += q * K * 1.27 * (0.5 * fsin[i]) * (-fcos[i]) * (PI / 50.0);
    }
    const double VCI = std::max(0.0, 0.18 * b * s.bot.d * sum);

    // Total shear, limited by the committed plastic shear displacement.
    const double Vsum = VCLZ + VCI + VS + VD;
    double Vt = Vsum;
    if (stage >= 3) {
      const double R = KVel * (D - h.c.dp);
      if (Vt > 0)
        Vt = std::min(Vt, std::max(R, 0.0));
      else
        Vt = std::max(Vt, std::min(R, 0.0));
    }

    // Shear stiffness.
    double nKV = 0.0;
    if (D > 1e-12 && Vt / D > 0) {
      nKV = Vt / D;
    } else {
      con_item("KV IS NEGATIVE.");
    }
    cur.dp = std::max(0.0, D - Vt / KVel);

    o.theta1 = th1;
    o.theta2 = th2;
    o.D = D;
    o.VS = VS;
    o.VCLZ = VCLZ;
    o.VD = VD;
    o.VCI = VCI;
    o.M1 = M1;
    o.M2 = M2;
    o.e1 = e1;
    o.e2 = e2;
    V0 = Vt;

    // Convergence.
    const bool done = std::fabs((nKM1 - uKM1) / std::max({nKM1, uKM1, 1e-12})) <= 1e-5 &&
                      std::fabs((nKV - uKV) / std::max({nKV, uKV, 1e-12})) <= 1e-5 &&
                      std::fabs(rel(nKM2, uKM2, 1e-12)) <= 1e-5;
    KM1 = nKM1;
    KM2 = nKM2;
    KV = nKV;
    if (done) break;
  }
  o.carry = cur;
  V = V0 * sf;
  Mom = (M1 - M2) / 2.0 * sf;
}

void DEEPMEMBER(int m, int stage, double& N, double& V, double& Mom) {
  State& S = STATE();
  DeepHist& h = S.DEEPHIST(m);
  DeepOut o;
  DEEPBEAM(N, V, Mom, m, stage, h, o);
  const int code = MDL().DPBMCODE(m);
  h.t = o.carry;
  h.Dt = o.D;
  h.Vt = o.VCLZ + o.VCI + o.VS + o.VD;
  h.evaluated = 1;
  DeepRes& r = S.DEEPRES(m);
  r.VCLZ = o.VCLZ;
  r.VS = o.VS;
  r.VCI = o.VCI;
  r.VD = o.VD;
  r.MOMENT1 = o.M1;
  r.MOMENT2 = o.M2;
  r.THETA1 = o.theta1;
  r.THETA2 = o.theta2;
  r.DELTAC = o.D;
  // The crack at mid-height: angle alpha'B, width eB lk / (2 sin alpha'B) +
  // D cos alpha'B with the bottom chord's strain eB (end 2's with code 1,
  // end 1's with code 2).
  r.type = (code == 1 || code == 2) ? code : 0;
  r.angle = o.alphaB;
  r.P1 = o.e2;
  r.P2 = o.e1;
  r.Q = o.lk;
}

void commit_deep_members(int n) {
  const Model& M = MDL();
  State& S = STATE();
  for (int m = 1; m <= M.NMEMB; ++m) {
    if (M.METYPE(m) != 8) continue;
    DeepHist& h = S.DEEPHIST(m);
    if (!h.evaluated) continue;
    h.c = h.t;
    if (n == 1 || n == 2) {
      h.Dref[n - 1] = h.Dt;
      h.Vref[n - 1] = h.Vt;
    }
    h.evaluated = 0;
  }
}

}  // namespace kx
