// The drawing surface of the two-dimensional plots, in logical units with y
// growing downwards: lines, rectangles, rounded rectangles, ellipses and text
// with the pens, brushes, fonts and text alignments the plots use. The
// windows draw through a device-context back end; tests draw into
// CRecordingCanvas and look at what was drawn.
#pragma once
#include <string>
#include <vector>

struct CRgb {
  unsigned char r = 0, g = 0, b = 0;
  bool operator==(const CRgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const CRgb& o) const { return !(*this == o); }
};

// Fonts of the plots, all Arial-like: titles 18 px, the same turned by 90
// degrees (reading upwards), tick labels 16 px, exponents 12 px high and 6
// px wide.
enum class PlotFont { Default, Title, Vertical, Label, Exponent };
// Where a text's anchor point lies: centre of the baseline, or bottom left.
enum class TextAlign { CentreBaseline, LeftBottom };

class CPlotCanvas {
 public:
  virtual ~CPlotCanvas() = default;
  // A solid pen of a colour and width (0 is the thinnest line); the default
  // pen is the surface's own, a black one-pixel line.
  virtual void SetPen(CRgb colour, int width) = 0;
  virtual void SetDefaultPen() = 0;
  // A solid fill; the default brush fills white.
  virtual void SetBrush(CRgb colour) = 0;
  virtual void SetDefaultBrush() = 0;
  virtual void SetFont(PlotFont font) = 0;
  virtual void SetTextAlign(TextAlign align) = 0;
  // Text drawn over a filled background (true) or over what is there.
  virtual void SetTextOpaque(bool opaque) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void RoundRect(int left, int top, int right, int bottom, int ellipse_w, int ellipse_h) = 0;
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  virtual void Text(int x, int y, const std::string& text) = 0;
  // Width and height of a text in the current font.
  virtual void TextExtent(const std::string& text, int& cx, int& cy) = 0;
};

// Records every drawing call with the state it was made in.
class CRecordingCanvas : public CPlotCanvas {
 public:
  enum class Kind { Line, Rectangle, RoundRect, Ellipse, Text };
  struct Op {
    Kind kind;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
    CRgb pen;
    int pen_width = 1;
    bool default_pen = true;
    CRgb brush{255, 255, 255};
    PlotFont font = PlotFont::Default;
    TextAlign align = TextAlign::CentreBaseline;
  };

  void SetPen(CRgb colour, int width) override;
  void SetDefaultPen() override;
  void SetBrush(CRgb colour) override { brush_ = colour; }
  void SetDefaultBrush() override { brush_ = CRgb{255, 255, 255}; }
  void SetFont(PlotFont font) override { font_ = font; }
  void SetTextAlign(TextAlign align) override { align_ = align; }
  void SetTextOpaque(bool opaque) override { opaque_ = opaque; }
  void Line(int x1, int y1, int x2, int y2) override { add(Kind::Line, x1, y1, x2, y2); }
  void Rectangle(int l, int t, int r, int b) override { add(Kind::Rectangle, l, t, r, b); }
  void RoundRect(int l, int t, int r, int b, int, int) override { add(Kind::RoundRect, l, t, r, b); }
  void Ellipse(int l, int t, int r, int b) override { add(Kind::Ellipse, l, t, r, b); }
  void Text(int x, int y, const std::string& text) override;
  // 8 pixels a character, 16 high.
  void TextExtent(const std::string& text, int& cx, int& cy) override;

  std::vector<Op> ops;
  // Drawing calls of a kind, optionally only those inside a rectangle
  // (first point inside, bounds included).
  std::vector<Op> Of(Kind kind) const;
  std::vector<Op> Within(Kind kind, int l, int t, int r, int b) const;
  // The first text call with this text, or null.
  const Op* FindText(const std::string& text) const;
  bool opaque() const { return opaque_; }

 private:
  void add(Kind k, int x1, int y1, int x2, int y2, const std::string& text = "");
  CRgb pen_;
  int pen_width_ = 1;
  bool default_pen_ = true;
  CRgb brush_{255, 255, 255};
  PlotFont font_ = PlotFont::Default;
  TextAlign align_ = TextAlign::CentreBaseline;
  bool opaque_ = false;
};
