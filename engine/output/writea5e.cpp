#include "output/writea5e.h"

#include <fcntl.h>

#include <ostream>
#include <thread>

#include "runtime/runtime.h"
#include "input/loads.h"
#include "tables/state.h"
#include "output/a5e_parts.h"
#include "output/convratio.h"
#include "output/stagefname.h"
#include "output/writeparam.h"

namespace kx {

namespace {

// A text field of exactly w characters (cut or blank-filled on the right).
std::string fixed(const std::string& s, int w) {
  std::string r = s.substr(0, static_cast<size_t>(w));
  r.resize(static_cast<size_t>(w), ' ');
  return r;
}

void title_box(TextBuf& out) {
  static const char* const box[] = {
      "* * * * * * * * * * * * * * * * * * * *", "*                                     *",
      "*            K o l v e x 5 D          *", "*                                     *",
      "*   A N A L Y S I S   R E S U L T S   *", "*                                     *",
      "* * * * * * * * * * * * * * * * * * * *"};
  for (const char* l : box) out.X(19).A(l).end();
  out.empty();
}

void header(TextBuf& out, const A5EInput& in) {
  const Model& M = MDL();
  const State& S = STATE();
  auto lab = [&](const char* l) -> TextBuf& { return out.X(21).A(l); };
  lab("Job Title               : ").A(fixed(in.title, 30)).end();
  lab("Job File Name           : ").A(fixed(M.JOBNAME, 20)).end();
  lab("Date                    : ").A(fixed(in.date, 30)).end();
  lab("Structure File Name     : ").A(fixed(in.strname, 20)).end();
  lab("Load Series I.D.        : ").A(fixed(M.LSID, 20)).end();
  out.empty();
  lab("Load Stage No.          : ").I(6, in.stage).end();
  lab("Iteration No.           : ").I(3, S.ITER).end();
  lab("Convergence             : ").F(8, 6, in.conv).end();
  lab("Total Uncnv. Iterations : ").I(8, S.CONVCNT(1)).end();
  lab("Analysis Run-Time       : ").I(8, in.runtime).X(1).A("sec").end();
  out.empty();
}

void dynamic_lines(TextBuf& out, const A5EInput& in) {
  const Model& M = MDL();
  const State& S = STATE();
  auto line = [&](const char* l, double v, const char* unit) {
    out.X(21).A(l).F(11, 7, v).X(1).A(unit).end();
  };
  line("Output Time Step        : ", M.LCTAB(1).LCINC, "sec");
  line("Actual Time Step        : ", in.dtime, "sec");
  line("Elapsed Time            : ", in.time, "sec");
  if (M.IANMODE == 4 || in.gaccflag == 1) {
    line("Input Ground Acc-X      : ", S.GACC(1) / 9810.0, "g  ");
    line("Input Ground Acc-Y      : ", S.GACC(2) / 9810.0, "g  ");
  }
}

void loading_condition(TextBuf& out, const A5EInput& in) {
  const Model& M = MDL();
  out.empty();
  out.X(30).A("LOADING CONDITION").end();
  out.X(30).A(std::string(17, '*')).end();
  out.empty();
  out.X(13).A("LOAD CASE TITLE", 15).X(5).A("FILE NAME", 9).X(8).A("LOAD FACTOR", 11).end();
  out.X(13).A(std::string(15, '-')).X(5).A(std::string(9, '-')).X(8).A(std::string(11, '-')).end();
  int n = M.NLCASE < MAXLCASE ? M.NLCASE : MAXLCASE;
  for (int j = 1; j <= n; ++j)
    out.X(12).A(fixed(in.lctitle(j), 15)).X(4).A(fixed(in.lcname(j), 20)).X(1).F(8, 3,
                                                                                         M.LCTAB(j).LFCUR).end();
}

const char* shear_mode_text(int ishear) {
  switch (ishear) {
    case 0: return "Shear Analysis Mode    : Shear Not Considered";
    case 1: return "Shear Analysis Mode    : Uniform Shear Flow";
    case 2: return "Shear Analysis Mode    : Uniform Shear Strain";
    case 3: return "Shear Analysis Mode    : Parabolic Shear Strain";
    case 4: return "Shear Analysis Mode    : Modified Single Layer";
    default: return nullptr;
  }
}

// Names the method the dynamic analysis integrates with: constant
// acceleration for 1, Wilson's theta for 3, linear acceleration otherwise.
const char* time_integration_text(int timeint) {
  if (timeint == 1) return "Time Integration       : Newmark's Constant Acc.";
  if (timeint == 3) return "Time Integration       : Wilson's Theta";
  return "Time Integration       : Newmark's Linear Acc.";
}

}  // namespace

void write_a5e(TextBuf& out, const A5EInput& in) {
  const Model& M = MDL();
  title_box(out);
  header(out, in);
  if (dynamic_mode(M.IANMODE)) dynamic_lines(out, in);
  loading_condition(out, in);
  WRITEPARAM(out, M.ICONV, M.MODELOPT);
  if (const char* t = shear_mode_text(M.ISHEAR)) out.X(15).A(t).end();
  if (dynamic_mode(M.IANMODE)) out.X(15).A(time_integration_text(M.TIMEINT)).end();
  out.empty(2);

  static OutVals v;  // large: kept out of the stack
  int nfail = 0;
  CONVRATIO(M.NMEMB, nfail, M.ISHEAR);
  OUTVALS(M.NMEMB, v.nfail, v.NR, v.VR, v.MR, v.IZIO);
  a5e_convergence_table(out, v);
  a5e_failure_notes(out, in, v);
  a5e_result_tables(out, in, v);
  if (M.IANTYPE == 1 && M.NMOUT > 0) a5e_member_blocks(out);
}

void write_a5e(std::ostream& out, const A5EInput& in) {
  TextBuf t;
  write_a5e(t, in);
  out.write(t.data(), static_cast<std::streamsize>(t.size()));
}

namespace {

// The file written in the background: its text, its name for the message
// and the writer. A file of a few tens of kilobytes is written at once: a
// thread of its own would cost about as much as the write.
constexpr size_t kBackgroundBytes = 32 * 1024;
struct Pending {
  TextBuf text;
  std::string name;
  std::thread writer;
  TextBuf::Written written = TextBuf::Written::ok;
};
Pending& pending() {
  static Pending p;
  return p;
}

// Waits for the file on its way, if any; false when its write failed.
bool join_pending() {
  Pending& p = pending();
  if (!p.writer.joinable()) return true;
  p.writer.join();
  return p.written == TextBuf::Written::ok;
}

}  // namespace

void WRITEA5E(const A5EInput& in) {
  std::string name;
  STAGEFNAME(name, MDL().LSID, in.outno, ".A5E");
  if (in.modelfmt == 1) {
    con_line("");
    con_line(FLine().X(2).A("STORING RESULTS IN ASCII FILE  :").X(1).A(name));
  }
  std::string file = stage_file_name(MDL().LSID, in.outno, ".A5E");
  // One buffer for the run's files, kept with its room from stage to stage
  // (it changes places with the one of the file in the background).
  static TextBuf text;
  text.clear();
  write_a5e(text, in);
  FINISH_ASCII_RESULTS();
  if (!in.background || text.size() < kBackgroundBytes || file.empty()) {
    const TextBuf::Written w = file.empty() ? TextBuf::Written::not_opened : text.write(job_out(file));
    if (w == TextBuf::Written::not_opened) io_error("CANNOT OPEN THE RESULTS FILE " + name);
    if (w != TextBuf::Written::ok) io_error("CANNOT WRITE THE RESULTS FILE " + name);
    return;
  }
  // Opened here, so that a file that cannot be opened stops the run as at
  // once; written and closed by the writer.
  const int fd = ::open(job_out(file).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) io_error("CANNOT OPEN THE RESULTS FILE " + name);
  Pending& p = pending();
  std::swap(p.text, text);
  p.name = name;
  p.written = TextBuf::Written::ok;
  p.writer = std::thread([&p, fd] { p.written = p.text.write(fd); });
}

void FINISH_ASCII_RESULTS() {
  if (!join_pending()) io_error("CANNOT WRITE THE RESULTS FILE " + pending().name);
}

bool settle_ascii_results() {
  if (join_pending()) return true;
  con_item("I/O ERROR: CANNOT WRITE THE RESULTS FILE " + pending().name);
  con_item(TERMINATED);
  return false;
}

}  // namespace kx
