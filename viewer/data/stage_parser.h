// The stage results parser shared by the frame edition (one stage held, read
// again at every step) and the other editions (every stage held at once).
//
// It reads one ASCII results file image into stage slot s of the mesh's
// per-stage lists: load factors, convergence, member end forces with the
// unbalanced-force ratios, support reactions, joint displacements, member
// deformations and the section blocks of the output members, each block of
// records followed by its minimum and maximum records.
//
// Tables whose length the engine decides (support reactions, member rows
// with or without the crack-width column) are read row by row up to the end
// of the table, one line a row with its numbers counted. The compatibility
// force and member deformation tables, which the engine writes only for one
// analysis type, are optional. Rows naming a member or node the model does
// not have are skipped.
#pragma once
#include <string>

class CMesh3dData;
class CTextScanner;

struct CStageParseResult {
  bool ok = false;            // every required table was found
  float convergence = 0.0f;   // the stage's convergence value (when read)
  bool has_convergence = false;
};

// Parses the scanner's image into stage slot `slot`. `frame` selects the
// frame edition's extras (elapsed time, the detailed-reading switch).
CStageParseResult ParseStageImage(CTextScanner& scanner, CMesh3dData& mesh, int slot, bool frame);
