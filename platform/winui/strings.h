// The viewer's string table: fixed texts by resource number, and the command
// prompts ("status-bar prompt\ntooltip") by command number.
#pragma once
#include <string>

namespace winui {

// The string of a resource number, or an empty string when there is none.
std::string LoadRcString(int id);

// The part of a command's prompt before the line break (shown in the status
// bar's message pane) and the part after it (the tooltip). A prompt without
// a line break has no tooltip.
std::string CommandStatusText(int command);
std::string CommandToolTip(int command);

}  // namespace winui
