// Dialog data exchange with the framework's own conversion and range
// messages: values go to the controls (save = false) or come back from them
// (save = true). The first entry that fails shows its message, takes the
// focus and stops the exchange; later calls do nothing.
#pragma once
#include <wx/window.h>

#include <string>

namespace winui {

// The framework's messages.
extern const char* const kEnterNumber;        // "Enter a number."
extern const char* const kEnterInteger;       // "Enter an integer."
// "Enter a number between %1 and %2." and the integer form, filled in.
std::string NumberRangeMessage(double lo, double hi);
std::string IntegerRangeMessage(long lo, long hi);

// Text of a float as an edit shows it (6 significant digits).
std::string FormatFloat(double v);
// Parses a whole text as a number (C locale; blanks around it allowed).
bool ParseNumber(const std::string& text, double& v);
bool ParseInteger(const std::string& text, long& v);

class DataExchange {
 public:
  DataExchange(wxWindow* dialog, bool save) : dlg_(dialog), save_(save) {}
  bool ok() const { return ok_; }
  bool saving() const { return save_; }

  void Text(int id, int& v);
  void Text(int id, float& v);
  void Text(int id, double& v);
  void Text(int id, std::string& v);
  void Check(int id, int& v);
  // Radio group starting at firstId (ids firstId, firstId + 1, ...);
  // v is the index of the chosen button, -1 for none.
  void Radio(int firstId, int count, int& v);
  // Range checks on the value last exchanged with control id (only when
  // saving, as the framework does).
  void MinMax(int id, float v, float lo, float hi);
  void MinMax(int id, double v, double lo, double hi);
  void MinMax(int id, int v, int lo, int hi);

 private:
  wxWindow* Control(int id) const;
  void Fail(int id, const std::string& message);

  wxWindow* dlg_;
  bool save_;
  bool ok_ = true;
};

}  // namespace winui
