/*
 * Builds two modeless windows for a document: one turns up to five result columns over a stage
 * range into coloured text, an Excel file or a plot, and the other edits the plot's axis settings.
 * Values travel from the controls through Exchange(true) into the model or fields, an action runs
 * on them, and in the data window Exchange(false) writes the outcome back. A registry keyed by
 * document owns the pair, so CreatePlotToolWindows has to run before a lookup finds anything, and
 * DestroyPlotToolWindows ends both. Closing by Esc or a button only hides a window, which keeps
 * its state.
 */
#include "viewer/app/plots/data_platform_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/winui/ddx.h"
#include "platform/winui/ids.h"
#include "platform/winui/toolref.h"
#include "viewer/app/doc.h"
#include "viewer/app/frame_services.h"
#include "viewer/app/settings_dlgs.h"
#include "viewer/data/mesh_data.h"
#include "viewer/scene/mesh.h"
#include "viewer/plots/history_plots.h"
#include "viewer/app/plots/plotter_view.h"
#include "viewer/res/icons.h"

namespace {

// Controls of column 1-5: select button, name, item, include, x axis.
const int kSelect[5] = {1034, 1039, 1036, 1037, 1038};
// The five arrays run in parallel: index k names the controls of one row. The ids are not
// consecutive, so handlers search an array for the sender instead of subtracting a base. Id 1036,
// for instance, stands at kSelect[2] and means column 3.
const int kName[5] = {1029, 1030, 1031, 1032, 1033};
const int kItem[5] = {1019, 1026, 1021, 1022, 1023};
const int kInclude[5] = {1018, 1017, 1016, 1015, 1014};
const int kXAxis[5] = {1042, 1041, 1040, 1035, 1028};
constexpr int kText = 1010, kIncludeStages = 1020, kFrom = 1024, kTo = 1027, kLayer = 1043, kRebarLayer = 1044;
// The labels of the two layer edits (ids of their own so that a test finds them).
constexpr int kLayerLabel = 1045, kRebarLayerLabel = 1046;
constexpr int kGenerate = 1012, kExcel = 1013, kPlot = 1025, kAxisChange = 1096;
// The window's menu (146, its one popup "File_Edit"), and the commands of
// that popup and of the text area's right-click menu (147).
constexpr int kFileEditMenu = 146;
// The numbers pass through winui::CommandId here and again in MenuChooser, so that 32854 in a
// probe file finds the same item as kSelectAll.
constexpr int kSelectAll = winui::CommandId(32854), kCopy = winui::CommandId(32855), kSaveAs = winui::CommandId(32923);
// Lines the text area scrolls past the text appended.
constexpr int kScrollBeyond = 10;

// The "File_Edit" popup: with "Save as ..." in the window's menu, without
// it in the text area's right-click menu.
void FillFileEditMenu(wxMenu& menu, bool saveAs) {
  menu.Append(kSelectAll, "&Select All\tCtrl+A");
  menu.Append(kCopy, "&Copy\tCtrl+C");
  if (saveAs) menu.Append(kSaveAs, "Save as ...");
}

struct Windows {
  winui::ToolWindowRef<CViewData> data;
  winui::ToolWindowRef<CAxis> axis;
};
// The map is built on first use and keyed by the document's address. An entry has to be removed
// before its document goes, or a later document at the same address would be handed the old
// windows.
std::map<CMirvakDoc*, Windows>& registry() {
  static std::map<CMirvakDoc*, Windows> r;
  return r;
}

// Looks the model up afresh on each call, so no handler keeps a pointer to a mesh across events. A
// null document, an empty scene graph slot or an object of another type gives null, which callers
// test.
CMesh3dData* model_of(CMirvakDoc* doc) {
  return doc ? dynamic_cast<CMesh3dData*>(doc->SceneGraph().GetSceneObject(0)) : nullptr;
}

wxTextCtrl* edit(wxWindow* parent, int id, int width = 70) {
  return new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(width, -1), wxTE_CENTRE);
}

}  // namespace

// ---- data platform ---------------------------------------------------------------

CViewData::CViewData(wxWindow* parent, CMirvakDoc* doc)
    : wxDialog(parent, wxID_ANY, "Press Esc to Close", wxDefaultPosition, wxDefaultSize, wxCAPTION),
      m_pDoc(doc) {
  // The model keeps a pointer into the document, so the document has to outlive this window.
  m_model.m_pSceneGraph = doc ? &doc->SceneGraph() : nullptr;
  auto* top = new wxBoxSizer(wxVERTICAL);
  // A dialog holds no menu bar: the window's one-popup menu is a flat
  // button along its top edge that drops the popup down.
  auto* menuBar = new wxButton(this, kFileEditMenu, "File_Edit", wxDefaultPosition, wxDefaultSize,
                               wxBU_EXACTFIT | wxBORDER_NONE);
  top->Add(menuBar, 0, wxLEFT | wxTOP, 4);
  m_ctrlResultText = new wxTextCtrl(this, kText, "", wxDefaultPosition, wxSize(560, 260),
                                    wxTE_MULTILINE | wxTE_RICH2 | wxHSCROLL);
  top->Add(m_ctrlResultText, 1, wxEXPAND | wxALL, 6);

  auto* grid = new wxFlexGridSizer(5, 4, 8);
  grid->Add(new wxStaticText(this, wxID_ANY, ""));
  grid->Add(new wxStaticText(this, wxID_ANY, ""));
  grid->Add(new wxStaticText(this, wxID_ANY, "Element, Node or Load #"));
  grid->Add(new wxStaticText(this, wxID_ANY, "Check Boxs to Include Data"));
  grid->Add(new wxStaticText(this, wxID_ANY, "Check Boxs to Set X-axis"));
  // The sizer fills its cells row by row, so each pass has to add exactly five items. One more or
  // one less would shift the controls of the following rows under the wrong headings.
  for (int k = 0; k < 5; ++k) {
    grid->Add(new wxButton(this, kSelect[k], wxString::Format("Variable%d", k + 1)));
    grid->Add(edit(this, kName[k], 160));
    grid->Add(edit(this, kItem[k]));
    grid->Add(new wxCheckBox(this, kInclude[k], ""), 0, wxALIGN_CENTRE);
    grid->Add(new wxCheckBox(this, kXAxis[k], ""), 0, wxALIGN_CENTRE);
  }
  top->Add(grid, 0, wxALL, 6);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxCheckBox(this, kIncludeStages, ""), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 4);
  row->Add(new wxStaticText(this, wxID_ANY, "Include Load Stages"), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 12);
  // The stage range: the two edits under one label line.
  auto* stages = new wxStaticBoxSizer(wxVERTICAL, this, "Load Stages");
  stages->Add(new wxStaticText(stages->GetStaticBox(), wxID_ANY, "  From                 To"), 0, wxBOTTOM, 2);
  auto* range = new wxBoxSizer(wxHORIZONTAL);
  // The two edits are children of the static box, not of the dialog itself. FindWindow still
  // reaches them by id because it searches the descendants too.
  range->Add(edit(stages->GetStaticBox(), kFrom), 0, wxRIGHT, 8);
  range->Add(edit(stages->GetStaticBox(), kTo));
  stages->Add(range);
  row->Add(stages, 0, wxRIGHT, 12);
  // The layer numbers: a layer and a Gauss point for structure type 4, a
  // concrete and a reinforcement layer for type 5. Each edit stands right of
  // the name of the number it holds, both names of the two editions over
  // one another: "Lyr" over "NC" beside the layer edit, "GP" over "NS"
  // beside the other.
  const int type = model_of(doc) ? model_of(doc)->GetStructureType() : 0;
  auto* layers = new wxStaticBoxSizer(wxVERTICAL, this, "Layer and GP");
  auto* layerGrid = new wxFlexGridSizer(2, 4, 8);
  wxWindow* box = layers->GetStaticBox();
  layerGrid->Add(new wxStaticText(box, kLayerLabel, "(KX4)Lyr\n(KX5)NC", wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_RIGHT),
                 0, wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL);
  layerGrid->Add(edit(box, kLayer, 40), 0, wxALIGN_CENTRE_VERTICAL);
  layerGrid->Add(new wxStaticText(box, kRebarLayerLabel, "GP\nNS", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
                 0, wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL);
  layerGrid->Add(edit(box, kRebarLayer, 40), 0, wxALIGN_CENTRE_VERTICAL);
  layers->Add(layerGrid);
  row->Add(layers);
  top->Add(row, 0, wxALL, 6);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kGenerate, "Generate Data "), 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, kExcel, "Create Excel File"), 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, kPlot, "Plot"), 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, kAxisChange, "AxisChange"));
  top->Add(buttons, 0, wxALL, 6);
  SetSizerAndFit(top);
  // The structure type is read once, while the window is built, so a window without a model gets
  // type 0 and its layer edits stay disabled. Exchange still carries their values, disabled or
  // not.
  if (type != 4 && type != 5) {
    FindWindow(kLayer)->Disable();
    FindWindow(kRebarLayer)->Disable();
  }
  SetEscapeId(wxID_CANCEL);
  // The window's icon is the application's.
  SetIcons(pelix_res::ApplicationIcons());

  Bind(wxEVT_BUTTON, &CViewData::OnGenerateData, this, kGenerate);
  Bind(wxEVT_BUTTON, &CViewData::OnCreateExcelFile, this, kExcel);
  // The menu's "Save as ..." and the Excel button share one handler, so both run the same checks.
  Bind(wxEVT_MENU, &CViewData::OnCreateExcelFile, this, kSaveAs);
  Bind(wxEVT_BUTTON, &CViewData::OnPlot, this, kPlot);
  Bind(wxEVT_BUTTON, &CViewData::OnAxisChange, this, kAxisChange);
  Bind(wxEVT_CHECKBOX, &CViewData::OnIncludeLoadStages, this, kIncludeStages);
  for (int id : kXAxis) Bind(wxEVT_CHECKBOX, &CViewData::OnSetXAxis, this, id);
  for (int id : kSelect) Bind(wxEVT_BUTTON, &CViewData::OnSelectVariable, this, id);
  Bind(wxEVT_BUTTON, &CViewData::OnFileEditMenu, this, kFileEditMenu);
  Bind(wxEVT_MENU, &CViewData::OnEditSelectAll, this, kSelectAll);
  Bind(wxEVT_MENU, &CViewData::OnEditCopy, this, kCopy);
  // The text area's own right-click menu is replaced by the platform's.
  m_ctrlResultText->Bind(wxEVT_RIGHT_DOWN, &CViewData::OnResultTextRightDown, this);
  // A handler that does not call Skip ends the event here, which keeps the native menu from
  // opening after the one shown on the right button press.
  m_ctrlResultText->Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
  // Esc hides the window, as its title says; the window has no Cancel
  // button for the dialog's own Esc handling to press.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    // The hook sees keys before the focused control does. Only Esc without modifiers is taken;
    // everything else has to be skipped onward, or the edits would receive no typing.
    if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers()) {
      Hide();
      return;
    }
    e.Skip();
  });
  Bind(wxEVT_BUTTON, &CViewData::OnHide, this, wxID_CANCEL);
  Bind(wxEVT_BUTTON, &CViewData::OnHide, this, wxID_OK);
  // Comes last because the exchange inside it needs the controls to exist.
  LoadFields();
}

// Returns a reference to the one shared chooser, so assigning to it replaces the save dialog for
// every window of this kind. The path counts only when the chooser returns true.
std::function<bool(wxWindow*, std::string&)>& CViewData::SaveFileChooser() {
  static std::function<bool(wxWindow*, std::string&)> chooser = [](wxWindow* parent, std::string& path) {
    // Under the test probe the name comes from the probe folder's
    // "save_name" (its first line); without that file the dialog counts as
    // cancelled.
    if (const char* probe = std::getenv("PELIX_TEST_PROBE"); probe && *probe) {
      std::ifstream in(std::string(probe) + "/save_name");
      return static_cast<bool>(in && std::getline(in, path) && !path.empty());
    }
    wxFileDialog dlg(parent, "Save As", "", "", "Excel Files (*.xls)|*.xls", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dlg.ShowModal() != wxID_OK) return false;
    path = dlg.GetPath().ToStdString();
    return true;
  };
  return chooser;
}

// Shared and replaceable like the save chooser. The result is a command id as winui::CommandId
// makes it, or wxID_NONE when the menu was dismissed.
std::function<int(wxWindow*, wxMenu&, const wxPoint&)>& CViewData::MenuChooser() {
  static std::function<int(wxWindow*, wxMenu&, const wxPoint&)> chooser = [](wxWindow* window, wxMenu& menu,
                                                                           const wxPoint& at) {
    // Under the test probe the n-th menu shown takes the command number on
    // the n-th line of the probe folder's "menu_choice"; without that line
    // (or with a number the menu does not hold) it counts as dismissed.
    if (const char* probe = std::getenv("PELIX_TEST_PROBE"); probe && *probe) {
      // Counts menus over the whole run, across all windows and both kinds of menu, and a
      // dismissed menu uses up its line as well. The third menu shown reads lines[2]; if the file
      // has only two lines, the number becomes 0 and the menu counts as dismissed.
      static int shown = 0;
      std::ifstream in(std::string(probe) + "/menu_choice");
      std::vector<std::string> lines;
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      const size_t at = static_cast<size_t>(shown++);
      const int number = at < lines.size() ? std::atoi(lines[at].c_str()) : 0;
      if (number <= 0 || !menu.FindItem(winui::CommandId(number))) return static_cast<int>(wxID_NONE);
      return winui::CommandId(number);
    }
    return window->GetPopupMenuSelectionFromUser(menu, at);
  };
  return chooser;
}

// The menu pops up on the given window with coordinates relative to it, but the command is queued
// to the dialog, where the wxEVT_MENU handlers are bound. Queuing lets the caller's menu, a local
// object, be destroyed before the command runs.
void CViewData::PostMenuChoice(wxMenu& menu, wxWindow* window, const wxPoint& at) {
  const int chosen = MenuChooser()(window, menu, at);
  if (chosen == wxID_NONE) return;
  // The choice comes back as a menu command of the window, once the menu
  // has gone.
  wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, chosen));
}

void CViewData::OnFileEditMenu(wxCommandEvent&) {
  wxMenu menu;
  FillFileEditMenu(menu, true);
  wxWindow* bar = FindWindow(kFileEditMenu);
  // The button is a direct child, so its position is already in the dialog's client coordinates,
  // and adding its height gives the lower left corner. A button at (4, 4) that is 26 high drops
  // the menu at (4, 30).
  PostMenuChoice(menu, this, bar ? bar->GetPosition() + wxPoint(0, bar->GetSize().y) : wxDefaultPosition);
}

void CViewData::OnResultTextRightDown(wxMouseEvent& e) {
  wxMenu menu;
  FillFileEditMenu(menu, false);
  PostMenuChoice(menu, m_ctrlResultText, e.GetPosition());
}

void CViewData::OnEditSelectAll(wxCommandEvent&) { m_ctrlResultText->SelectAll(); }

void CViewData::OnEditCopy(wxCommandEvent&) {
  // With nothing selected CanCopy is false, and the clipboard keeps its content.
  if (m_ctrlResultText->CanCopy()) m_ctrlResultText->Copy();
}

// Equal values mean that there is no selection, just the insertion point.
void CViewData::SelectedRange(long& from, long& to) const { m_ctrlResultText->GetSelection(&from, &to); }

void CViewData::DumpScroll(std::ostream& out) const {
  out << "data_platform.scroll = " << m_ctrlResultText->GetScrollPos(wxVERTICAL) << " "
      << m_ctrlResultText->GetScrollThumb(wxVERTICAL) << " " << m_ctrlResultText->GetScrollRange(wxVERTICAL) << "\n";
}

// Fills the model from the loaded mesh and then shows it. Without a mesh it returns before the
// exchange, so the controls keep what they were created with.
void CViewData::LoadFields() {
  CMesh3dData* m = model_of(m_pDoc);
  if (!m) return;
  m_model.m_nFromStage = ModelFirstStage(*m);
  // The range includes both ends, hence the minus one: four stages starting at stage 3 end at 3 +
  // 4 - 1 = 6.
  m_model.m_nToStage = ModelFirstStage(*m) + ModelStageCount(*m) - 1;
  // Only this edition takes its layer numbers from the mesh, namely from the first member type,
  // with 0 when there is none. For other types the model's own values stand.
  if (m->GetStructureType() == kFrameEdition) {
    const CMemberTypeRecord* t = m->MemberType(1);
    m_model.m_nLayer = t ? t->GetConcreteLayerCount() : 0;
    m_model.m_nRebarLayer = t ? t->GetRebarLayerCount() : 0;
  }
  // The first plot record, if present, seeds the columns. Names are asked for by column number
  // from 1, while item numbers and codes use an index from 0, so column 1 reads GetVariableName(1)
  // but GetItemNumber(0). A column without a name starts unticked.
  if (const CPlotData* d = m->plot_data[0].GetAt(0)) {
    for (int k = 0; k < 5; ++k) {
      m_model.m_strVarName[k] = d->GetVariableName(k + 1);
      m_model.m_nItem[k] = d->GetItemNumber(k);
      m_model.m_nVarCode[k] = d->GetVariableCode(k);
      m_model.m_bInclude[k] = m_model.m_strVarName[k].empty() ? 0 : 1;
    }
    // A stored x axis variable of 0 stands for the load stages rather than one of the columns.
    m_model.m_bIncludeLoadStages = d->GetXAxisVariable() == 0 ? 1 : 0;
  }
  Exchange(false);
}

// Reads the controls first, so that what was typed while the window was last open survives the
// rewrite below. The last stage alone is then replaced to follow the loaded range; a first stage
// entered by hand stays. A refused field does not keep the window from showing.
void CViewData::ShowDataPlatform() {
  Exchange(true);
  CMesh3dData* m = model_of(m_pDoc);
  // The last stage of the loaded range (the stages-read count alone is no
  // stage number when the job starts after stage 1).
  if (m) m_model.m_nToStage = ModelFirstStage(*m) + ModelStageCount(*m) - 1;
  Exchange(false);
  Show();
  Raise();
}

// With save true the values go from the controls to the model, otherwise back. A false result
// means that a field was refused, and the generate, export and plot handlers then stop before
// acting on a partly read model.
bool CViewData::Exchange(bool save) {
  winui::DataExchange dx(this, save);
  for (int k = 0; k < 5; ++k) {
    dx.Text(kName[k], m_model.m_strVarName[k]);
    dx.Text(kItem[k], m_model.m_nItem[k]);
    dx.Check(kInclude[k], m_model.m_bInclude[k]);
  }
  dx.Check(kIncludeStages, m_model.m_bIncludeLoadStages);
  dx.Text(kFrom, m_model.m_nFromStage);
  dx.Text(kTo, m_model.m_nToStage);
  dx.Text(kLayer, m_model.m_nLayer);
  dx.Text(kRebarLayer, m_model.m_nRebarLayer);
  return dx.ok();
}

void CViewData::AppendColoredText(const std::string& text, CRgb c) {
  // The count has to be taken before the append, since the scroll distance is the difference.
  const int before = m_ctrlResultText->GetNumberOfLines();
  // The user may have clicked elsewhere in the text. The insertion point goes to the end first,
  // and the default style then colours only the text appended after it.
  m_ctrlResultText->SetInsertionPointEnd();
  m_ctrlResultText->SetDefaultStyle(wxTextAttr(wxColour(c.r, c.g, c.b)));
  m_ctrlResultText->AppendText(wxString::FromUTF8(text));
  // Down by the lines added and ten more, so the newest lines stand clear
  // of the bottom edge while the text grows.
  const int added = m_ctrlResultText->GetNumberOfLines() - before;
  // Growth from 12 to 15 lines scrolls by 3 + 10 = 13. A negative difference is raised to 0, which
  // leaves the fixed ten.
  m_ctrlResultText->ScrollLines(std::max(added, 0) + kScrollBeyond);
}

std::string CViewData::ResultText() const { return m_ctrlResultText->GetValue().ToStdString(); }

// New text goes after what is already there, so pressing the button again adds another block
// instead of replacing the first. The closing exchange shows the values the model holds after the
// run.
void CViewData::OnGenerateData(wxCommandEvent&) {
  if (!Exchange(true)) return;
  for (const CColouredText& t : m_model.GenerateData()) AppendColoredText(t.text, t.colour);
  Exchange(false);
}

void CViewData::OnCreateExcelFile(wxCommandEvent&) {
  if (!Exchange(true)) return;
  // The checks come before the save dialog: nothing ticked, or a ticked
  // column without a variable, writes nothing and asks for no name.
  if (m_model.PrepareExport()) {
    std::string path;
    const bool chosen = SaveFileChooser()(this, path);
    // The model is called even when the dialog was cancelled, with a null path to tell it so. The
    // string lives in this block, so the pointer is good only for the duration of the call.
    m_model.WriteExcelFile(chosen ? &path : nullptr);
  }
  Exchange(false);
}

void CViewData::OnPlot(wxCommandEvent&) {
  if (!Exchange(true)) return;
  // The plotter view is opened before the model plots and the redraw comes last, so the update
  // also reaches a view opened by this click.
  OpenPlotterViewFor(m_pDoc, true);
  m_model.Plot();
  Exchange(false);
  m_pDoc->UpdateAllViews();
}

// The model decides which x axis choices are open; this copies its flags to the boxes and has to
// follow each model call that may change them.
void CViewData::ShowEnableStates() {
  FindWindow(kIncludeStages)->Enable(m_model.m_bLoadStagesEnabled);
  for (int k = 0; k < 5; ++k) FindWindow(kXAxis[k])->Enable(m_model.m_bXAxisEnabled[k]);
}

void CViewData::OnSetXAxis(wxCommandEvent& e) {
  // Columns count from 1 here, and 0 means that the sender was not found. Id 1040 sits at index 2
  // and gives k = 3, so its include box is kInclude[2].
  int k = 0;
  for (int i = 0; i < 5; ++i)
    if (kXAxis[i] == e.GetId()) k = i + 1;
  if (k == 0) return;
  m_model.SetXAxis(k, e.IsChecked());
  // A column used as x axis has to be part of the data, so its include box is ticked along with
  // it. Clearing the x axis leaves that box alone. SetValue sends no checkbox event, so no handler
  // runs in turn.
  if (e.IsChecked())
    if (auto* c = dynamic_cast<wxCheckBox*>(FindWindow(kInclude[k - 1]))) c->SetValue(true);
  ShowEnableStates();
}

void CViewData::OnIncludeLoadStages(wxCommandEvent& e) {
  // The flag is copied by hand instead of through Exchange, so a half-typed number in another
  // field is not read at this click.
  m_model.m_bIncludeLoadStages = e.IsChecked() ? 1 : 0;
  m_model.IncludeLoadStagesClicked();
  ShowEnableStates();
}

void CViewData::OnSelectVariable(wxCommandEvent& e) {
  int k = 0;
  for (int i = 0; i < 5; ++i)
    if (kSelect[i] == e.GetId()) k = i + 1;
  if (k == 0) return;
  const CMesh3dData* m = model_of(m_pDoc);
  CSelectVariable dlg(this, m ? m->GetStructureType() : 0);
  // Leaving with OK but a negative code counts as no choice, just like a cancel.
  const bool chosen = dlg.ShowModal() == wxID_OK && dlg.m_nCode >= 0;
  // Picks up whatever was typed in the other fields before the second exchange rewrites all of
  // them; without it that input would be lost. Its result is not needed, because only the column's
  // name and code change here.
  Exchange(true);
  // A cancel empties the column's title; its code stays as it was.
  m_model.SelectVariable(k, chosen, dlg.m_strName, dlg.m_nCode);
  Exchange(false);
}

void CViewData::OnAxisChange(wxCommandEvent&) {
  // The axis window comes from the registry, so the click does nothing when the document has none.
  if (CAxis* a = AxisDialogOf(m_pDoc)) a->ShowAxisDialog();
}

void CViewData::OnHide(wxCommandEvent&) { Hide(); }

// ---- Axis Change ---------------------------------------------------------------------

CAxis::CAxis(wxWindow* parent, CMirvakDoc* doc)
    : wxDialog(parent, wxID_ANY, "Axis Change", wxDefaultPosition, wxDefaultSize, wxCAPTION), m_pDoc(doc) {
  auto* grid = new wxFlexGridSizer(3, 4, 8);
  grid->Add(new wxStaticText(this, wxID_ANY, ""));
  grid->Add(new wxStaticText(this, wxID_ANY, "X axis"));
  grid->Add(new wxStaticText(this, wxID_ANY, "Y axis"));
  const struct {
    const char* label;
    int x, y;
  } rows[] = {{"MIN", 1019, 1021},
              {"MAX", 1020, 1022},
              {"LABEL", 1023, 1025},
              {"SPACE BETWEEN TICKS", 1027, 1028},
              {"TICK LABEL\nINTERVAL", 1029, 1030},
              {"TICK LABEL DIGITS", 1033, 1034}};
  // Each pass adds a label and two edits to fill one row of the three-column grid. The ids in the
  // table have to match those in CAxis::Exchange, which ties them to the fields.
  for (const auto& r : rows) {
    grid->Add(new wxStaticText(this, wxID_ANY, r.label), 0, wxALIGN_CENTRE_VERTICAL);
    grid->Add(new wxTextCtrl(this, r.x, ""));
    grid->Add(new wxTextCtrl(this, r.y, ""));
  }
  grid->Add(new wxStaticText(this, wxID_ANY, "Auto Plot"));
  grid->Add(new wxCheckBox(this, 1014, ""));
  grid->Add(new wxCheckBox(this, 1015, ""));
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 0, wxALL, 8);
  auto* title = new wxBoxSizer(wxHORIZONTAL);
  title->Add(new wxStaticText(this, wxID_ANY, "Graph Title"), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 6);
  title->Add(new wxTextCtrl(this, 1026, "", wxDefaultPosition, wxSize(220, -1)), 1);
  top->Add(title, 0, wxEXPAND | wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, 1095, "APPLY"));
  top->Add(buttons, 0, wxALL, 8);
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, &CAxis::OnOK, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CAxis::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_BUTTON, &CAxis::OnApply, this, 1095);
  LoadFields();
}

void CAxis::LoadFields() {
  if (!m_pDoc) return;
  // Has the document load its settings before the getters below read them.
  m_pDoc->LoadAxisSettings();
  m_fXMin = m_pDoc->GetAxisXMin();
  m_fXMax = m_pDoc->GetAxisXMax();
  m_fYMin = m_pDoc->GetAxisYMin();
  m_fYMax = m_pDoc->GetAxisYMax();
  m_strXLabel = m_pDoc->GetAxisXLabel();
  m_strYLabel = m_pDoc->GetAxisYLabel();
  m_fXTickSpacing = m_pDoc->GetAxisXTickSpacing();
  m_fYTickSpacing = m_pDoc->GetAxisYTickSpacing();
  m_nXLabelInterval = m_pDoc->GetAxisXLabelInterval();
  m_nYLabelInterval = m_pDoc->GetAxisYLabelInterval();
  m_nXDigits = m_pDoc->GetAxisXDigits();
  m_nYDigits = m_pDoc->GetAxisYDigits();
  m_bXAutoPlot = m_pDoc->GetAxisXAutoPlot() ? 1 : 0;
  m_bYAutoPlot = m_pDoc->GetAxisYAutoPlot() ? 1 : 0;
  m_strGraphTitle = m_pDoc->GetGraphTitle();
  Exchange(false);
}

// Reloads from the document on every showing, so text typed and then abandoned with Cancel does
// not come back. It also overwrites unapplied input if the window is already open.
void CAxis::ShowAxisDialog() {
  LoadFields();
  Show();
  Raise();
}

bool CAxis::Exchange(bool save) {
  // Several ids here also occur in the data window, 1019 and 1020 among them. They do not collide,
  // because each exchange is tied to its own dialog and neither dialog is a child of the other.
  winui::DataExchange dx(this, save);
  dx.Text(1019, m_fXMin);
  dx.Text(1020, m_fXMax);
  dx.Text(1021, m_fYMin);
  dx.Text(1022, m_fYMax);
  dx.Text(1023, m_strXLabel);
  dx.Text(1025, m_strYLabel);
  // The order of these calls decides which fields are already new when one is refused. The y
  // spacing is read before the x spacing, so a refused x spacing still lets the new y spacing
  // through, while the label intervals keep their previous values.
  dx.Text(1028, m_fYTickSpacing);
  dx.Text(1027, m_fXTickSpacing);
  dx.Text(1029, m_nXLabelInterval);
  dx.Text(1030, m_nYLabelInterval);
  dx.Text(1033, m_nXDigits);
  dx.Text(1034, m_nYDigits);
  dx.Check(1014, m_bXAutoPlot);
  dx.Check(1015, m_bYAutoPlot);
  dx.Text(1026, m_strGraphTitle);
  return dx.ok();
}

void CAxis::Apply() {
  // A refused field has been reported by the exchange; the fields read
  // before it carry the new values, the rest their previous ones.
  Exchange(true);
  AxisSettings v;
  v.xMin = m_fXMin;
  v.xMax = m_fXMax;
  v.yMin = m_fYMin;
  v.yMax = m_fYMax;
  v.xLabel = m_strXLabel;
  v.yLabel = m_strYLabel;
  v.xTickSpacing = m_fXTickSpacing;
  v.yTickSpacing = m_fYTickSpacing;
  v.xLabelInterval = m_nXLabelInterval;
  v.yLabelInterval = m_nYLabelInterval;
  v.xDigits = m_nXDigits;
  v.yDigits = m_nYDigits;
  v.xAutoPlot = static_cast<unsigned char>(m_bXAutoPlot);
  v.yAutoPlot = static_cast<unsigned char>(m_bYAutoPlot);
  v.graphTitle = m_strGraphTitle;
  // The settings go to the document as one set, including the fields that were not edited. Without
  // a document the fields are read but passed to no one.
  if (m_pDoc) m_pDoc->ApplyAxisSettings(v);
}

void CAxis::OnOK(wxCommandEvent&) {
  Apply();
  Hide();
}

void CAxis::OnApply(wxCommandEvent&) { Apply(); }

// Nothing is read from the controls, so the document keeps its settings, and the next
// ShowAxisDialog replaces the abandoned text.
void CAxis::OnCancel(wxCommandEvent&) { Hide(); }

// ---- the document's windows ------------------------------------------------------------

void CreatePlotToolWindows(CMirvakDoc* doc) {
  if (!doc) return;
  // Indexing adds an empty entry for a new document. For a known one the tests below keep the
  // windows that exist and create only a missing one, so calling this again is harmless.
  Windows& w = registry()[doc];
  wxWindow* parent = FrameServices().MainWindow();
  if (!w.data) w.data = new CViewData(parent, doc);
  if (!w.axis) w.axis = new CAxis(parent, doc);
}

CViewData* DataPlatformOf(CMirvakDoc* doc) {
  // Uses find rather than indexing, so that a query never adds an entry. Null means either that
  // the document has no entry or that its window is gone.
  auto it = registry().find(doc);
  return it == registry().end() ? nullptr : it->second.data.Get();
}

CAxis* AxisDialogOf(CMirvakDoc* doc) {
  auto it = registry().find(doc);
  return it == registry().end() ? nullptr : it->second.axis.Get();
}

void DestroyPlotToolWindows(CMirvakDoc* doc) {
  auto it = registry().find(doc);
  if (it == registry().end()) return;
  // The windows are destroyed while the entry still holds their references; erasing it first would
  // lose the way to reach them. A second call finds no entry and returns.
  it->second.data.Destroy();
  it->second.axis.Destroy();
  registry().erase(it);
}

void DumpPlotToolWindows(std::ostream& out, CMirvakDoc* doc) {
  if (!doc) return;
  // Tells three cases apart: "closed" for no window, "shown", and "hidden" for one that exists but
  // is off screen, as after Esc.
  auto state = [](wxWindow* w) { return !w ? "closed" : w->IsShown() ? "shown" : "hidden"; };
  CViewData* d = DataPlatformOf(doc);
  out << "data_platform = " << state(d) << "\n";
  if (d) {
    // Model values date from the last exchange or handler that set them, so text typed since then
    // does not appear in these lines.
    const CDataPlatformModel& m = d->Model();
    out << "data_platform.range = " << m.m_nFromStage << " " << m.m_nToStage << "\n";
    out << "data_platform.icon = " << (d->GetIcon().IsOk() ? "yes" : "no") << "\n";
    if (auto* t = dynamic_cast<wxTextCtrl*>(d->FindWindow(kText))) {
      out << "data_platform.editable = " << (t->IsEditable() ? "yes" : "no") << "\n";
      const wxRect r = t->GetScreenRect();
      out << "data_platform.text_rect = " << r.x << " " << r.y << " " << r.width << " " << r.height << "\n";
    }
    out << "data_platform.x_axis = " << m.m_nXAxis << "\n";
    out << "data_platform.layers = " << m.m_nLayer << " " << m.m_nRebarLayer << "\n";
    // Where the layer edits and their labels stand, in the window's client
    // coordinates (x y width height), and what the labels read.
    for (int id : {kLayer, kRebarLayer, kLayerLabel, kRebarLayerLabel})
      if (wxWindow* w = d->FindWindow(id)) {
        // The edits and labels sit inside a static box, so their own position need not be relative
        // to the dialog. Going through screen coordinates gives a rectangle in the dialog's client
        // area whatever the parent.
        const wxRect r(d->ScreenToClient(w->GetScreenPosition()), w->GetSize());
        out << "data_platform.rect." << id << " = " << r.x << " " << r.y << " " << r.width << " " << r.height << "\n";
      }
    for (int id : {kLayerLabel, kRebarLayerLabel})
      if (wxWindow* w = d->FindWindow(id)) {
        wxString label = w->GetLabel();
        // Each entry of the dump has to stay on one line, so the label "GP\nNS" is written as "GP
        // NS".
        label.Replace("\n", " ");
        out << "data_platform.label." << id << " = " << label.ToStdString() << "\n";
      }
    for (int k = 0; k < 5; ++k)
      out << "data_platform.column." << k + 1 << " = " << m.m_nVarCode[k] << " " << m.m_strVarName[k] << "\n";
    const std::string text = d->ResultText();
    int lines = 0;
    // Counts line ends, not lines, so a last line without one is left out: "a\nb" gives 1.
    for (char c : text) lines += c == '\n' ? 1 : 0;
    out << "data_platform.text_lines = " << lines << "\n";
    long from = 0, to = 0;
    d->SelectedRange(from, to);
    out << "data_platform.text_chars = " << d->ResultTextLength() << "\n";
    out << "data_platform.selection = " << from << " " << to << "\n";
    d->DumpScroll(out);
    out << "data_platform.enabled =";
    // The first flag is the load stages box, then come the x axis boxes of columns 1 to 5 in
    // order. A missing control is written as 0, like a disabled one.
    for (int id : {1020, 1042, 1041, 1040, 1035, 1028})
      out << " " << (d->FindWindow(id) && d->FindWindow(id)->IsEnabled() ? 1 : 0);
    out << "\n";
  }
  CAxis* a = AxisDialogOf(doc);
  out << "axis_dialog = " << state(a) << "\n";
  if (a) {
    out << "axis_dialog.fields =";
    // Lists the numeric fields only, in x, y pairs after the four limits. The axis labels and the
    // graph title are left out, since blanks in them would blur the separation between values.
    for (int id : {1019, 1020, 1021, 1022, 1027, 1028, 1029, 1030, 1033, 1034})
      if (auto* t = dynamic_cast<wxTextCtrl*>(a->FindWindow(id))) out << " " << t->GetValue().ToStdString();
    out << "\n";
  }
  if (const CMesh3d* m = doc->GetMesh())
    out << "xy_plot = " << m->plot_mode << " " << m->plot_x_min << " " << m->plot_x_max << " " << m->plot_y_min
        << " " << m->plot_y_max << "\n";
  int plotters = 0;
  // The cast gives null for views of other kinds, which therefore add 0 to the count.
  for (wxObject* v : doc->GetViews()) plotters += dynamic_cast<CPlotterView*>(v) ? 1 : 0;
  out << "plotter_views = " << plotters << "\n";
}
