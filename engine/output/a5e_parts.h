// The sections of the text results file, shared by the writer's sources.
#pragma once
#include <string>

#include "common/fortfmt.h"
#include "tables/model.h"
#include "output/writea5e.h"

namespace kx {

// The derived values of OUTVALS for the tables.
struct OutVals {
  Tab1<double, MAXMEMB> NR, VR, MR, IZIO;
  int nfail = 0;
};

void a5e_convergence_table(TextBuf& out, const OutVals& v);
void a5e_failure_notes(TextBuf& out, const A5EInput& in, const OutVals& v);
// Sections from COMPATIBILITY FORCES to the peak tables.
void a5e_result_tables(TextBuf& out, const A5EInput& in, const OutVals& v);
// The member section blocks of the detailed-output list.
void a5e_member_blocks(TextBuf& out);

}  // namespace kx
