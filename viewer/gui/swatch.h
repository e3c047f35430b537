// A colour swatch: a small black-framed box filled with one colour. It keeps
// its colours and paints them in its own paint handler, so a repaint of the
// dialog never loses them; it repaints only when a colour changes.
#pragma once
#include <wx/colour.h>
#include <wx/window.h>

namespace overlays {

class SwatchBox : public wxWindow {
 public:
  SwatchBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);
  // Fill and outline; an unpainted swatch shows its black frame only.
  void SetColours(const wxColour& fill, const wxColour& outline);
  void Clear();
  bool IsPainted() const { return painted_; }
  const wxColour& Fill() const { return fill_; }
  const wxColour& Outline() const { return outline_; }

 private:
  void OnPaint(wxPaintEvent& e);
  bool painted_ = false;
  wxColour fill_, outline_{0, 0, 0};
};

}  // namespace overlays
