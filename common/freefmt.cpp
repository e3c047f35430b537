#include "freefmt.h"

#include <new>
#include <string_view>
#include <utility>

#include "fixedcol.h"
#include "textfile.h"

namespace kx {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One value, null or slash of a line, found where it stands: text views the
// line unless the value is quoted (then own holds it, with its leading quote).
struct Token {
  enum Kind { Value, Null, Slash } kind = Value;
  std::string_view text;
  // r of an "r*v" or "r*" form (1 otherwise); the copies are handed out one
  // by one, so a count costs no memory before the read has checked it.
  long long count = 1;
  std::string_view written;  // the form as written, for the reading error
};

// The next token of line from position i on; false at the end of the line.
// value_since_comma tells whether a comma closes a value or stands for a null.
bool next_token(std::string_view line, size_t& i, bool& value_since_comma, Token& t, std::string& own) {
  const size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    if (blank(c)) {
      ++i;
      continue;
    }
    t = Token{};
    if (c == ',') {
      ++i;
      const bool null = !value_since_comma;
      value_since_comma = false;
      if (null) {
        t.kind = Token::Null;
        return true;
      }
      continue;
    }
    if (c == '/') {
      t.kind = Token::Slash;
      i = n;  // nothing after a slash belongs to the set
      return true;
    }
    value_since_comma = true;
    if (c == '\'' || c == '"') {
      const char q = c;
      own.assign(1, '\'');
      ++i;
      while (i < n) {
        if (line[i] == q) {
          if (i + 1 < n && line[i + 1] == q) {
            own.push_back(q);
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        own.push_back(line[i++]);
      }
      t.text = own;
      return true;
    }
    const size_t b = i;
    while (i < n && !blank(line[i]) && line[i] != ',' && line[i] != '/') ++i;
    const std::string_view tok(line.data() + b, i - b);
    // r*v and r* forms; a count too large for an int is kept as such so
    // that the read rejects it rather than taking the token as a value.
    const size_t star = tok.find('*');
    long long r = 0;
    if (star != std::string_view::npos && star > 0) {
      int ri = 0;
      bool digits = star <= 18;
      for (size_t d = 0; digits && d < star; ++d) digits = tok[d] >= '0' && tok[d] <= '9';
      if (digits) {
        for (size_t d = 0; d < star; ++d) r = r * 10 + (tok[d] - '0');
      } else if (parse_int(tok.substr(0, star), ri)) {
        r = ri;
      }
    }
    if (r > 0) {
      t.text = tok.substr(star + 1);
      if (t.text.empty()) t.kind = Token::Null;
      t.count = r;
      t.written = tok;
    } else {
      t.text = tok;
    }
    return true;
  }
  return false;
}

}  // namespace

FreeReader::FreeReader(std::string_view text, size_t first) : text_(text) {
  // A first line past the end leaves the reader at the end, counting from
  // the line it was asked to start at.
  for (size_t k = 0; k < first && pos_ < text_.size(); ++k) next_line(text_, pos_);
  next_ = first;
}

std::string_view FreeReader::take_line() {
  last_ = ++next_;
  return next_line(text_, pos_);
}

bool FreeReader::store(const Target& tg, std::string_view text) {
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

ReadStatus FreeReader::read_impl(const Target* targets, size_t nt) {
  size_t k = 0;
  bad_.clear();
  if (nt == 0) {
    // An empty set still consumes a line.
    if (at_end()) return ReadStatus::end_of_file;
    take_line();
    return ReadStatus::ok;
  }
  bool value_since_comma = true;
  std::string own;
  Token t;
  while (k < nt) {
    if (at_end()) {
      last_ = next_;
      return ReadStatus::end_of_file;
    }
    const std::string_view line = take_line();
    size_t i = 0;
    while (k < nt && next_token(line, i, value_since_comma, t, own)) {
      if (t.kind == Token::Slash) return ReadStatus::ok;
      // A repeat count may not reach past the end of the set: the read needs
      // no more values than it has targets.
      if (t.count > static_cast<long long>(nt - k)) {
        bad_ = t.written;
        return ReadStatus::bad_value;
      }
      for (long long copy = 0; copy < t.count; ++copy, ++k)
        if (t.kind == Token::Value && !store(targets[k], t.text)) return ReadStatus::bad_value;
    }
    // The rest of the line on which the set is complete is ignored.
  }
  return ReadStatus::ok;
}

ReadStatus FreeReader::read(const Target* targets, size_t n) { return read_impl(targets, n); }

namespace {

// The targets of n numbers, on the stack for the usual set.
template <class T, class F>
ReadStatus read_numbers(T* v, size_t n, F read) {
  constexpr size_t small = 32;
  if (n <= small) {
    alignas(FreeReader::Target) unsigned char raw[small * sizeof(FreeReader::Target)];
    auto* t = reinterpret_cast<FreeReader::Target*>(raw);
    for (size_t i = 0; i < n; ++i) new (t + i) FreeReader::Target(v[i]);
    return read(t, n);
  }
  std::vector<FreeReader::Target> t;
  t.reserve(n);
  for (size_t i = 0; i < n; ++i) t.emplace_back(v[i]);
  return read(t.data(), n);
}

}  // namespace

ReadStatus FreeReader::read_reals(double* v, size_t n) {
  return read_numbers(v, n, [this](const Target* t, size_t k) { return read_impl(t, k); });
}

ReadStatus FreeReader::read_ints(int* v, size_t n) {
  return read_numbers(v, n, [this](const Target* t, size_t k) { return read_impl(t, k); });
}

bool FreeReader::skip(size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (at_end()) return false;
    take_line();
  }
  return true;
}

}  // namespace kx
