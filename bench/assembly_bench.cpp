// Assembly and solve of a frame at the engine's capacity: a regular frame of
// 5 bays and 10 storeys whose members are each divided into 18 elements
// (1980 members, 1936 nodes, 5790 free equations). Per iteration it times
// the member stiffness triplets, the conversion to compressed rows, the
// solver's analysis, factorisation and solve, as the iterations of a load
// stage run them (a fresh solver handle each time).
//
//   build-dir/bench/assembly_bench [iterations]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tables/geometry.h"
#include "tables/solution.h"
#include "driver/solve.h"
#include "driver/stiffness.h"
#include "tables/model.h"
#include "tables/state.h"
#include "mkl/mkl.h"

using namespace kx;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void build_frame(int bays, int storeys, int split) {
  reset_model();
  reset_geometry();
  reset_state();
  reset_solution();
  Model& M = MDL();
  const double bay = 6000.0, storey = 3500.0;
  int nn = 0, nm = 0;
  auto node = [&](double x, double y) {
    ++nn;
    M.NODEX(nn) = x;
    M.NODEY(nn) = y;
    return nn;
  };
  auto member = [&](int a, int b) {
    ++nm;
    M.INC1(nm) = a;
    M.INC2(nm) = b;
    M.MEMTYPE(nm) = 1;
    M.METYPE(nm) = 1;
  };
  // Grid nodes first, then the elements of every grid member with their
  // interior nodes.
  std::vector<int> grid((bays + 1) * (storeys + 1));
  auto g = [&](int i, int j) -> int& { return grid[j * (bays + 1) + i]; };
  for (int j = 0; j <= storeys; ++j)
    for (int i = 0; i <= bays; ++i) g(i, j) = node(i * bay, j * storey);
  auto line = [&](int a, int b) {
    int prev = a;
    for (int k = 1; k < split; ++k) {
      const double t = static_cast<double>(k) / split;
      const int n = node(M.NODEX(a) + t * (M.NODEX(b) - M.NODEX(a)),
                         M.NODEY(a) + t * (M.NODEY(b) - M.NODEY(a)));
      member(prev, n);
      prev = n;
    }
    member(prev, b);
  };
  for (int j = 0; j < storeys; ++j)
    for (int i = 0; i <= bays; ++i) line(g(i, j), g(i, j + 1));
  for (int j = 1; j <= storeys; ++j)
    for (int i = 0; i < bays; ++i) line(g(i, j), g(i + 1, j));
  M.NNODE = nn;
  M.NMEMB = nm;
  M.NMTYPE = 1;
  M.ELTYPE(1) = 1;
  M.MTCONC(1).Ec = 25000.0;
  M.MTCONC(1).Dens = 2400.0;
  M.MTPROP(1).Ac = 150000.0;
  M.MTPROP(1).Ic = 3.125e9;
  for (int m = 1; m <= nm; ++m) {
    M.MEMEC(m) = 25000.0;
    M.MEMAREA0(m) = 150000.0;
    M.MEMINER0(m) = 3.125e9;
  }
  for (int i = 0; i <= bays; ++i)
    for (int d = 1; d <= 3; ++d) M.RESTR(d, g(i, 0)) = 1;
  M.MODELFMT = 1;
  M.IANMODE = 1;
  GEOMASS();
  INITSTATE();
  EQNUMBER();
  ALLOCWORK();
}

}  // namespace

int main(int argc, char** argv) {
  const int iters = argc > 1 ? std::atoi(argv[1]) : 10;
  build_frame(5, 10, 18);
  const Model& M = MDL();
  const Geometry& G = GEO();
  Solution& W = SOL();
  std::printf("frame: %d members, %d nodes, %d free equations, %d restrained\n", M.NMEMB, M.NNODE,
              G.NDOF, G.NDOFT - G.NDOF);
  std::printf("%5s %10s %10s %10s %10s %10s %10s %12s\n", "iter", "trip ms", "csr ms", "anal ms",
              "fact ms", "solve ms", "total ms", "members/s");
  std::vector<double> rhs(static_cast<size_t>(G.NDOF), 1.0), x(static_cast<size_t>(G.NDOF));
  double sum = 0.0;
  for (int it = 1; it <= iters; ++it) {
    const auto t0 = Clock::now();
    ASSEMBLE(0);
    const auto t1 = Clock::now();
    TOCSR();
    const auto t2 = Clock::now();
    SPINIT();
    int error = SPPHASE(11, rhs.data(), x.data());
    const auto t3 = Clock::now();
    if (error == 0) error = SPPHASE(22, rhs.data(), x.data());
    const auto t4 = Clock::now();
    if (error == 0) error = SPPHASE(33, rhs.data(), x.data());
    const auto t5 = Clock::now();
    SPPHASE(-1, rhs.data(), x.data());
    if (error != 0) {
      std::printf("solver error %d\n", error);
      return 1;
    }
    sum += x[0];
    const double tot = ms(t0, t5);
    std::printf("%5d %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %12.0f\n", it, ms(t0, t1), ms(t1, t2),
                ms(t2, t3), ms(t3, t4), ms(t4, t5), tot, M.NMEMB / (tot * 1e-3));
  }
  std::printf("entries of the upper triangle: %d (checksum %.6e)\n", W.TRIPR[G.NDOF + 1] - 1, sum);
  return 0;
}
