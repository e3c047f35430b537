// stagehist driven as a program: the console dialogue through standard input,
// the table "KX5Results.DAT" compared byte for byte.

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixedcol.h"
#include "common/fortfmt.h"
#include "common/textfile.h"
#include "support/tooltest.h"

using kx::tooltest::crlf;
using kx::tooltest::Folder;
using kx::tooltest::Result;
using kx::tooltest::slurp;

namespace {

const std::string kData = std::string(KX_TOOLS_TESTDATA) + "/cantilever/";
const char* const kExe = KX_STAGEHIST;

const std::string kDialogueHead =
    " Structure File Name: FRAME.S5E   \n"
    " Load Series ID: FRAME   \n"
    " ----------------------------------\n"
    "\n"
    " Number of Load Stages(1-999):\n"
    " Member to Consider:\n"
    " Joint to Consider:\n";

const std::string kHeadings =
    " NODAL RESULTS\r\n"
    " -------------\r\n"
    "\r\n"
    " STEP     X-DSPL     X-ACC     X-REAC\r\n"
    "          (mm)        (g)       (kN)\r\n"
    "\r\n";

// Node 2 of the cantilever, stages 1 to 3, from the values in its stage files.
const std::string kCantileverTable = kHeadings +
    "    1     1.234     0.05000    -12.50\r\n"
    "    2     2.571     0.12000    -25.10\r\n"
    "    3    -0.480    -0.31000      4.75\r\n";

std::string reading(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += " ...reading LS:" + kx::fI(12, i) + "\n";
  return s;
}

std::string left(const std::string& s, int w) {
  return (s + std::string(static_cast<size_t>(w), ' ')).substr(0, static_cast<size_t>(w));
}

// Replaces columns c1..c2 of one record (1-based) of a CR LF text.
std::string set_field(const std::string& text, int record, int c1, int c2, const std::string& value) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t e = text.find("\r\n", pos);
    lines.push_back(text.substr(pos, e - pos));
    pos = e + 2;
  }
  std::string& l = lines[static_cast<size_t>(record - 1)];
  if (l.size() < static_cast<size_t>(c2)) l.resize(static_cast<size_t>(c2), ' ');
  l.replace(static_cast<size_t>(c1 - 1), static_cast<size_t>(c2 - c1 + 1), left(value, c2 - c1 + 1));
  std::string r;
  for (const std::string& x : lines) r += x + "\r\n";
  return r;
}

void put_cantilever(const Folder& f) {
  for (const char* n : {"KOLVEX.JOB", "FRAME.S5E", "FRAME_01.A5E", "FRAME_02.A5E", "FRAME_03.A5E"})
    f.copy(kData + n);
}

// A stage file holding only the support reactions, the displacements of
// nodes 1 and 2 and, when ax is given, their accelerations, laid out as the
// engine writes them.
std::string mini_stage(double dx, const std::vector<double>& reactions, std::optional<double> ax = 0.5) {
  using kx::FLine;
  std::string s = "\n\n";
  auto add = [&](const std::string& l) { s += l + "\n"; };
  add(FLine().X(30).A(" SUPPORT REACTIONS "));
  add(FLine().X(30).A(" ***************** "));
  add("");
  add(FLine().X(18).A("NODE").X(7).A("X-REAC").X(8).A("Y-REAC").X(8).A("Z-REAC"));
  add(FLine().X(30).A("(kN)          (kN)         (kN-m)"));
  add("");
  for (size_t k = 0; k < reactions.size(); ++k)
    add(FLine().X(18).I(3, static_cast<long long>(k + 1)).X(5).F(9, 2, reactions[k]).X(5).F(9, 2, 1.0).X(5).F(9, 2, 2.0));
  add("");
  add("");
  add(FLine().X(30).A("JOINT DISPLACEMENTS"));
  add(FLine().X(30).A(std::string(19, '*')));
  add("");
  add(FLine().X(18).A("NODE").X(7).A("X-DSPL").X(8).A("Y-DSPL").X(8).A("Z-ROT", 6));
  add(FLine().X(30).A("(mm)          (mm)          (Rad)"));
  add("");
  add(FLine().X(18).I(3, 1).X(5).F(9, 3, 0.0).X(5).F(9, 3, 0.0).X(5).F(9, 5, 0.0));
  add(FLine().X(18).I(3, 2).X(5).F(9, 3, dx).X(5).F(9, 3, -1.0).X(5).F(9, 5, 0.001));
  if (ax) {
    add("");
    add("");
    add(FLine().X(31).A("JOINT ACCELERATIONS"));
    add(FLine().X(31).A(std::string(19, '*')));
    add("");
    add("");
    add(FLine().X(22).A("NODE").X(8).A("X-ACC").X(12).A("Y-ACC"));
    add(FLine().X(35).A("(g)").X(15).A("(g)"));
    add("");
    add(FLine().X(21).I(3, 1).X(6).F(11, 2, 0.0).X(6).F(11, 2, 0.0));
    add(FLine().X(21).I(3, 2).X(6).F(11, 2, *ax).X(6).F(11, 2, 0.0));
  }
  add("");
  add("");
  return s;
}

}  // namespace

// Answers are the first value of the next line holding one; a node without a
// row reads as zero.
TEST(Stagehist, DialogueAndTableOfTheCantilever) {
  struct Case {
    const char* name;
    const char* input;
    std::string table;
  } cases[] = {
      {"plain answers", "3\n1\n2\n", kCantileverTable},
      {"commas, blank lines, trailing text", "\n  3, 9\n\n1 member\r\n 2,x\n", kCantileverTable},
      {"node without a row", "3\n1\n7\n",
       kHeadings +
           "    1     0.000     0.00000    -12.50\r\n"
           "    2     0.000     0.00000    -25.10\r\n"
           "    3     0.000     0.00000      4.75\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    put_cantilever(f);
    auto before = f.names();
    Result r = f.run(kExe, c.input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kDialogueHead + reading(1, 3));
    EXPECT_EQ(f.read("KX5Results.DAT"), c.table);
    before.insert("KX5Results.DAT");
    EXPECT_EQ(f.names(), before);  // no scratch file left
  }
}

// Names are matched without regard to case, and CR LF line ends read as LF.
TEST(Stagehist, FindsFilesInAnyCaseAndLineEnd) {
  Folder f;
  f.copy(kData + "KOLVEX.JOB", "kolvex.job");
  f.copy(kData + "FRAME.S5E", "Frame.s5e");
  f.write("frame_01.a5e", slurp(kData + "FRAME_01.A5E"));
  f.write("FRAME_02.a5e", crlf(slurp(kData + "FRAME_02.A5E")));
  f.write("Frame_03.A5E", crlf(slurp(kData + "FRAME_03.A5E")));
  Result r = f.run(kExe, "3\n1\n2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDialogueHead + reading(1, 3));
  EXPECT_EQ(f.read("KX5Results.DAT"), kCantileverTable);
}

TEST(Stagehist, CountsStagesFromTheJobsFirstStage) {
  Folder f;
  f.write("KOLVEX.JOB", set_field(slurp(kData + "KOLVEX.JOB"), 19, 42, 48, "      5"));
  f.copy(kData + "FRAME.S5E");
  for (int s = 1; s <= 3; ++s)
    f.copy(kData + "FRAME_0" + std::to_string(s) + ".A5E", "FRAME_0" + std::to_string(s + 4) + ".A5E");
  Result r = f.run(kExe, "3\n1\n2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDialogueHead + reading(5, 7));
  EXPECT_EQ(f.read("KX5Results.DAT"), kHeadings +
                                         "    5     1.234     0.05000    -12.50\r\n"
                                         "    6     2.571     0.12000    -25.10\r\n"
                                         "    7    -0.480    -0.31000      4.75\r\n");
}

TEST(Stagehist, NoStagesGivesTheHeadingsOnly) {
  for (const char* n : {"0\n1\n2\n", "-4\n1\n2\n"}) {
    Folder f;
    put_cantilever(f);
    Result r = f.run(kExe, n);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kDialogueHead);
    EXPECT_EQ(f.read("KX5Results.DAT"), kHeadings);
  }
}

// More than 3000 stages, a structure name of ten
// characters (echo FRAMEWOR.S5E), an identifier the engine cuts to FRAME,
// four-digit stage numbers and very long lines.
TEST(Stagehist, ManyStagesLongNamesAndLongLines) {
  const int n = 3002;
  Folder f;
  std::string job = slurp(kData + "KOLVEX.JOB");
  job = set_field(job, 14, 42, 61, "FRAMEWORK1");
  job = set_field(job, 20, 42, 61, "FRAMEWORK");
  size_t r7 = 0;
  for (int i = 0; i < 6; ++i) r7 = job.find("\r\n", r7) + 2;
  job.insert(job.find("\r\n", r7), std::string(20000, 'T'));
  f.write("KOLVEX.JOB", job);
  f.copy(kData + "FRAME.S5E", "FRAMEWOR.S5E");
  for (int s = 1; s <= n; ++s) {
    std::string text = mini_stage(0.001 * s, {-1.5});
    if (s == 100) text = std::string(50000, 'L') + "\n" + text;
    f.write(std::string("FRAME_") + (s < 10 ? "0" : "") + std::to_string(s) + ".A5E", text);
  }
  Result r = f.run(kExe, std::to_string(n) + "\n1\n2\n");
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0);
  EXPECT_EQ(r.out.substr(0, 35), " Structure File Name: FRAMEWOR.S5E\n");
  EXPECT_NE(r.out.find(" Load Series ID: FRAMEWOR\n"), std::string::npos);
  EXPECT_NE(r.out.find(reading(n, n)), std::string::npos);
  std::string t = f.read("KX5Results.DAT");
  for (const char* row : {"    9     0.009     0.50000     -1.50\r\n", "   10     0.010     0.50000     -1.50\r\n",
                          "  100     0.100     0.50000     -1.50\r\n", " 1000     1.000     0.50000     -1.50\r\n",
                          " 3002     3.002     0.50000     -1.50\r\n"})
    EXPECT_NE(t.find(row), std::string::npos) << row;
  EXPECT_EQ(t.size(), kHeadings.size() + n * 39u);
  EXPECT_FALSE(f.exists("SC.TMP"));
}

// Rows are counted in each stage file: twelve reaction rows take two lines per
// stage, the second from column 1; a static run has no accelerations; a value
// too wide for its field is written in E form in the same width.
TEST(Stagehist, ReactionRowsAndStaticRuns) {
  Folder f;
  f.copy(kData + "KOLVEX.JOB");
  f.copy(kData + "FRAME.S5E");  // says one support node; the stage files have other counts
  f.write("FRAME_01.A5E", mini_stage(0.25, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  f.write("FRAME_02.A5E", mini_stage(-0.5, {}, std::nullopt));
  f.write("FRAME_03.A5E", mini_stage(999.999, {0.004, -0.004}, 123456.78));
  Result r = f.run(kExe, "3\n1\n2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(f.read("KX5Results.DAT"),
            kHeadings +
                "    1     0.250     0.50000      1.00      2.00      3.00      4.00      5.00      6.00      7.00"
                "      8.00      9.00     10.00\r\n"
                "     11.00     12.00\r\n"
                "    2    -0.500     0.00000\r\n"
                "    3   999.999  0.1235E+06      0.00      0.00\r\n");
}

// Every failure stops with a message naming the file, leaves an earlier table
// as it was and leaves nothing behind: no scratch file, no empty echo.
TEST(Stagehist, FailuresLeaveTheFolderAsItWas) {
  const std::string job = slurp(kData + "KOLVEX.JOB");
  std::string short_job = job.substr(0, [&] {
    size_t p = 0;
    for (int i = 0; i < 19; ++i) p = job.find("\r\n", p) + 2;
    return p;
  }());
  std::string echo = slurp(kData + "FRAME.S5E");
  std::string bad_echo = echo;
  bad_echo.replace(bad_echo.find("No. of Nodes               :   2") + 31, 1, "x");
  std::string stage2 = slurp(kData + "FRAME_02.A5E");
  std::string no_reactions = stage2;
  no_reactions.replace(no_reactions.find("SUPPORT REACTIONS"), 7, "SUPPORTS");
  std::string stage1 = slurp(kData + "FRAME_01.A5E");
  std::string stars = stage1;
  stars.replace(stars.find("    1.234   "), 9, "*********");

  struct Case {
    const char* name;
    const char* remove;  // fixture file left out
    const char* file;    // fixture file replaced
    std::string text;
    const char* input;
    std::string out;     // the whole console output
  } cases[] = {
      {"no job file", "KOLVEX.JOB", "", "", "3\n1\n2\n", "*ERROR* File not found: KOLVEX.JOB\n"},
      {"short job file", "", "KOLVEX.JOB", short_job, "3\n1\n2\n",
       "*ERROR* End of file in KOLVEX.JOB at record 20\n"},
      {"bad first stage", "", "KOLVEX.JOB", set_field(job, 19, 42, 48, "  1.5"), "3\n1\n2\n",
       "*ERROR* Read error in KOLVEX.JOB at record 19\n"},
      {"blank structure name", "", "KOLVEX.JOB", set_field(job, 14, 42, 61, ""), "3\n1\n2\n",
       "*ERROR* Blank structure file name in KOLVEX.JOB at record 14\n"},
      {"structure name with a folder", "", "KOLVEX.JOB", set_field(job, 14, 42, 61, "../FRAME"), "3\n1\n2\n",
       "*ERROR* Invalid structure file name in KOLVEX.JOB at record 14\n"},
      {"no echo file", "FRAME.S5E", "", "", "3\n1\n2\n", "*ERROR* File not found: FRAME.S5E\n"},
      {"short echo file", "", "FRAME.S5E", echo.substr(0, echo.rfind('\n', echo.find("No. of Nodes")) + 1), "3\n1\n2\n",
       "*ERROR* End of file in FRAME.S5E at record 16\n"},
      {"bad echo count", "", "FRAME.S5E", bad_echo, "3\n1\n2\n", "*ERROR* Read error in FRAME.S5E at record 16\n"},
      {"answer not a whole number", "", "", "", "3\n1.5\n2\n",
       kDialogueHead.substr(0, kDialogueHead.find(" Joint")) + "*ERROR* Read error on standard input: 1.5\n"},
      {"no answer", "", "", "", "abc\n", kDialogueHead.substr(0, kDialogueHead.find(" Member")) +
                                           "*ERROR* Read error on standard input: abc\n"},
      {"end of input", "", "", "", "3\n1\n",
       kDialogueHead + "*ERROR* End of file on standard input\n"},
      {"missing stage file", "", "", "", "4\n1\n2\n",
       kDialogueHead + reading(1, 4) + "*ERROR* File not found: FRAME_04.A5E\n"},
      {"blank identifier", "", "KOLVEX.JOB", set_field(job, 20, 42, 61, ""), "3\n1\n2\n",
       " Structure File Name: FRAME.S5E   \n Load Series ID:         \n" +
           kDialogueHead.substr(kDialogueHead.find(" ---")) + reading(1, 1) +
           "*ERROR* Blank load series identifier in KOLVEX.JOB at record 20\n"},
      {"stage file without reactions", "", "FRAME_02.A5E", no_reactions, "3\n1\n2\n",
       kDialogueHead + reading(1, 2) + "*ERROR* Table SUPPORT REACTIONS not found in FRAME_02.A5E\n"},
      {"value that is not a number", "", "FRAME_01.A5E", stars, "3\n1\n2\n",
       kDialogueHead + reading(1, 1) + "*ERROR* Read error in FRAME_01.A5E at line 106\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    put_cantilever(f);
    f.write("KX5Results.DAT", "OLD\r\n");
    if (*c.remove) std::remove(f.path(c.remove).c_str());
    if (*c.file) f.write(c.file, c.text);
    auto before = f.names();
    Result r = f.run(kExe, c.input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(f.read("KX5Results.DAT"), "OLD\r\n");
    EXPECT_EQ(f.names(), before);
  }
}

// Stage files whose node displacement and support reactions are values at and
// past the limits of their fields, written by the report writer as the
// engine lays the rows out: stagehist reads each as the file holds it and
// writes it back in its own fields, to the digits that form keeps.
TEST(Stagehist, ValuesAtAndPastTheirFieldsReadBackAsWritten) {
  const std::vector<double> dx = {99999.999, -9999.999, 100000.0, -10000.0, 123456.789, 1e20, -3.1e9};
  const std::vector<double> reactions = {999999.99, -99999.99, 1000000.0, 1234567.89, -3.1e9, 1e20};
  Folder f;
  f.copy(kData + "KOLVEX.JOB");
  f.copy(kData + "FRAME.S5E");
  for (size_t s = 1; s <= dx.size(); ++s)
    f.write("FRAME_0" + std::to_string(s) + ".A5E", mini_stage(dx[s - 1], reactions));
  Result r = f.run(kExe, std::to_string(dx.size()) + "\n1\n2\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // A word of a form with d decimals or an E mantissa, against a value.
  auto near = [](const std::string& word, double v, int d) {
    double x = 0;
    ASSERT_TRUE(kx::parse_real(word, x)) << word;
    double tol = 0.5 * std::pow(10.0, -d);
    const size_t e = word.find('E');
    if (e != std::string::npos)
      tol = 0.5 * std::pow(10.0, std::atoi(word.c_str() + e + 1) - static_cast<int>(e - word.find('.') - 1));
    EXPECT_LE(std::fabs(x - v), tol * (1 + 1e-9) + 1e-7 * std::fabs(v)) << word << " " << v;  // float values
  };
  std::istringstream in(f.read("KX5Results.DAT").substr(kHeadings.size()));
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  ASSERT_EQ(w.size(), dx.size() * (3 + reactions.size()));
  for (size_t s = 0; s < dx.size(); ++s) {
    SCOPED_TRACE(s + 1);
    const std::string* row = &w[s * (3 + reactions.size())];
    EXPECT_EQ(row[0], std::to_string(s + 1));
    // What the stage file holds for each value, and what stagehist wrote.
    near(row[1], std::strtod(kx::fF(9, 3, dx[s]).c_str(), nullptr), 3);
    near(kx::trim(kx::fF(9, 3, dx[s])), dx[s], 3);
    for (size_t k = 0; k < reactions.size(); ++k) {
      near(row[3 + k], std::strtod(kx::fF(9, 2, reactions[k]).c_str(), nullptr), 2);
      near(kx::trim(kx::fF(9, 2, reactions[k])), reactions[k], 2);
    }
  }
}
