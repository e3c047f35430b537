#include "freefmt.h"

#include <utility>

#include "fixedcol.h"

namespace kx {

namespace {

struct Token {
  enum Kind { Value, Null, Slash } kind;
  std::string text;
  // r of an "r*v" or "r*" form (1 otherwise); the copies are handed out one
  // by one, so a count costs no memory before the read has checked it.
  long long count = 1;
  std::string written;  // the form as written, for the reading error
  Token(Kind k, std::string t = {}) : kind(k), text(std::move(t)) {}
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
      if (!value_since_comma) out.emplace_back(Token::Null);
      value_since_comma = false;
      ++i;
      continue;
    }
    if (c == '/') {
      out.emplace_back(Token::Slash);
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
      out.emplace_back(Token::Value, "'" + tok);
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != ',' && line[i] != '/' &&
             line[i] != '\r')
        tok.push_back(line[i++]);
      // r*v and r* forms; a count too large for an int is kept as such so
      // that the read rejects it rather than taking the token as a value.
      size_t star = tok.find('*');
      long long r = 0;
      if (star != std::string::npos && star > 0) {
        int ri = 0;
        bool digits = star <= 18;
        for (size_t d = 0; digits && d < star; ++d) digits = tok[d] >= '0' && tok[d] <= '9';
        if (digits)
          r = std::stoll(tok.substr(0, star));
        else if (parse_int(tok.substr(0, star), ri))
          r = ri;
      }
      if (r > 0) {
        std::string v = tok.substr(star + 1);
        Token t = v.empty() ? Token(Token::Null) : Token(Token::Value, v);
        t.count = r;
        t.written = tok;
        out.push_back(std::move(t));
      } else {
        out.emplace_back(Token::Value, tok);
      }
    }
    value_since_comma = true;
  }
}

}  // namespace

bool FreeReader::store(const Target& tg, const std::string& text) {
  if (tg.kind == Target::Text) {
    *static_cast<std::string*>(tg.p) = (!text.empty() && text[0] == '\'') ? text.substr(1) : text;
    return true;
  }
  bool ok;
  if (tg.kind == Target::Int) {
    int v;
    if ((ok = parse_int(text, v))) *static_cast<int*>(tg.p) = v;
  } else {
    double v;
    if ((ok = parse_real(text, v))) *static_cast<double*>(tg.p) = v;
  }
  if (!ok) bad_ = text;
  return ok;
}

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
      // A repeat count may not reach past the end of the set: the read needs
      // no more values than it has targets.
      if (t.count > static_cast<long long>(targets.size() - k)) {
        bad_ = t.written;
        return ReadStatus::bad_value;
      }
      for (long long copy = 0; copy < t.count; ++copy, ++k)
        if (t.kind == Token::Value && !store(targets[k], t.text)) return ReadStatus::bad_value;
      if (k == targets.size()) break;  // rest of the line is ignored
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
