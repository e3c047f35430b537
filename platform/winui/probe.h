// The test probe: inert unless PELIX_TEST_PROBE=<dir> is set. Then message
// boxes are not shown but appended to <dir>/messages.log (the text, then a
// line "----") and answered with OK, wx log output goes to standard error,
// a failed wx assertion is printed instead of opening a dialog, and the
// lines of <dir>/script are run one by one while the program is idle:
//   open <path> | cmd <id> | key <name> | wait <ms> | dialog set <id> <value>
//   (a push button's value is "click")
//   | dialog click <id> | dialog rightclick <id> | dialog ok | dialog cancel | shot <file.png> | print <file.ps>
//   | dump [name] | size <width> <height> | boxes <ms> | waitfile <name> <ms>
//   | until <ms> <dump line> | quit
// "waitfile <name> <ms>" holds the next line until the file <name> exists in
// the probe folder (made by the test's input driver), at most <ms>.
// "until <ms> <dump line>" holds the next line until a dump would hold that
// "key = value" line, or for <ms> at the most.
// "boxes <ms>" makes every later message a real modal box as well, held
// open for <ms> (0: no box), so timers and events run under it as under a
// user's box; the dumps then carry "message_boxes.open_at_most", the
// largest number of such boxes open at once.
// A line that cannot be run is logged as "probe: <line>" and the script
// goes on.
#pragma once
#include <wx/event.h>
#include <wx/timer.h>

#include <ostream>
#include <string>
#include <vector>

class wxDialog;
class wxKeyEvent;

namespace winui {

// What the application does for the probe's verbs. Each returns false when
// it cannot run the line.
class ProbeHost {
 public:
  virtual ~ProbeHost() = default;
  virtual bool ProbeOpen(const std::string& path) = 0;
  virtual bool ProbeCommand(int id) = 0;
  virtual bool ProbeKey(wxKeyEvent& event) = 0;
  virtual bool ProbeShot(const std::string& file) = 0;
  virtual bool ProbePrint(const std::string& file) = 0;
  virtual bool ProbeSize(int width, int height) = 0;
  virtual void ProbeDump(std::ostream& out) = 0;
  virtual void ProbeQuit() = 0;
  // The stage jump of movie recording to a stage number on the active job.
  virtual bool ProbeGoToStage(int /*number*/) { return false; }
};

class TestProbe : public wxEvtHandler {
 public:
  // The probe of this run, or null when PELIX_TEST_PROBE is not set.
  static TestProbe* Get();
  // Sets the probe up when PELIX_TEST_PROBE is set (message sink, log
  // target, assertion handler) and reads the script; call once at start-up.
  static TestProbe* Start(ProbeHost* host);
  static void Stop();

  const std::string& Dir() const { return dir_; }
  void AppendMessage(const std::string& text);
  // The file name inside the probe folder (a name without a folder part);
  // other paths are kept as they are.
  std::string PathIn(const std::string& name) const;
  // Begins running the script (after the main window is up).
  void Run();

  // Builds the key event of a key name: PageUp, PageDown, Home, End, Up,
  // Down, Left, Right, Plus, Minus, Escape, Return, F1, a letter or digit,
  // with optional "Ctrl+", "Shift+" or "Alt+" prefixes. False for an
  // unknown name.
  static bool KeyEventFromName(const std::string& name, wxKeyEvent& event);

  // The dialog a "dialog" line acts on: the open modal dialog, else the
  // most recently shown dialog; null when none is shown.
  static wxDialog* CurrentDialog();

 private:
  TestProbe(const std::string& dir, ProbeHost* host);
  void OnIdle(wxIdleEvent& event);
  void OnWake(wxTimerEvent& event);
  bool RunLine(const std::string& line);
  bool RunDialog(const std::string& args);
  // A message shown as a modal box that closes itself after holdMs_.
  void HoldBox(const std::string& text);

  std::string dir_;
  ProbeHost* host_;
  std::vector<std::string> lines_;
  size_t next_ = 0;
  int running_ = 0;
  bool started_ = false;
  wxLongLong waitUntil_ = 0;
  // An "until" line: the dump line waited for, and when the wait ends anyway.
  std::string untilText_;
  wxLongLong untilEnd_ = 0;
  std::string waitFile_;
  wxLongLong waitFileUntil_ = 0;
  wxTimer wake_;
  int holdMs_ = 0;
  int boxesOpen_ = 0;
  int boxesAtMost_ = 0;
};

}  // namespace winui
