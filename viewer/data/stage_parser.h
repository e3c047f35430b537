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
// of the table, one line a row with its numbers counted. A stage is whole
// when the file ends with a whole line and holds every table the engine
// writes for its analysis with the rows the structure echo promises: the
// compatibility force table (where the analysis writes it, the member
// deformations and the section blocks of the echo's output members follow),
// and the acceleration and peak tables of a dynamic analysis. Rows naming a
// member or node the model does not have are skipped.
//
// A value that is not a finite number within the float range (NaN or Inf
// text, 1e39, a lone sign, asterisks, a missing word) is unknown: it is
// stored as NaN, stays out of the minimum and maximum records and is counted.
// A section-table row with too few words is skipped (its layer's values are
// unknown) and counted.
//
// The text is read in place, through cursors over the scanner's image. A
// large stage's tables are read by the data layer's parse workers beside the
// calling thread: the member end forces, the node tables, the member
// deformations and the section blocks of different members in parts (each
// block's records are made before any is read); every part is done before
// the parse returns.
#pragma once
#include <string>

class CMesh3dData;
class CTextScanner;

struct CStageParseResult {
  bool ok = false;            // every required table was found
  float convergence = 0.0f;   // the stage's convergence value (when read)
  bool has_convergence = false;
  int unknown_values = 0;     // values that were no number (stored as NaN)
  int short_rows = 0;         // section-table rows with too few words, skipped
};

// The message that reports the unknown values and skipped rows of stage
// number n, or "" when the stage had none.
std::string StageDamageMessage(long long n, int unknown_values, int short_rows);

// The largest stage file (bytes) the mesh's model can come with, far above
// what the engine writes for it; a larger file is refused unread.
long long StageFileSizeLimit(const CMesh3dData& mesh);
std::string StageFileSizeMessage(long long n, long long size, long long limit);

// Parses the scanner's image into stage slot `slot`. `frame` selects the
// frame edition's extras (elapsed time, the detailed-reading switch).
CStageParseResult ParseStageImage(CTextScanner& scanner, CMesh3dData& mesh, int slot, bool frame);
