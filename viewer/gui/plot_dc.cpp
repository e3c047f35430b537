/*
 * Draws the plots' lines, boxes, ellipses and texts on a borrowed wx device context. The
 * constructor builds the fonts once and selects a starting font, pen, brush and text mode; the
 * setters then change the context's state, which later drawing calls pick up. Shapes arrive as
 * edge coordinates and are turned into the origin and size that wx takes. Text placement also
 * depends on the font and alignment last set, so both must be chosen before the text is drawn.
 */
#include "viewer/gui/plot_dc.h"

#include <wx/brush.h>
#include <wx/pen.h>

namespace {

wxFont font_of_height(int pixels, int width = 0) {
  // A width of 0 lets the platform pick the natural width for the height.
  wxFont f(wxFontInfo(wxSize(width, pixels)).Family(wxFONTFAMILY_SWISS).FaceName("Liberation Sans"));
  if (!f.IsOk()) f = wxFont(wxFontInfo(wxSize(width, pixels)).Family(wxFONTFAMILY_SWISS));
  return f;
}

wxColour colour(CRgb c) { return wxColour(c.r, c.g, c.b); }

}  // namespace

CDCCanvas::CDCCanvas(wxDC& dc) : dc_(dc) {
  fonts_[0] = font_of_height(13);
  fonts_[1] = font_of_height(18);
  fonts_[2] = font_of_height(18);
  fonts_[3] = font_of_height(16);
  fonts_[4] = font_of_height(12, 6);
  dc_.SetFont(fonts_[0]);
  SetDefaultPen();
  SetDefaultBrush();
  dc_.SetTextForeground(*wxBLACK);
  dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

// Selects the canvas's objects out of the context, which is held by reference and can outlive
// them.
CDCCanvas::~CDCCanvas() {
  dc_.SetPen(wxNullPen);
  dc_.SetBrush(wxNullBrush);
  dc_.SetFont(wxNullFont);
}

void CDCCanvas::SetPen(CRgb c, int width) { dc_.SetPen(wxPen(colour(c), width < 1 ? 1 : width, wxPENSTYLE_SOLID)); }
void CDCCanvas::SetDefaultPen() { dc_.SetPen(*wxBLACK_PEN); }
void CDCCanvas::SetBrush(CRgb c) { dc_.SetBrush(wxBrush(colour(c))); }
void CDCCanvas::SetDefaultBrush() { dc_.SetBrush(*wxWHITE_BRUSH); }

void CDCCanvas::SetFont(PlotFont f) {
  // Remembered because Text() places the vertical font differently. The enumerator's value indexes
  // fonts_, so it must match the constructor's order.
  font_ = f;
  dc_.SetFont(fonts_[static_cast<int>(f)]);
}

void CDCCanvas::SetTextOpaque(bool opaque) {
  dc_.SetBackgroundMode(opaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
  dc_.SetTextBackground(*wxWHITE);
}

void CDCCanvas::Line(int x1, int y1, int x2, int y2) { dc_.DrawLine(x1, y1, x2, y2); }

void CDCCanvas::Rectangle(int l, int t, int r, int b) { dc_.DrawRectangle(l, t, r - l, b - t); }

// wx takes one radius, so half the corner width serves both directions and the corner height is
// ignored: ew 10 gives radius 5.
void CDCCanvas::RoundRect(int l, int t, int r, int b, int ew, int) {
  dc_.DrawRoundedRectangle(l, t, r - l, b - t, ew / 2.0);
}

void CDCCanvas::Ellipse(int l, int t, int r, int b) { dc_.DrawEllipse(l, t, r - l, b - t); }

void CDCCanvas::Text(int x, int y, const std::string& text) {
  const wxString s = wxString::FromUTF8(text);
  wxCoord w = 0, h = 0, descent = 0;
  dc_.GetTextExtent(s, &w, &h, &descent);
  const wxCoord ascent = h - descent;
  // The alignment is ignored here. With w 40, ascent 10 and anchor (100, 50), drawing starts at
  // (90, 70) and runs up to y 30, its baseline on x 100.
  if (font_ == PlotFont::Vertical) {
    // Turned by 90 degrees, reading upwards, centred on the anchor.
    dc_.DrawRotatedText(s, x - ascent, y + w / 2, 90);
    return;
  }
  // With h 16 and descent 3, y 100 puts the top at 87 for a centred baseline; otherwise the top is
  // at 84, so the text's bottom left corner is the anchor.
  if (align_ == TextAlign::CentreBaseline)
    dc_.DrawText(s, x - w / 2, y - ascent);
  else
    dc_.DrawText(s, x, y - h);
}

void CDCCanvas::TextExtent(const std::string& text, int& cx, int& cy) {
  wxCoord w = 0, h = 0;
  dc_.GetTextExtent(wxString::FromUTF8(text), &w, &h);
  cx = w;
  cy = h;
}
