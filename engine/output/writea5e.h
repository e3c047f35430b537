// The per-stage text results file (".A5E"): title box, header, loading
// condition, analysis parameters, convergence factors, failure notes, the
// result tables and the member section blocks, written whole in one call.
#pragma once
#include <iosfwd>
#include <string>

#include "common/fortfmt.h"
#include "tables/model.h"
#include "tables/tables.h"

namespace kx {

// What the main program hands to WRITEA5E at the end of an output stage.
struct A5EInput {
  std::string strname;  // structure file base name (20 characters)
  std::string date;     // the job file's date field (30 characters)
  int stage = 0;        // current load stage number
  int outno = 0;        // output number of the stage (names the file)
  std::string title;    // job title (30 characters)
  Tab1<std::string, MAXLCASE> lctitle;  // load case titles (15 characters)
  Tab1<std::string, MAXLCASE> lcname;   // load case file names (20 characters)
  double conv = 0;      // convergence factor of the stage's last iteration
  double time = 0;      // elapsed analysis time (s)
  double dtime = 0;     // actual time step (s)
  int longfrac = 0;     // smeared longitudinal reinforcement fracture indicator
  int transrupt = 0;    // smeared transverse reinforcement rupture indicator
  int barfrac = 0;      // bar fracture indicator
  int shearfail = 0;    // shear failure indicator
  int gaccflag = 0;     // 1 when a load file defines ground accelerations
  long long runtime = 0;  // analysis run time so far, whole seconds
  const Tab1<int, MAXMEMB>* crackflag = nullptr;  // CRACKFLAG (the state's when null)
  int modelfmt = 1;     // 1 stand-alone, 2 coupled
  // The file is formatted at once and, when large, written by a thread of
  // its own while the caller goes on; the next WRITEA5E or
  // FINISH_ASCII_RESULTS waits for it and reports a failed write. Without
  // it the file is complete when WRITEA5E returns.
  bool background = false;
};

// Writes the stage's text results file in the job folder (replacing one of
// the same name) and, in stand-alone runs, the console notice. A file still
// on its way from an earlier call is complete before this one is opened.
void WRITEA5E(const A5EInput& in);

// Waits for a text results file still being written in the background; a
// failed write stops the run with the message a write in the foreground
// gives. Every point where something may read the files calls it.
void FINISH_ASCII_RESULTS();
// For a run that has already stopped: waits, prints the message of a
// failed write and returns false when there was one, without stopping
// again.
bool settle_ascii_results();

// The file's contents, as WRITEA5E writes them, appended to out.
void write_a5e(TextBuf& out, const A5EInput& in);
void write_a5e(std::ostream& out, const A5EInput& in);

}  // namespace kx
