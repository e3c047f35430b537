/*
 * Translates command numbers to wx ids and back. Pairs without a common offset sit in a table that
 * is searched first; the remaining blocks are computed.
 */
#include "ids.h"

namespace winui {

namespace {
struct Pair {
  int number;
  int wx;
};
constexpr Pair kFramework[] = {
    {57601, wxID_OPEN},  {57602, wxID_CLOSE}, {57606, wxID_PRINT_SETUP}, {57607, wxID_PRINT},
    {57609, wxID_PREVIEW}, {57634, wxID_COPY},      {57664, wxID_ABOUT},
    {57665, wxID_EXIT},
};
}  // namespace

int FrameworkNumber(int wxId) {
  for (const Pair& p : kFramework)
    if (p.wx == wxId) return p.number;
  if (wxId >= wxID_FILE1 && wxId <= wxID_FILE9) return 57616 + (wxId - wxID_FILE1);
  if (wxId == kBarToggleBase || wxId == kBarToggleBase + 1) return 59392 + (wxId - kBarToggleBase);
  // Undoes the move made by CommandId: id 20192 gives 32768 + 192 = 32960.
  if (wxId >= kMovedCommandBase && wxId < kMovedCommandBase + 1024) return 32768 + (wxId - kMovedCommandBase);
  return wxId;
}

int CommandFromNumber(int number) {
  for (const Pair& p : kFramework)
    if (p.number == number) return p.wx;
  // Nine recent-file entries: 57618 gives wxID_FILE1 + 2.
  if (number >= 57616 && number <= 57624) return wxID_FILE1 + (number - 57616);
  return CommandId(number);
}

}  // namespace winui
