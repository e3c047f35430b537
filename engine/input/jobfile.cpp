/*
 * Turns fixed-column records into fields of the shared model. READJOB and READAUX each load a
 * whole file through open_records, then fetch values by record number and column range through
 * RecordFile, which stops the run on a short file or an unreadable field. Values go into the model
 * as they are read, and are normalised and checked mostly at the end. READAUX has to run after
 * READJOB, which sets IANTYPE and ISHEAR to defaults that would otherwise replace the auxiliary
 * values.
 */
#include "input/jobfile.h"

#include "common/fixedcol.h"
#include "common/fortfmt.h"
#include "common/resultnames.h"
#include "common/textfile.h"
#include "runtime/runtime.h"
#include "tables/model.h"

namespace kx {

std::string FNAME(const std::string& base, const std::string& ext) {
  // The result is padded so that whole names can be compared: ABCDEFGHIJ with .L5R gives
  // ABCDEFGH.L5R and three blanks. A blank base gives 15 blanks, without the extension.
  return pad(echo_file(pad(base, 20), ext), 15);
}

std::string line_context(int k) { return "(LINE:" + fI(5, k) + ")"; }

// The view points into bytes_, so it must not be used after this object is moved or destroyed.
std::string_view RecordFile::rec(int k) const {
  if (k < 1) io_error("END OF FILE READING " + label_, line_context(k));
  // Going back restarts from the first record; asking again for the current one skips the loop and
  // costs no walk.
  if (k < at_k_ || at_k_ == 0) {
    at_k_ = 0;
    next_pos_ = 0;
  }
  const std::string_view text(bytes_);
  while (at_k_ < k) {
    // A final newline starts no further record: 29 newlines make 29 empty records, and asking for
    // record 30 stops here.
    if (next_pos_ >= text.size()) {
      at_k_ = 0;
      next_pos_ = 0;
      io_error("END OF FILE READING " + label_, line_context(k));
    }
    at_pos_ = next_pos_;
    at_len_ = next_line(text, next_pos_).size();
    ++at_k_;
  }
  return text.substr(at_pos_, at_len_);
}

// Columns count from 1, both ends included. A blank field, or a record too short to reach it,
// reads as 0, so a caller that cannot accept 0 must check for it.
int RecordFile::ival(int k, int c1, int c2) const {
  int v = 0;
  if (field_int(rec(k), c1, c2, v) != FieldStatus::ok)
    io_error("BAD INTEGER IN " + label_ + " COLUMNS " + std::to_string(c1) + "-" + std::to_string(c2),
             line_context(k));
  return v;
}

double RecordFile::rval(int k, int c1, int c2) const {
  double v = 0;
  if (field_real(rec(k), c1, c2, v) != FieldStatus::ok)
    io_error("BAD NUMBER IN " + label_ + " COLUMNS " + std::to_string(c1) + "-" + std::to_string(c2),
             line_context(k));
  return v;
}

std::string RecordFile::text(int k, int c1, int c2) const { return field_text(rec(k), c1, c2); }

namespace {

RecordFile open_records(const std::string& name, const std::string& label, const std::string& missing) {
  std::string path = job_file(name);
  std::string bytes;
  if (path.empty() || !read_file(path, bytes)) input_missing(missing);
  return RecordFile(label, std::move(bytes));
}

// Base names from the job file become file names in the job's folder only:
// a name holding a path separator or ".." could reach outside it.
void check_base_name(const std::string& name, int record) {
  std::string t = trim(name);
  if (t.find('/') != std::string::npos || t.find('\\') != std::string::npos ||
      t.find("..") != std::string::npos)
    fatal({"*ERROR*  *FILE NAME MUST NOT HOLD A PATH: " + t, line_context(record), TERMINATED});
  // A control character (a NUL above all) would cut or garble the file
  // names made from the base name, so that files of different stages or
  // cases land in one.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F)
      fatal({"*ERROR*  *FILE NAME MUST NOT HOLD A CONTROL CHARACTER.", line_context(record), TERMINATED});
}

}  // namespace

void READJOB() {
  Model& M = MDL();
  M.ISHEAR = 0;
  for (int w = 1; w <= NMODELOPT; ++w) M.MODELOPT(w) = 0;

  RecordFile f = open_records("KOLVEX.JOB", "KOLVEX.JOB", "Kolvex.Job FILE IS MISSING.");

  M.JOBTITLE = f.text(7, 42, 71);
  M.JOBNAME = f.text(8, 42, 61);
  M.JOBDATE = f.text(9, 42, 71);
  (void)f.ival(13, 42, 48);  // structure type: the viewer's business
  M.STRNAME = f.text(14, 42, 61);
  M.NSTAGE = f.ival(18, 42, 48);
  M.ISTAGE1 = f.ival(19, 42, 48);
  M.LSID = f.text(20, 42, 61);
  // The text is not used; the call makes a file that ends too early stop with this record's
  // number.
  f.rec(23);

  M.NLCASE = 0;
  const std::string nullname = FNAME("NULL", ".A5E");
  for (int k = 1; k <= MAXLCASE; ++k) {
    int r = 23 + k;
    std::string name = f.text(r, 6, 25);
    LoadCaseRow row;
    row.LCINIT = f.rval(r, 26, 35);
    row.LCFINAL = f.rval(r, 36, 45);
    row.LCINC = f.rval(r, 46, 55);
    row.LCTYPE = f.ival(r, 56, 61);
    row.LCREP = f.ival(r, 62, 67);
    row.LCCINC = f.rval(r, 68, 77);
    // Comparing built names makes "  NULL" count as NULL but not NULLX; a blank name is an active
    // case. The row's numbers are parsed before this, so a bad one stops the run even in an unused
    // row.
    if (FNAME(name, ".A5E") == nullname) continue;
    check_base_name(name, r);
    ++M.NLCASE;
    // row is a fresh object, so without this the assignment below would overwrite the LFCUR
    // already held in the target slot.
    row.LFCUR = M.LCTAB(M.NLCASE).LFCUR;
    M.LCNAME(M.NLCASE) = name;
    M.LCTAB(M.NLCASE) = row;
  }

  f.rec(31);
  M.IANMODE = f.ival(32, 46, 52);
  M.SEEDNAME = f.text(33, 46, 65);
  M.CONVLIM = f.rval(34, 46, 65);
  M.AVGFAC = f.rval(35, 46, 65);
  M.MAXITER = f.ival(36, 46, 52);
  M.ICONV = f.ival(37, 46, 52);
  M.IRESULT = f.ival(38, 46, 52);
  M.MODELFMT = f.ival(39, 46, 52);
  f.rec(42);

  // Records 43 to 65 in file order, with the option word each one fills.
  static const int word_of_record[23] = {1, 2, 3, 4, 14, 7, 5, 6, 13, 8, 11, 17,
                                         22, 12, 9, 18, 19, 10, 15, 23, 24, 16, 21};
  // For i = 13 this reads record 56 into word 12. Words 20 and 25 have no record.
  for (int i = 0; i < 23; ++i) M.MODELOPT(word_of_record[i]) = f.ival(43 + i, 46, 50);

  // Normalisation, always and in this order.
  if (M.IANMODE == 2) M.IANMODE = 1;
  if (M.MODELFMT != 2) M.MODELFMT = 1;
  M.MODELOPT(OPT_BOND) = -1;
  M.MODELOPT(OPT_CRACK_SPACING) = -1;
  M.MODELOPT(OPT_CREEP) = -1;
  M.MODELOPT(25) = 0;
  // Needs both words already read: a slip of 4 clears a crack shear of 2, while 0 or less keeps
  // it.
  if (M.MODELOPT(OPT_SLIP) > 0) M.MODELOPT(OPT_CRACK_SHEAR) = 0;
  M.IANTYPE = 1;

  // Names and control values that would otherwise escape the job folder or
  // leave the iteration without an algorithm or without an end.
  check_base_name(M.STRNAME, 14);
  check_base_name(M.LSID, 20);
  check_base_name(M.SEEDNAME, 33);
  if (M.MAXITER < 1)
    fatal({"*ERROR*  *ITERATION LIMIT MUST BE AT LEAST 1.", line_context(36), TERMINATED});
  if (M.ICONV < 1 || M.ICONV > 3)
    fatal({"*ERROR*  *CONVERGENCE CRITERION MUST BE 1, 2 OR 3.", line_context(37), TERMINATED});
}

void READAUX() {
  Model& M = MDL();
  RecordFile f = open_records("KX5.AUX", "KX5.AUX", "AUXILIARY FILE IS MISSING.");
  f.rec(9);
  M.IANTYPE = f.ival(10, 36, 40);
  M.ISHEAR = f.ival(11, 36, 40);
  M.IJOINT = f.ival(12, 36, 40);
  f.rec(13);
  M.IAGGTYPE = f.ival(14, 36, 40);
  M.TREF = f.rval(15, 36, 45);
  f.rec(18);
  M.TIMEINT = f.ival(19, 36, 40);
  f.rec(20);
  M.MODE1 = f.ival(21, 36, 40);
  M.MODE2 = f.ival(22, 36, 40);
  M.XI1 = f.rval(23, 36, 45);
  M.XI2 = f.rval(24, 36, 45);
  f.rec(25);
  M.GACCFAC(1) = f.rval(26, 36, 45);
  M.GACCFAC(2) = f.rval(27, 36, 45);
  f.rec(28);
  M.MASSFAC = f.rval(29, 36, 45);
  if (M.MASSFAC < 0)
    fatal({"*ERROR*  *SELF-WEIGHT MASS FACTOR MUST NOT BE NEGATIVE.", line_context(29), TERMINATED});

  // Percent to fraction: 5 becomes 0.05.
  M.XI1 *= 0.01;
  M.XI2 *= 0.01;
  if (M.MODE1 == 0) M.MODE1 = 1;
  // Must follow the reading of both fields: with IANTYPE 2, a shear value of 3 ends as 0.
  if (M.IANTYPE != 1) M.ISHEAR = 0;
  M.AUXFAC2 = 2.0;
}

}  // namespace kx
