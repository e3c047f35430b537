#include "input/deepfile.h"

#include <string>
#include <vector>

#include "common/freefmt.h"
#include "common/textfile.h"
#include "runtime/runtime.h"
#include "input/jobfile.h"

namespace kx {

namespace {

const char* const DPBMFILE = "Kolvex.DPBM";

[[noreturn]] void read_error(ReadStatus st, const FreeReader& r, std::string_view text) {
  if (st == ReadStatus::end_of_file)
    io_error("END OF FILE READING KOLVEX.DPBM", line_context(static_cast<int>(count_lines(text) + 1)));
  io_error("BAD VALUE IN KOLVEX.DPBM: " + r.bad_token(), line_context(static_cast<int>(r.line_no())));
}

// The first value of the next set, without consuming it; false at the end of
// the file. A bad first value is the reading error.
int peek_first(std::string_view text, const FreeReader& r, bool& any) {
  FreeReader p = r;
  int first = 0;
  const ReadStatus st = p(first);
  any = st != ReadStatus::end_of_file;
  if (st == ReadStatus::bad_value) read_error(st, p, text);
  return first;
}

}  // namespace

void READDPBM(const Tab1<int, MAXMTYPE>& ELTYPE) {
  Model& M = MDL();
  const std::string path = job_file(DPBMFILE);
  std::string bytes;
  if (path.empty() || !read_file(path, bytes)) input_missing("KOLVEX.DPBM FILE IS MISSING.");

  FreeReader r(bytes);
  if (!r.skip(6)) read_error(ReadStatus::end_of_file, r, bytes);

  for (int m = 1; m <= M.NMEMB; ++m) {
    if (ELTYPE(M.MEMTYPE(m)) != 8) continue;
    M.MEMSP(m) = 0;
    // A line whose first value is 0 (or a line of a slash alone) is the
    // final line come too early; only that value is looked at, so a bare "0"
    // is not read on into the lines that follow.
    bool any = false;
    if (peek_first(bytes, r, any) == 0 && any) {
      fatal({"*ERROR*  *KOLVEX.DPBM FILE MISSING LINES", "           FOR SOME DEEP ELEMENTS.*"});
    }
    int num = 0, code = 0;
    double p3 = 0, p4 = 0, p5 = 0, p6 = 0;
    const ReadStatus st = r(num, code, p3, p4, p5, p6);
    if (st != ReadStatus::ok) read_error(st, r, bytes);
    if (num != m)
      fatal({"*ERROR*  *KOLVEX.DPBM FILE DOES NOT CONTAIN", "           SEQUENTIAL LINES FOR ALL DEEP ELEMENTS.*"});
    M.DPBMCODE(m) = code;
    M.DPBMDIM(1, m) = p3;
    M.DPBMDIM(2, m) = p4;
    M.DPBMDIM(3, m) = p5;
    M.DPBMDIM(4, m) = p6;
  }

  double last = 0;
  const ReadStatus st = r(last);
  if (st != ReadStatus::ok) read_error(st, r, bytes);
  if (last != 0)
    fatal({"*ERROR*  *KOLVEX.DPBM FILE CONTAINS MORE LINES", "           THAN TOTAL NUMBER OF DEEP ELEMENTS.*"});
}

}  // namespace kx
