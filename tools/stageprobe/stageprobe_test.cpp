// The four stage probes driven as programs: the dialogue through standard
// input, "results.dat" compared byte for byte.

#include <string>

#include "support/tooltest.h"

using kx::tooltest::crlf;
using kx::tooltest::Folder;
using kx::tooltest::Result;
using kx::tooltest::slurp;

namespace {

const std::string kData = std::string(KX_TOOLS_TESTDATA) + "/cantilever/";

const std::string kPrompts =
    "Enter name of file to read from: \nEnter the reaction node: \nEnter the displacement node: ";

std::string names(int from, int to, const std::string& base = "FRAME") {
  std::string s;
  for (int i = from; i <= to; ++i) s += base + "_" + (i < 10 ? "0" : "") + std::to_string(i) + ".A5E\n";
  return s;
}

const std::string kMissing = "Error reading input file\n";

std::string header(const std::string& name, int d, int r) {
  return "Extracted Data for file " + name + "\r\n\r\nDisp at node " + std::to_string(d) +
         " (mm), Reaction at node " + std::to_string(r) + " (KN)\r\n===================================\r\n";
}

// Records of the cantilever's three stages: support node 1, node 2, member 1.
const std::string kX = "1.234000\t-12.500000\r\n2.571000\t-25.100000\r\n-0.480000\t4.750000\r\n";
const std::string kY = "0.012000\t3.210000\r\n0.025000\t3.200000\r\n-0.003000\t3.220000\r\n";
const std::string kEcl =
    "0.012000\t-0.034000\t1.250000\r\n0.031000\t-0.078000\t2.604000\r\n-0.007000\t0.015000\t-0.480000\r\n";
const std::string kPhi =
    "0.482000\t-0.615000\t0.000000\r\n1.137000\t-1.402000\t0.215000\r\n-0.203000\t0.251000\t0.000000\r\n";

void put_stages(const Folder& f) {
  for (int s = 1; s <= 3; ++s) f.copy(kData + "FRAME_0" + std::to_string(s) + ".A5E");
}

}  // namespace

TEST(Stageprobe, DialogueAndResultsOfEachVariant) {
  struct Case {
    const char* exe;
    const char* input;
    std::string results;
  } cases[] = {
      {KX_STAGEPROBE_X, "FRAME\n1\n2\n", header("FRAME", 2, 1) + kX},
      {KX_STAGEPROBE_Y, "FRAME 1 2\n", header("FRAME", 2, 1) + kY},
      {KX_STAGEPROBE_ECL, "  FRAME\n\n1\n  1\n", kEcl},
      {KX_STAGEPROBE_PHI, "FRAME\n1\n1\n", kPhi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exe);
    Folder f;
    put_stages(f);
    f.write("results.dat", "OLD");
    Result r = f.run(c.exe, c.input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kPrompts + names(1, 4) + kMissing);
    EXPECT_EQ(f.read("results.dat"), c.results);
  }
}

// Every stage up to the variant's last: stageprobe-y ends after stage 200
// with " Done!", stageprobe-x goes on to 999 and stops at the first missing file.
TEST(Stageprobe, ReadsStagesUpToTheVariantsLast) {
  Folder f;
  std::string one = slurp(kData + "FRAME_01.A5E");
  for (int s = 1; s <= 201; ++s) f.write("FRAME_" + std::string(s < 10 ? "0" : "") + std::to_string(s) + ".A5E", one);
  std::string rec_y, rec_x;
  for (int s = 1; s <= 200; ++s) rec_y += "0.012000\t3.210000\r\n";
  for (int s = 1; s <= 201; ++s) rec_x += "1.234000\t-12.500000\r\n";

  Result y = f.run(KX_STAGEPROBE_Y, "FRAME\n1\n2\n");
  EXPECT_EQ(y.status, 0);
  EXPECT_EQ(y.out, kPrompts + names(1, 200));
  EXPECT_EQ(f.read("results.dat"), header("FRAME", 2, 1) + rec_y + "\r\n\r\n Done!");

  Result x = f.run(KX_STAGEPROBE_X, "FRAME\n1\n2\n");
  EXPECT_EQ(x.status, 0);
  EXPECT_EQ(x.out, kPrompts + names(1, 202) + kMissing);
  EXPECT_EQ(f.read("results.dat"), header("FRAME", 2, 1) + rec_x);
}

TEST(Stageprobe, NoStageFileLeavesHeaderOnly) {
  Folder f;
  Result x = f.run(KX_STAGEPROBE_X, "FRAME\n1\n2\n");
  EXPECT_EQ(x.out, kPrompts + names(1, 1) + kMissing);
  EXPECT_EQ(f.read("results.dat"), header("FRAME", 2, 1));
  Result e = f.run(KX_STAGEPROBE_ECL, "FRAME\n1\n2\n");
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(f.read("results.dat"), "");
}

// Stage files are found in any case, with CR LF line ends, numbered from the
// job's first stage; a base name longer than the engine's five characters is
// cut as the engine cuts it, and a very long line is read in pieces.
TEST(Stageprobe, CaseFirstStageLongNamesAndLines) {
  Folder f;
  std::string job = slurp(kData + "KOLVEX.JOB");
  size_t r19 = 0;
  for (int i = 0; i < 18; ++i) r19 = job.find("\r\n", r19) + 2;
  job.replace(r19 + 41, 7, "      8");
  f.write("Kolvex.Job", job);
  std::string s1 = slurp(kData + "FRAME_01.A5E");
  s1.insert(s1.find("\n") + 1, std::string(10000, 'W') + " JOINT SUPPORT 2 ECL 1\n");
  f.write("frame_08.a5e", crlf(s1));
  f.write("Frame_09.A5E", crlf(slurp(kData + "FRAME_02.A5E")));
  f.write("FRAME_10.a5e", slurp(kData + "FRAME_03.A5E"));
  std::string longname = "frame" + std::string(300, 'Q');
  Result r = f.run(KX_STAGEPROBE_X, longname + "\n1\n2\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kPrompts + names(8, 11, "frame") + kMissing);
  EXPECT_EQ(f.read("results.dat"), header(longname, 2, 1) + kX);
}

// The probes take the rows of the right tables only: a job title holding the
// key words, a support node without a row, rows missing values and a stage
// file without the key table.
TEST(Stageprobe, TakesRowsOfTheirOwnTablesOnly) {
  std::string s1 = slurp(kData + "FRAME_01.A5E");
  auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    return s.replace(s.find(from), from.size(), to);
  };
  struct Case {
    const char* name;
    const char* exe;
    std::string stage1;
    const char* input;
    std::string warning;   // console lines after the first stage's name
    std::string record1;   // the first stage's record
  } cases[] = {
      {"key words in the job title", KX_STAGEPROBE_X,
       replaced(s1, "CANTILEVER TEST      ", "SUPPORT 1 JOINT 2 9 9"), "FRAME\n1\n2\n", "",
       "1.234000\t-12.500000\r\n"},
      {"key words in a load case title", KX_STAGEPROBE_ECL, replaced(s1, "TIP LOAD X     ", "ECL 1 2 3 4 5 6"),
       "FRAME\n1\n1\n", "", "0.012000\t-0.034000\t1.250000\r\n"},
      {"support node without a row", KX_STAGEPROBE_X, s1, "FRAME\n2\n2\n",
       "Warning: no support row for 2 in FRAME_01.A5E\n", "1.234000\t0.000000\r\n"},
      {"rows missing values", KX_STAGEPROBE_Y,
       replaced(replaced(s1, "   -12.50          3.21", ""), "    1.234        -0.012      -0.00041", " 1.234"),
       "FRAME\n1\n2\n", "", "-0.000000\t0.000000\r\n"},
      {"no key table", KX_STAGEPROBE_PHI, replaced(s1, "MEMBER DEFORMATIONS", "MEMBER DEFORMATION"), "FRAME\n1\n1\n",
       "Warning: no row for 1 in FRAME_01.A5E\n", "0.000000\t0.000000\t0.000000\r\n"},
      {"member without a row", KX_STAGEPROBE_ECL, s1, "FRAME\n1\n2\n", "Warning: no row for 2 in FRAME_01.A5E\n",
       "0.000000\t0.000000\t0.000000\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    put_stages(f);
    f.write("FRAME_01.A5E", c.stage1);
    Result r = f.run(c.exe, c.input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, kPrompts.size() + 13 + c.warning.size()), kPrompts + names(1, 1) + c.warning);
    std::string res = f.read("results.dat");
    size_t at = res.find("===\r\n");
    at = at == std::string::npos ? 0 : at + 5;
    EXPECT_EQ(res.substr(at, c.record1.size()), c.record1);
  }
}

// Bad answers and an uncreatable results.dat stop with a message and exit
// status 1; an earlier results.dat stays as it was.
TEST(Stageprobe, BadAnswersAndUnwritableResults) {
  struct Case {
    const char* name;
    const char* input;
    std::string out;
  } cases[] = {
      {"no name", "", "Enter name of file to read from: \n*ERROR* End of file on standard input\n"},
      {"reaction node not a number", "FRAME\nabc\n2\n",
       "Enter name of file to read from: \nEnter the reaction node: \n*ERROR* Read error on standard input: abc\n"},
      {"displacement node not whole", "FRAME\n1\n2.5\n", kPrompts + "\n*ERROR* Read error on standard input: 2.5\n"},
      {"displacement node too large", "FRAME\n1\n99999999999\n",
       kPrompts + "\n*ERROR* Read error on standard input: 99999999999\n"},
      {"no displacement node", "FRAME\n1\n", kPrompts + "\n*ERROR* End of file on standard input\n"},
      {"name with a folder", "../FRAME\n1\n2\n", kPrompts + "\n*ERROR* Invalid file name: ../FRAME\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    put_stages(f);
    f.write("results.dat", "OLD");
    Result r = f.run(KX_STAGEPROBE_X, c.input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(f.read("results.dat"), "OLD");
  }
  Folder f;
  put_stages(f);
  ::mkdir(f.path("results.dat").c_str(), 0700);
  Result r = f.run(KX_STAGEPROBE_ECL, "FRAME\n1\n1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kPrompts + "\n*ERROR* Cannot create results.dat\n");
}
