#include "freefmt.h"

#include "fixedcol.h"

namespace kx {

namespace {

struct Token {
  enum Kind { Value, Null, Slash } kind;
  std::string text;
};

// Splits one line into value, null and slash tokens.
void tokenize(const std::string& line, std::vector<Token>& out, bool& value_since_comma) {
  size_t i = 0, n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == ',') {
      if (!value_since_comma) out.push_back({Token::Null, {}});
      value_since_comma = false;
      ++i;
      continue;
    }
    if (c == '/') {
      out.push_back({Token::Slash, {}});
      return;  // nothing after a slash belongs to the set
    }
    std::string tok;
    if (c == '\'' || c == '"') {
      char q = c;
      ++i;
      while (i < n) {
        if (line[i] == q) {
          if (i + 1 < n && line[i + 1] == q) {
            tok.push_back(q);
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        tok.push_back(line[i++]);
      }
      out.push_back({Token::Value, "'" + tok});
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != ',' && line[i] != '/' &&
             line[i] != '\r')
        tok.push_back(line[i++]);
      // r*v and r* forms
      size_t star = tok.find('*');
      int r = 0;
      if (star != std::string::npos && star > 0 && parse_int(tok.substr(0, star), r) && r > 0) {
        std::string v = tok.substr(star + 1);
        for (int k = 0; k < r; ++k)
          out.push_back(v.empty() ? Token{Token::Null, {}} : Token{Token::Value, v});
      } else {
        out.push_back({Token::Value, tok});
      }
    }
    value_since_comma = true;
  }
}

}  // namespace

ReadStatus FreeReader::read_impl(std::vector<Target>& targets) {
  size_t k = 0;
  bad_.clear();
  if (targets.empty()) {
    // An empty set still consumes a line.
    if (at_end()) return ReadStatus::end_of_file;
    last_ = ++next_;
    return ReadStatus::ok;
  }
  bool value_since_comma = true;
  std::vector<Token> toks;
  while (k < targets.size()) {
    if (at_end()) {
      last_ = next_;
      return ReadStatus::end_of_file;
    }
    toks.clear();
    tokenize((*lines_)[next_], toks, value_since_comma);
    last_ = ++next_;
    for (const Token& t : toks) {
      if (t.kind == Token::Slash) return ReadStatus::ok;
      if (t.kind == Token::Value) {
        const Target& tg = targets[k];
        if (tg.kind == Target::Text) {
          *static_cast<std::string*>(tg.p) = (!t.text.empty() && t.text[0] == '\'') ? t.text.substr(1) : t.text;
        } else if (tg.kind == Target::Int) {
          int v;
          if (!parse_int(t.text, v)) {
            bad_ = t.text;
            return ReadStatus::bad_value;
          }
          *static_cast<int*>(tg.p) = v;
        } else {
          double v;
          if (!parse_real(t.text, v)) {
            bad_ = t.text;
            return ReadStatus::bad_value;
          }
          *static_cast<double*>(tg.p) = v;
        }
      }
      if (++k == targets.size()) break;  // rest of the line is ignored
    }
  }
  return ReadStatus::ok;
}

ReadStatus FreeReader::read(const Target* targets, size_t n) {
  std::vector<Target> t(targets, targets + n);
  return read_impl(t);
}

ReadStatus FreeReader::read_reals(double* v, size_t n) {
  std::vector<Target> t;
  t.reserve(n);
  for (size_t i = 0; i < n; ++i) t.emplace_back(v[i]);
  return read_impl(t);
}

ReadStatus FreeReader::read_ints(int* v, size_t n) {
  std::vector<Target> t;
  t.reserve(n);
  for (size_t i = 0; i < n; ++i) t.emplace_back(v[i]);
  return read_impl(t);
}

bool FreeReader::skip(size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (at_end()) return false;
    last_ = ++next_;
  }
  return true;
}

}  // namespace kx
