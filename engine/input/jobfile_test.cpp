/*
 * Checks the file-name rule directly and the two readers by running them on edited copies of the
 * cantilever example. Each reader case changes a few columns of the text, writes it to a scratch
 * folder, runs one reader and then looks at the run status, the model or the console text. The
 * model is reset before a run and keeps its values afterwards, so checks on it have to come before
 * the next read.
 */
#include <gtest/gtest.h>

#include "common/textfile.h"
#include "input/jobfile.h"
#include "tables/model.h"
#include "testkit/engine.h"

using namespace kx;
using kxtest::JobFolder;

namespace {

// Ends each line with a newline, the last one too, which is also the form put returns.
std::string example(const std::string& file) {
  std::vector<std::string> lines;
  read_lines(std::string(KX_EXAMPLES_DIR) + "/cantilever/" + file, lines);
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

// Replaces columns c1..c2 of record k with v (right-aligned, blank-padded).
std::string put(std::string text, int k, int c1, int c2, const std::string& v, bool left = false) {
  auto lines = split_lines(text);
  std::string& l = lines[static_cast<size_t>(k - 1)];
  size_t w = static_cast<size_t>(c2 - c1 + 1);
  // A record may end before column c2; without the added blanks, replace could start past its end
  // and throw.
  if (l.size() < static_cast<size_t>(c2)) l.resize(static_cast<size_t>(c2), ' ');
  // The field keeps its width whatever v holds: "2" in columns 46-52 becomes six blanks and the 2,
  // and a longer v is cut to its first w characters. Names need left, so that they start in the
  // field's first column.
  std::string f = left ? pad(v, w) : std::string(w - std::min(w, v.size()), ' ') + v.substr(0, w);
  l.replace(static_cast<size_t>(c1 - 1), w, f);
  std::string s;
  for (auto& x : lines) s += x + "\n";
  return s;
}

std::string name_field(std::string job, int k, const std::string& name) { return put(job, k, 6, 25, name, true); }

// Runs one reader in a scratch folder holding file (when text is not empty);
// returns the run status (0 when the reader returned) and the console text.
int read_one(void (*reader)(), const char* file, const std::string& text, std::string* console = nullptr) {
  JobFolder d;
  // Empty text leaves the folder without the file, which is how a test asks for the missing-file
  // stop.
  if (!text.empty()) d.write(file, text);
  // Clears what the previous case left, so that a field the reader fails to set cannot pass on an
  // old value.
  reset_model();
  auto [out, st] = kxtest::captured(d, reader);
  if (console) *console = out;
  // captured gives -1 when the reader came back by itself. A stop with status 0 is turned into 99,
  // so that it cannot be taken for a normal return.
  return st == -1 ? 0 : st == 0 ? 99 : st;
}

int read_job(const std::string& job, std::string* console = nullptr) {
  return read_one(READJOB, "KOLVEX.JOB", job, console);
}

}  // namespace

// The rows fix the order of the steps: leading blanks go first, then the name ends at a blank or
// after 8 characters. Cutting first would lose the Z that stands behind a long run of blanks.
TEST(FileNames, FnameTable) {
  struct Case {
    const char* base;
    const char* ext;
    const char* want;
  } cases[] = {
      {"ABC", ".S5R", "ABC.S5R        "},
      {"", ".S5R", "               "},
      {"   NULL", ".A5E", "NULL.A5E       "},
      {"ABCDEFGHIJ", ".L5R", "ABCDEFGH.L5R   "},
      {"AB CD", ".L5R", "AB.L5R         "},
      {"  FRAME1 X", ".S5R", "FRAME1.S5R     "},
      {"                   Z", ".A5R", "Z.A5R          "},
  };
  for (const Case& c : cases) EXPECT_EQ(FNAME(pad(c.base, 20), c.ext), c.want) << c.base;
}

TEST(JobFile, ReadsExample) {
  // ASSERT and not EXPECT, because after a stop the model is only partly filled and the checks
  // below would mean nothing.
  ASSERT_EQ(read_job(example("KOLVEX.JOB")), 0);
  const Model& M = MDL();
  EXPECT_EQ(rtrim(M.JOBTITLE), "CANTILEVER PUSHOVER");
  EXPECT_EQ(rtrim(M.STRNAME), "CANT");
  EXPECT_EQ(M.NSTAGE, 10);
  EXPECT_EQ(M.ISTAGE1, 1);
  EXPECT_EQ(M.NLCASE, 1);
  EXPECT_EQ(rtrim(M.LCNAME(1)), "CANTL");
  EXPECT_DOUBLE_EQ(M.LCTAB(1).LCFINAL, 10.0);
  EXPECT_DOUBLE_EQ(M.LCTAB(1).LCINC, 1.0);
  EXPECT_EQ(M.MAXITER, 100);
  EXPECT_DOUBLE_EQ(M.AVGFAC, 0.001);
  EXPECT_DOUBLE_EQ(M.CONVLIM, 1.0001);
  EXPECT_EQ(M.ICONV, 2);
  EXPECT_EQ(M.MODELOPT(OPT_COMP_BASE), 2);
  EXPECT_EQ(M.MODELOPT(OPT_CONC_HYST), 2);  // record 56
  // This value does not come from the job file; READJOB sets it itself.
  EXPECT_EQ(M.IANTYPE, 1);
}

// Each row edits the example and names the one model value to look at. The bond, crack spacing and
// creep rows put in positive numbers and still expect -1, as READJOB overwrites them. The NULLX
// and blank-name rows expect 2 cases: the example's own in record 24 and the added one.
TEST(JobFile, NormalisationTable) {
  const std::string base = example("KOLVEX.JOB");
  struct Case {
    const char* what;
    std::string job;
    // A function and not a value, since the model can be read only after the loop has run the
    // reader on this row's job.
    int (*get)();
    int want;
  } cases[] = {
      {"mode 2 is 1", put(base, 32, 46, 52, "2"), [] { return MDL().IANMODE; }, 1},
      {"mode 3 stays", put(base, 32, 46, 52, "3"), [] { return MDL().IANMODE; }, 3},
      {"format 0", put(base, 39, 46, 52, "0"), [] { return MDL().MODELFMT; }, 1},
      {"format 3", put(base, 39, 46, 52, "3"), [] { return MDL().MODELFMT; }, 1},
      {"format -1", put(base, 39, 46, 52, "-1"), [] { return MDL().MODELFMT; }, 1},
      {"format 2", put(base, 39, 46, 52, "2"), [] { return MDL().MODELFMT; }, 2},
      {"bond", put(base, 54, 46, 50, "3"), [] { return MDL().MODELOPT(OPT_BOND); }, -1},
      {"crack spacing", put(base, 65, 46, 50, "5"), [] { return MDL().MODELOPT(OPT_CRACK_SPACING); }, -1},
      {"creep", put(base, 55, 46, 50, "2"), [] { return MDL().MODELOPT(OPT_CREEP); }, -1},
      {"slip clears crack shear", put(put(base, 61, 46, 50, "4"), 52, 46, 50, "2"),
       [] { return MDL().MODELOPT(OPT_CRACK_SHEAR); }, 0},
      {"no slip keeps crack shear", put(base, 52, 46, 50, "2"), [] { return MDL().MODELOPT(OPT_CRACK_SHEAR); }, 2},
      {"columns 41-45 not seen", put(base, 45, 41, 45, "7"), [] { return MDL().MODELOPT(OPT_COMP_SOFTENING); }, 1},
      {"word 20 and 25 zero", base, [] { return MDL().MODELOPT(20) + MDL().MODELOPT(25); }, 0},
      {"all NULL", name_field(base, 24, "NULL"), [] { return MDL().NLCASE; }, 0},
      {"leading blanks NULL", name_field(base, 24, "  NULL"), [] { return MDL().NLCASE; }, 0},
      {"NULLX active", name_field(base, 25, "NULLX"), [] { return MDL().NLCASE; }, 2},
      {"blank name active", name_field(base, 26, ""), [] { return MDL().NLCASE; }, 2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(read_job(c.job), 0) << c.what;
    EXPECT_EQ(c.get(), c.want) << c.what;
  }
}

// Unused rows leave no gaps: with record 24 set to NULL, record 25 fills slot 1 and record 27 slot
// 2. The final load of 4.0 and the type 3 show that a row's numbers move together with its name.
TEST(JobFile, ActiveCasesArePacked) {
  std::string job = example("KOLVEX.JOB");
  job = name_field(job, 24, "NULL");
  job = name_field(job, 25, "CASEB");
  job = put(job, 25, 36, 45, "4.0");
  job = name_field(job, 27, "CASED");
  job = put(job, 27, 56, 61, "3");
  ASSERT_EQ(read_job(job), 0);
  const Model& M = MDL();
  EXPECT_EQ(M.NLCASE, 2);
  EXPECT_EQ(rtrim(M.LCNAME(1)), "CASEB");
  EXPECT_DOUBLE_EQ(M.LCTAB(1).LCFINAL, 4.0);
  EXPECT_EQ(rtrim(M.LCNAME(2)), "CASED");
  EXPECT_EQ(M.LCTAB(2).LCTYPE, 3);
}

// Each row spoils one thing in a job that is otherwise accepted, so the stop can be traced to it.
// The blank convergence field reads as 0 and falls to the range check, not to the integer error.
TEST(JobFile, RejectedInput) {
  const std::string base = example("KOLVEX.JOB");
  std::string shortjob;
  {
    auto l = split_lines(base);
    // Fifty records end the file among the option words of records 43 to 65, so the error names
    // 51, the first record asked for and not found.
    for (int i = 0; i < 50; ++i) shortjob += l[static_cast<size_t>(i)] + "\n";
  }
  struct Case {
    std::string job;
    std::vector<std::string> lines;  // console lines expected, in order
  } cases[] = {
      {put(base, 37, 46, 52, "4"),
       {" *ERROR*  *CONVERGENCE CRITERION MUST BE 1, 2 OR 3.", " (LINE:   37)", " " + std::string(TERMINATED)}},
      {put(base, 37, 46, 52, ""), {" *ERROR*  *CONVERGENCE CRITERION MUST BE 1, 2 OR 3."}},
      {put(base, 36, 46, 52, "0"), {" *ERROR*  *ITERATION LIMIT MUST BE AT LEAST 1.", " (LINE:   36)"}},
      {put(base, 14, 42, 61, "../CANT", true), {" *ERROR*  *FILE NAME MUST NOT HOLD A PATH: ../CANT", " (LINE:   14)"}},
      {put(base, 20, 42, 61, "out/CANT", true), {" *ERROR*  *FILE NAME MUST NOT HOLD A PATH: out/CANT"}},
      {name_field(base, 24, "..\\X"), {" *ERROR*  *FILE NAME MUST NOT HOLD A PATH: ..\\X", " (LINE:   24)"}},
      {put(base, 33, 46, 65, "/tmp/SEED", true), {"PATH: /tmp/SEED"}},
      {shortjob, {" I/O ERROR: END OF FILE READING KOLVEX.JOB", " (LINE:   51)"}},
      {put(base, 18, 42, 48, "1x"), {" I/O ERROR: BAD INTEGER IN KOLVEX.JOB COLUMNS 42-48", " (LINE:   18)"}},
      {put(base, 24, 26, 35, "1..0"), {" I/O ERROR: BAD NUMBER IN KOLVEX.JOB COLUMNS 26-35", " (LINE:   24)"}},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(read_job(c.job, &out), 1) << c.lines[0];
    // Each search starts behind the last match, so the lines must appear in the given order. A
    // line that is not found leaves the position alone, and the rest are still looked for.
    size_t at = 0;
    for (const std::string& l : c.lines) {
      size_t p = out.find(l, at);
      EXPECT_NE(p, std::string::npos) << "missing: " << l << "\nin:\n" << out;
      if (p != std::string::npos) at = p + l.size();
    }
  }
}

namespace {
// READAUX runs on a reset model without READJOB before it, so the values checked owe nothing to
// the job file.
int read_aux(const std::string& aux) { return read_one(READAUX, "KX5.AUX", aux); }
}  // namespace

TEST(AuxFile, ReadingTable) {
  const std::string base = example("KX5.AUX");
  std::string blank;
  // 29 empty records are just as many as READAUX asks for. Their fields read as 0, and of the
  // values checked only MODE1, which defaults to 1, and the fixed AUXFAC2 differ from that.
  for (int i = 0; i < 29; ++i) blank += "\n";
  struct Case {
    const char* what;
    std::string aux;
    int ianType, ishear, mode1, mode2;
    double xi1, xi2;
  } cases[] = {
      {"example", base, 1, 1, 1, 2, 0.05, 0.05},
      {"shear forced off", put(put(base, 10, 36, 40, "2"), 11, 36, 40, "3"), 2, 0, 1, 2, 0.05, 0.05},
      {"shear kept", put(base, 11, 36, 40, "3"), 1, 3, 1, 2, 0.05, 0.05},
      {"mode defaults", put(put(base, 21, 36, 40, "0"), 22, 36, 40, "0"), 1, 1, 1, 0, 0.05, 0.05},
      {"percent", put(put(base, 23, 36, 45, "5"), 24, 36, 45, "2"), 1, 1, 1, 2, 0.05, 0.02},
      {"blank records", blank, 0, 0, 1, 0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(read_aux(c.aux), 0) << c.what;
    const Model& M = MDL();
    EXPECT_EQ(M.IANTYPE, c.ianType) << c.what;
    EXPECT_EQ(M.ISHEAR, c.ishear) << c.what;
    EXPECT_EQ(M.MODE1, c.mode1) << c.what;
    EXPECT_EQ(M.MODE2, c.mode2) << c.what;
    EXPECT_DOUBLE_EQ(M.XI1, c.xi1) << c.what;
    EXPECT_DOUBLE_EQ(M.XI2, c.xi2) << c.what;
    EXPECT_DOUBLE_EQ(M.AUXFAC2, 2.0) << c.what;
  }
  // Looks at the model left by the table's last row, so the blank file has to stay last.
  EXPECT_DOUBLE_EQ(MDL().TREF, 0.0);
  EXPECT_EQ(read_aux(""), 1);                     // missing file
  // Twenty newlines carry READAUX through record 20; it stops on asking for record 21.
  EXPECT_EQ(read_aux(blank.substr(0, 20)), 1);    // ends before record 29
}
