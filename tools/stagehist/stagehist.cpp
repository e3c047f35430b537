// stagehist: cuts the history of one node's X displacement and X acceleration
// and of the support X reactions out of the per-stage ASCII results files of a
// job and writes them as one table, "KX5Results.DAT".
//
// The job file names the structure (whose expanded echo gives the model
// counts) and the load series identifier; the user gives the number of load
// stages, a member and a node. Stages are numbered from the job's first load
// stage number, and every stage file is read before the table is written, so a
// run that stops early leaves an earlier table as it was.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/fixedcol.h"
#include "common/fortfmt.h"
#include "common/textfile.h"
#include "common/resultnames.h"
#include "os/files.h"
#include "support/jobfile.h"
#include "support/names.h"

namespace {

using kx::fF;
using kx::fI;

struct Stop : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void stop(const std::string& msg) { throw Stop(msg); }

// One answer at the console: the first value of the next line that holds one;
// values are separated by blanks, tabs or commas and the rest of the line is
// ignored.
int read_answer() {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t b = line.find_first_not_of(" \t,");
    if (b == std::string::npos) continue;
    size_t e = line.find_first_of(" \t,", b);
    std::string tok = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
    int v = 0;
    if (!kx::parse_int(tok, v)) stop("*ERROR* Read error on standard input: " + tok);
    return v;
  }
  stop("*ERROR* End of file on standard input");
}

// The stage file name passes through the scratch file "SC.TMP"; the file is
// removed whatever happens.
class Scratch {
 public:
  Scratch() : path_(kx::os::write_path(".", "SC.TMP")) {}
  ~Scratch() { std::remove(path_.c_str()); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::string pass(const std::string& name) {
    {
      std::ofstream out(path_, std::ios::binary | std::ios::trunc);
      out << name << "\r\n";
      if (!out.flush()) stop("*ERROR* Write error in SC.TMP");
    }
    std::ifstream in(path_, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) stop("*ERROR* End of file in SC.TMP");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return kx::rtrim(kx::pad(line, 20));
  }

 private:
  std::string path_;
};

bool row_start(const std::string& tok) {
  int n;
  if (kx::parse_int(tok, n)) return true;
  return tok.find_first_not_of('*') == std::string::npos;  // a number too wide for its field
}

struct Row {
  int number;
  std::vector<double> v;
};

// The rows of the table whose title is on line t: after the title's underline
// and the column lines, one row per line, each a row number and at least
// nvalues numbers, up to the first empty line or the next title.
std::vector<Row> read_table(const std::vector<std::string>& lines, size_t t, size_t nvalues,
                            const std::string& file) {
  std::vector<Row> rows;
  for (size_t i = t + 2; i < lines.size(); ++i) {
    std::string s = kx::trim(lines[i]);
    if (s.empty()) {
      if (!rows.empty()) break;
      continue;
    }
    if (kx::tools::is_table_title(s)) break;
    std::vector<std::string> tok = kx::tools::split_words(s, " \t");
    if (!row_start(tok[0])) {
      if (!rows.empty()) break;
      continue;  // column names and units
    }
    Row r;
    bool ok = kx::parse_int(tok[0], r.number) && tok.size() >= nvalues + 1;
    for (size_t k = 1; ok && k < tok.size(); ++k) {
      double x;
      ok = kx::parse_real(tok[k], x);
      r.v.push_back(x);
    }
    if (!ok) stop("*ERROR* Read error in " + file + " at line " + std::to_string(i + 1));
    rows.push_back(r);
  }
  return rows;
}

struct StageValues {
  long long stage;
  float dx = 0, ax = 0;
  std::vector<float> rx;
};

size_t find_title(const std::vector<std::string>& lines, const char* title) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (kx::trim(lines[i]) == title) return i;
  return std::string::npos;
}

StageValues read_stage(const std::string& path, const std::string& file, int node, long long stage) {
  std::vector<std::string> lines;
  if (!kx::read_lines(path, lines)) stop("*ERROR* File not found: " + file);
  StageValues sv;
  sv.stage = stage;

  size_t sr = find_title(lines, "SUPPORT REACTIONS");
  if (sr == std::string::npos) stop("*ERROR* Table SUPPORT REACTIONS not found in " + file);
  for (const Row& r : read_table(lines, sr, 3, file)) sv.rx.push_back(static_cast<float>(r.v[0]));

  size_t jd = find_title(lines, "JOINT DISPLACEMENTS");
  if (jd == std::string::npos) stop("*ERROR* Table JOINT DISPLACEMENTS not found in " + file);
  for (const Row& r : read_table(lines, jd, 3, file))
    if (r.number == node) sv.dx = static_cast<float>(r.v[0]);

  // Accelerations are written by dynamic runs only.
  size_t ja = find_title(lines, "JOINT ACCELERATIONS");
  if (ja != std::string::npos)
    for (const Row& r : read_table(lines, ja, 2, file))
      if (r.number == node) sv.ax = static_cast<float>(r.v[0]);
  return sv;
}

void write_results(const std::vector<StageValues>& stages) {
  std::string text;
  auto line = [&](const std::string& s) { text += s + "\r\n"; };
  line(" NODAL RESULTS");
  line(" -------------");
  line("");
  line(" STEP     X-DSPL     X-ACC     X-REAC");
  line("          (mm)        (g)       (kN)");
  line("");
  for (const StageValues& sv : stages) {
    std::string s = " " + fI(4, sv.stage) + " " + fF(9, 3, sv.dx) + " " + fF(11, 5, sv.ax);
    for (size_t k = 0; k < sv.rx.size(); ++k) {
      if (k > 0 && k % 10 == 0) {
        line(s);
        s.clear();
      }
      s += " " + fF(9, 2, sv.rx[k]);
    }
    line(s);
  }
  std::string path = kx::os::write_path(".", "KX5Results.DAT");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) stop("*ERROR* Cannot write KX5Results.DAT");
}

int HISTMAIN() {
  std::string job = kx::find_job_file(".", "KOLVEX.JOB");
  if (job.empty()) stop("*ERROR* File not found: KOLVEX.JOB");
  kx::tools::JobFields jf;
  std::string err = kx::tools::read_job_fields(job, 20, jf);
  if (!err.empty()) stop(err);

  // Expanded structure echo: the structure name's first word with ".S5E".
  std::string base = kx::file_base(jf.structure_name);
  if (base.empty()) stop("*ERROR* Blank structure file name in KOLVEX.JOB at record 14");
  if (!kx::tools::is_plain_name(base)) stop("*ERROR* Invalid structure file name in KOLVEX.JOB at record 14");
  std::string echo = kx::echo_file(base, ".S5E");
  std::string echo_path = kx::find_job_file(".", echo);
  if (echo_path.empty()) stop("*ERROR* File not found: " + echo);
  std::vector<std::string> el;
  if (!kx::read_lines(echo_path, el)) stop("*ERROR* File not found: " + echo);
  if (el.size() < 17) stop("*ERROR* End of file in " + echo + " at record " + std::to_string(el.size() + 1));
  int counts[4];  // members, member types, nodes, support nodes
  for (int k = 0; k < 4; ++k)
    if (kx::field_int(el[13 + k], 52, 54, counts[k]) != kx::FieldStatus::ok)
      stop("*ERROR* Read error in " + echo + " at record " + std::to_string(14 + k));

  std::cout << " Structure File Name: " << kx::pad(echo, 12) << "\n";
  std::cout << " Load Series ID: " << jf.series_shown << "\n";
  std::cout << " ----------------------------------\n";
  std::cout << "\n";
  std::cout << " Number of Load Stages(1-999):" << std::endl;
  int nstages = read_answer();
  std::cout << " Member to Consider:" << std::endl;
  int member = read_answer();
  (void)member;  // asked for; only node values reach the table
  std::cout << " Joint to Consider:" << std::endl;
  int node = read_answer();

  std::vector<StageValues> stages;
  for (long long s = 0; s < nstages; ++s) {
    long long number = jf.first_stage + s;
    std::cout << " ...reading LS:" << fI(12, number) << std::endl;
    std::string id = kx::series_base(jf.series_field);
    if (id.empty()) stop("*ERROR* Blank load series identifier in KOLVEX.JOB at record 20");
    if (!kx::tools::is_plain_name(id)) stop("*ERROR* Invalid load series identifier in KOLVEX.JOB at record 20");
    std::string file;
    {
      Scratch sc;
      file = sc.pass(kx::stage_file(id, number, ".A5E"));
    }
    std::string path = kx::find_job_file(".", file);
    if (path.empty()) stop("*ERROR* File not found: " + file);
    stages.push_back(read_stage(path, file, node, number));
  }
  write_results(stages);
  return 0;
}

}  // namespace

int main() {
  try {
    return HISTMAIN();
  } catch (const Stop& e) {
    std::cout << e.what() << std::endl;
    return 1;
  } catch (const std::exception& e) {
    std::cout << "*ERROR* " << e.what() << std::endl;
    return 1;
  }
}
