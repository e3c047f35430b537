/*
 * Drives the line model without a window and checks its texts through a normal load, a load with
 * errors and an edition 4 load. The steps are reported in load order, because the blinking line is
 * the first one not done. Each call for the structure, load or result step also flips the blink
 * phase.
 */
#include "load_status_lines.h"

#include <gtest/gtest.h>

using pelix::LoadStatusLines;

TEST(LoadStatusLines, CleanFrameEditionLoad) {
  LoadStatusLines s;
  s.Init();
  EXPECT_EQ(s.Line(LoadStatusLines::kJob), "Loading job file...");
  s.SetJobFileStatus(1);
  s.SetStatusEdition(5);
  // The phase starts off, so this first call turns it on and the structure line gets its dots.
  s.UpdateStatusLines();
  EXPECT_EQ(s.Line(LoadStatusLines::kStructure), "Loading expanded structure file S5E...");
  s.SetStructureFileStatus(1);
  s.SetLoadFileStatus(1);
  s.SetResultFileStatus(1);
  EXPECT_EQ(s.Line(0), "Loading job file... complete!");
  EXPECT_EQ(s.Line(1), "Loading expanded structure file S5E... complete!");
  EXPECT_EQ(s.Line(2), "Loading expanded load file(s) L5E... complete!");
  EXPECT_EQ(s.Line(3), "Loading expanded analysis result file(s) A5E... complete!");
  // Edition 5 has no fifth step, so that line stays empty.
  EXPECT_EQ(s.Line(4), "");
}

TEST(LoadStatusLines, ErrorsMissingFilesAndBlinking) {
  LoadStatusLines s;
  s.Init();
  s.SetJobFileStatus(0);
  EXPECT_EQ(s.Line(0), "Loading job file... error!");
  // 9 lies outside 2 to 6, which gives the starred extensions.
  s.SetStatusEdition(9);
  s.SetStructureFileStatus(0);
  EXPECT_EQ(s.Line(1), "Loading expanded structure file S*E... error!");
  // The structure step is done, so the load line blinks now.
  const std::string first = s.Line(2);
  s.UpdateStatusLines();
  const std::string second = s.Line(2);
  EXPECT_NE(first, second);
  // Either phase is accepted for each text; the inequality above proves that they alternate.
  EXPECT_TRUE(first == "Loading expanded load file(s) L*E" || first == "Loading expanded load file(s) L*E...");
  EXPECT_TRUE(second == "Loading expanded load file(s) L*E" || second == "Loading expanded load file(s) L*E...");
  // A missing load file (-1) leaves the line at its in-progress text; the
  // result line starts blinking.
  s.SetLoadFileStatus(-1);
  // rfind from position 0 tests for a prefix, whichever phase the dots are in.
  EXPECT_EQ(s.Line(2).rfind("Loading expanded load file(s) L*E", 0), 0u);
  EXPECT_EQ(s.Line(2).find("complete"), std::string::npos);
  EXPECT_EQ(s.Line(3).rfind("Loading expanded analysis result file(s) A*E", 0), 0u);
}

TEST(LoadStatusLines, EditionFourShowsAFifthLine) {
  LoadStatusLines s;
  s.Init();
  s.SetJobFileStatus(1);
  s.SetStatusEdition(4);
  s.SetStructureFileStatus(1);
  s.SetLoadFileStatus(1);
  s.SetResultFileStatus(1);
  // The result report above already started the fifth line.
  const std::string a = s.Line(4);
  s.UpdateStatusLines();
  const std::string b = s.Line(4);
  EXPECT_NE(a, b);
  EXPECT_TRUE((a == "Loading Kolvex4 files... " && b == "Loading Kolvex4 files") ||
              (b == "Loading Kolvex4 files... " && a == "Loading Kolvex4 files"));
  // The extensions follow each new edition at once, even after the steps are done.
  for (int e : {2, 3, 6}) {
    s.SetStatusEdition(e);
    EXPECT_EQ(s.StructureExt(), "S" + std::to_string(e) + "E");
    EXPECT_EQ(s.ResultExt(), "A" + std::to_string(e) + "E");
  }
}
