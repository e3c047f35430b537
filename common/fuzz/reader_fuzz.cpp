// The shared text readers under the fuzz target (engine/fuzz): the
// free-format (list-directed) reader and the fixed-column fields, over
// whatever text the fuzzer makes of the examples' input files. Built with
// clang's libFuzzer and the address and undefined-behaviour sanitizers
// (scripts/fuzz.sh); besides what the
// sanitizers catch, it stops on a broken promise of the readers: a read
// that neither ends nor moves on, a line number outside the file, a real
// that is not finite, a field of the wrong width.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/fuzz/reader_fuzz.h"

#include "common/fixedcol.h"
#include "common/freefmt.h"
#include "common/textfile.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "reader promise broken: %s\n", what);
  std::abort();
}

// Reads sets of the given kinds ('i' int, 'r' real, 't' text) from the
// first line on, one after the other, until the file ends.
void read_sets(std::string_view text, size_t nlines, const std::string& kinds, size_t skip) {
  kx::FreeReader rd(text);
  if (!rd.skip(skip)) return;
  std::vector<int> iv(kinds.size(), 0);
  std::vector<double> rv(kinds.size(), 0.0);
  std::vector<std::string> tv(kinds.size());
  std::vector<kx::FreeReader::Target> t;
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (kinds[k] == 'i')
      t.emplace_back(iv[k]);
    else if (kinds[k] == 'r')
      t.emplace_back(rv[k]);
    else
      t.emplace_back(tv[k]);
  }
  for (;;) {
    const size_t before = rd.next_line_index();
    const kx::ReadStatus st = rd.read(t.data(), t.size());
    if (rd.line_no() > nlines || rd.next_line_index() > nlines) broken("line outside the file");
    if (st == kx::ReadStatus::end_of_file) return;
    if (rd.next_line_index() <= before) broken("a read that does not move on");
    if (st == kx::ReadStatus::bad_value && rd.bad_token().empty() && !kinds.empty()) broken("bad value without token");
    for (double v : rv)
      if (!std::isfinite(v)) broken("non-finite real from the free-format reader");
  }
}

void read_fields(const std::string& line) {
  static const int cols[][2] = {{1, 5}, {6, 25}, {26, 35}, {42, 48}, {46, 65}, {51, 55}, {1, 1}, {3, 2}};
  for (const auto& c : cols) {
    const std::string f = kx::field_text(line, c[0], c[1]);
    if (f.size() != static_cast<size_t>(c[1] >= c[0] ? c[1] - c[0] + 1 : 0)) broken("field of the wrong width");
    int i = 0;
    double r = 0;
    (void)kx::field_int(line, c[0], c[1], i);
    if (kx::field_real(line, c[0], c[1], r) == kx::FieldStatus::ok && !std::isfinite(r))
      broken("non-finite real from a fixed-column field");
  }
}

}  // namespace

namespace kx::fuzz {

void shared_readers(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = kx::split_lines(text);
  if (kx::count_lines(text) != lines.size()) broken("line count unlike the lines");
  // The set shapes of the engine's blocks (a node line, a member line, a
  // concrete specification, a load line with a name), and one the input
  // chooses from its first byte.
  static const char* const shapes[] = {"i", "irr", "iriiirriirr", "iiiiiiiiii", "irrrrrrrrrrr", "tir", "rrrrrrrrrrrrrrrrrrrr"};
  for (const char* s : shapes) read_sets(text, lines.size(), s, 0);
  if (size > 0) {
    std::string own;
    for (int b = 0; b < 1 + (data[0] & 7); ++b) own.push_back("irt"[(data[0] >> (b % 5)) % 3]);
    read_sets(text, lines.size(), own, data[0] % 5);
  }
  read_sets(text, lines.size(), "", 0);
  for (const std::string& l : lines) read_fields(l);
}

}  // namespace kx::fuzz
