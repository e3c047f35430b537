// The analysis-parameters block of the text results file: the convergence
// criterion and the material-model options of the job by name.
#pragma once
#include <string>

#include "common/fortfmt.h"
#include "tables/model.h"

namespace kx {

// Appends the block title, the criterion line and one line per option word
// whose code has a name (words 20 and 25 never print).
void WRITEPARAM(TextBuf& out, int ICONV, const Tab1<int, NMODELOPT>& MODELOPT);

// The name printed for code of option word `word` (empty when the code has
// no name and the line is left out).
std::string model_name(int word, int code);
// The name printed for convergence criterion code (empty when none).
std::string criterion_name(int code);

}  // namespace kx
