/*
 * Checks the parts of the library that need no window: string and prompt lookup, the mapping
 * between command numbers and wx ids, number parsing and formatting, and the message sink.
 * Expected texts are spelled out in full, so a change of wording in the tables or messages fails
 * here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddx.h"
#include "ids.h"
#include "message.h"
#include "strings.h"

TEST(WinUi, StringTableAndPrompts) {
  EXPECT_EQ(winui::LoadRcString(128), "Pelix");
  EXPECT_EQ(winui::LoadRcString(114), "Load Stage");
  EXPECT_EQ(winui::LoadRcString(33089), "Analysis Mode and Elapsed Time");
  EXPECT_EQ(winui::LoadRcString(4242), "");
  EXPECT_EQ(winui::CommandToolTip(32965), "Hotspot mode");
  EXPECT_EQ(winui::CommandStatusText(32965), "Start Hotspot dialog");
  // A prompt without a line break has no tooltip.
  EXPECT_EQ(winui::CommandToolTip(33084), "");
  EXPECT_EQ(winui::CommandStatusText(33084), "Crack view of selected member");
  EXPECT_EQ(winui::CommandToolTip(32989), "Navigation Dialog");
  // The lookup takes the wx id, not 57601, so this also covers the mapping inside the prompt
  // search.
  EXPECT_EQ(winui::CommandToolTip(wxID_OPEN), "Open");
}

TEST(WinUi, FrameworkCommandNumbers) {
  // The recent-file entries run in step on both sides: 57620 is 57616 + 4 and maps to wxID_FILE1 +
  // 4.
  const std::vector<std::pair<int, int>> pairs = {{57601, wxID_OPEN},  {57606, wxID_PRINT_SETUP},
                                                  {57616, wxID_FILE1}, {57620, wxID_FILE1 + 4},
                                                  {57664, wxID_ABOUT}, {57665, wxID_EXIT}};
  for (auto [number, id] : pairs) {
    EXPECT_EQ(winui::CommandFromNumber(number), id) << number;
    EXPECT_EQ(winui::FrameworkNumber(id), number) << number;
  }
  // The viewer's own numbers become valid wx menu ids (below 32767) and map back.
  for (int number : {32960, 32977, 33095, 59392, 59393}) {
    const int id = winui::CommandFromNumber(number);
    // wx reserves its stock ids up to wxID_HIGHEST, 5999, so a mapped id above that cannot collide
    // with one of them.
    EXPECT_GT(id, 5999) << number;
    EXPECT_LT(id, 0x7fff) << number;
    EXPECT_EQ(winui::FrameworkNumber(id), number);
  }
  // A number that is already small enough comes through unchanged.
  EXPECT_EQ(winui::CommandFromNumber(1542), 1542);
  EXPECT_EQ(winui::ID_HOTSPOT, winui::CommandFromNumber(32965));
}

TEST(WinUi, DataExchangeConversionsAndMessages) {
  double d = 0;
  EXPECT_TRUE(winui::ParseNumber(" 2.5 ", d));
  EXPECT_DOUBLE_EQ(d, 2.5);
  EXPECT_TRUE(winui::ParseNumber("1e-3", d));
  // The whole text must be a number: trailing letters, a decimal comma and a doubled sign are all
  // refused.
  for (const char* bad : {"", "abc", "1.5x", "1,5", "--1"}) EXPECT_FALSE(winui::ParseNumber(bad, d)) << bad;
  long n = 0;
  EXPECT_TRUE(winui::ParseInteger("-12", n));
  EXPECT_EQ(n, -12);
  // "1.0" is refused although its value is whole, and the last text has twenty digits, more than a
  // 64-bit long can hold.
  for (const char* bad : {"", "1.0", "12a", "99999999999999999999"}) EXPECT_FALSE(winui::ParseInteger(bad, n)) << bad;
  EXPECT_EQ(winui::FormatFloat(0.1f), "0.1");
  // Six significant digits are kept, so 1234567 is rounded to 1.23457e+06; the same rounding lets
  // 0.1f print as 0.1.
  EXPECT_EQ(winui::FormatFloat(1234567.0), "1.23457e+06");
  EXPECT_EQ(std::string(winui::kEnterNumber), "Enter a number.");
  EXPECT_EQ(std::string(winui::kEnterInteger), "Enter an integer.");
  EXPECT_EQ(winui::NumberRangeMessage(-3.4e38, 3.4e38), "Enter a number between -3.4e+38 and 3.4e+38.");
  EXPECT_EQ(winui::IntegerRangeMessage(1, 10), "Enter an integer between 1 and 10.");
}

TEST(WinUi, MessageSinkTakesTheTexts) {
  std::vector<std::string> got;
  winui::SetMessageSink([&](const std::string& t) { got.push_back(t); });
  winui::ShowMessage("Wrong Load Stage No.");
  winui::ShowMessage("two\nlines");
  // The sink refers to the local vector, so it has to be removed before the test returns.
  winui::SetMessageSink(nullptr);
  EXPECT_EQ(got, (std::vector<std::string>{"Wrong Load Stage No.", "two\nlines"}));
}
