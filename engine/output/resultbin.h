// The binary results file (".A5R") of an output stage and the restart from
// one of them (the seed file).
//
// The file is a sequence of records, each framed by its 4-byte
// little-endian byte count before and after the data; the items are 32-bit
// integers, 64-bit reals (both little-endian) and blank-filled characters,
// without padding. The state section comes first (the records the seed read
// restores), then a description of the model, the job and the stage's main
// results, which nothing reads back.
#pragma once
#include <string>

#include "tables/model.h"
#include "tables/tables.h"

namespace kx {

// What the caller hands to RESULTBIN besides the mode.
struct BinArgs {
  std::string strname;   // structure file name (20 characters)
  std::string seedname;  // seed base name (20 characters; seed mode)
  std::string date;      // job date (30 characters)
  int stage = 1;         // load stage number
  int outno = 1;         // output number of the stage (names the file)
  std::string title;     // job title (30 characters)
  Tab1<std::string, MAXLCASE> lctitle;  // load case identifiers (15 characters)
  Tab1<std::string, MAXLCASE> lcname;   // load case file names (20 characters)
  double conv = 0;       // convergence factor of the stage's last iteration
  int modelfmt = 1;      // 1 stand-alone (prints the notice), other values silent
  // Write mode: the file is built at once and written by a thread of its own
  // while the caller goes on; FINISH_BINARY_RESULTS waits for it and
  // reports a failed write (CHECK_BINARY_RESULTS and later writes report one
  // that has failed by then). Without it the file is complete when RESULTBIN
  // returns, after every file still on its way.
  bool background = false;
};

// Mode 1 writes the binary results file of the stage named by LSID and
// a.outno, with the elapsed time `time` and the members' inactive flags
// `inact`. Mode 2 reads the state section of the seed file named by
// a.seedname back into the state tables, `time` and `inact`.
//
// The seed is checked before any table is restored: every record's framing
// and length, the end of the file, and the seed's counts of nodes, members,
// member types and support nodes against this run's structure. A seed that
// fails stops the run with an "*ERROR* " message.
void RESULTBIN(const BinArgs& a, double& time, int mode, Tab1<int, MAXMEMB>& inact);

// The arguments of an output stage's write, from the job and load tables.
BinArgs stage_bin_args(int stage, int outno, double conv);

// At start-up of the main program: when SEEDNAME names a seed (anything
// but "NULL"), checks that the file exists (else the seed-file error and
// stop) and restores the state from it, with the elapsed time and the
// members' inactive flags. Returns 1 for a restart, else 0.
int READSEED(double& time, Tab1<int, MAXMEMB>& inact);

// Waits for the binary results files still being written in the
// background; a failed write stops the run with the writer's message, as a
// write in the foreground does (the oldest failed file is named). Every
// point where something may read the files calls it (the end of the run).
void FINISH_BINARY_RESULTS();
// The same without waiting: reports a background write that has already
// failed, and leaves the writes that go on.
void CHECK_BINARY_RESULTS();
// For a run that has already stopped: waits, prints the message of every
// failed write and returns false when there was one, without stopping
// again.
bool settle_binary_results();

// Time spent on the binary results files since the program started (s):
// building them, waiting for the writer threads to make room for the next
// file (wait) or to finish every file (finish, the end of a run), and
// writing them (on the writer threads for background writes); bytes and
// files built.
struct BinTimes {
  double build = 0, wait = 0, finish = 0, write = 0;
  long long bytes = 0;
  int files = 0;
};
const BinTimes& binary_results_times();

// True when every real of the state section that a results file of this
// stage would save (and a restart would read back) is finite.
bool SAVED_STATE_FINITE(double time, const Tab1<int, MAXMEMB>& inact);

// Record layout helpers, also used by the tests.
// Number of records of the state section and of the description section
// for the current model tables.
long long state_record_count();
long long description_record_count();

}  // namespace kx
