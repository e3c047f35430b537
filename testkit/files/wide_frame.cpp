/*
 * Writes the job of a regular frame with requested node and member counts by editing the text of
 * the cantilever example. Columns and beams span a grid of nodes, and extra nodes are spread over
 * the beams until the counts are met. The node pass and the member pass must walk the beams in the
 * same order, since both number the inner nodes by counting on from the grid. The helpers find
 * their places by label or heading and throw when one is absent.
 */
#include "testkit/wide_frame.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace kxtest {

namespace {

std::string example(const std::string& file) { return slurp(std::string(KX_EXAMPLES_DIR) + "/cantilever/" + file); }

// Replaces the value that ends the line starting with label, keeping the
// column where it ends (the engine reads these values by column).
void set_value(std::string& text, const std::string& label, const std::string& value) {
  // The leading line feed ties the label to the start of a line; the step after the check moves
  // past it.
  size_t at = text.find("\n" + label);
  if (at == std::string::npos) throw std::runtime_error("no line " + label);
  ++at;
  const size_t eol = text.find('\n', at);
  size_t start = eol;
  while (start > at && text[start - 1] != ' ') --start;
  const size_t room = eol - start;
  // A shorter value is padded over the old one, so 12 becomes blank and 3. A longer one extends to
  // the left: 12 in place of 3 also takes the column before it.
  const std::string v = value.size() < room ? std::string(room - value.size(), ' ') + value : value;
  text.replace(eol - v.size(), v.size(), v);
}

// Replaces the data lines after the first line holding `after` (and `skip`
// lines more) up to the block's end line ("0" or "0 /").
void set_block(std::string& text, const std::string& after, int skip, const std::string& rows) {
  size_t at = text.find(after);
  if (at == std::string::npos) throw std::runtime_error("no block " + after);
  at = text.find('\n', at) + 1;
  for (int i = 0; i < skip; ++i) at = text.find('\n', at) + 1;
  // Stops in front of the end line, which stays in the text and still closes the new rows.
  size_t end = at;
  while (end < text.size()) {
    const size_t eol = text.find('\n', end);
    const std::string line = text.substr(end, eol - end);
    if (line == "0" || line == "0 /") break;
    end = eol + 1;
  }
  text.replace(at, end - at, rows);
}

std::string row(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 199 characters is cut off.
std::string row(const char* fmt, ...) {
  char buf[200];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

}  // namespace

void write_wide_frame(const JobFolder& d, const WideFrame& f) {
  // For example, 2 bays and 2 storeys give 3 column lines, 9 grid nodes, 4 beams and 6 columns.
  const int lines = f.bays + 1, grid = lines * (f.storeys + 1);
  const int beams = f.bays * f.storeys, columns = lines * f.storeys;
  const int inner = f.nodes - grid;  // the beams' inner nodes
  // Each inner node splits a beam piece in two and so adds one member. With 14 nodes the example
  // has 5 inner nodes and must have 6 + 4 + 5 = 15 members.
  if (inner < 0 || f.members != columns + beams + inner)
    throw std::invalid_argument("a wide frame with these counts does not exist");

  // Node coordinates, the grid first.
  std::string nodes;
  for (int j = 0; j <= f.storeys; ++j)
    for (int i = 0; i < lines; ++i)
      nodes += row("%5d %9.1f %9.1f /\n", wide_frame_node(f, j, i), i * f.bay, j * f.storey);
  std::vector<int> cuts(static_cast<size_t>(beams), inner / beams);  // inner nodes per beam
  // The remainder goes one each to the first beams: 5 inner nodes on 4 beams give 2, 1, 1, 1.
  for (int b = 0; b < inner % beams; ++b) ++cuts[static_cast<size_t>(b)];
  int next = grid;
  for (int j = 1; j <= f.storeys; ++j)
    for (int i = 0; i < f.bays; ++i) {
      const int k = cuts[static_cast<size_t>((j - 1) * f.bays + i)];
      // The k inner nodes divide the bay evenly; two of them lie at 1/3 and 2/3 of its width.
      for (int p = 1; p <= k; ++p)
        nodes += row("%5d %9.1f %9.1f /\n", ++next, (i + static_cast<double>(p) / (k + 1)) * f.bay, j * f.storey);
    }

  std::string members;
  int m = 0;
  // Members are numbered in the order of the calls, columns first and then the beams.
  auto member = [&](int a, int b, int type) { members += row("%5d %5d %5d %5d /\n", ++m, a, b, type); };
  for (int j = 1; j <= f.storeys; ++j)
    for (int i = 0; i < lines; ++i) member(wide_frame_node(f, j - 1, i), wide_frame_node(f, j, i), 1);
  // Counting restarts here so that each beam meets the numbers its inner nodes got above.
  next = grid;
  for (int j = 1; j <= f.storeys; ++j)
    for (int i = 0; i < f.bays; ++i) {
      const int k = cuts[static_cast<size_t>((j - 1) * f.bays + i)];
      int from = wide_frame_node(f, j, i);
      // Chains the beam from its left grid node. With 9 grid nodes and k = 2, the first beam runs
      // left to 10, 10 to 11, and the closing call joins 11 to the right grid node.
      for (int p = 1; p <= k; ++p) {
        member(from, next + 1, 1);
        from = ++next;
      }
      member(from, wide_frame_node(f, j, i + 1), 1);
    }

  std::string supports;
  for (int i = 0; i < lines; ++i) supports += row("%5d   1   1   1 /\n", wide_frame_node(f, 0, i));

  std::string s = example("CANT.S5R");
  set_value(s, "No. of Members", std::to_string(f.members));
  set_value(s, "No. of Nodes", std::to_string(f.nodes));
  set_value(s, "No. of Support Nodes", std::to_string(lines));
  // Each support row above fixes three freedoms, hence three restraints per column line.
  set_value(s, "No. of Support Restraints", std::to_string(3 * lines));
  set_block(s, "(#)   (mm)   (mm)   (#) (#)", 2, nodes);
  set_block(s, "(#)  (#)  (#)   (#)  (#)  (#)  (#)  (#)  (#)  (#)", 0, members);
  set_block(s, "(#) (1=fixed, 0=free)", 0, supports);
  // The out_ fields take effect only above 1000 members.
  if (f.members > 1000)
    s += "\nMEMBER OUTPUT LIST\n------------------\n MEMB   N1  DM1   N2  DM2\n  (#)  (#)  (#)  (#)  (#)\n" +
         row("%5d %4d %4d /\n", f.out_first, f.out_count, f.out_step) + "0\n";
  d.write("WIDE.S5R", s);

  std::string l = example("CANTL.L5R");
  set_block(l, "(#)   (kN)   (kN) (kN-m)  (#) (#)", 1,
            row("%5d %6.1f    0.0    0.0 /\n", wide_frame_node(f, f.storeys, f.bays), f.push));
  d.write("WIDEL.L5R", l);

  std::string j = example("KOLVEX.JOB");
  // The whole line of load case 1 is replaced. Its factors go from 1.0 to the stage count in steps
  // of 1.0, so 5 stages reach 5.0.
  const size_t at = j.find("    1CANTL");
  j.replace(at, j.find('\n', at) - at,
            row("    1WIDEL                      1.0%10.1f       1.0     1     1       0.0",
                static_cast<double>(f.stages)));
  // The label includes the old value, so a File Name line with a value that does not start with
  // CANT is passed over.
  set_value(j, "File Name                                CANT", "WIDE");
  set_value(j, "No. of Load Stages", std::to_string(f.stages));
  set_value(j, "Load Series ID", "WIDE");
  d.write("KOLVEX.JOB", j);
  d.write("KX5.AUX", example("KX5.AUX"));
}

}  // namespace kxtest
