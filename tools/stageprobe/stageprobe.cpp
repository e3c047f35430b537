// stageprobe: picks a few values per load stage out of the per-stage ASCII
// results files by a scan over their words and writes one line per stage to
// "results.dat". One source, four programs: the variant table (variants.h)
// chooses the key row (a member's deformations or a node's displacements) and
// the values written.
//
// The scan of a stage file, piece by piece (a piece is a line, or 127
// characters of a longer one):
//   search   the title SUPPORT REACTIONS starts the support search; the
//            variant's key word inside the key table starts the key search;
//   support  the first row of the table holding the reaction node's number
//            gives three values; the table's end ends the search unfound;
//   key      the first row of the key table holding the second number gives
//            the values, and the stage is complete.
// Words are the runs between spaces; the last word of a line carries the
// line end. Stages are numbered from the job's first load stage number when
// the folder holds the job file, else from 1.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixedcol.h"
#include "common/resultnames.h"
#include "os/files.h"
#include "stageprobe/variants.h"
#include "support/jobfile.h"
#include "support/names.h"

#ifndef KX_PROBE_VARIANT
#error "KX_PROBE_VARIANT names the variant (ecl, phi, x or y)"
#endif

namespace {

constexpr int kVariant = kx::tools::probe_variant_index(KX_PROBE_VARIANT);
static_assert(kVariant >= 0, "unknown stage probe variant");
const kx::tools::ProbeVariant& V = kx::tools::kProbeVariants[kVariant];

constexpr size_t kPiece = 127;

// The file as text-mode reading gives it: CR LF becomes LF.
bool read_text(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string raw = ss.str();
  text.clear();
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i)
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text.push_back(raw[i]);
  return true;
}

std::string trimmed(const std::string& piece) {
  size_t b = piece.find_first_not_of(" \n");
  if (b == std::string::npos) return {};
  size_t e = piece.find_last_not_of(" \n");
  return piece.substr(b, e - b + 1);
}

// The longest leading part of a word that forms a decimal number; zero when
// there is none.
float word_value(const std::string& w) {
  size_t i = 0, n = w.size();
  if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && w[i] >= '0' && w[i] <= '9') ++i, ++digits;
  if (i < n && w[i] == '.') {
    ++i;
    while (i < n && w[i] >= '0' && w[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0.0f;
  size_t end = i;
  if (i < n && (w[i] == 'e' || w[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (w[j] == '+' || w[j] == '-')) ++j;
    size_t ed = 0;
    while (j < n && w[j] >= '0' && w[j] <= '9') ++j, ++ed;
    if (ed > 0) end = j;
  }
  return static_cast<float>(std::strtod(w.substr(0, end).c_str(), nullptr));
}

// A row of a table begins with its (whole) row number.
bool is_row(const std::vector<std::string>& w) {
  if (w.empty()) return false;
  std::string first = w[0];
  if (!first.empty() && first.back() == '\n') first.pop_back();
  int n;
  return kx::parse_int(first, n);
}

// Values after the word equal to text, when the piece holds it.
bool take_after(const std::vector<std::string>& w, const std::string& text, float* out, int count) {
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] != text) continue;
    for (int k = 0; k < count; ++k) {
      size_t j = i + 1 + static_cast<size_t>(k);
      out[k] = j < w.size() ? word_value(w[j]) : 0.0f;  // missing values count as zero
    }
    return true;
  }
  return false;
}

struct StageScan {
  float key[6] = {0, 0, 0, 0, 0, 0};
  float reac[3] = {0, 0, 0};
  bool key_found = false;
  bool support_found = false;
};

StageScan scan(const std::string& text, const std::string& rtext, const std::string& dtext) {
  enum { Search, Support, Key } phase = Search;
  StageScan s;
  bool rows = false, in_key_table = false;
  size_t pos = 0;
  while (pos < text.size() && !s.key_found) {
    size_t nl = text.find('\n', pos);
    size_t len = (nl == std::string::npos ? text.size() : nl + 1) - pos;
    if (len > kPiece) len = kPiece;
    std::string piece = text.substr(pos, len);
    pos += len;
    std::string t = trimmed(piece);
    std::vector<std::string> w = kx::tools::split_words(piece, " ");

    if (phase == Support) {
      if (kx::tools::is_table_title(t)) {
        phase = Search;  // the table ended without the node; look at this title again below
      } else if (t.empty()) {
        if (rows) phase = Search;
        continue;
      } else {
        rows = rows || is_row(w);
        if (take_after(w, rtext, s.reac, 3)) {
          s.support_found = true;
          phase = Search;
        }
        continue;
      }
    }
    if (phase == Key) {
      if (kx::tools::is_table_title(t) || (t.empty() && rows)) break;  // no such row
      rows = rows || is_row(w);
      if (take_after(w, dtext, s.key, V.key_values)) s.key_found = true;
      continue;
    }
    // Search.
    if (t == "SUPPORT REACTIONS") {
      phase = Support;
      rows = false;
      continue;
    }
    if (t == V.key_table)
      in_key_table = true;
    else if (kx::tools::is_table_title(t))
      in_key_table = false;
    if (in_key_table) {
      for (const std::string& x : w)
        if (x == V.key) {
          phase = Key;
          rows = false;
          break;
        }
    }
  }
  return s;
}

bool read_word(std::string& w) { return static_cast<bool>(std::cin >> w); }

int fail(const std::string& msg) {
  std::cout << "\n" << msg << std::endl;
  return 1;
}

int read_number(int& v) {
  std::string w;
  if (!read_word(w)) return fail("*ERROR* End of file on standard input");
  if (!kx::parse_int(w, v)) return fail("*ERROR* Read error on standard input: " + w);
  return 0;
}

int probe() {
  std::string name;
  std::cout << "Enter name of file to read from: " << std::flush;
  if (!read_word(name)) return fail("*ERROR* End of file on standard input");
  int r = 0, d = 0;
  std::cout << "\nEnter the reaction node: " << std::flush;
  if (read_number(r)) return 1;
  std::cout << "\nEnter the displacement node: " << std::flush;
  if (read_number(d)) return 1;
  const std::string rtext = std::to_string(r), dtext = std::to_string(d);

  if (!kx::tools::is_plain_name(name)) return fail("*ERROR* Invalid file name: " + name);
  const std::string base = kx::series_base(name);

  long long first = 1;
  std::string job = kx::find_job_file(".", "KOLVEX.JOB");
  if (!job.empty()) {
    kx::tools::JobFields jf;
    std::string err = kx::tools::read_job_fields(job, 19, jf);
    if (!err.empty()) return fail(err);
    first = jf.first_stage;
  }

  std::FILE* out = std::fopen(kx::os::write_path(".", "results.dat").c_str(), "wb");
  if (!out) return fail("*ERROR* Cannot create results.dat");
  if (V.header) {
    std::fprintf(out, "Extracted Data for file %s\r\n\r\n", name.c_str());
    std::fprintf(out, "Disp at node %d (mm), Reaction at node %d (KN)\r\n", d, r);
    std::fprintf(out, "===================================\r\n");
  }
  bool all = true;
  for (long long i = 0; i < V.stage_count; ++i) {
    std::string file = kx::stage_file(base, first + i, ".A5E");
    std::cout << file << "\n";
    std::string path = kx::find_job_file(".", file);
    std::string text;
    if (path.empty() || !read_text(path, text)) {
      std::cout << "Error reading input file\n";
      all = false;
      break;
    }
    StageScan s = scan(text, rtext, dtext);
    if (!s.key_found) std::cout << "Warning: no row for " << dtext << " in " << file << "\n";
    if (V.reaction >= 0 && !s.support_found)
      std::cout << "Warning: no support row for " << rtext << " in " << file << "\n";
    if (V.reaction < 0) {
      std::fprintf(out, "%f\t%f\t%f\r\n", s.key[V.written[0]], s.key[V.written[1]], s.key[V.written[2]]);
    } else {
      float disp = s.key[V.written[0]];
      if (V.negate_first) disp = -disp;
      std::fprintf(out, "%f\t%f\r\n", disp, s.reac[V.reaction]);
    }
  }
  if (all) std::fprintf(out, "\r\n\r\n Done!");
  bool ok = std::fclose(out) == 0;
  std::cout << std::flush;
  if (!ok) return fail("*ERROR* Write error in results.dat");
  return 0;
}

}  // namespace

int main() { return probe(); }
