/*
 * Drives the program from a script for tests. Start reads the script and redirects messages, logs
 * and assertions; Run then hooks the application's idle event. Each OnIdle first settles any
 * pending wait, then passes one line to RunLine, which calls the host or, for dialog lines,
 * RunDialog. Lines that open a modal dialog do not return until it closes, so OnIdle is entered
 * again from the dialog's event loop and the following lines can operate it. Stop unhooks
 * everything before the probe is destroyed.
 */
#include "probe.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/time.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "message.h"

namespace winui {

namespace {

// Owns the one probe; it is empty before Start and after Stop, and Get then returns null.
std::unique_ptr<TestProbe>& Instance() {
  static std::unique_ptr<TestProbe> probe;
  return probe;
}

void PrintAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  std::fprintf(stderr, "wx assertion failed: %s:%d %s: %s %s\n", static_cast<const char*>(file.utf8_str()), line,
               static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
               static_cast<const char*>(msg.utf8_str()));
}

// Also strips a carriage return, so scripts with Windows line ends work.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool ToInt(const std::string& s, int& v) {
  char* end = nullptr;
  const long n = std::strtol(s.c_str(), &end, 10);
  // An empty string needs its own test, since strtol leaves end at its terminator just as after a
  // full parse. "12x" fails because end stops at the x.
  if (s.empty() || *end != '\0') return false;
  v = static_cast<int>(n);
  return true;
}

}  // namespace

TestProbe* TestProbe::Get() { return Instance().get(); }

// Blank lines and lines starting with # are dropped here. A script that cannot be opened gives no
// lines. The timer is owned by this handler, so its events arrive at OnWake.
TestProbe::TestProbe(const std::string& dir, ProbeHost* host) : dir_(dir), host_(host), wake_(this) {
  std::ifstream in(dir_ + "/script");
  std::string l;
  while (std::getline(in, l)) {
    l = Trim(l);
    if (!l.empty() && l[0] != '#') lines_.push_back(l);
  }
  Bind(wxEVT_TIMER, &TestProbe::OnWake, this);
}

TestProbe* TestProbe::Start(ProbeHost* host) {
  const char* dir = std::getenv("PELIX_TEST_PROBE");
  if (!dir || !*dir) return nullptr;
  Instance().reset(new TestProbe(dir, host));
  // SetActiveTarget returns the previous log target, which then belongs to the caller and must be
  // deleted.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxSetAssertHandler(&PrintAssert);
  SetMessageSink([](const std::string& text) {
    // The probe is looked up for each message instead of being captured, so the sink holds no
    // pointer that could outlive it. The text is logged before the box opens and blocks.
    if (TestProbe* p = Get()) {
      p->AppendMessage(text);
      if (p->holdMs_ > 0) p->HoldBox(text);
    }
  });
  return Get();
}

void TestProbe::Stop() {
  if (!Instance()) return;
  // The idle handler must be unbound before the reset below, or the application would go on
  // calling a destroyed object.
  if (wxTheApp) wxTheApp->Unbind(wxEVT_IDLE, &TestProbe::OnIdle, Instance().get());
  SetMessageSink(nullptr);
  Instance().reset();
}

// The file is opened and closed for each message, so the text is written out by the time this
// returns.
void TestProbe::AppendMessage(const std::string& text) {
  std::ofstream out(dir_ + "/messages.log", std::ios::app);
  out << text << "\n----\n";
}

void TestProbe::HoldBox(const std::string& text) {
  wxDialog box(nullptr, wxID_ANY, "Pelix");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(&box, wxID_ANY, wxString::FromUTF8(text)), 0, wxALL, 12);
  sizer->Add(new wxButton(&box, wxID_OK, "OK"), 0, wxALIGN_CENTER | wxALL, 8);
  box.SetSizerAndFit(sizer);
  // Declared after the box and so destroyed before it; the handler's reference to the box cannot
  // dangle.
  wxTimer answer;
  answer.Bind(wxEVT_TIMER, [&box](wxTimerEvent&) {
    // The box may already have been closed by its button, and EndModal is valid only while it is
    // modal.
    if (box.IsModal()) box.EndModal(wxID_OK);
  });
  answer.StartOnce(holdMs_);
  // A message raised while another box is open nests here: the count goes to 2 and the maximum
  // keeps that value after both close.
  boxesAtMost_ = std::max(boxesAtMost_, ++boxesOpen_);
  box.ShowModal();
  --boxesOpen_;
}

std::string TestProbe::PathIn(const std::string& name) const {
  return name.find('/') == std::string::npos ? dir_ + "/" + name : name;
}

// Further calls do nothing, so the idle handler is bound once. The wake-up gets the first line
// going without waiting for user input.
void TestProbe::Run() {
  if (started_ || !wxTheApp) return;
  started_ = true;
  wxTheApp->Bind(wxEVT_IDLE, &TestProbe::OnIdle, this);
  wxWakeUpIdle();
}

// A modal dialog is returned at once; otherwise the last shown one in wx's window list wins.
wxDialog* TestProbe::CurrentDialog() {
  wxDialog* shown = nullptr;
  for (wxWindow* w : wxTopLevelWindows) {
    auto* d = dynamic_cast<wxDialog*>(w);
    if (!d || !d->IsShown()) continue;
    if (d->IsModal()) return d;
    shown = d;
  }
  return shown;
}

// The timer runs no line itself. It only triggers an idle event, and OnIdle then tests its wait
// again.
void TestProbe::OnWake(wxTimerEvent&) { wxWakeUpIdle(); }

void TestProbe::OnIdle(wxIdleEvent& event) {
  // Lets the application's other idle handlers see the event.
  event.Skip();
  if (next_ >= lines_.size()) return;
  // A line still running (a command whose modal dialog is open) lets the
  // next line run only while that dialog waits for it.
  if (running_ > 0) {
    wxDialog* d = CurrentDialog();
    if (!d || !d->IsModal()) return;
  }
  if (waitUntil_ > 0) {
    const wxLongLong now = wxGetLocalTimeMillis();
    if (now < waitUntil_) {
      // Idle events stop when nothing happens, so the timer brings one back when the wait is over.
      // With 300 ms left it is set to 301, just past the deadline.
      wake_.StartOnce(static_cast<int>((waitUntil_ - now).GetValue()) + 1);
      return;
    }
    waitUntil_ = 0;
  }
  if (untilEnd_ > 0) {
    std::ostringstream text;
    // The leading newline lets the first dump line match as well. Searching with a newline on both
    // sides compares whole lines, so "a = 1" does not match "a = 10".
    text << "\n";
    host_->ProbeDump(text);
    // The dump is taken again about every 50 ms. Reaching the deadline is no error: the script
    // simply goes on.
    if (text.str().find("\n" + untilText_ + "\n") == std::string::npos && wxGetLocalTimeMillis() < untilEnd_) {
      wake_.StartOnce(50);
      return;
    }
    untilEnd_ = 0;
  }
  if (!waitFile_.empty()) {
    if (!wxFileExists(wxString::FromUTF8(PathIn(waitFile_))) && wxGetLocalTimeMillis() < waitFileUntil_) {
      wake_.StartOnce(20);
      return;
    }
    waitFile_.clear();
  }
  // next_ moves on before the line runs, because a nested OnIdle inside a modal dialog must pick
  // up the following line and not this one again.
  const std::string line = lines_[next_++];
  ++running_;
  const bool ok = RunLine(line);
  --running_;
  if (!ok) AppendMessage("probe: " + line);
  // Asks for another idle event so that the script continues without outside input.
  if (next_ < lines_.size()) event.RequestMore();
}

bool TestProbe::KeyEventFromName(const std::string& name0, wxKeyEvent& event) {
  std::string name = name0;
  bool ctrl = false, shift = false, alt = false;
  // Prefixes are taken off in any order until none is left: "Ctrl+Shift+a" sets both flags and
  // leaves "a", which becomes key code 'A'.
  for (;;) {
    if (name.rfind("Ctrl+", 0) == 0) {
      ctrl = true;
      name = name.substr(5);
    } else if (name.rfind("Shift+", 0) == 0) {
      shift = true;
      name = name.substr(6);
    } else if (name.rfind("Alt+", 0) == 0) {
      alt = true;
      name = name.substr(4);
    } else {
      break;
    }
  }
  struct Named {
    const char* name;
    int code;
  };
  static const Named kKeys[] = {
      {"PageUp", WXK_PAGEUP}, {"PageDown", WXK_PAGEDOWN}, {"Home", WXK_HOME},    {"End", WXK_END},
      {"Up", WXK_UP},         {"Down", WXK_DOWN},         {"Left", WXK_LEFT},    {"Right", WXK_RIGHT},
      {"Plus", WXK_NUMPAD_ADD}, {"Minus", WXK_NUMPAD_SUBTRACT}, {"Escape", WXK_ESCAPE}, {"Return", WXK_RETURN},
      {"F1", WXK_F1},         {"Space", WXK_SPACE},       {"Equal", '='},        {"Hyphen", '-'},
  };
  int code = 0;
  for (const Named& k : kKeys)
    if (name == k.name) code = k.code;
  if (code == 0 && name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    code = std::toupper(static_cast<unsigned char>(name[0]));
  if (code == 0) return false;
  event.SetEventType(wxEVT_KEY_DOWN);
  event.m_keyCode = code;
  event.SetControlDown(ctrl);
  // On macOS the raw control key is separate from ControlDown, which means Command there; on other
  // platforms they are the same.
  event.SetRawControlDown(ctrl);
  event.SetShiftDown(shift);
  event.SetAltDown(alt);
  return true;
}

bool TestProbe::RunDialog(const std::string& args) {
  wxDialog* d = CurrentDialog();
  if (!d) return false;
  std::istringstream in(args);
  std::string what;
  in >> what;
  if (what == "ok" || what == "cancel") {
    // Sent to the dialog as a button event with the standard id, so its own OK or Cancel handling
    // runs even if it has no such button.
    wxCommandEvent click(wxEVT_BUTTON, what == "ok" ? wxID_OK : wxID_CANCEL);
    click.SetEventObject(d);
    d->GetEventHandler()->ProcessEvent(click);
    return true;
  }
  // The other verbs name a control by its id.
  int id;
  std::string idText;
  in >> idText;
  if (!ToInt(idText, id)) return false;
  // A command event from control w, as the control sends it.
  auto send = [id](wxWindow* w, wxEventType type, int n) {
    wxCommandEvent e(type, id);
    e.SetEventObject(w);
    e.SetInt(n);
    w->GetEventHandler()->ProcessEvent(e);
  };
  if (what == "click") {
    auto* b = dynamic_cast<wxButton*>(d->FindWindow(id));
    if (!b || !b->IsEnabled()) return false;
    send(b, wxEVT_BUTTON, 0);
    return true;
  }
  if (what == "rightclick") {
    // A right button press in the middle of a control.
    wxWindow* c = d->FindWindow(id);
    if (!c) return false;
    wxMouseEvent press(wxEVT_RIGHT_DOWN);
    const wxSize size = c->GetClientSize();
    // A control of 80 x 20 pixels is pressed at 40, 10.
    press.m_x = size.x / 2;
    press.m_y = size.y / 2;
    press.m_rightDown = true;
    press.SetEventObject(c);
    press.SetId(id);
    c->GetEventHandler()->ProcessEvent(press);
    return true;
  }
  if (what != "set") return false;
  std::string value;
  // Takes the rest of the line, so a text value may contain spaces.
  std::getline(in, value);
  value = Trim(value);
  wxWindow* c = d->FindWindow(id);
  if (!c) return false;
  if (auto* t = dynamic_cast<wxTextCtrl*>(c)) {
    // SetValue sends the text event itself, so no call to send is needed.
    t->SetValue(wxString::FromUTF8(value));
    return true;
  }
  if (auto* button = dynamic_cast<wxButton*>(c)) {
    // "dialog set <id> click" presses a push button.
    if (value != "click") return false;
    send(button, wxEVT_BUTTON, 0);
    return true;
  }
  int n = 0;
  if (!ToInt(value, n)) return false;
  if (auto* b = dynamic_cast<wxCheckBox*>(c)) {
    b->SetValue(n != 0);
    send(b, wxEVT_CHECKBOX, n != 0);
    return true;
  }
  if (auto* r = dynamic_cast<wxRadioButton*>(c)) {
    r->SetValue(n != 0);
    send(r, wxEVT_RADIOBUTTON, n != 0);
    return true;
  }
  if (auto* ch = dynamic_cast<wxChoice*>(c)) {
    // Valid selections run from 0 to the count less one; anything else fails the line and leaves
    // the choice as it was.
    if (n < 0 || n >= static_cast<int>(ch->GetCount())) return false;
    ch->SetSelection(n);
    send(ch, wxEVT_CHOICE, n);
    return true;
  }
  return false;
}

// Splits a line into its verb and the trimmed rest. A false result, from a bad argument, an
// unknown verb or the host, makes OnIdle log the line. The wait verbs only store a deadline and
// return at once; OnIdle enforces it before the next line.
bool TestProbe::RunLine(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  std::string rest;
  std::getline(in, rest);
  rest = Trim(rest);
  if (verb == "wait") {
    int ms;
    if (!ToInt(rest, ms) || ms < 0) return false;
    waitUntil_ = wxGetLocalTimeMillis() + ms;
    return true;
  }
  if (verb == "until") {
    // "until <ms> <dump line>": the next line runs once the dump holds that
    // line, or after ms at the latest.
    std::istringstream u(rest);
    int ms;
    std::string text;
    if (!(u >> ms) || ms < 0) return false;
    std::getline(u, text);
    untilText_ = Trim(text);
    if (untilText_.empty()) return false;
    untilEnd_ = wxGetLocalTimeMillis() + ms;
    return true;
  }
  if (verb == "waitfile") {
    // Another process (a test's pointer and key input) says it is done by
    // making the file.
    std::istringstream a(rest);
    std::string name;
    int ms = 0;
    if (!(a >> name >> ms) || ms < 0) return false;
    waitFile_ = name;
    waitFileUntil_ = wxGetLocalTimeMillis() + ms;
    return true;
  }
  if (verb == "open") return !rest.empty() && host_->ProbeOpen(rest);
  if (verb == "cmd") {
    int id;
    return ToInt(rest, id) && host_->ProbeCommand(id);
  }
  if (verb == "key") {
    wxKeyEvent e;
    return KeyEventFromName(rest, e) && host_->ProbeKey(e);
  }
  if (verb == "stage") {
    int number;
    return ToInt(rest, number) && host_->ProbeGoToStage(number);
  }
  if (verb == "dialog") return RunDialog(rest);
  if (verb == "boxes") return ToInt(rest, holdMs_) && holdMs_ >= 0;
  if (verb == "shot") return !rest.empty() && host_->ProbeShot(PathIn(rest));
  if (verb == "print") return !rest.empty() && host_->ProbePrint(PathIn(rest));
  if (verb == "size") {
    std::istringstream s(rest);
    int w, h;
    if (!(s >> w >> h) || w < 0 || h < 0) return false;
    return host_->ProbeSize(w, h);
  }
  if (verb == "dump") {
    const std::string name = rest.empty() ? "state.txt" : rest;
    // The dump always goes into the probe folder, so names with a folder part are refused here,
    // whereas shot and print accept them through PathIn.
    if (name.find('/') != std::string::npos || name == "..") return false;
    std::ostringstream text;
    host_->ProbeDump(text);
    if (holdMs_ > 0) text << "message_boxes.open_at_most = " << boxesAtMost_ << "\n";
    std::ofstream(dir_ + "/" + name) << text.str();
    return true;
  }
  if (verb == "quit" && rest.empty()) {
    host_->ProbeQuit();
    return true;
  }
  return false;
}

}  // namespace winui
