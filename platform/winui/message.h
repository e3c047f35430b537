// The viewer's message boxes: every message goes through ShowMessage, so a
// test (or the test probe) can take the texts instead of a modal box.
#pragma once
#include <functional>
#include <string>

namespace winui {

using MessageSink = std::function<void(const std::string& text)>;

// Shows text in a modal box with an OK button and the application title
// as caption, or hands it to the installed sink.
void ShowMessage(const std::string& text);

// True while a message is being shown (a box is open).
bool MessageShowing();

// Installs a sink (an empty one restores the message box); returns the
// previous sink.
MessageSink SetMessageSink(MessageSink sink);

}  // namespace winui
