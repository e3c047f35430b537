// The plots' drawing surface over a wx device context. Fonts are
// Arial-like sans-serif fonts made at the pixel heights the plots name;
// texts anchored at the centre of their baseline are placed from the font's
// ascent, as wx has no such alignment.
#pragma once
#include <wx/dc.h>
#include <wx/font.h>

#include "viewer/plots/plot_canvas.h"

class CDCCanvas : public CPlotCanvas {
 public:
  explicit CDCCanvas(wxDC& dc);
  ~CDCCanvas() override;
  void SetPen(CRgb colour, int width) override;
  void SetDefaultPen() override;
  void SetBrush(CRgb colour) override;
  void SetDefaultBrush() override;
  void SetFont(PlotFont font) override;
  void SetTextAlign(TextAlign align) override { align_ = align; }
  void SetTextOpaque(bool opaque) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void RoundRect(int left, int top, int right, int bottom, int ew, int eh) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void Text(int x, int y, const std::string& text) override;
  void TextExtent(const std::string& text, int& cx, int& cy) override;

 private:
  wxDC& dc_;
  PlotFont font_ = PlotFont::Default;
  TextAlign align_ = TextAlign::CentreBaseline;
  wxFont fonts_[5];
};
