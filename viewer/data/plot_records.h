// View settings that outlive a command: x-y plot definitions with their rows,
// and the camera last chosen.
#pragma once
#include <string>
#include <utility>

// Holds the settings of one plot as plain values. The setters do not check them against each
// other, so the row range and the axis choice are only as consistent as the caller makes them. An
// index outside its array raises no error: the getter answers with an empty string or 0, and the
// setter does nothing.
class CPlotData {
 public:
  explicit CPlotData(std::string title = "") : title_(std::move(title)) {}
  const std::string& GetTitle() const { return title_; }
  // Names count from 1 while codes and item numbers count from 0: the name for i = 1 is in
  // names_[0], and the code for i = 0 is in code_[0]. Index 0 gives an empty name here.
  std::string GetVariableName(int i) const { return i >= 1 && i <= 5 ? names_[i - 1] : std::string(); }
  void SetVariableName(int i, const std::string& s) {
    if (i >= 1 && i <= 5) names_[i - 1] = s;
  }
  std::string GetVariableName1() const { return names_[0]; }
  std::string GetVariableName2() const { return names_[1]; }
  std::string GetVariableName3() const { return names_[2]; }
  std::string GetVariableName4() const { return names_[3]; }
  std::string GetVariableName5() const { return names_[4]; }
  void SetVariableName1(const std::string& s) { names_[0] = s; }
  void SetVariableName2(const std::string& s) { names_[1] = s; }
  void SetVariableName3(const std::string& s) { names_[2] = s; }
  void SetVariableName4(const std::string& s) { names_[3] = s; }
  void SetVariableName5(const std::string& s) { names_[4] = s; }
  // There are six flags, 0 to 5, but five codes and item numbers, so index 5 is valid here and
  // ignored by SetVariableCode.
  int GetIncludeFlag(int i) const { return i >= 0 && i < 6 ? include_[i] : 0; }
  void SetIncludeFlag(int i, int f) {
    if (i >= 0 && i < 6) include_[i] = f;
  }
  int GetVariableCode(int i) const { return i >= 0 && i < 5 ? code_[i] : 0; }
  void SetVariableCode(int i, int c) {
    if (i >= 0 && i < 5) code_[i] = c;
  }
  int GetItemNumber(int i) const { return i >= 0 && i < 5 ? item_[i] : 0; }
  void SetItemNumber(int i, int n) {
    if (i >= 0 && i < 5) item_[i] = n;
  }
  int GetFirstRow() const { return first_row_; }
  void SetFirstRow(int r) { first_row_ = r; }
  int GetRowCount() const { return row_count_; }
  void SetRowCount(int n) { row_count_ = n; }
  int GetPlotFlag() const { return plot_flag_; }
  void SetPlotFlag(int f) { plot_flag_ = f; }
  int GetXAxisVariable() const { return x_axis_; }
  void SetXAxisVariable(int v) { x_axis_ = v; }

 private:
  std::string title_;
  std::string names_[5];
  int include_[6] = {};
  int code_[5] = {};
  int item_[5] = {};
  int first_row_ = 0, row_count_ = 0, plot_flag_ = 0, x_axis_ = 0;
};

// One plot table row: column 0 the load stage, 1-5 the variables.
class CPlotRow {
 public:
  // With no arguments this makes a row of zeros. A single float also converts to a row implicitly,
  // with that value in column 0.
  CPlotRow(float c0 = 0, float c1 = 0, float c2 = 0, float c3 = 0, float c4 = 0, float c5 = 0)
      : v_{c0, c1, c2, c3, c4, c5} {}
  // A result of 0 can be a stored zero or a column outside 0 to 5; the caller cannot tell which.
  float GetValue(int c) const { return c >= 0 && c < 6 ? v_[c] : 0.0f; }
  void SetValue(int c, float v) {
    if (c >= 0 && c < 6) v_[c] = v;
  }

 private:
  float v_[6];
};

// Camera: rotations (degrees), translation, per-axis zoom, the speeds of the
// mouse navigation and the projection (0 perspective, 1 orthographic).
class CCameraView {
 public:
  explicit CCameraView(int rotation_axes = 0) : axes_(rotation_axes) {}
  void SetRotationAxes(int a) { axes_ = a; }
  void SetRotationX(float v) { rot_[0] = v; }
  void SetRotationY(float v) { rot_[1] = v; }
  void SetRotationZ(float v) { rot_[2] = v; }
  void SetTranslationX(float v) { tr_[0] = v; }
  void SetTranslationY(float v) { tr_[1] = v; }
  void SetTranslationZ(float v) { tr_[2] = v; }
  void SetScaleX(float v) { sc_[0] = v; }
  void SetScaleY(float v) { sc_[1] = v; }
  void SetScaleZ(float v) { sc_[2] = v; }
  // Stored as given: the fraction of the dialog's value is not worked out here, so the caller
  // passes the finished speed.
  void SetFactorA(float v) { factor_a_ = v; }
  void SetFactorB(float v) { factor_b_ = v; }
  void SetProjection(int p) { projection_ = p; }
  int GetRotationAxes() const { return axes_; }
  float GetRotationX() const { return rot_[0]; }
  float GetRotationY() const { return rot_[1]; }
  float GetRotationZ() const { return rot_[2]; }
  float GetTranslationX() const { return tr_[0]; }
  float GetTranslationY() const { return tr_[1]; }
  float GetTranslationZ() const { return tr_[2]; }
  float GetScaleX() const { return sc_[0]; }
  float GetScaleY() const { return sc_[1]; }
  float GetScaleZ() const { return sc_[2]; }
  // Rotation speed (half the dialog's value) and translation speed (1/35 of it).
  float GetFactorA() const { return factor_a_; }
  float GetFactorB() const { return factor_b_; }
  int GetProjection() const { return projection_; }

 private:
  int axes_;
  // The zooms start at zero like the rest, not at one, until the SetScale methods are called.
  float rot_[3] = {}, tr_[3] = {}, sc_[3] = {};
  float factor_a_ = 0, factor_b_ = 0;
  int projection_ = 0;
};
