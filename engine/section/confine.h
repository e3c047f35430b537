// Confinement and dilatation of concrete: the strength and strain
// enhancement factors of concrete under lateral compression, the confined
// strength on a three-dimensional failure surface, and the Poisson ratio of
// a layer as it approaches crushing or cracks. Stresses in MPa, compression
// negative; fc and ft positive; strains negative in compression.
#pragma once

namespace kx {

// Strength (Ks) and strain (Ke) enhancement factors of one principal
// direction from the normal stresses sx, sy, sz of the previous pass.
// base: Compression Base Curve code (7, 8, 9 change Ke); opt: Confinement
// Strength code.
void CONFINE(int base, int opt, int ignored, double sx, double sy, double sz, double fcd, double& Ks,
             double& Ke, double ftd);
// Confined strength (negative) at failure for the lateral stresses s1 >= s2,
// surface form 2 (Ottosen) or 3 (Selby); NaN for any other form.
double CONFSURF(double s1, double s2, double fc, int form, double ft);
// Parameter K of the Ottosen surface for the confinement ratio rho.
double OTTOSENK(double fc, double ft, double rho);
// Poisson ratio of a principal direction by the Concrete Dilatation code.
// ecrd cracking strain, e0d peak strain, epd softened peak strain (both
// negative), e the strain of the direction, eh its largest tensile strain so
// far, dir 1 or 2.
double DILAT(int opt, int mode, double nu0, double ecrd, double e0d, double ignored, double e, double eh,
             double sx, double sy, double sz, int dir, double epd, double fcd);

}  // namespace kx
