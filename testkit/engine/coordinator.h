// Test support for coupled runs: a small coordinator that speaks the
// coupling protocol from the coordinator's side over TCP (127.0.0.1 only),
// exchange files or the engine's console pipes, and solves what it receives;
// and a small plane frame whose member matrices feed the engine's coupling.
//
// Every wait is bounded by a time-out; the coordinator stops by itself when
// the engine closes its side or when anything is late.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/carrier.h"

namespace kxtest {

// ---------------------------------------------------------------- algebra

// Solves the dense n x n system a x = b (row-major a) by Gaussian
// elimination with partial pivoting.
inline std::vector<double> gauss(std::vector<double> a, std::vector<double> b) {
  const size_t n = b.size();
  for (size_t c = 0; c < n; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c])) p = r;
    if (p != c) {
      for (size_t k = 0; k < n; ++k) std::swap(a[c * n + k], a[p * n + k]);
      std::swap(b[c], b[p]);
    }
    for (size_t r = c + 1; r < n; ++r) {
      double f = a[r * n + c] / a[c * n + c];
      if (f == 0) continue;
      for (size_t k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (size_t i = n; i-- > 0;) {
    double s = b[i];
    for (size_t k = i + 1; k < n; ++k) s -= a[i * n + k] * x[k];
    x[i] = s / a[i * n + i];
  }
  return x;
}

// Eigenvalues (rad2/s2, ascending) of the lumped-mass system with masses
// m (kg, entering as 1e-6 m) and the symmetric stiffness a (row-major
// n x n): the massless equations are condensed out, the rest is
// mass-normalised and diagonalised by cyclic Jacobi rotations.
inline std::vector<double> eigenvalues(const std::vector<double>& m, const std::vector<double>& a) {
  const size_t n = m.size();
  std::vector<size_t> ms, zs;
  for (size_t i = 0; i < n; ++i) (m[i] != 0.0 ? ms : zs).push_back(i);
  const size_t nm = ms.size(), nz = zs.size();
  auto k = [&](size_t i, size_t j) { return a[i * n + j]; };
  std::vector<double> kzz(nz * nz);
  for (size_t p = 0; p < nz; ++p)
    for (size_t q = 0; q < nz; ++q) kzz[p * nz + q] = k(zs[p], zs[q]);
  std::vector<std::vector<double>> y;  // K_zz^-1 K_zm, column by column
  for (size_t c = 0; c < nm; ++c) {
    std::vector<double> col(nz);
    for (size_t p = 0; p < nz; ++p) col[p] = k(zs[p], ms[c]);
    y.push_back(nz ? gauss(kzz, col) : col);
  }
  std::vector<double> A(nm * nm);
  for (size_t i = 0; i < nm; ++i)
    for (size_t j = 0; j < nm; ++j) {
      double v = k(ms[i], ms[j]);
      for (size_t p = 0; p < nz; ++p) v -= k(ms[i], zs[p]) * y[j][p];
      A[i * nm + j] = v / std::sqrt(m[ms[i]] * 1e-6 * m[ms[j]] * 1e-6);
    }
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0, diag = 0;
    for (size_t i = 0; i < nm; ++i)
      for (size_t j = 0; j < nm; ++j) (i == j ? diag : off) += A[i * nm + j] * A[i * nm + j];
    if (off <= 1e-30 * diag) break;
    for (size_t p = 0; p < nm; ++p)
      for (size_t q = p + 1; q < nm; ++q) {
        const double apq = A[p * nm + q];
        if (apq == 0.0) continue;
        const double th = (A[q * nm + q] - A[p * nm + p]) / (2 * apq);
        const double t = (th >= 0 ? 1.0 : -1.0) / (std::fabs(th) + std::sqrt(th * th + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (size_t r = 0; r < nm; ++r) {  // columns p and q
          const double arp = A[r * nm + p], arq = A[r * nm + q];
          A[r * nm + p] = c * arp - s * arq;
          A[r * nm + q] = s * arp + c * arq;
        }
        for (size_t r = 0; r < nm; ++r) {  // rows p and q
          const double apr = A[p * nm + r], aqr = A[q * nm + r];
          A[p * nm + r] = c * apr - s * aqr;
          A[q * nm + r] = s * apr + c * aqr;
        }
      }
  }
  std::vector<double> w(nm);
  for (size_t i = 0; i < nm; ++i) w[i] = A[i * nm + i];
  std::sort(w.begin(), w.end());
  return w;
}

// ---------------------------------------------------------------- frame

// A two-bay, two-storey plane frame: base nodes fixed, the first base node
// with a prescribed horizontal displacement; member stiffness in the form
// of the engine's member matrices.
struct TestFrame {
  int NNODE = 9, NDOFT = 27, NDOF = 0;
  std::vector<double> x, y;
  std::vector<int> restr;  // per DOF, one-based
  std::vector<int> EQNUM;
  std::vector<std::pair<int, int>> memb;
  std::vector<double> load;  // per DOF (nodal order)
  std::vector<double> pres;  // prescribed displacement per DOF

  TestFrame() {
    x.assign(10, 0);
    y.assign(10, 0);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        int n = 3 * j + i + 1;
        x[n] = 4000.0 * i;
        y[n] = 3000.0 * j;
      }
    restr.assign(28, 0);
    for (int n = 1; n <= 3; ++n)
      for (int d = 1; d <= 3; ++d) restr[3 * (n - 1) + d] = 1;
    for (int i = 1; i <= 3; ++i) {
      memb.push_back({i, i + 3});
      memb.push_back({i + 3, i + 6});
    }
    for (int j = 1; j <= 2; ++j) {
      memb.push_back({3 * j + 1, 3 * j + 2});
      memb.push_back({3 * j + 2, 3 * j + 3});
    }
    load.assign(28, 0);
    pres.assign(28, 0);
    for (int n = 4; n <= 9; ++n) {
      load[3 * (n - 1) + 1] = n >= 7 ? 40.0 : 25.0;
      load[3 * (n - 1) + 2] = -60.0 - 3.0 * n;
      load[3 * (n - 1) + 3] = 1000.0 * (n - 6);
    }
    pres[1] = 0.75;  // node 1, X
    // Equation numbers: free DOFs first, restrained after, in DOF order.
    EQNUM.assign(28, 0);
    int nsup = 0;
    for (int k = 1; k <= NDOFT; ++k) nsup += restr[k];
    NDOF = NDOFT - nsup;
    int f = 0, r = 0;
    for (int k = 1; k <= NDOFT; ++k) EQNUM[k] = restr[k] ? NDOF + (++r) : ++f;
  }

  // Member matrix of member m (0-based) in global axes, iteration it
  // softening the bending stiffness.
  void matrix(size_t m, int it, int dofs[6], double k[6][6]) const {
    int i = memb[m].first, j = memb[m].second;
    double dx = x[j] - x[i], dy = y[j] - y[i], L = std::sqrt(dx * dx + dy * dy);
    double c = dx / L, s = dy / L;
    double E = 30000.0, A = 300.0 * 500.0, I = 300.0 * 500.0 * 500.0 * 500.0 / 12.0 * (1.0 - 0.07 * it - 0.01 * m);
    double a = E * A * 0.001 / L, b4 = 4 * E * I * 0.001 / L, b6 = 1.5 * b4 / L, b12 = 2 * b6 / L, b2 = 0.5 * b4;
    double K[6][6] = {};
    K[0][0] = K[3][3] = a * c * c + b12 * s * s;
    K[1][1] = K[4][4] = a * s * s + b12 * c * c;
    K[2][2] = K[5][5] = b4;
    K[2][5] = b2;
    K[0][1] = K[3][4] = (a - b12) * c * s;
    K[0][3] = -K[0][0];
    K[0][4] = K[1][3] = -K[0][1];
    K[1][4] = -K[1][1];
    K[0][2] = K[0][5] = -b6 * s;
    K[2][3] = K[3][5] = b6 * s;
    K[1][2] = K[1][5] = b6 * c;
    K[2][4] = K[4][5] = -b6 * c;
    for (int p = 0; p < 6; ++p)
      for (int q = 0; q < 6; ++q) k[p][q] = p <= q ? K[p][q] : K[q][p];
    for (int d = 0; d < 3; ++d) {
      dofs[d] = 3 * (i - 1) + d + 1;
      dofs[d + 3] = 3 * (j - 1) + d + 1;
    }
  }

  // Dense global stiffness in equation order (row-major, NDOFT x NDOFT).
  std::vector<double> dense(int it) const {
    std::vector<double> K(static_cast<size_t>(NDOFT * NDOFT), 0.0);
    for (size_t m = 0; m < memb.size(); ++m) {
      int d[6];
      double k[6][6];
      matrix(m, it, d, k);
      for (int p = 0; p < 6; ++p)
        for (int q = 0; q < 6; ++q) K[static_cast<size_t>((EQNUM[d[p]] - 1) * NDOFT + EQNUM[d[q]] - 1)] += k[p][q];
    }
    return K;
  }

  // The loads in equation order scaled by f, and the prescribed
  // displacements in equation order.
  std::vector<double> fext(double f) const {
    std::vector<double> v(28, 0);
    for (int k = 1; k <= NDOFT; ++k) v[EQNUM[k]] = load[k] * f;
    return v;
  }
  std::vector<double> prescribed() const {
    std::vector<double> v(28, 0);
    for (int k = 1; k <= NDOFT; ++k) v[EQNUM[k]] = pres[k];
    return v;
  }

  // Free displacements (equation order, one-based) by a dense solve of
  // K_ff d = F - K_fr d_r.
  std::vector<double> solve(int it, double f) const {
    auto K = dense(it);
    auto F = fext(f), P = prescribed();
    std::vector<double> a(static_cast<size_t>(NDOF * NDOF)), b(static_cast<size_t>(NDOF));
    for (int i = 1; i <= NDOF; ++i) {
      double r = F[i];
      for (int j = NDOF + 1; j <= NDOFT; ++j) r -= K[static_cast<size_t>((i - 1) * NDOFT + j - 1)] * P[j];
      b[i - 1] = r;
      for (int j = 1; j <= NDOF; ++j) a[static_cast<size_t>((i - 1) * NDOF + j - 1)] = K[static_cast<size_t>((i - 1) * NDOFT + j - 1)];
    }
    auto x = gauss(a, b);
    x.insert(x.begin(), 0.0);
    return x;
  }
};

// ---------------------------------------------------------------- coordinator

struct CoordConfig {
  int mode = 1;  // 1 TCP, 2 files, 3 standard streams
  int scheme = 1;
  int ndof = 0;
  std::vector<int> iface;  // scheme 2, zero-based list of equation numbers
  std::string dir;         // job folder (mode 2)
  int timeout_ms = 10000;
  int stage_retries = 0;  // replies other than "$$" before "$$" (mode 1)
  bool dynamic = false;
  std::vector<double> eig;  // eigenvalues returned in the dynamic exchange
  bool eig_of_model = false;  // instead: those of the masses and stiffness received (modes 1 and 3)
  // Faults to play.
  long close_after = -1;   // mode 1: send this many bytes of the first answer, then close
  int mode_sent = 0;       // communication mode actually typed (0: the mode)
  bool short_out = false;  // mode 2: a Tovan_Out.bin that is too short
  int scheme_sent = 0;     // scheme word actually sent (0: the scheme)
  int niface_sent = -1;    // interface count actually sent (-1: the list's size)
  int neig_sent = -1;      // eigen count actually sent (-1: eig's size)
  double answer_scale = 1;  // mode 1: displacements sent back times this
};

struct Rec {
  int p, q;
  double v;
};

struct Exchange {
  std::vector<double> F;  // force block, condensed forces or masses
  std::vector<Rec> recs;  // stiffness list
  std::vector<double> S;  // interface stiffness (scheme 2)
  std::string marker;     // "##" or "$$"
  bool dynamic = false;
  std::vector<double> answer;  // displacements sent back
};

class Coordinator {
 public:
  explicit Coordinator(CoordConfig c) : cfg(std::move(c)) {
    if (cfg.mode == 1) {
      lfd_ = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      int one = 1;
      ::setsockopt(lfd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
      ::bind(lfd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
      ::listen(lfd_, 1);
      socklen_t len = sizeof a;
      ::getsockname(lfd_, reinterpret_cast<sockaddr*>(&a), &len);
      port = ntohs(a.sin_port);
    } else {
      if (::pipe(to_engine_) != 0 || ::pipe(from_engine_) != 0) ok = false;
      in_buf_ = std::make_unique<kx::net::FdStreamBuf>(to_engine_[0]);
      out_buf_ = std::make_unique<kx::net::FdStreamBuf>(from_engine_[1]);
      engine_in = std::make_unique<std::istream>(in_buf_.get());
      engine_out = std::make_unique<std::ostream>(out_buf_.get());
    }
    th_ = std::thread([this] { run(); });
  }
  ~Coordinator() { join(); }

  // Starts the program exe in folder dir with its standard input and output
  // on the coordinator's pipes (modes 2 and 3); the test's own ends of those
  // pipes are closed, so the coordinator sees the program's end. Returns the
  // process id (-1 on failure).
  pid_t spawn(const std::string& dir, const std::string& exe) {
    if (cfg.mode == 1 || !engine_out) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(to_engine_[0], STDIN_FILENO);
      ::dup2(from_engine_[1], STDOUT_FILENO);
      for (int fd : {to_engine_[0], to_engine_[1], from_engine_[0], from_engine_[1]}) ::close(fd);
      if (::chdir(dir.c_str()) == 0) ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    engine_in.reset();
    engine_out.reset();
    in_buf_.reset();
    out_buf_.reset();
    ::close(to_engine_[0]);
    ::close(from_engine_[1]);
    spawned_ = true;
    return pid;
  }

  // The engine side is done: close its console end, wait for the coordinator.
  void join() {
    if (!th_.joinable()) return;
    if (spawned_) {
      th_.join();
      return;
    }
    if (engine_out) {
      engine_out->flush();
      out_buf_.reset();
      ::close(from_engine_[1]);
    }
    th_.join();
    if (lfd_ >= 0) ::close(lfd_);
    if (engine_in) ::close(to_engine_[0]);
  }

  CoordConfig cfg;
  int port = 0;
  bool ok = true;
  std::vector<Exchange> ex;          // every exchange in order
  int stage_ends = 0, stage_rounds = 0;
  std::vector<std::string> lines;    // console lines seen (modes 2 and 3)
  std::string error;                 // why the coordinator stopped early
  std::unique_ptr<std::istream> engine_in;   // the engine's standard input
  std::unique_ptr<std::ostream> engine_out;  // the engine's standard output

 private:
  // ---- bounded byte input from a descriptor
  bool fill(size_t n) {
    while (buf_.size() < n) {
      pollfd p{rfd_, POLLIN, 0};
      if (::poll(&p, 1, cfg.timeout_ms) != 1) return fail("time-out");
      char b[65536];
      ssize_t k = ::read(rfd_, b, sizeof b);
      if (k <= 0) return false;  // the engine closed its side
      buf_.append(b, static_cast<size_t>(k));
    }
    return true;
  }
  bool take(size_t n, std::string& out) {
    if (!fill(n)) return false;
    out = buf_.substr(0, n);
    buf_.erase(0, n);
    return true;
  }
  bool line(std::string& out) {
    size_t nl;
    while ((nl = buf_.find('\n')) == std::string::npos)
      if (!fill(buf_.size() + 1)) return false;
    out = buf_.substr(0, nl);
    buf_.erase(0, nl + 1);
    lines.push_back(out);
    return true;
  }
  static std::string squeeze(const std::string& s) {
    std::string t;
    for (char c : s)
      if (c != ' ' && c != '\r') t += c;
    return t;
  }
  bool fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }
  void send(const std::string& s) {
    if (cfg.mode == 1) {
      if (::send(cfd_, s.data(), s.size(), MSG_NOSIGNAL) < 0) fail("send");
    } else if (::write(to_engine_[1], s.data(), s.size()) < 0) {
      fail("write");
    }
  }
  static double f64(const std::string& s, size_t at) { return kx::net::get_f64(reinterpret_cast<const unsigned char*>(s.data()) + at); }
  static int i32(const std::string& s, size_t at) { return kx::net::get_i32(reinterpret_cast<const unsigned char*>(s.data()) + at); }
  static std::string bytes(const std::vector<double>& v) {
    kx::net::Bytes b;
    for (double x : v) kx::net::put_f64(b, x);
    return std::string(b.begin(), b.end());
  }
  static std::string text(const std::vector<double>& v) {
    std::string s;
    char t[40];
    for (size_t k = 0; k < v.size(); ++k) {  // three to a line, over several lines
      std::snprintf(t, sizeof t, "%.17g", v[k]);
      s += t;
      s += (k % 3 == 2 || k + 1 == v.size()) ? "\n" : ", ";
    }
    return s;
  }
  size_t niface() const { return cfg.iface.size(); }

  // Scheme-1 style data from a byte string: n reals then records to the end.
  static void parse_list(const std::string& s, size_t n, Exchange& e) {
    for (size_t k = 0; k < n; ++k) e.F.push_back(f64(s, 8 * k));
    for (size_t at = 8 * n; at + 16 <= s.size(); at += 16) e.recs.push_back({i32(s, at), i32(s, at + 4), f64(s, at + 8)});
  }
  void parse_condensed(const std::string& s, Exchange& e) {
    size_t m = niface();
    for (size_t k = 0; k < m; ++k) e.F.push_back(f64(s, 8 * k));
    for (size_t k = 0; k < m * (m + 1) / 2; ++k) e.S.push_back(f64(s, 8 * (m + k)));
  }

  // The coordinator's solve of what it received.
  std::vector<double> solve(const Exchange& e) const {
    size_t n = e.F.size();
    std::vector<double> a(n * n, 0.0);
    if (cfg.scheme == 1) {
      for (const Rec& r : e.recs) {
        a[static_cast<size_t>((r.p - 1)) * n + static_cast<size_t>(r.q - 1)] = r.v;
        a[static_cast<size_t>((r.q - 1)) * n + static_cast<size_t>(r.p - 1)] = r.v;
      }
    } else {
      size_t w = 0;
      for (size_t r = 0; r < n; ++r)
        for (size_t c = r; c < n; ++c) a[r * n + c] = a[c * n + r] = e.S[w++];
    }
    return n ? gauss(a, e.F) : std::vector<double>();
  }

  // The eigenvalues of the dynamic exchange e.
  std::vector<double> eigen_answer(const Exchange& e) const {
    if (!cfg.eig_of_model) return cfg.eig;
    const size_t n = e.F.size();
    std::vector<double> a(n * n, 0.0);
    for (const Rec& r : e.recs) {
      a[static_cast<size_t>(r.p - 1) * n + static_cast<size_t>(r.q - 1)] = r.v;
      a[static_cast<size_t>(r.q - 1) * n + static_cast<size_t>(r.p - 1)] = r.v;
    }
    return eigenvalues(e.F, a);
  }

  void run() {
    if (cfg.mode == 1) run_tcp();
    else run_console();
    if (cfg.mode == 1 && cfd_ >= 0) ::close(cfd_);
    if (cfg.mode != 1) ::close(to_engine_[1]);  // the engine sees the end of its input
  }

  void run_tcp() {
    pollfd p{lfd_, POLLIN, 0};
    if (::poll(&p, 1, cfg.timeout_ms) != 1) {
      fail("no engine");
      return;
    }
    cfd_ = ::accept(lfd_, nullptr, nullptr);
    rfd_ = cfd_;
    kx::net::Bytes b;
    kx::net::put_i32(b, cfg.scheme_sent ? cfg.scheme_sent : cfg.scheme);
    if (cfg.scheme == 2) {
      kx::net::put_i32(b, cfg.niface_sent >= 0 ? cfg.niface_sent : static_cast<int>(niface()));
      for (int e : cfg.iface) kx::net::put_i32(b, e);
    }
    send(std::string(b.begin(), b.end()));
    bool dyn_next = false;
    for (int guard = 0; guard < 10000; ++guard) {
      Exchange e;
      e.dynamic = dyn_next;
      std::string s;
      if (cfg.scheme == 2 && !e.dynamic) {
        size_t m = niface();
        if (!take(8 * (m + m * (m + 1) / 2), s)) return;
        parse_condensed(s, e);
        if (!take(2, e.marker)) return;
      } else {
        if (!take(8 * static_cast<size_t>(cfg.ndof), s)) return;
        parse_list(s, static_cast<size_t>(cfg.ndof), e);
        for (;;) {
          std::string h;
          if (!take(2, h)) return;
          if (h == "##" || h == "$$") {
            e.marker = h;
            break;
          }
          std::string r;
          if (!take(14, r)) return;
          r = h + r;
          e.recs.push_back({i32(r, 0), i32(r, 4), f64(r, 8)});
        }
      }
      if (e.marker == "$$") {
        ++stage_rounds;
        bool accept = (stage_rounds - stage_ends * (cfg.stage_retries + 1)) > cfg.stage_retries;
        ex.push_back(e);
        send(accept ? "$$" : "..");
        if (accept) {
          ++stage_ends;
          dyn_next = cfg.dynamic && stage_ends == 1;
        }
        continue;
      }
      if (e.dynamic) {
        const std::vector<double> eig = eigen_answer(e);
        kx::net::Bytes nb;
        kx::net::put_i32(nb, cfg.neig_sent >= 0 ? cfg.neig_sent : static_cast<int>(eig.size()));
        send(std::string(nb.begin(), nb.end()) + bytes(eig));
        dyn_next = false;
      } else {
        e.answer = solve(e);
        for (double& x : e.answer) x *= cfg.answer_scale;
        if (cfg.close_after >= 0) {  // part of the answer, then hang up
          send(bytes(e.answer).substr(0, static_cast<size_t>(cfg.close_after)));
          ex.push_back(e);
          return;
        }
        send(bytes(e.answer));
      }
      ex.push_back(e);
    }
  }

  void answer_setup() {
    std::string s = std::to_string(cfg.mode_sent ? cfg.mode_sent : cfg.mode) + "\n" + std::to_string(cfg.scheme_sent ? cfg.scheme_sent : cfg.scheme) + "\n";
    if (cfg.scheme == 2) {
      s += std::to_string(cfg.niface_sent >= 0 ? cfg.niface_sent : static_cast<int>(niface())) + "\n";
      for (size_t k = 0; k < niface(); ++k) s += std::to_string(cfg.iface[k]) + (k % 2 == 1 || k + 1 == niface() ? "\n" : " ");
    }
    send(s);
  }

  void run_console() {
    rfd_ = from_engine_[0];
    std::string l;
    for (;;) {  // up to the mode prompt
      if (!line(l)) return;
      if (squeeze(l) == "EnterCommunicationMode:##") break;
    }
    answer_setup();
    bool dyn_next = false;
    for (int guard = 0; guard < 10000; ++guard) {
      Exchange e;
      e.dynamic = dyn_next;
      if (cfg.mode == 2) {
        if (!line(l)) return;
        std::string t = squeeze(l);
        if (t == "$$") {
          ++stage_ends;
          e.marker = t;
          ex.push_back(e);
          std::string a = "\n";
          if (cfg.dynamic && stage_ends == 1) {
            dyn_next = true;
            a += std::to_string(cfg.neig_sent >= 0 ? cfg.neig_sent : static_cast<int>(cfg.eig.size())) + "\n";
          }
          send(a);
          continue;
        }
        if (t == "PressEntertocontinue.") {  // the engine's wait at its end
          send("\n");
          continue;
        }
        if (t != "##") continue;
        e.marker = t;
        std::string s = slurp(e.dynamic ? "DTovan_In.bin" : "Tovan_In.bin");
        if (cfg.scheme == 2 && !e.dynamic)
          parse_condensed(s, e);
        else
          parse_list(s, static_cast<size_t>(cfg.ndof), e);
        std::string out;
        if (e.dynamic) {
          out = bytes(cfg.eig);
        } else {
          e.answer = solve(e);
          out = bytes(e.answer);
          if (cfg.short_out) out.resize(out.size() / 2);
        }
        put(e.dynamic ? "DTovan_Out.bin" : "Tovan_Out.bin", out);
        dyn_next = false;
        ex.push_back(e);
        send("\n");
        continue;
      }
      // mode 3: binary blocks and text lines on one stream
      std::string h;
      if (!fill(2)) return;
      if (buf_.compare(0, 2, "$$") == 0) {
        take(2, h);
        ++stage_ends;
        e.marker = "$$";
        ex.push_back(e);
        if (!line(l)) return;  // the pause
        send("\n");
        dyn_next = cfg.dynamic && stage_ends == 1;
        continue;
      }
      if (text_line()) {  // a message line, the summary, the wait at the end
        if (!line(l)) return;
        if (squeeze(l) == "PressEntertocontinue.") send("\n");
        continue;
      }
      std::string s;
      if (cfg.scheme == 2 && !e.dynamic) {
        size_t m = niface();
        if (!take(8 * (m + m * (m + 1) / 2), s)) return;
        parse_condensed(s, e);
      } else {
        if (!take(8 * static_cast<size_t>(cfg.ndof), s)) return;
        std::string all = s;
        for (;;) {
          if (!fill(4)) return;
          int v = i32(buf_, 0);
          if (v < 1 || v > 6000) break;  // a text line, not a record
          std::string r;
          if (!take(16, r)) return;
          all += r;
        }
        parse_list(all, static_cast<size_t>(cfg.ndof), e);
      }
      if (!line(l)) return;
      e.marker = squeeze(l);
      if (!line(l)) return;  // the pause
      if (e.dynamic) {
        const std::vector<double> eig = eigen_answer(e);
        send("\n" + std::to_string(eig.size()) + "\n" + text(eig));
        dyn_next = false;
      } else {
        e.answer = solve(e);
        send("\n" + text(e.answer));
      }
      ex.push_back(e);
    }
  }

  // Mode 3: whether the stream goes on with a text line rather than a
  // binary block. Text lines during the stages are message lines (a blank,
  // then printable characters up to the line end) and report blocks (an
  // empty line, then lines indented by two blanks); the run summary begins
  // with an empty line and "  CONV(1):", and everything after it is text.
  bool text_line() {
    if (summary_) return true;
    if (!fill(3) || buf_.compare(0, 2, "##") == 0) return false;  // the marker after an empty block
    if (fill(11) && buf_.compare(0, 11, "\n  CONV(1):") == 0) return summary_ = true;
    if (buf_.compare(0, 3, "\n  ") == 0) return true;
    if (buf_[0] != ' ') return false;
    for (size_t i = 1;; ++i) {
      if (i == buf_.size() && !fill(i + 1)) return false;
      unsigned char c = static_cast<unsigned char>(buf_[i]);
      if (c == '\n') return i > 1;
      if (c < 0x20 || c > 0x7E) return false;
    }
  }

  std::string slurp(const std::string& name) const {
    std::ifstream f(cfg.dir + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  void put(const std::string& name, const std::string& s) const {
    std::string tmp = cfg.dir + "/" + name + ".part";
    std::ofstream(tmp, std::ios::binary) << s;
    std::rename(tmp.c_str(), (cfg.dir + "/" + name).c_str());
  }

  int lfd_ = -1, cfd_ = -1, rfd_ = -1;
  int to_engine_[2] = {-1, -1}, from_engine_[2] = {-1, -1};
  std::unique_ptr<kx::net::FdStreamBuf> in_buf_, out_buf_;
  std::string buf_;
  std::thread th_;
  bool spawned_ = false;
  bool summary_ = false;  // mode 3: the run summary has begun
};

// Static condensation of the first n equations of a dense matrix K (row
// length ld) onto the interface equations iface (one-based): S = K_BB -
// K_BI K_II^-1 K_IB, packed as the upper triangle row after row, and FB =
// F_B - K_BI K_II^-1 F_I, with F(e) the load of equation e.
template <class Load>
void schur(const std::vector<double>& K, int ld, Load F, int n, const std::vector<int>& iface,
           std::vector<double>& S, std::vector<double>& FB) {
  std::vector<int> inter;
  for (int e = 1; e <= n; ++e)
    if (std::find(iface.begin(), iface.end(), e) == iface.end()) inter.push_back(e);
  auto k = [&](int a, int b) { return K[static_cast<size_t>(a - 1) * static_cast<size_t>(ld) + (b - 1)]; };
  const size_t ni = inter.size(), nb = iface.size();
  std::vector<double> kii(ni * ni);
  for (size_t a = 0; a < ni; ++a)
    for (size_t b = 0; b < ni; ++b) kii[a * ni + b] = k(inter[a], inter[b]);
  std::vector<std::vector<double>> y;  // K_II^-1 K_IB column by column, then K_II^-1 F_I
  for (size_t c = 0; c <= nb; ++c) {
    std::vector<double> col(ni);
    for (size_t a = 0; a < ni; ++a) col[a] = c < nb ? k(inter[a], iface[c]) : F(inter[a]);
    y.push_back(ni ? gauss(kii, col) : col);
  }
  S.clear();
  FB.clear();
  for (size_t r = 0; r < nb; ++r) {
    double fb = F(iface[r]);
    for (size_t a = 0; a < ni; ++a) fb -= k(iface[r], inter[a]) * y[nb][a];
    FB.push_back(fb);
    for (size_t c = r; c < nb; ++c) {
      double s = k(iface[r], iface[c]);
      for (size_t a = 0; a < ni; ++a) s -= k(iface[r], inter[a]) * y[c][a];
      S.push_back(s);
    }
  }
}

}  // namespace kxtest
