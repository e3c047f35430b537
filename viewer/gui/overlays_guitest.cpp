// The legend windows and the scene dialogs in this process, under an X
// server of the test's own: a document stand-in over a real mesh, the
// windows' timers run by the event loop, their controls driven as a user
// drives them.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/winui/message.h"
#include "testkit/xserver.h"
#include "viewer/data/echoed_job.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"
#include "viewer/gui/legend_dlg.h"
#include "viewer/gui/loadcase_dlg.h"
#include "viewer/gui/section_dlg.h"
#include "viewer/gui/stage_range_dlg.h"
#include "viewer/gui/swatch.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/portal_fixture.h"

using overlays::OverlayDocument;

namespace {

// Runs the event loop (timers, pending events, deferred deletions) for ms.
void Pump(int ms) {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    if (loop) loop->DispatchTimeout(5);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  } while (std::chrono::steady_clock::now() < end);
}

// Runs the event loop until done() holds (at most 5 s); false on time-out.
template <class Done>
bool PumpUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump(5);
  }
  return true;
}

// Runs the event loop until the window has refreshed n more times.
template <class W>
bool Ticks(W* w, int n = 2) {
  const int until = w->TickCount() + n;
  return PumpUntil([&] { return w->TickCount() >= until; });
}

// With KX_OVERLAY_SHOTS=<dir> set, saves the window's pixels there as
// <name>.png, to look at; nothing otherwise.
void Shot(wxWindow* w, const std::string& name) {
  const char* dir = std::getenv("KX_OVERLAY_SHOTS");
  if (!dir) return;
  Pump(100);
  wxClientDC dc(w);
  const wxSize s = w->GetClientSize();
  wxBitmap b(s);
  wxMemoryDC mem(b);
  mem.Blit(0, 0, s.x, s.y, &dc, 0, 0);
  mem.SelectObject(wxNullBitmap);
  b.ConvertToImage().SaveFile(std::string(dir) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

// A document: its mesh, its display state and a lifetime object.
class Doc : public OverlayDocument {
 public:
  explicit Doc(std::unique_ptr<CMesh3d> m) : mesh(std::move(m)), alive(new wxEvtHandler) {}
  ~Doc() override { Close(); }
  void Close() {
    delete alive;
    alive = nullptr;
  }
  wxEvtHandler* Lifetime() override { return alive; }
  CMesh3d* Mesh() override { return alive ? mesh.get() : nullptr; }
  int ResultFamily() override { return family; }
  int ResultComponent() override { return component; }
  overlays::ContourArgs StoredContour() override { return {0, 0, 1, "caption"}; }
  int LoadKind() override { return loadKind; }
  int LoadCase() override { return loadCase; }
  void RedrawViews() override { ++redraws; }

  std::unique_ptr<CMesh3d> mesh;
  wxEvtHandler* alive;
  int family = 0, component = 0, loadKind = 0, loadCase = 0, redraws = 0;
};

// Message boxes recorded instead of shown.
struct Messages {
  Messages() {
    winui::SetMessageSink([this](const std::string& t) { texts.push_back(t); });
  }
  ~Messages() { winui::SetMessageSink(nullptr); }
  std::vector<std::string> texts;
};

class Overlays : public testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "Pelix", wxPoint(0, 0), wxSize(1000, 700));
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    Pump(50);
  }
  void TearDown() override {
    overlays::SetActiveDocumentFinder(nullptr);
    frame->Destroy();
    Pump(20);
  }
  // Makes d the active document.
  void Activate(const std::shared_ptr<Doc>& d) {
    overlays::SetActiveDocumentFinder([d]() -> std::shared_ptr<OverlayDocument> { return d; });
  }
  static std::string Text(wxWindow* w, int id) {
    wxWindow* c = w->FindWindow(id);
    if (auto* t = dynamic_cast<wxTextCtrl*>(c)) return t->GetValue().ToStdString();
    return c ? c->GetLabel().ToStdString() : "<none>";
  }
  static void Click(wxWindow* w, int id) {
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(w->FindWindow(id));
    w->GetEventHandler()->ProcessEvent(e);
  }
  static void Type(wxWindow* w, int id, const std::string& s) {
    dynamic_cast<wxTextCtrl*>(w->FindWindow(id))->SetValue(s);
  }
  static void Escape(wxWindow* w) {
    wxKeyEvent k(wxEVT_CHAR_HOOK);
    k.m_keyCode = WXK_ESCAPE;
    k.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(k);
  }
  wxFrame* frame = nullptr;
};

// Concrete stresses of the portal fixture: fcx of member index k, layer j is
// 100 k + j; each block ends with its minimum -k and maximum k.
void AddStresses(CMesh3d& mesh) {
  for (int k = 0; k < 3; ++k) {
    for (int j = 1; j <= 3; ++j) mesh.concrete_stresses.Add(new CConcreteStressRecord(100.0f * k + j));
    mesh.concrete_stresses.Add(new CConcreteStressRecord(-float(k)));
    mesh.concrete_stresses.Add(new CConcreteStressRecord(float(k)));
  }
}

TEST_F(Overlays, ColourLegendOpensAtItsPlaceWithItsTimerAndKeepsToItsJob) {
  // The portal example as the engine has just run it, at stage 1, coloured
  // by the moment at node 1 of the members.
  vdtest::Folder f;
  ASSERT_TRUE(f.run_example("portal-eqr"));
  auto mesh = std::make_unique<CMesh3d>();
  CResultReader reader;
  ASSERT_TRUE(vdtest::ReadJobAndStructure(f, reader, *mesh));
  Messages log;
  mesh->ReadNextStageFile(0);
  ASSERT_EQ(mesh->last_stage_status, 1);
  mesh->result_family = 14;
  ASSERT_EQ(mesh->ColorByMemberEndForce(3, 0, 1), 1);
  auto job = std::make_shared<Doc>(std::move(mesh));
  job->family = 14;
  job->component = 3;
  Activate(job);

  auto* legend = new CLegendK5Dlg;
  ASSERT_TRUE(legend->Create(frame));
  legend->Show();
  wxWeakRef<CLegendK5Dlg> ref(legend);
  EXPECT_EQ(legend->GetTitle(), "Legend Dialog");
  EXPECT_EQ(legend->GetId(), 252);
  EXPECT_EQ(legend->RequestedPosition(), wxPoint(frame->GetClientSize().x - 550, 100));
  EXPECT_TRUE(legend->TimerRunning());
  ASSERT_TRUE(Ticks(legend));
  EXPECT_EQ(Text(legend, CLegendK5Dlg::IDC_DESCRIPTION), "Member Moment at Node 1 (kNm)");
  // The values are those of the range the members were coloured over.
  const CMesh3d& m = *job->Mesh();
  EXPECT_EQ(Text(legend, CLegendK5Dlg::kValueIds[0]), overlays::FormatLegendNumber(m.legend_min));
  EXPECT_EQ(Text(legend, CLegendK5Dlg::kValueIds[19]), overlays::LegendValueTexts(m.legend_min, m.legend_max)[19]);
  EXPECT_LT(m.legend_min, m.legend_max);
  EXPECT_TRUE(legend->Swatch(0)->IsPainted());
  EXPECT_EQ(legend->Swatch(0)->Fill(), wxColour(0, 0, 255));
  EXPECT_EQ(legend->Swatch(19)->Fill(), wxColour(255, 0, 0));
  Shot(legend, "legend");
  // End forces have no layers: the layer controls are off.
  EXPECT_FALSE(legend->FindWindow(CLegendK5Dlg::IDC_NEXT_LAYER)->IsEnabled());

  // Another job becomes active: the legend keeps showing its own.
  auto other = std::make_shared<Doc>(scenetest::MakePortal());
  other->family = 3;
  Activate(other);
  ASSERT_TRUE(Ticks(legend));
  EXPECT_EQ(legend->BoundDocument(), job.get());
  EXPECT_EQ(Text(legend, CLegendK5Dlg::IDC_DESCRIPTION), "Member Moment at Node 1 (kNm)");
  // Its own job's display changes: the legend follows at the next tick.
  job->component = 1;
  ASSERT_TRUE(Ticks(legend));
  EXPECT_EQ(Text(legend, CLegendK5Dlg::IDC_DESCRIPTION), "Member Axial Force at Node 1 (kN)");

  // Hidden (its job window closed), it stops refreshing until shown again.
  legend->Hide();
  EXPECT_FALSE(legend->TimerRunning());
  legend->Show();
  EXPECT_TRUE(legend->TimerRunning());

  // Close destroys it and stops its timer.
  Click(legend, wxID_CANCEL);
  EXPECT_FALSE(legend->TimerRunning());
  EXPECT_TRUE(PumpUntil([&] { return !ref; }));
  EXPECT_TRUE(log.texts.empty());
}

TEST_F(Overlays, ColourLegendEscapeAndAClosedDocumentEndTheWindow) {
  auto doc = std::make_shared<Doc>(scenetest::MakePortal());
  doc->family = 3;
  Activate(doc);
  auto* legend = new CLegendK5Dlg;
  ASSERT_TRUE(legend->Create(frame));
  legend->Show();
  wxWeakRef<CLegendK5Dlg> ref(legend);
  ASSERT_TRUE(Ticks(legend));
  EXPECT_EQ(Text(legend, CLegendK5Dlg::kValueIds[0]), "Concrete 1");
  EXPECT_EQ(Text(legend, CLegendK5Dlg::kValueIds[2]), "-");  // two member types
  EXPECT_EQ(legend->Swatch(2)->Fill(), wxColour(180, 180, 180));
  Escape(legend);
  EXPECT_FALSE(legend->TimerRunning());
  EXPECT_TRUE(PumpUntil([&] { return !ref; }));

  // A legend whose document closes ends itself at its next tick.
  auto* second = new CLegendK5Dlg;
  ASSERT_TRUE(second->Create(frame));
  second->Show();
  wxWeakRef<CLegendK5Dlg> ref2(second);
  ASSERT_TRUE(Ticks(second, 1));
  doc->Close();
  EXPECT_TRUE(PumpUntil([&] { return !ref2; }));
}

TEST_F(Overlays, ColourLegendLayerControls) {
  auto mesh = scenetest::MakePortal();
  AddStresses(*mesh);
  mesh->result_family = 5;
  auto doc = std::make_shared<Doc>(std::move(mesh));
  doc->family = 5;
  doc->component = 7;
  Activate(doc);
  Messages log;
  auto* legend = new CLegendK5Dlg;
  ASSERT_TRUE(legend->Create(frame));
  legend->Show();
  ASSERT_TRUE(Ticks(legend));
  EXPECT_EQ(Text(legend, CLegendK5Dlg::IDC_LAYER_RANGE), "(1 - 3)");
  EXPECT_TRUE(legend->FindWindow(CLegendK5Dlg::IDC_LAYER)->IsEnabled());
  EXPECT_EQ(Text(legend, CLegendK5Dlg::IDC_LAYER), "1");

  // A typed layer beyond the last: 3, and the family recoloured at layer 3.
  Type(legend, CLegendK5Dlg::IDC_LAYER, "9");
  ASSERT_TRUE(Ticks(legend));  // the ticks leave a number being typed alone
  EXPECT_EQ(Text(legend, CLegendK5Dlg::IDC_LAYER), "9");
  Click(legend, CLegendK5Dlg::IDC_APPLY_LAYER);
  EXPECT_EQ(legend->Layer(), 3);
  EXPECT_EQ(Text(legend, CLegendK5Dlg::IDC_LAYER), "3");
  EXPECT_EQ(doc->Mesh()->selected_layer, 3);
  EXPECT_EQ(doc->Mesh()->legend_min, 103);  // output member 2, layer 3
  EXPECT_GE(doc->redraws, 1);
  ASSERT_TRUE(Ticks(legend));
  EXPECT_EQ(Text(legend, CLegendK5Dlg::kValueIds[0]), "103.0");
  // "-" steps back; "+" at the last layer stays.
  Click(legend, CLegendK5Dlg::IDC_PREVIOUS_LAYER);
  EXPECT_EQ(doc->Mesh()->selected_layer, 2);
  Click(legend, CLegendK5Dlg::IDC_NEXT_LAYER);
  Click(legend, CLegendK5Dlg::IDC_NEXT_LAYER);
  EXPECT_EQ(doc->Mesh()->selected_layer, 3);
  // Not an integer: the framework's message once, the layer kept.
  Type(legend, CLegendK5Dlg::IDC_LAYER, "two");
  Click(legend, wxID_OK);
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0], "Enter an integer.");
  EXPECT_EQ(legend->Layer(), 3);
  EXPECT_TRUE(legend->TimerRunning());

  // The member view turns the layer controls off.
  doc->Mesh()->member_view = 1;
  doc->Mesh()->selected_member = 2;
  ASSERT_TRUE(Ticks(legend));
  for (int id : {CLegendK5Dlg::IDC_LAYER, CLegendK5Dlg::IDC_NEXT_LAYER, CLegendK5Dlg::IDC_PREVIOUS_LAYER,
                 CLegendK5Dlg::IDC_APPLY_LAYER})
    EXPECT_FALSE(legend->FindWindow(id)->IsEnabled()) << id;
  EXPECT_EQ(Text(legend, CLegendK5Dlg::kValueIds[0]), "-1.000");  // member 2's own minimum
  legend->Destroy();
  Pump(20);
}

TEST_F(Overlays, LoadCaseLegendPagesTwentyOnePoints) {
  auto mesh = std::make_unique<CMesh3d>();
  mesh->SetStructureType(kFrameEdition);
  for (int i = 0; i < 21; ++i) mesh->load_cases[0].Add(new CNodeLoad(i + 1, 1, float(i + 1), -10, 0, 0));
  mesh->loading_conditions.Add(new CLoadingCondition(2, 0, 0, 0, 0));
  auto doc = std::make_shared<Doc>(std::move(mesh));
  doc->loadKind = 1;
  doc->loadCase = 0;
  Activate(doc);
  Messages log;
  auto* lc = new CLoadcaseDlg;
  ASSERT_TRUE(lc->Create(frame));
  lc->Show();
  wxWeakRef<CLoadcaseDlg> ref(lc);
  EXPECT_EQ(lc->GetTitle(), "Load Case Dialog");
  EXPECT_EQ(lc->RequestedPosition(), wxPoint(50, 100));
  EXPECT_TRUE(lc->TimerRunning());
  ASSERT_TRUE(Ticks(lc, 3));
  ASSERT_EQ(log.texts.size(), 1u);  // once per window
  EXPECT_EQ(log.texts[0],
            "21 unique applied loads detected!\nPelix will only display data for 20 load points at a time.");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::IDC_RANGE), "(1 - 20)");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::IDC_DESCRIPTION), "Load Case 1 - Joint Forces/Moments (kN/kNm)");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kHeadingIds[0]), "Fx");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kHeadingIds[5]), "Mz");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[0]), "2.000");    // 1 x factor 2
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[20]), "-20.00");  // -10 x 2
  EXPECT_TRUE(lc->FindWindow(CLoadcaseDlg::IDC_NEXT_GROUP)->IsEnabled());
  EXPECT_EQ(lc->Swatch(0)->Fill(), wxColour(0, 0, 255));
  EXPECT_EQ(lc->Swatch(0)->Outline(), wxColour(255, 0, 255));

  Shot(lc, "loadcase");
  Click(lc, CLoadcaseDlg::IDC_NEXT_GROUP);
  ASSERT_TRUE(Ticks(lc));
  EXPECT_EQ(Text(lc, CLoadcaseDlg::IDC_RANGE), "(2 - 21)");
  EXPECT_EQ(doc->Mesh()->first_load_group, 2);  // the scene colours the same page
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[0]), "4.000");
  Click(lc, CLoadcaseDlg::IDC_NEXT_GROUP);  // nothing further
  EXPECT_EQ(lc->FirstGroup(), 2);
  Click(lc, CLoadcaseDlg::IDC_PREVIOUS_GROUP);
  EXPECT_EQ(lc->FirstGroup(), 1);
  // A typed page beyond the end: the last page.
  Type(lc, CLoadcaseDlg::IDC_FIRST_GROUP, "999");
  Click(lc, wxID_OK);
  EXPECT_EQ(lc->FirstGroup(), 2);
  EXPECT_EQ(doc->Mesh()->first_load_group, 2);
  Type(lc, CLoadcaseDlg::IDC_FIRST_GROUP, "x1");
  Click(lc, wxID_OK);
  EXPECT_EQ(log.texts.back(), "Enter an integer.");
  EXPECT_EQ(lc->FirstGroup(), 2);
  EXPECT_EQ(log.texts.size(), 2u);  // the many-points message did not come back

  Escape(lc);
  EXPECT_FALSE(lc->TimerRunning());
  EXPECT_TRUE(PumpUntil([&] { return !ref; }));
}

// The pushover job with a nodal load added to its one load case, which also
// pushes the top node: the case keeps both kinds. The Load Case command
// shows the displacements (the second list's kind); the legend's rows are
// the rows of the load echo times the stage's load factor, with no row for
// a record of the other kind.
TEST_F(Overlays, LoadCaseLegendOfACaseWithNodalLoadsAndSupportDisplacements) {
  vdtest::Folder f;
  std::string l5r = kxtest::slurp(std::string(KX_EXAMPLES_DIR) + "/pushover/PUSHD.L5R");
  auto put = [&l5r](const std::string& from, const std::string& to) {
    const size_t at = l5r.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    l5r.replace(at, from.size(), to);
  };
  put("No. of Loaded Nodes                                 0", "No. of Loaded Nodes                                 1");
  put("(kN)(kN-m)  (#) (#)  (kN)  (kN)(kN-m)\n\n0 /", "(kN)(kN-m)  (#) (#)  (kN)  (kN)(kN-m)\n\n   11    0.0  -20.0    0.0 /\n0 /");
  ASSERT_TRUE(f.run_example("pushover", 3));
  f.put("PUSHD.L5R", l5r);
  const std::string run = "cd '" + f.dir() + "' && '" + KX_FRAMECORE + "' < /dev/null > console.txt 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << f.get("console.txt").substr(0, 2000);
  const std::string echo = f.get("PUSHD.L5E");
  ASSERT_NE(echo.find("NODAL LOADS"), std::string::npos) << echo;
  ASSERT_NE(echo.find("SUPPORT DISPLACEMENTS"), std::string::npos) << echo;

  CResultReader reader;
  reader.SetMeshFactory([] { return new CMesh3d; });
  CSceneGraph3d scene;
  Messages log;
  ASSERT_EQ(reader.LoadJobResults(f.path("KOLVEX.JOB"), scene), 1) << (log.texts.empty() ? "" : log.texts[0]);
  auto* loaded = dynamic_cast<CMesh3d*>(scene.GetSceneObject(0));
  ASSERT_NE(loaded, nullptr);
  auto mesh = std::make_unique<CMesh3d>();
  std::swap(mesh->load_cases[0], loaded->load_cases[0]);
  std::swap(mesh->second_load_cases[0], loaded->second_load_cases[0]);
  mesh->SetStructureType(kFrameEdition);
  // The factor of the stage shown, as its stage file prints it.
  const std::string stage = f.get("PUSH_02.A5E");
  const size_t row = stage.find("PUSHD", stage.find("LOAD FACTOR"));
  ASSERT_NE(row, std::string::npos);
  std::istringstream words(stage.substr(row, stage.find('\n', row) - row));
  std::string w, last;
  while (words >> w) last = w;
  const float factor = std::stof(last);
  ASSERT_GT(factor, 0.0f);
  mesh->loading_conditions.Add(new CLoadingCondition(factor, 0, 0, 0, 0));

  auto doc = std::make_shared<Doc>(std::move(mesh));
  doc->loadCase = 0;
  doc->loadKind = doc->Mesh()->LoadCaseKind(0, 0);
  EXPECT_EQ(doc->loadKind, 2);  // the displacements are the kind Load Case 1 shows
  Activate(doc);
  auto* lc = new CLoadcaseDlg;
  ASSERT_TRUE(lc->Create(frame));
  lc->Show();
  ASSERT_TRUE(Ticks(lc));
  // SUPPORT DISPLACEMENTS: node 11, DOF 1, 1.000 mm.
  auto value = [factor](float v) { return overlays::FormatLoadValue(v * factor); };
  EXPECT_EQ(Text(lc, CLoadcaseDlg::IDC_DESCRIPTION), "Load Case 1 - Joint Displacements/Rotations (mm/deg)");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kHeadingIds[0]), "Dx");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::IDC_RANGE), "(1 - 1)");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[0]), value(1.0f));
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[20]), "0.000");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[40]), "0.000");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[1]), "-");
  Shot(lc, "loadcase_displacements");
  // The nodal loads of the same case: node 11, Fy -20 kN, and no second row.
  doc->loadKind = 1;
  ASSERT_TRUE(Ticks(lc));
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kHeadingIds[0]), "Fx");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::IDC_RANGE), "(1 - 1)");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[0]), "0.000");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[20]), value(-20.0f));
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[1]), "-");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[21]), "-");
  lc->Destroy();
  Pump(20);
}


TEST_F(Overlays, LoadCaseLegendOfAJobWithoutLoads) {
  auto doc = std::make_shared<Doc>(scenetest::MakePortal());
  doc->loadKind = 1;
  Activate(doc);
  Messages log;
  auto* lc = new CLoadcaseDlg;
  ASSERT_TRUE(lc->Create(frame));
  lc->Show();
  ASSERT_TRUE(Ticks(lc));
  EXPECT_EQ(Text(lc, CLoadcaseDlg::IDC_RANGE), "(1 - )");
  EXPECT_EQ(Text(lc, CLoadcaseDlg::kValueIds[0]), "-");
  EXPECT_EQ(lc->Swatch(0)->Fill(), wxColour(180, 180, 180));
  EXPECT_FALSE(lc->FindWindow(CLoadcaseDlg::IDC_FIRST_GROUP)->IsEnabled());
  EXPECT_TRUE(log.texts.empty());
  Click(lc, wxID_CANCEL);
  Pump(20);
}

TEST_F(Overlays, SectionCutDialogsOnTheModel) {
  auto mesh = scenetest::MakePortal();
  const float box[8] = {0, 6000, 0, 3000, 0, 0, 0, 6000};
  for (int i = 0; i < 8; ++i) mesh->world_box[i] = box[i];
  auto doc = std::make_shared<Doc>(std::move(mesh));
  Activate(doc);
  Messages log;
  {
    CSectionXDlg d;
    d.InitDialog();
    EXPECT_EQ(d.GetTitle(), "Set YZ Section View");
    EXPECT_EQ(Text(&d, 1336), "6000.00");
    EXPECT_EQ(Text(&d, 1335), "0.00");
    EXPECT_EQ(Text(&d, 1107), "0");  // not the coordinate shown
    Type(&d, 1107, "7000");
    Click(&d, wxID_OK);
    EXPECT_EQ(d.GetReturnCode(), wxID_OK);
    EXPECT_EQ(doc->Mesh()->cut_yz_at, 6000);
  }
  {
    CSectionYDlg d;
    d.InitDialog();
    EXPECT_EQ(d.GetTitle(), "Set XZ Section View");
    EXPECT_EQ(Text(&d, 1338), "3000.00");
    Type(&d, 1108, "abc");
    Click(&d, wxID_OK);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "Enter a number.");
    EXPECT_EQ(d.GetReturnCode(), 0);  // still open
    EXPECT_EQ(doc->Mesh()->cut_xz_at, 0);
    Type(&d, 1108, "-20");
    Click(&d, wxID_OK);
    EXPECT_EQ(d.GetReturnCode(), wxID_OK);
    EXPECT_EQ(doc->Mesh()->cut_xz_at, 0);  // below the minimum
    EXPECT_EQ(log.texts.size(), 1u);
  }
  {
    CSectionZDlg d;
    d.InitDialog();
    EXPECT_EQ(d.GetTitle(), "Set XY Section View");
    EXPECT_EQ(Text(&d, 1339), "0.00");
    EXPECT_EQ(Text(&d, 1340), "0.00");
    doc->Mesh()->cut_xy_at = 5;
    Type(&d, 1109, "1e39");  // beyond the float range
    Click(&d, wxID_OK);
    EXPECT_EQ(log.texts.size(), 2u);
    Type(&d, 1109, "250");
    Click(&d, wxID_CANCEL);
    EXPECT_EQ(d.GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(doc->Mesh()->cut_xy_at, 5);  // Cancel stores nothing
  }
}

TEST_F(Overlays, LoadStageRangeDialog) {
  auto mesh = scenetest::MakePortal();
  mesh->StageControl()->SetFirstStage(1);
  mesh->StageControl()->SetStageCount(120);
  CResultReader reader;
  const int members = 35;
  Messages log;
  {
    CLoadStageRangeDlg d(&reader, mesh.get(), &members);
    d.InitDialog();
    EXPECT_EQ(d.GetTitle(), "Load Stage Range");
    EXPECT_EQ(Text(&d, CLoadStageRangeDlg::IDC_WARNING),
              "Warning: Significant number of load stages (120) and/or number of elements (35) detected. Attempt "
              "to load all?");
    EXPECT_EQ(Text(&d, CLoadStageRangeDlg::IDC_FIRST_OF_JOB), "1");
    EXPECT_EQ(Text(&d, CLoadStageRangeDlg::IDC_LAST_OF_JOB), "120");
    EXPECT_EQ(Text(&d, CLoadStageRangeDlg::IDC_FROM), "1");
    EXPECT_EQ(Text(&d, CLoadStageRangeDlg::IDC_TO), "120");
  }
  struct Case {
    const char *from, *to;
    int first, count;
  } cases[] = {{"50", "20", 20, 31}, {"0", "500", 1, 120}, {"200", "300", 120, 1}};
  for (const Case& c : cases) {
    mesh->StageControl()->SetFirstStage(1);
    mesh->StageControl()->SetStageCount(120);
    CLoadStageRangeDlg d(&reader, mesh.get(), &members);
    d.InitDialog();
    Type(&d, CLoadStageRangeDlg::IDC_FROM, c.from);
    Type(&d, CLoadStageRangeDlg::IDC_TO, c.to);
    Click(&d, wxID_OK);
    EXPECT_EQ(d.GetReturnCode(), wxID_OK);
    EXPECT_EQ(mesh->StageControl()->GetFirstStage(), c.first) << c.from << " " << c.to;
    EXPECT_EQ(mesh->StageControl()->GetStageCount(), c.count) << c.from << " " << c.to;
  }
  EXPECT_EQ(reader.brief_stage_results, 0);
  EXPECT_EQ(mesh->node_data_only, 0);

  // Node data only, after a refused text: nothing set until a range is read.
  mesh->StageControl()->SetFirstStage(1);
  mesh->StageControl()->SetStageCount(120);
  {
    CLoadStageRangeDlg d(&reader, mesh.get(), &members);
    d.InitDialog();
    Type(&d, CLoadStageRangeDlg::IDC_FROM, "ten");
    Click(&d, CLoadStageRangeDlg::IDC_NODE_DATA_ONLY);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "Enter an integer.");
    EXPECT_EQ(d.GetReturnCode(), 0);
    EXPECT_EQ(reader.brief_stage_results, 0);
    EXPECT_EQ(mesh->node_data_only, 0);
    EXPECT_EQ(mesh->StageControl()->GetStageCount(), 120);
    Type(&d, CLoadStageRangeDlg::IDC_FROM, "10");
    Type(&d, CLoadStageRangeDlg::IDC_TO, "12");
    Click(&d, CLoadStageRangeDlg::IDC_NODE_DATA_ONLY);
    EXPECT_EQ(d.GetReturnCode(), wxID_OK);
    EXPECT_EQ(mesh->StageControl()->GetFirstStage(), 10);
    EXPECT_EQ(mesh->StageControl()->GetStageCount(), 3);
    EXPECT_EQ(reader.brief_stage_results, 1);
    EXPECT_EQ(mesh->node_data_only, 1);
  }
  // Escape after typing: the job's first stage alone.
  mesh->StageControl()->SetFirstStage(1);
  mesh->StageControl()->SetStageCount(120);
  {
    CLoadStageRangeDlg d(&reader, mesh.get(), &members);
    d.InitDialog();
    Type(&d, CLoadStageRangeDlg::IDC_FROM, "30");
    Escape(&d);
    EXPECT_EQ(d.GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(mesh->StageControl()->GetFirstStage(), 1);
    EXPECT_EQ(mesh->StageControl()->GetStageCount(), 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  kxtest::XServer x;
  if (!x.ok()) {
    std::fprintf(stderr, "no X server: %s\n", x.error().c_str());
    return 1;
  }
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 1;
  wxTheApp->CallOnInit();
  wxInitAllImageHandlers();
  int rc = 0;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    rc = RUN_ALL_TESTS();
  }
  wxEntryCleanup();
  return rc;
}
