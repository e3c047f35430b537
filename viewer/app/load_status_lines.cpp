/*
 * Keeps the text of a job load's progress as a small state machine. Each reported result writes
 * its step's outcome and marks the step done; the blink then moves to the first step not yet done.
 * The edition supplies the file extensions, so it has to be set before the structure, load and
 * result steps are reported.
 */
#include "load_status_lines.h"

namespace pelix {

void LoadStatusLines::Init() {
  line_[kJob] = "Loading job file...";
  for (bool& d : done_) d = false;
}

void LoadStatusLines::SetJobFileStatus(int result) {
  // A result other than 0 or 1 leaves the text as it stands but still ends the step.
  if (result == 0)
    line_[kJob] = "Loading job file... error!";
  else if (result == 1)
    line_[kJob] = "Loading job file... complete!";
  done_[kJob] = true;
}

void LoadStatusLines::SetStatusEdition(int edition) {
  edition_ = edition;
  // Edition 5 gives S5E, L5E and A5E; one outside 2 to 6 gives a star instead.
  if (edition >= 2 && edition <= 6) {
    const std::string d = std::to_string(edition);
    ext_[0] = "S" + d + "E";
    ext_[1] = "L" + d + "E";
    ext_[2] = "A" + d + "E";
  } else {
    ext_[0] = "S*E";
    ext_[1] = "L*E";
    ext_[2] = "A*E";
  }
}

namespace {
const char* Outcome(int result) { return result == 0 ? "... error!" : "... complete!"; }
}  // namespace

void LoadStatusLines::SetStructureFileStatus(int result) {
  if (result == 0 || result == 1) line_[kStructure] = "Loading expanded structure file " + ext_[0] + Outcome(result);
  done_[kStructure] = true;
  // Called after the step is marked done, so the next step's line appears at once.
  UpdateStatusLines();
}

void LoadStatusLines::SetLoadFileStatus(int result) {
  if (result == 0 || result == 1) line_[kLoad] = "Loading expanded load file(s) " + ext_[1] + Outcome(result);
  done_[kLoad] = true;
  UpdateStatusLines();
}

void LoadStatusLines::SetResultFileStatus(int result) {
  if (result == 0 || result == 1)
    line_[kResult] = "Loading expanded analysis result file(s) " + ext_[2] + Outcome(result);
  done_[kResult] = true;
  UpdateStatusLines();
}

void LoadStatusLines::UpdateStatusLines() {
  blink_ = !blink_;
  const std::string dots = blink_ ? "..." : "";
  if (!done_[kJob])
    line_[kJob] = "Loading job file" + dots;
  else if (!done_[kStructure])
    line_[kStructure] = "Loading expanded structure file " + ext_[0] + dots;
  else if (!done_[kLoad])
    line_[kLoad] = "Loading expanded load file(s) " + ext_[1] + dots;
  else if (!done_[kResult])
    line_[kResult] = "Loading expanded analysis result file(s) " + ext_[2] + dots;
  else if (edition_ == 4 && !done_[kEdition4])
    line_[kEdition4] = blink_ ? "Loading Kolvex4 files... " : "Loading Kolvex4 files";
}

}  // namespace pelix
