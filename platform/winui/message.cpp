/*
 * Sends a message to the installed sink, or to a wx message box if there is none, and counts the
 * calls in progress.
 */
#include "message.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <utility>

#include "strings.h"

namespace winui {

namespace {
MessageSink& Sink() {
  static MessageSink sink;
  return sink;
}

int& OpenMessages() {
  static int open = 0;
  return open;
}

// The destructor lowers the count on both ways out of ShowMessage, including the early return
// after a sink.
struct Showing {
  Showing() { ++OpenMessages(); }
  ~Showing() { --OpenMessages(); }
};
}  // namespace

bool MessageShowing() { return OpenMessages() > 0; }

void ShowMessage(const std::string& text) {
  Showing showing;
  if (Sink()) {
    Sink()(text);
    return;
  }
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(LoadRcString(128)), wxOK, parent);
}

MessageSink SetMessageSink(MessageSink sink) {
  MessageSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

}  // namespace winui
