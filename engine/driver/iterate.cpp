#include "driver/iterate.h"

#include <cmath>

#include "common/fortfmt.h"
#include "driver/dynamic.h"
#include "driver/finite.h"
#include "tables/geometry.h"
#include "driver/memupdate.h"
#include "runtime/runtime.h"
#include "tables/solution.h"
#include "driver/solve.h"
#include "driver/stage_hooks.h"
#include "driver/stages.h"
#include "driver/stiffness.h"
#include "tables/model.h"
#include "tables/state.h"
#include "os/console.h"

namespace kx {

namespace {

constexpr int N1 = 1, V1 = 2, M1 = 3, N2 = 4, V2 = 5, M2 = 6;

// Ratio of a current to a previous value as the convergence ratios form it.
double ratio(double cur, double prev) {
  if (std::fabs(cur) < 0.001) cur = 0.001;
  if (std::fabs(prev) < 0.001) prev = 0.001;
  double r = cur / prev;
  if (r > 99.9999) r = 99.9999;
  if (r < -9.9999) r = -9.9999;
  return r;
}

// Equilibrium ratio of an unbalance to its section force.
double unbalance_ratio(double unb, double sec, double scale) {
  unb *= scale;
  sec *= scale;
  if (std::fabs(unb) < 0.5) return 1.0;
  if (std::fabs(sec) < 0.001) sec = 0.001;
  double r = 1.0 + std::fabs(unb / sec);
  if (r > 99.9999) r = 99.9999;
  if (r < -9.9999) r = -9.9999;
  return r;
}

double strain_factor(double e, double aux2) {
  if (e < -0.003) return aux2;
  if (e < -0.001) return 1.0;
  if (e < -0.0005) return 0.75;
  if (e < 0.0) return 0.5;
  if (e <= 0.001) return 1.0;
  return aux2;
}

double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Head of an iteration: relaxation, stiffness blending, correction end loads.
void corrections(int iter) {
  const Model& M = MDL();
  Model& Mw = MDL();
  const Geometry& G = GEO();
  State& S = STATE();
  Solution& W = SOL();
  const double w = W.AVGW;
  const bool chord = M.MODELOPT(OPT_GEOM_NONLIN) == 1;
  for (int m = 1; m <= M.NMEMB; ++m) {
    const int et = M.METYPE(m);
    const bool deep = et == 8;
    // Relaxation factors.
    if (M.AVGFAC >= 0.01) {
      S.MEMRLXN(m) = S.MEMRLXM(m) = S.MEMRLXV(m) = M.AVGFAC;
    } else {
      const double sN = S.MEMCORNP(m) < S.MEMCORN(m) ? 1.0 : -1.0;
      const double sM = S.MEMCORMP(m) < S.MEMCORM(m) ? 1.0 : -1.0;
      const double sV = S.MEMFPAIR(5, m) > 0 ? 1.0 : -1.0;
      if (iter < 4) {
        S.MEMRLXN(m) = S.MEMRLXM(m) = S.MEMRLXV(m) = 0.5;
      } else {
        S.MEMRLXN(m) = clamp(S.MEMRLXN(m) + (sN * S.MEMSGNN(m) > 0 ? 0.1 : -0.1), 0.1, 2.0);
        S.MEMRLXM(m) = clamp(S.MEMRLXM(m) + (sM * S.MEMSGNM(m) > 0 ? 0.1 : -0.1), 0.1, 1.0);
        S.MEMRLXV(m) = clamp(S.MEMRLXV(m) + (sV * S.MEMSGNV(m) > 0 ? 0.1 : -0.1), 0.1, 1.0);
      }
      S.MEMSGNN(m) = sN;
      S.MEMSGNM(m) = sM;
      S.MEMSGNV(m) = sV;
    }
    // Stiffness blending.
    Mw.MEMIEFF(m) = w * M.MEMIEFF(m) + (1.0 - w) * S.MEMIPREV(m);
    if ((et == 3 || et == 4 || et == 6 || et == 7) && W.MEMINACT(m) == 0)
      Mw.MEMAEFF(m) = M.MEMAREA0(m);
    else
      Mw.MEMAEFF(m) = w * M.MEMAEFF(m) + (1.0 - w) * S.MEMAPREV(m);
    S.MEMIPREV(m) = M.MEMIEFF(m);
    S.MEMAPREV(m) = M.MEMAEFF(m);
    // Correction end loads of the free strain and curvature.
    const double Ec = M.MEMEC(m);
    const double n1 = W.MEMEPSF(m) * M.MEMAEFF(m) * Ec * 0.001;
    const double m1 = W.MEMKAPF(m) * M.MEMIEFF(m) * Ec * 0.001;
    W.MEMCLOAD(N1, m) = n1;
    W.MEMCLOAD(V1, m) = 0.0;
    W.MEMCLOAD(M1, m) = m1;
    W.MEMCLOAD(N2, m) = -n1;
    W.MEMCLOAD(V2, m) = 0.0;
    W.MEMCLOAD(M2, m) = -m1;
    // Shear strain.
    if (M.ISHEAR >= 2 && M.ISHEAR <= 4) {
      if (W.MEMINACT(m) == 1) S.MEMFPAIR(5, m) = 0.0;
      const double Vu = S.MEMFPAIR(5, m);
      const double nu = M.MTCONC(M.MEMTYPE(m)).MU;
      W.MEMGAMMA(m) += S.MEMRLXV(m) * 1.15 * (2.0 + 2.0 * nu) * Vu / (M.MEMAEFF(m) * Ec * 0.001);
    }
    // Unbalance corrections.
    if (M.IANTYPE < 2) {
      if (W.MEMINACT(m) == 1) S.MEMCORN(m) = 0.0;
      double dN = 0.0, dM = 0.0;
      if (iter >= 3) {
        dN = S.MEMFPAIR(4, m);
        dM = S.MEMFPAIR(6, m);
        if (!deep) {
          dN *= S.MEMRLXN(m) * strain_factor(S.MEMDEF(1, m), M.AUXFAC2);
          dM *= S.MEMRLXM(m);
        }
      }
      S.MEMCORNP(m) = S.MEMCORN(m);
      S.MEMCORMP(m) = S.MEMCORM(m);
      S.MEMCORN(m) += dN;
      S.MEMCORM(m) += dM;
      W.MEMCLOAD(N1, m) += S.MEMCORN(m);
      W.MEMCLOAD(N2, m) -= S.MEMCORN(m);
      W.MEMCLOAD(M1, m) += S.MEMCORM(m);
      W.MEMCLOAD(M2, m) -= S.MEMCORM(m);
      if (!deep) {
        W.MEMCLOAD(M1, m) += W.MEMDOWEL(m);
        W.MEMCLOAD(M2, m) += W.MEMDOWEL(m);
      }
    }
    // Shear corrections.
    if (M.ISHEAR != 0) {
      const double L = chord ? S.MEMLEN0(m) : G.MEMLEN(m);
      S.MEMCORVP(m) = S.MEMCORV(m);
      if (deep)
        S.MEMCORV(m) += S.MEMFPAIR(5, m);
      else
        S.MEMCORV(m) += S.MEMRLXV(m) *
                        (12.0 * Ec * 0.001 * M.MEMIEFF(m) * W.MEMGAMMA(m) / (L * L) - S.MEMCORV(m));
      W.MEMCLOAD(V1, m) += S.MEMCORV(m);
      W.MEMCLOAD(V2, m) -= S.MEMCORV(m);
      W.MEMCLOAD(M1, m) += S.MEMCORV(m) * L / 2.0;
      W.MEMCLOAD(M2, m) += S.MEMCORV(m) * L / 2.0;
    }
  }
}

// The load vector in equation order and the prescribed displacements.
void loads() {
  const StageRun& R = STG();
  const Model& M = MDL();
  const Geometry& G = GEO();
  State& S = STATE();
  Solution& W = SOL();
  const int ndoft = G.NDOFT, ndof = G.NDOF;
  for (int k = 1; k <= ndoft; ++k) {
    W.FEXT(k) = W.FINT(k) = S.SUPREAC(k) = W.FMEMEQ(k) = 0.0;
    W.DISPOLD(k) = S.DISP(k);
    S.DISP(k) = 0.0;
  }
  for (int m = 1; m <= M.NMEMB; ++m) {
    const double c = G.MEMCOS(m), s = G.MEMSIN(m);
    double f[7];
    for (int j = 1; j <= 6; ++j) f[j] = R.MEMFEF(j, m) + W.MEMCLOAD(j, m);
    const int a = dof(M.INC1(m), 1), b = dof(M.INC2(m), 1);
    W.FMEMEQ(a) -= c * f[N1] - s * f[V1];
    W.FMEMEQ(a + 1) -= s * f[N1] + c * f[V1];
    W.FMEMEQ(a + 2) -= f[M1];
    W.FMEMEQ(b) -= c * f[N2] - s * f[V2];
    W.FMEMEQ(b + 1) -= s * f[N2] + c * f[V2];
    W.FMEMEQ(b + 2) -= f[M2];
  }
  // The link-chain forces are taken and cleared (the section analysis adds
  // them at nodal degrees of freedom only, so the rest of the table stays 0).
  for (int k = 1; k <= ndoft; ++k) {
    W.FEXT(G.EQNUM(k)) = R.NODELOAD(k) + W.FMEMEQ(k) + W.LINKSHEAR(k);
    W.LINKSHEAR(k) = 0.0;
  }
  int j = 0;
  for (int k = 1; k <= ndoft; ++k)
    if (M.RESTR((k - 1) % 3 + 1, (k - 1) / 3 + 1) != 0) S.DISP(ndof + ++j) = R.PRESDISP(k);
}

// After the solve: member end forces and the current geometry.
void end_forces() {
  const StageRun& R = STG();
  const Model& M = MDL();
  Geometry& G = GEO();
  State& S = STATE();
  Solution& W = SOL();
  const bool chord = M.MODELOPT(OPT_GEOM_NONLIN) == 1;
  for (int m = 1; m <= M.NMEMB; ++m) {
    const double L = chord ? S.MEMLEN0(m) : G.MEMLEN(m);
    const double c = G.MEMCOS(m), s = G.MEMSIN(m);
    const double Ec = M.MEMEC(m);
    const double a = M.ELTYPE(M.MEMTYPE(m)) == 9 ? 0.0 : M.MEMAEFF(m) * Ec * 0.001 / L;
    const double b4 = 4.0 * Ec * M.MEMIEFF(m) * 0.001 / L;
    const double b6 = 1.5 * b4 / L;
    const int i = dof(M.INC1(m), 1), j = dof(M.INC2(m), 1);
    const double du = S.DISP(i) - S.DISP(j), dv = S.DISP(i + 1) - S.DISP(j + 1);
    const double r1 = S.DISP(i + 2), r2 = S.DISP(j + 2);
    const double t = dv * c - du * s;
    const double ax = (du * c + dv * s) * a;
    const double v = 2.0 * b6 * t / L + b6 * (r1 + r2);
    const double e[7] = {0, ax, v, b4 * (r1 + r2 / 2.0) + b6 * t, -ax, -v, b4 * (r2 + r1 / 2.0) + b6 * t};
    for (int k = 1; k <= 6; ++k) S.MEMEND(k, m) = e[k] + R.MEMFEF(k, m) + W.MEMCLOAD(k, m);
  }
  for (int n = 1; n <= M.NNODE; ++n) {
    W.NODEXC(n) = M.NODEX(n) + S.DISP(dof(n, 1));
    W.NODEYC(n) = M.NODEY(n) + S.DISP(dof(n, 2));
  }
  for (int m = 1; m <= M.NMEMB; ++m) {
    const double dx = W.NODEXC(M.INC2(m)) - W.NODEXC(M.INC1(m));
    const double dy = W.NODEYC(M.INC2(m)) - W.NODEYC(M.INC1(m));
    const double L = std::sqrt(dx * dx + dy * dy);
    S.MEMLEN0(m) = L;
    if (chord) {
      G.MEMCOS(m) = dx / L;
      G.MEMSIN(m) = dy / L;
    }
  }
}

}  // namespace

double CONVFACTOR() {
  const Model& M = MDL();
  const State& S = STATE();
  const Solution& W = SOL();
  switch (M.ICONV) {
    case 1: {
      // Member ratios as the convergence ratios of the results form them.
      double sum = 0.0;
      int n = 0;
      auto add = [&](double r) {
        if (r < 1.0) r = 1.0 / r;
        sum += r * r;
        ++n;
      };
      for (int m = 1; m <= M.NMEMB; ++m) {
        if (M.IANTYPE == 1) {
          add(unbalance_ratio(S.MEMFPAIR(4, m), S.MEMFPAIR(1, m), 1.0));
          add(M.ISHEAR == 0 ? 1.0 : unbalance_ratio(S.MEMFPAIR(5, m), S.MEMFPAIR(2, m), 1.0));
          add(unbalance_ratio(S.MEMFPAIR(6, m), S.MEMFPAIR(3, m), 0.001));
        } else {
          add(ratio(M.MEMIEFF(m), S.MEMIPREV(m)));
        }
      }
      return n > 0 ? std::sqrt(sum / n) : 1.0;
    }
    case 2: {
      double sum = 0.0;
      for (int nd = 1; nd <= M.NNODE; ++nd)
        for (int d = 1; d <= 2; ++d) {
          const double ch = S.DISP(dof(nd, d)) - W.DISPOLD(dof(nd, d));
          sum += ch * ch;
        }
      return M.NNODE > 0 ? 1.0 + std::sqrt(sum / (2.0 * M.NNODE)) : 1.0;
    }
    case 3: {
      int kmax = 0;
      double big = -1.0;
      for (int nd = 1; nd <= M.NNODE; ++nd)
        for (int d = 1; d <= 2; ++d) {
          const double v = std::fabs(S.DISP(dof(nd, d)));
          if (v > big) {
            big = v;
            kmax = dof(nd, d);
          }
        }
      if (kmax == 0) return 1.0;
      double d0 = W.DISPOLD(kmax);
      if (std::fabs(d0) < 1e-9) {
        d0 = 1e-9;
        SOL().DISPOLD(kmax) = 1e-9;
      }
      return std::fabs((S.DISP(kmax) - d0) / d0) + 1.0;
    }
    default:
      // Other criteria are rejected when the job file is read.
      return 99.99999;
  }
}

void ITERLINE(int iter, double factor) {
  if (iter == 1) {
    con_item("");
    con_line(std::string(25, ' ') + "ITERATION             CONVERGENCE");
  }
  con_line(FLine().X(26).I(5, iter).X(15).F(10, 6, factor).str());
}

void ITERATE_STAGE(int n) { ITERATE(n); }

void ITERATE(int n) {
  (void)n;  // the stage counter is STG().NSTG
  const Model& M = MDL();
  Solution& W = SOL();
  State& S = STATE();
  StageRun& R = STG();
  W.ITMARK = 101;
  W.AVGW = M.AVGFAC < 0.01 ? 0.5 : M.AVGFAC;
  W.CONVERGED = 0;
  const bool standalone = M.MODELFMT == 1;
  // The work arrays are allocated once at start-up; a stage loop driven
  // without that set-up gets them here.
  if (standalone && W.TRIPR.empty()) ALLOCWORK();
  bool below_before = false;
  for (int iter = 1;; ++iter) {
    S.ITER = iter;
    prepare_section_update();
    const long long t0 = os::clock_count();
    corrections(iter);
    loads();
    const long long t1 = os::clock_count();
    R.TCALC += t1 - t0;

    // Stiffness. Coupled runs: COUPLEBEGIN / COUPLEADD take the place of
    // the triplets here, and COUPLEXCH that of the sparse solve below.
    ASSEMBLE(0);
    TOCSR();
    // Dynamic analyses: the effective stiffness and load of the time step
    // (in a coupled run into what the exchange sends).
    if (dynamic_mode(M.IANMODE)) DYNAMIC_EFFECTIVE();
    const long long t2 = os::clock_count();
    R.TSTIFF += t2 - t1;

    // Solve (a coupled run exchanges with the coordinator instead).
    SOLVE();
    CHECKFINITE(ResultSet::displacements);

    end_forces();
    CHECKFINITE(ResultSet::end_forces);

    // Section update (the section analyses account their own time).
    MEMUPDATE();
    CHECKFINITE(ResultSet::section);
    if (iter == W.ITMARK) W.ITMARK = iter + 20;
    const long long t4 = os::clock_count();

    // Convergence factor.
    double f = CONVFACTOR();
    if (f > 99.9999) f = 99.99999;
    if (iter <= 2) f = 99.99999;
    W.CONVF = f;
    if (standalone) ITERLINE(iter, f);
    const bool below = f < M.CONVLIM;
    R.TLSTG += os::clock_count() - t4;
    if (below && below_before) {
      W.CONVERGED = 1;
      break;
    }
    // ITER >= MAXITER, so that a limit below 1 cannot run without end.
    if (iter >= M.MAXITER) break;
    below_before = below;
  }
  // Largest shear strain of the stages so far (the late-iteration shear
  // counter compares with earlier stages).
  for (int m = 1; m <= M.NMEMB; ++m)
    if (std::fabs(S.MEMDEF(3, m)) > W.MEMGMAX(m) && S.MEMDEF(3, m) != 100.0)
      W.MEMGMAX(m) = std::fabs(S.MEMDEF(3, m));
}

}  // namespace kx
