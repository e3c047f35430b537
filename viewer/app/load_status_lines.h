// The five lines of the load status window and their blinking, without the
// window: the dialog shows what this model holds.
#pragma once
#include <string>

namespace pelix {

class LoadStatusLines {
 public:
  // The window's initialisation: the job line in progress, every step not done.
  void Init();
  void SetJobFileStatus(int result);
  void SetStatusEdition(int edition);
  void SetStructureFileStatus(int result);
  void SetLoadFileStatus(int result);
  void SetResultFileStatus(int result);
  // Toggles the blink phase and rewrites the line of the step in progress.
  void UpdateStatusLines();

  const std::string& Line(int i) const { return line_[i]; }  // 0 job .. 4 edition 4
  int Edition() const { return edition_; }
  const std::string& StructureExt() const { return ext_[0]; }
  const std::string& LoadExt() const { return ext_[1]; }
  const std::string& ResultExt() const { return ext_[2]; }

  enum { kJob = 0, kStructure, kLoad, kResult, kEdition4, kLineCount };

 private:
  std::string line_[kLineCount];
  bool done_[kLineCount] = {};
  int edition_ = 0;
  bool blink_ = false;
  std::string ext_[3];
};

}  // namespace pelix
