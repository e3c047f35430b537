/*
 * Moves values between variables and dialog controls, converting numbers to and from text. Each
 * exchange call finds its control by id and, depending on the save flag, either fills it or reads
 * it back; a range check follows the read it belongs to. Fail clears ok_, which the calls test on
 * entry, so a dialog reports one problem at a time. A variable whose text does not parse keeps its
 * old value.
 */
#include "ddx.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "message.h"

namespace winui {

const char* const kEnterNumber = "Enter a number.";
const char* const kEnterInteger = "Enter an integer.";

// The classic locale keeps the decimal point a dot whatever the user's settings. With 6 digits
// 0.1f, widened to double, still shows as 0.1, while 1234567 becomes 1.23457e+06.
std::string FormatFloat(double v) {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s.precision(6);
  s << v;
  return s.str();
}

std::string NumberRangeMessage(double lo, double hi) {
  return "Enter a number between " + FormatFloat(lo) + " and " + FormatFloat(hi) + ".";
}

std::string IntegerRangeMessage(long lo, long hi) {
  return "Enter an integer between " + std::to_string(lo) + " and " + std::to_string(hi) + ".";
}

namespace {
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}
}  // namespace

bool ParseNumber(const std::string& text, double& v) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  std::istringstream in(t);
  in.imbue(std::locale::classic());
  double d;
  in >> d;
  if (in.fail()) return false;
  in >> std::ws;
  // The whole text must be used up: "1,5" stops at the comma and is refused.
  if (!in.eof()) return false;
  v = d;
  return true;
}

bool ParseInteger(const std::string& text, long& v) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  // strtol sets errno on overflow but does not clear it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(t.c_str(), &end, 10);
  if (errno != 0 || end == t.c_str() || *end != '\0') return false;
  v = n;
  return true;
}

wxWindow* DataExchange::Control(int id) const { return dlg_ ? dlg_->FindWindow(id) : nullptr; }

// Focus moves before the message, because a modal box holds this call until it is answered.
void DataExchange::Fail(int id, const std::string& message) {
  ok_ = false;
  if (wxWindow* c = Control(id)) c->SetFocus();
  ShowMessage(message);
}

namespace {
std::string GetText(wxWindow* c) {
  if (auto* t = dynamic_cast<wxTextCtrl*>(c)) return t->GetValue().ToStdString();
  return c ? c->GetLabel().ToStdString() : std::string();
}
void SetText(wxWindow* c, const std::string& s) {
  if (auto* t = dynamic_cast<wxTextCtrl*>(c))
    t->ChangeValue(wxString::FromUTF8(s));
  else if (c)
    c->SetLabel(wxString::FromUTF8(s));
}
}  // namespace

void DataExchange::Text(int id, int& v) {
  if (!ok_) return;
  wxWindow* c = Control(id);
  if (!c) return;
  if (!save_) {
    SetText(c, std::to_string(v));
    return;
  }
  long n;
  // Where long has 64 bits, 3000000000 parses but does not fit an int, hence the extra bounds.
  if (!ParseInteger(GetText(c), n) || n < INT32_MIN || n > INT32_MAX) return Fail(id, kEnterInteger);
  v = static_cast<int>(n);
}

void DataExchange::Text(int id, double& v) {
  if (!ok_) return;
  wxWindow* c = Control(id);
  if (!c) return;
  if (!save_) {
    SetText(c, FormatFloat(v));
    return;
  }
  double d;
  if (!ParseNumber(GetText(c), d)) return Fail(id, kEnterNumber);
  v = d;
}

// Goes through the double overload and narrows only after a successful save, so a refused text
// leaves v alone.
void DataExchange::Text(int id, float& v) {
  double d = v;
  const bool wasOk = ok_;
  Text(id, d);
  if (save_ && wasOk && ok_) v = static_cast<float>(d);
}

void DataExchange::Text(int id, std::string& v) {
  if (!ok_) return;
  wxWindow* c = Control(id);
  if (!c) return;
  if (save_)
    v = GetText(c);
  else
    SetText(c, v);
}

void DataExchange::Check(int id, int& v) {
  if (!ok_) return;
  auto* c = dynamic_cast<wxCheckBox*>(Control(id));
  if (!c) return;
  if (save_)
    v = c->GetValue() ? 1 : 0;
  else
    c->SetValue(v != 0);
}

// Missing buttons are skipped but still use up an index. With count 3 and v = 1, the button
// firstId + 1 is set.
void DataExchange::Radio(int firstId, int count, int& v) {
  if (!ok_) return;
  if (save_) {
    v = -1;
    for (int i = 0; i < count; ++i)
      if (auto* r = dynamic_cast<wxRadioButton*>(Control(firstId + i)))
        if (r->GetValue()) v = i;
    return;
  }
  for (int i = 0; i < count; ++i)
    if (auto* r = dynamic_cast<wxRadioButton*>(Control(firstId + i))) r->SetValue(i == v);
}

void DataExchange::MinMax(int id, double v, double lo, double hi) {
  if (!ok_ || !save_) return;
  // Written as a negated test so that NaN, which fails both comparisons, is refused too. The
  // bounds themselves are allowed.
  if (!(v >= lo && v <= hi)) Fail(id, NumberRangeMessage(lo, hi));
}

void DataExchange::MinMax(int id, float v, float lo, float hi) {
  MinMax(id, static_cast<double>(v), static_cast<double>(lo), static_cast<double>(hi));
}

void DataExchange::MinMax(int id, int v, int lo, int hi) {
  if (!ok_ || !save_) return;
  if (v < lo || v > hi) Fail(id, IntegerRangeMessage(lo, hi));
}

}  // namespace winui
