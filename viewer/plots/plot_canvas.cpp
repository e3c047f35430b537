/*
 * Keeps the current pen, brush, font and alignment as state and copies them into an Op on each
 * drawing call, so later changes leave earlier records untouched. The setters record nothing
 * themselves; the queries scan ops in drawing order.
 */
#include "viewer/plots/plot_canvas.h"

void CRecordingCanvas::SetPen(CRgb colour, int width) {
  pen_ = colour;
  pen_width_ = width;
  default_pen_ = false;
}

void CRecordingCanvas::SetDefaultPen() {
  // The colour and width match an explicit black pen of width 1, so only the flag tells the two
  // apart.
  pen_ = CRgb{};
  pen_width_ = 1;
  default_pen_ = true;
}

void CRecordingCanvas::Text(int x, int y, const std::string& text) { add(Kind::Text, x, y, x, y, text); }

void CRecordingCanvas::TextExtent(const std::string& text, int& cx, int& cy) {
  cx = 8 * static_cast<int>(text.size());
  cy = 16;
}

void CRecordingCanvas::add(Kind k, int x1, int y1, int x2, int y2, const std::string& text) {
  Op op;
  op.kind = k;
  op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
  op.text = text;
  op.pen = pen_;
  op.pen_width = pen_width_;
  op.default_pen = default_pen_;
  op.brush = brush_;
  op.font = font_;
  op.align = align_;
  ops.push_back(op);
}

std::vector<CRecordingCanvas::Op> CRecordingCanvas::Of(Kind kind) const {
  std::vector<Op> out;
  for (const Op& op : ops)
    if (op.kind == kind) out.push_back(op);
  return out;
}

std::vector<CRecordingCanvas::Op> CRecordingCanvas::Within(Kind kind, int l, int t, int r, int b) const {
  std::vector<Op> out;
  for (const Op& op : ops)
    if (op.kind == kind && op.x1 >= l && op.x1 <= r && op.y1 >= t && op.y1 <= b) out.push_back(op);
  return out;
}

const CRecordingCanvas::Op* CRecordingCanvas::FindText(const std::string& text) const {
  // The result points into ops, so a later drawing call may reallocate the vector and leave it
  // dangling.
  for (const Op& op : ops)
    if (op.kind == Kind::Text && op.text == text) return &op;
  return nullptr;
}
