// Coupling scheme 2: the stiffness condensed onto the coordinator's
// interface equations. The engine numbers its equations interior first,
// interface after them (IMAP), assembles the full free-free matrix K, the
// interior block K_II and the dense coupling block KIB, eliminates the
// interior equations before the exchange and recovers them after it.
//
// Every array is one-based (p[k] is entry k, p[0] unused). FEXT, FINT, DISP
// and SUPREAC hold NDOFT + 1 entries.
#pragma once
#include <cstddef>
#include <vector>

namespace kx {

class Condensed {
 public:
  // Coupled numbering from EQNUM(1..NDOFT) and the interface list
  // IFACE(1..NIFACE) (each a free equation of EQNUM, all distinct; the
  // caller has checked them).
  void setup(int NDOF, int NDOFT, const int* EQNUM, const std::vector<int>& IFACE);

  int NDOF = 0, NDOFT = 0, NSUPR = 0, NIFACE = 0, NINTER = 0, NSCHUR = 0;
  std::vector<int> IMAP;   // coupled equation number of each DOF
  std::vector<int> EQNUM;  // standard equation number of each DOF (copy)

  // Clears both matrices, KIB and KR.
  void clear();
  // Before the member assembly: clears both matrices, KIB and KR and
  // renumbers FEXT into the coupled numbering.
  void begin(double* FEXT);
  // One member matrix k (6 x 6, k[i][j], global axes) on the coupled
  // equations r[0..5]: its 21 upper-triangle terms are routed to K, K_II,
  // KIB and KR.
  void add_member(const int r[6], const double k[6][6]);
  void add_term(int ri, int rj, double kij);
  // The triplets of K assembled so far in compressed rows (Kia, Kja, Ka),
  // without condensing: the stiffness as the dynamic analysis keeps it.
  void rows();

  // Before the exchange: loads of the prescribed displacements into FINT,
  // compressed rows, FI, FB, the interior factorisation, the condensed force
  // block FB and the interface stiffness S (NSCHUR values, upper triangle
  // row after row). Returns the solver error (0 success).
  int condense(const double* FEXT, double* FINT, const double* DISP);
  // After the exchange, with XB(1..NIFACE): the interior displacements,
  // DISP(1..NDOF), the reactions SUPREAC(NDOF+1..NDOFT), and FEXT and DISP
  // back in the standard numbering. Returns the solver error.
  int recover(const std::vector<double>& XB, double* FEXT, double* DISP, double* SUPREAC);

  std::vector<double> FB, S;  // one-based; the last condensed data

  // Compressed rows of K (coupled numbering, upper triangle) of the last
  // condensation.
  const std::vector<int>& Kia() const { return kia_; }
  const std::vector<int>& Kja() const { return kja_; }
  const std::vector<double>& Ka() const { return ka_; }

  ~Condensed() { release(); }

 private:
  struct Trip {
    std::vector<double> v{0.0};
    std::vector<int> r{0}, c{0};
    void clear() {
      v.assign(1, 0.0);
      r.assign(1, 0);
      c.assign(1, 0);
    }
    void add(double x, int i, int j) {
      v.push_back(x);
      r.push_back(i);
      c.push_back(j);
    }
  };
  static void to_csr(int n, Trip& t, bool diagonals, std::vector<double>& a, std::vector<int>& ja,
                     std::vector<int>& ia);
  double& kib(int p, int q) { return KIB[static_cast<size_t>(q - 1) * NINTER + (p - 1)]; }
  double& kr(int r, int s) { return KR[static_cast<size_t>(s - 1) * NDOFT + (r - 1)]; }
  void release();

  Trip tk_, tii_;
  std::vector<double> KIB, KR, FI, XI;  // KIB, KR by columns, zero-based storage
  std::vector<double> Y_, bb_, wf_, wd_;  // work arrays kept from one iteration to the next
  std::vector<double> ka_, iia_;
  std::vector<int> kja_, kia_, iija_, iiia_;
  void* pt_[64] = {};
  int iparm_[64] = {};
  bool factored_ = false;
};

}  // namespace kx
