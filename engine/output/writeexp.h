// The expanded echoes written once per run at start-up: the structure echo
// (".S5E") and one load echo (".L5E") per active load case. They show the
// model and the loads as the engine holds them after generation and
// defaults; the viewer and the tools read them by their titles, labels and
// columns.
#pragma once
#include <string>

namespace kx {

// Writes the structure echo, then the load echo of every active case
// 1..NLCASE, from the job, model, load and geometry tables as they stand
// (call after the load files, the joint-zone set-up and the deep-member file,
// before the support restraints are recounted). A file that cannot be
// written stops the run with an "*ERROR* " message naming it.
void WRITEEXP();

// The two halves of WRITEEXP.
void WRITES5E();
void WRITEL5E(int c);

}  // namespace kx
