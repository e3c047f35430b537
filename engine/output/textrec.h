// Fixed-layout records of the engine's text files: a field's text placed in
// its columns.
#pragma once
#include <string>

namespace kx {

// Text of a field of w columns that starts at column c0 and holds text t
// starting at column ct; the field's blanks after t are part of the record.
inline std::string field_text(int c0, int w, int ct, const std::string& t) {
  std::string f(static_cast<size_t>(w), ' ');
  f.replace(static_cast<size_t>(ct - c0), t.size(), t);
  return f;
}

}  // namespace kx
