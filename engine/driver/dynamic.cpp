#include "driver/dynamic.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "driver/eigsym.h"
#include "driver/runtime.h"

namespace kx {

namespace {

// An error line, then the rest of the message as the wait prompt; then stop.
[[noreturn]] void dyn_error(const std::string& line, const std::string& prompt) {
  con_item(line);
  prompt_stop(prompt);
}

}  // namespace

void integration_constants(int TIMEINT, double& BETA, double& GAMMA, double& THETA) {
  GAMMA = 0.5;
  THETA = 1.0;
  BETA = 0.16666666666666666;
  if (TIMEINT == 1) {
    BETA = 0.25;
  } else if (TIMEINT == 3) {
    THETA = 1.42;
  }
}

bool needs_stability_check(int TIMEINT) { return TIMEINT != 1 && TIMEINT != 3; }

void DYNSETUP(const DynSetupIn& in, double& XI1, double& XI2, Dyn& D, DynStateTab& DYNSTATE) {
  const int N = in.NDOFT, nf = in.NDOF;
  D = Dyn();
  D.NDOF = nf;
  D.NDOFT = N;
  D.PI = 3.141592653589793;
  D.DAMPOPT = in.DAMPOPT;
  D.RAYA0 = D.RAYA1 = 0.0;
  D.DAMPFLAG = false;

  // Work arrays, cleared.
  auto vec = [](int n) { return std::vector<double>(static_cast<size_t>(n) + 1, 0.0); };
  D.EQMASS = vec(N);
  D.DOFMASS = vec(N);
  D.MASSORD.assign(static_cast<size_t>(N) + 1, 0);
  D.MASSDIR.assign(static_cast<size_t>(N) + 1, 0);
  D.KDYN = DMat(nf);
  D.KSTIF = DMat(nf);
  D.CRAYL = DMat(nf);
  D.FDYN = vec(N);
  D.FDAMP = vec(N);
  D.ACCEQ = vec(N);
  D.VELEQ = vec(N);
  D.DSPEQ = vec(N);
  D.FGPREV = vec(N);
  D.FIPREV = vec(in.NNODE);

  integration_constants(in.TIMEINT, D.BETA, D.GAMMA, D.THETA);
  D.THETADT = D.THETA * in.DTIME;
  if (D.THETADT == 0.0) {
    con_item("I/O ERROR: TIME INCREMENT CANNOT BE ZERO!");
    prompt_stop("            CHECK Kolvex.Job FILE!");
  }
  if (D.DAMPOPT == 0) XI1 = XI2 = 0.0;

  // Masses of the translations that are not restrained.
  const auto& RESTR = *in.RESTR;
  const auto& EQNUM = *in.EQNUM;
  for (int n = 1; n <= in.NNODE; ++n) {
    for (int d = 1; d <= 2; ++d) {
      if (RESTR(d, n) == 1) continue;
      const int k = 3 * (n - 1) + d;
      const int s = d == 1 ? (*in.MFLAGX)(n) : (*in.MFLAGY)(n);
      const double m = (*in.NODEMASS)(n) * in.MASSFAC + s * (*in.LMASS)(n);
      const int e = EQNUM(k);
      assert(e >= 1 && e <= nf);
      D.EQMASS[static_cast<size_t>(e)] = m;
      D.DOFMASS[static_cast<size_t>(k)] = m;
      if (m > 0.0) ++D.NMASS;
    }
  }

  // Mass equations first, then the massless ones, each in ascending order.
  int front = 0, back = D.NMASS;
  for (int e = 1; e <= N; ++e) {
    if (D.EQMASS[static_cast<size_t>(e)] != 0.0)
      D.MASSORD[static_cast<size_t>(++front)] = e;
    else if (back < N)
      D.MASSORD[static_cast<size_t>(++back)] = e;
  }

  // Direction of each mass equation from its nodal degree of freedom.
  for (int j = 1; j <= D.NMASS; ++j) {
    for (int k = 1; k <= N; ++k) {
      if (EQNUM(k) != D.MASSORD[static_cast<size_t>(j)]) continue;
      const int n = (k + 2) / 3;
      const int d = k - 3 * (n - 1);
      if (d == 1 || d == 2) D.MASSDIR[static_cast<size_t>(j)] = d;
      break;
    }
  }

  if (in.VINIFLAG == 1) {
    for (int n = 1; n <= in.NNODE; ++n) {
      DYNSTATE(dsrow(DQ_VEL, 1, true), n) = 1000.0 * (*in.VINIX)(n);
      DYNSTATE(dsrow(DQ_VEL, 2, true), n) = 1000.0 * (*in.VINIY)(n);
    }
  }

  D.DAMPFLAG = XI1 != 0.0 || XI2 != 0.0;

  // Compressed-row work arrays of the effective stiffness (one-based).
  D.NZDYN = in.TRIPCAP;
  if (D.DAMPOPT == 2) D.NZDYN += D.NMASS * (D.NMASS + 1) / 2;
  const size_t nz = static_cast<size_t>(D.NZDYN) + 1;
  D.TRIVAL.assign(nz, 0.0);
  D.CSRVAL.assign(nz, 0.0);
  D.TRICOL.assign(nz, 0);
  D.CSRCOL.assign(nz, 0);
  // The row array of the triplets becomes the row pointers in place.
  D.TRIROW.assign(std::max(nz, static_cast<size_t>(nf) + 2), 0);
  D.CSRROW.assign(static_cast<size_t>(nf) + 2, 0);
  D.IWORK1.assign(static_cast<size_t>(nf) + 2, 0);
  D.IWORK2.assign(static_cast<size_t>(nf) + 1, 0);
}

void rayleigh(double w1, double w2, double xi1, double xi2, double& a0, double& a1) {
  a1 = 2.0 * (xi2 - xi1 * w1 / w2) * w2 / (w2 * w2 - w1 * w1);
  a0 = 2.0 * w1 * xi1 - w1 * w1 * a1;
}

void DYNEIGEN(Dyn& D, int& MODE1, int& MODE2, double XI1, double& XI2, EigenOut& out) {
  const int nf = D.NDOF;
  const int n = D.NMASS;
  auto ord = [&](int j) { return D.MASSORD[static_cast<size_t>(j)]; };

  D.CMODAL = DMat(nf);
  D.DAMPFLAG = false;

  if (n < MODE2)
    dyn_error("ERROR: 2ND SELECTED DAMPING MODE CANNOT BE GREATER ",
              "        THAN TOTAL NUMBER OF MODES!");
  // Without a mass equation there is no mode (and no shortest period).
  if (n < 1)
    dyn_error("ERROR: NO MASS ON A FREE DEGREE OF FREEDOM:", "        NO MODES FOR THE EIGEN ANALYSIS!");

  // Stiffness and the inverse square roots of the masses.
  DMat K = D.KSTIF;
  std::vector<double> MINV(static_cast<size_t>(nf) + 1, 0.0);
  for (int i = 1; i <= nf; ++i) {
    const double m = D.EQMASS[static_cast<size_t>(i)];
    if (m != 0.0) MINV[static_cast<size_t>(i)] = 1.0 / std::fabs(std::sqrt(m * 1e-6));
  }

  // Static condensation of the massless equations, the highest first.
  for (int q = nf; q >= n + 1; --q) {
    const int p = ord(q);
    bool checked = false;
    for (int ii = 1; ii <= q - 1; ++ii) {
      const int i = ord(ii);
      const double kpi = K(p, i);
      if (kpi == 0.0) continue;
      if (!checked) {
        if (K(p, p) == 0.0)
          dyn_error("ERROR: MASSLESS EQUATION " + std::to_string(p) + " HAS NO STIFFNESS!",
                    "        ERROR IN EIGEN ANALYSIS!");
        checked = true;
      }
      const double r = 1.0 / K(p, p);
      for (int jj = 1; jj <= nf; ++jj) {
        const int j = ord(jj);
        K(i, j) = K(i, j) - K(p, j) * kpi * r;
      }
    }
  }

  // Mass-normalised condensed stiffness and its eigen analysis.
  DMat A(n);
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) {
      const int p = ord(j), q = ord(i);
      A(i, j) = K(q, p) * MINV[static_cast<size_t>(p)] * MINV[static_cast<size_t>(q)];
    }
  std::vector<double> eig(static_cast<size_t>(n));
  DMat Z(n);
  std::vector<double> fwork(static_cast<size_t>(8 * n));
  std::vector<int> iwork(static_cast<size_t>(n));
  int ierr = 0;
  EIGSYM(n, n, A.data(), eig.data(), n, Z.data(), fwork.data(), iwork.data(), ierr);

  out = EigenOut();
  out.n = n;
  out.omega.assign(static_cast<size_t>(n) + 1, 0.0);
  out.period.assign(static_cast<size_t>(n) + 1, 0.0);
  out.dampratio.assign(static_cast<size_t>(n) + 1, 0.0);
  auto& omega = out.omega;
  auto& T = out.period;
  for (int r = 1; r <= n; ++r) {
    const double ev = eig[static_cast<size_t>(r - 1)];
    if (ev > 0.0) omega[static_cast<size_t>(r)] = std::sqrt(ev);
    if (omega[static_cast<size_t>(r)] > 0.0) T[static_cast<size_t>(r)] = 2.0 * D.PI / omega[static_cast<size_t>(r)];
  }
  D.DTCRIT = T[static_cast<size_t>(n)] * 0.5555555555555556;

  out.shapes = DMat(n);
  for (int j = 1; j <= n; ++j)
    for (int r = 1; r <= n; ++r) out.shapes(j, r) = Z(j, r) * MINV[static_cast<size_t>(ord(j))];

  auto mode_range = [&](int mode) {
    if (mode < 1 || mode > n)
      dyn_error("ERROR: SELECTED DAMPING MODE MUST LIE BETWEEN 1 ",
                "        AND THE TOTAL NUMBER OF MODES!");
  };
  auto zero_freq = [] {
    dyn_error("ERROR: SELECTED DAMPING MODE HAS ZERO FREQUENCY!", "        ERROR IN DAMPING CALCULATION!");
  };
  auto w = [&](int mode) { return omega[static_cast<size_t>(mode)]; };
  const bool damped = XI1 != 0.0 || XI2 != 0.0;

  if (D.DAMPOPT == 1 && damped) {
    if (n >= 2) {
      mode_range(MODE1);
      mode_range(MODE2);
      const double w1 = w(MODE1), w2 = w(MODE2);
      if (w1 == w2)
        dyn_error("ERROR: SELECTED DAMPING MODES HAVE EQUAL FREQUENCIES!",
                  "        ERROR IN DAMPING CALCULATION!");
      if (w2 == 0.0) zero_freq();
      rayleigh(w1, w2, XI1, XI2, D.RAYA0, D.RAYA1);
    } else {
      // One mode: damping proportional to the stiffness only.
      XI2 = 0.0;
      MODE2 = 0;
      mode_range(MODE1);
      const double w1 = w(MODE1);
      if (w1 == 0.0) zero_freq();
      D.RAYA1 = 2.0 * XI1 / w1;
      D.RAYA0 = 0.0;
    }
    for (int r = 1; r <= n; ++r) {
      const double wr = omega[static_cast<size_t>(r)];
      if (wr > 0.0) out.dampratio[static_cast<size_t>(r)] = (wr * D.RAYA1 * 0.5 + D.RAYA0 / (2.0 * wr)) * 100.0;
    }
    D.DAMPFLAG = true;
  } else if (D.DAMPOPT == 2 && damped) {
    // A mode whose ratio is 0 adds nothing; its number is only needed in range
    // when it carries damping.
    const bool use1 = XI1 != 0.0 || (MODE1 >= 1 && MODE1 <= n);
    const bool use2 = XI2 != 0.0 || (MODE2 >= 1 && MODE2 <= n);
    if (use1) mode_range(MODE1);
    if (use2) mode_range(MODE2);
    std::vector<double> mt(static_cast<size_t>(n) + 1);
    for (int j = 1; j <= n; ++j) mt[static_cast<size_t>(j)] = D.EQMASS[static_cast<size_t>(ord(j))] * 1e-6;
    auto genmass = [&](int mode) {
      double s = 0.0;
      for (int j = 1; j <= n; ++j)
        s += out.shapes(j, mode) * mt[static_cast<size_t>(j)] * out.shapes(j, mode);
      return s;
    };
    const double GM1 = use1 ? genmass(MODE1) : 1.0;
    const double GM2 = use2 ? genmass(MODE2) : 1.0;
    if (GM1 <= 0.0 || GM2 <= 0.0)
      dyn_error("ERROR: GENERALIZED MASS CALCULATED TO BE ZERO!", "        ERROR IN DAMPING CALCULATION!");
    const double c1 = use1 ? 2.0 * w(MODE1) * XI1 / GM1 : 0.0;
    const double c2 = use2 ? 2.0 * w(MODE2) * XI2 / GM2 : 0.0;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        const double mi = mt[static_cast<size_t>(i)], mj = mt[static_cast<size_t>(j)];
        double v = 0.0;
        if (use2) v += c2 * mi * out.shapes(i, MODE2) * mj * out.shapes(j, MODE2);
        if (use1) v += c1 * mi * out.shapes(i, MODE1) * mj * out.shapes(j, MODE1);
        D.CMODAL(ord(i), ord(j)) = v;
      }
    if (use1) out.dampratio[static_cast<size_t>(MODE1)] = XI1 * 100.0;
    if (use2) out.dampratio[static_cast<size_t>(MODE2)] = XI2 * 100.0;
    D.DAMPFLAG = true;
  }
}

}  // namespace kx
