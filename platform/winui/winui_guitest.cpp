// Data exchange and tool-window references on real wx windows, under the
// test program's own X server.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ddx.h"
#include "message.h"
#include "testkit/xserver.h"
#include "toolref.h"

namespace {

// Starts wx once for the whole suite and shuts it down after the last test. GoogleTest builds a
// new fixture object for each test, so messages starts out empty every time.
class WinUiWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The display has to be there before wxEntryStart, because GTK connects to it during start-up.
    // A failed assertion leaves this function at once.
    ASSERT_TRUE(kxtest::SharedXServer().ok());
    ::setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new wxApp);
    // Static and writable, because wx keeps the argument pointers after this function has
    // returned.
    static char name[] = "winui_guitest";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    ASSERT_TRUE(wxEntryStart(argc, argv));
    // wxEntryStart does not run the application's OnInit, hence this call. No main loop follows,
    // so a test that depends on idle work must trigger it itself.
    wxTheApp->CallOnInit();
  }
  static void TearDownTestSuite() { wxEntryCleanup(); }
  void SetUp() override {
    // The sink captures this fixture, so TearDown must remove it before the object goes away.
    winui::SetMessageSink([this](const std::string& t) { messages.push_back(t); });
  }
  void TearDown() override { winui::SetMessageSink(nullptr); }
  std::vector<std::string> messages;
};

// A dialog with one control for each kind of exchange. The controls are children of the dialog and
// are freed with it, so only the dialog is destroyed.
struct Form {
  wxDialog* dlg;
  wxTextCtrl *number, *integer, *text;
  wxCheckBox* check;
  wxRadioButton* radio[3];
  Form() {
    dlg = new wxDialog(nullptr, wxID_ANY, "form");
    number = new wxTextCtrl(dlg, 1001);
    integer = new wxTextCtrl(dlg, 1002);
    text = new wxTextCtrl(dlg, 1003);
    check = new wxCheckBox(dlg, 1004, "c");
    // wxRB_GROUP opens the group and the next two buttons join it, so selecting one clears the
    // others. Their ids follow one another because Radio is given just the first id and a count.
    radio[0] = new wxRadioButton(dlg, 1005, "a", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    radio[1] = new wxRadioButton(dlg, 1006, "b");
    radio[2] = new wxRadioButton(dlg, 1007, "c");
  }
  ~Form() { dlg->Destroy(); }
};

}  // namespace

TEST_F(WinUiWindows, DataExchangeBothWaysWithTheFrameworkMessages) {
  Form f;
  float x = 0.1f;
  int n = 5, c = 1, r = 2;
  std::string s = "label";
  {
    // With false the variables are written to the controls; with true, further down, the controls
    // are read back into the variables.
    winui::DataExchange dx(f.dlg, false);
    dx.Text(1001, x);
    dx.Text(1002, n);
    dx.Text(1003, s);
    dx.Check(1004, c);
    dx.Radio(1005, 3, r);
    EXPECT_TRUE(dx.ok());
  }
  EXPECT_EQ(f.number->GetValue(), "0.1");
  EXPECT_EQ(f.integer->GetValue(), "5");
  EXPECT_EQ(f.text->GetValue(), "label");
  EXPECT_TRUE(f.check->GetValue());
  // The radio value counts from zero, so r = 2 selects the third button, id 1007.
  EXPECT_TRUE(f.radio[2]->GetValue());

  f.number->ChangeValue("2.5");
  // The blanks around the number are deliberate: the integer must still be read as 12.
  f.integer->ChangeValue(" 12 ");
  f.check->SetValue(false);
  f.radio[0]->SetValue(true);
  {
    winui::DataExchange dx(f.dlg, true);
    dx.Text(1001, x);
    dx.MinMax(1001, x, 0.01f, 3.4e38f);
    dx.Text(1002, n);
    dx.MinMax(1002, n, 1, 100);
    dx.Check(1004, c);
    dx.Radio(1005, 3, r);
    EXPECT_TRUE(dx.ok());
  }
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(messages.empty());

  // The first failing entry shows its message and stops the exchange.
  struct Case {
    std::string number, integer, message;
  } cases[] = {{"abc", "3", "Enter a number."},
               {"0.001", "3", "Enter a number between 0.01 and 3.4e+38."},
               {"1", "1.5", "Enter an integer."},
               {"1", "101", "Enter an integer between 1 and 100."}};
  // Each case fails at a different one of the first four steps. "0.001" parses as a number but
  // lies below 0.01, so Text passes and MinMax reports; "1.5" passes as a number elsewhere but not
  // as an integer.
  for (const Case& k : cases) {
    messages.clear();
    f.number->ChangeValue(k.number);
    f.integer->ChangeValue(k.integer);
    float x2 = 7;
    int n2 = 7, c2 = 7;
    winui::DataExchange dx(f.dlg, true);
    dx.Text(1001, x2);
    dx.MinMax(1001, x2, 0.01f, 3.4e38f);
    dx.Text(1002, n2);
    dx.MinMax(1002, n2, 1, 100);
    dx.Check(1004, c2);
    EXPECT_FALSE(dx.ok()) << k.message;
    // Comparing the whole list also proves that later steps add no second message.
    EXPECT_EQ(messages, std::vector<std::string>{k.message});
    // The box was cleared above, so a Check that still ran would have changed c2 from 7 to 0.
    EXPECT_EQ(c2, 7) << "the exchange went on after " << k.message;
  }
}

TEST_F(WinUiWindows, ToolWindowReferencesFollowTheWindow) {
  winui::ToolWindowRef<wxDialog> ref;
  EXPECT_FALSE(ref.IsOpen());
  ref.Hide();  // nothing to hide
  ref = new wxDialog(nullptr, wxID_ANY, "tool");
  EXPECT_TRUE(ref.IsOpen());
  // A new dialog starts hidden, which tells open apart from shown.
  EXPECT_FALSE(ref.IsShown());
  ref->Show();
  EXPECT_TRUE(ref.IsShown());
  ref.Hide();
  EXPECT_TRUE(ref.IsOpen());
  EXPECT_FALSE(ref.IsShown());
  // This reads as closed without any idle processing, because the reference is cleared before the
  // window is destroyed.
  ref.Destroy();
  EXPECT_FALSE(ref.IsOpen());
  // A window destroyed by its own hand is seen as closed once wx frees it.
  winui::ToolWindowRef<wxDialog> other(new wxDialog(nullptr, wxID_ANY, "self"));
  other->Destroy();
  // Destroy on a top-level window only queues it for deletion. Idle processing deletes it, and the
  // weak reference clears itself then.
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(other.IsOpen());
  EXPECT_EQ(other.Get(), nullptr);
}
