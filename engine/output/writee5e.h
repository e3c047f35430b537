// The eigen results file (".E5E") of a dynamic run: the modes considered,
// the Rayleigh damping modes and coefficients, the modal damping ratios and
// periods and, in stand-alone runs, the shapes of the two damping modes node
// by node. Written once per run, for people to read.
#pragma once
#include <string>
#include <vector>

namespace kx {

struct E5EInput {
  // The shapes of the two damping modes, n values each (empty when not
  // known): entry k the k-th mass degree of freedom (nodes in order, X
  // before Y, those with positive mass). Read only when modelfmt is not 2;
  // normalised in place.
  std::vector<double> shape1, shape2;
  int n = 0;                 // number of modes considered
  double mass_coef = 0;      // mass-proportional Rayleigh coefficient (1/s)
  double stiff_coef = 0;     // stiffness-proportional Rayleigh coefficient (s)
  int mode1 = 1, mode2 = 0;  // the two damping modes (the second may be 0)
  double xi1 = 0, xi2 = 0;   // their target damping ratios (fractions)
  double massfac = 0;        // self-weight mass factor (tested against zero)
  int nnode = 0;
  int dampopt = 0;           // 1: Rayleigh damping (prints the coefficients)
  std::vector<double> period;    // n periods (s)
  std::vector<double> ratio;     // n modal damping ratios (percent)
  std::vector<double> dofmass;   // 3 per node, node by node: X, Y, rotation
  std::string strname;       // structure file name (20 characters)
  std::string lcname1;       // file name of the first load case (20 characters)
  int modelfmt = 1;          // 2: coupled run (no console line, no mode shapes)
};

// Writes the eigen results file named from the first load case and ".E5E"
// in the job folder, replacing one of that name. A file that cannot be
// written stops the run with an "*ERROR* " message.
void WRITEE5E(E5EInput& in);

}  // namespace kx
