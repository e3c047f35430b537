/*
 * Keeps a swatch's colours as state: the setters change the fields and request a repaint, and all
 * drawing happens in the paint handler.
 */
#include "viewer/gui/swatch.h"

#include <wx/dcclient.h>

namespace overlays {

SwatchBox::SwatchBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
  // The system then skips its own background erase, so OnPaint has to cover the whole box.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &SwatchBox::OnPaint, this);
}

void SwatchBox::SetColours(const wxColour& fill, const wxColour& outline) {
  if (painted_ && fill == fill_ && outline == outline_) return;
  painted_ = true;
  fill_ = fill;
  outline_ = outline;
  Refresh(false);
}

void SwatchBox::Clear() {
  if (!painted_) return;
  painted_ = false;
  Refresh(false);
}

void SwatchBox::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize s = GetClientSize();
  dc.SetBrush(painted_ ? wxBrush(fill_) : *wxTRANSPARENT_BRUSH);
  // Shows inside the frame while the brush is transparent.
  dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
  dc.Clear();
  dc.SetPen(wxPen(painted_ ? outline_ : *wxBLACK, 1));
  dc.DrawRectangle(0, 0, s.x, s.y);
}

}  // namespace overlays
