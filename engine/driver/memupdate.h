// Member section update of an iteration: after the solve and the member end
// forces, every member's section forces, its section properties for the
// next stiffness and its unbalances.
#pragma once

namespace kx {

// Result of the layered section analysis of one member at imposed face
// strains (kN, kN-mm; strains dimensionless, curvature 1/mm).
struct SectionForces {
  double N = 0, V = 0, M = 0;
  double eps = 0, kap = 0, gam = 0;
  int fail = 0;
};

// Section update of every member (the full section analysis with analysis
// type 1, the effective-stiffness rules with the other types).
void MEMUPDATE();
// Called at the head of an iteration: the threads that the iteration's
// section update is likely to use are woken when they sleep, so that they
// are up by the time it starts (their wake-up overlaps the assembly and the
// solve).
void prepare_section_update();

// Dowel end moment of member m (kN-mm) from the dowel forces of its bar
// layers over the member length L (mm) and the sign of the end rotations
// r1, r2: -T z / 6000 with T the sum of the dowel forces times L.
double DOWELMOMENT(int m, double L, double r1, double r2);

// Effective second moment of member m under the rule of analysis type
// iantype for its end moments M1, M2 (kN-mm), limited to MEMINER0.
double EFFINERTIA(int m, int iantype, double M1, double M2);

}  // namespace kx
