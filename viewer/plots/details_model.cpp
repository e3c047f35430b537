/*
 * Turns the texts and selections of the Details dialog into the detail stages, member, layers and
 * plot presets held by the CHistoryPlots view, and asks for repaints through the actions object.
 * Handlers that need finished plots call WaitForData before they change anything. The two window
 * steps write the edits and then call OnReloadAllData, which reads them back, so the edits carry
 * the stages between them. List rows count from 0, while members, layers and plots count from 1.
 */
#include "viewer/plots/details_model.h"

#include <algorithm>
#include <cstdlib>

#include "viewer/data/mesh_data.h"
#include "viewer/plots/history_plots.h"

namespace {

std::string number(int n) { return std::to_string(n); }

// The number at the start of an edit's text (0 when there is none).
int read_int(const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); }

// Row i holds the number i + 1, so the handlers add 1 to a selection and subtract 1 to find a row.
// A count of 0 leaves the list empty.
void fill_numbers(std::vector<std::string>& list, int count) {
  list.clear();
  for (int i = 1; i <= count; ++i) list.push_back(number(i));
}

}  // namespace

int CDetailsDialogModel::FirstStage() const {
  const CMesh3dData* m = m_pView->GetModel();
  return m ? ModelFirstStage(*m) : 1;
}

int CDetailsDialogModel::LastStage() const {
  const CMesh3dData* m = m_pView->GetModel();
  return m ? ModelFirstStage(*m) + ModelStageCount(*m) - 1 : 0;
}

bool CDetailsDialogModel::WaitForData() {
  if (m_pView->AllPlotsReady()) return false;
  m_actions->ShowMessageBox("Wait for data to finish loading!");
  return true;
}

void CDetailsDialogModel::SetEdits(int from, int to) {
  m_strFrom = number(from);
  m_strTo = number(to);
}

void CDetailsDialogModel::FillLayerLists(int member, bool concrete_too) {
  const CMesh3dData* m = m_pView->GetModel();
  int nc = 0, ns = 0;
  if (m) {
    // The lookup goes by member number; when it finds nothing, the number's position serves
    // instead, so member 3 falls back to index 2. Without a model or a type record both counts
    // stay 0.
    int index = m->element_id.Find5(member);
    if (index < 0) index = member - 1;
    // A member number the model does not hold has no layers to offer.
    if (index >= 0 && index < m->GetMemberCount())
      if (const CMemberTypeRecord* t = m->MemberType(m->MemberTypeAt(index))) {
        nc = t->GetConcreteLayerCount();
        ns = t->GetRebarLayerCount();
      }
  }
  if (concrete_too) fill_numbers(m_ConcreteList, nc);
  fill_numbers(m_SteelList, ns);
}

void CDetailsDialogModel::OnInitDialog() {
  CHistoryPlots& v = *m_pView;
  const CMesh3dData* m = v.GetModel();
  m_strGroup = "Load Stage (upper limit = " + number(LastStage()) + ")";
  SetEdits(v.m_nDetailFirstStage, v.m_nDetailStage);
  // The flag is tested here but set at the end, so the first run skips the lists and later runs
  // clear and refill them.
  if (m_bListsFilled && m) {
    for (auto& list : m_PlotList) {
      list.clear();
      for (int p = 0; p < kPresetCount; ++p) list.push_back(PresetText(p));
    }
    const CModelSummary* s = m->Summary();
    fill_numbers(m_MemberList, s ? s->GetMemberCount() : 0);
    fill_numbers(m_ConcreteList, s ? s->GetMaxConcreteLayers() : 0);
    FillLayerLists(v.m_PlotSlot[0].nItem[0], false);
    const bool large = (s ? s->GetNodeCount() : 0) > 100;
    m_bPlotEnabled[1] = m_bPlotEnabled[2] = !large;
    m_bPrevEnabled = m_bNextEnabled = large;
  }
  // A stored value without a row becomes -1, no selection: layer 3 in a list of two gives row 2,
  // hence -1.
  auto select = [](const std::vector<std::string>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? i : -1;
  };
  for (int k = 0; k < 3; ++k) m_nPlotSel[k] = select(m_PlotList[k], v.m_PlotSlot[k].nPreset);
  m_nMemberSel = select(m_MemberList, v.m_PlotSlot[0].nItem[0] - 1);
  m_nConcreteSel = select(m_ConcreteList, v.m_nLayer - 1);
  m_nSteelSel = select(m_SteelList, v.m_nRebarLayer - 1);
  m_bListsFilled = 1;
}

void CDetailsDialogModel::OnStageUp() {
  if (WaitForData()) return;
  CHistoryPlots& v = *m_pView;
  if (v.m_nDetailStage + 1 > v.m_nPlotLastStage) return;
  m_strTo = number(v.m_nDetailStage + 1);
  ++v.m_nDetailStage;
  m_actions->InvalidatePlots();
  v.LoadStage(v.m_nDetailStage);
  m_actions->InvalidateUpperPanels();
}

void CDetailsDialogModel::OnStageDown() {
  if (WaitForData()) return;
  CHistoryPlots& v = *m_pView;
  if (v.m_nDetailStage - 1 < v.m_nPlotFirstStage) return;
  m_strTo = number(v.m_nDetailStage - 1);
  --v.m_nDetailStage;
  m_actions->InvalidatePlots();
  v.LoadStage(v.m_nDetailStage);
  m_actions->InvalidateUpperPanels();
}

void CDetailsDialogModel::OnRefresh() {
  if (WaitForData()) return;
  CHistoryPlots& v = *m_pView;
  const int from = read_int(m_strFrom), to = read_int(m_strTo);
  if (from >= v.m_nPlotFirstStage && to >= v.m_nDetailStage) {
    // Stages beyond the collected range have no rows: the range is kept
    // inside it.
    const int last = std::max(v.m_nPlotLastStage, v.m_nPlotFirstStage);
    // The upper end is cut first because the lower end is then cut to it: 40 and 99 over stages 1
    // to 30 become 30 and 30.
    v.m_nDetailStage = std::min(to, last);
    v.m_nDetailFirstStage = std::min(from, v.m_nDetailStage);
    if (v.m_nDetailStage != to || v.m_nDetailFirstStage != from) SetEdits(v.m_nDetailFirstStage, v.m_nDetailStage);
    v.LoadStage(v.m_nDetailStage);
  }
  m_actions->InvalidateDetailView();
}

void CDetailsDialogModel::OnReloadAllData() {
  if (WaitForData()) return;
  CHistoryPlots& v = *m_pView;
  m_actions->HideDialog();
  // The detail stages as typed, kept inside the job's stages.
  const int first = FirstStage(), last = std::max(LastStage(), first);
  // std::clamp needs a lower bound that is not above the upper one. Without a model LastStage
  // gives 0 and FirstStage 1, hence the std::max on last.
  v.m_nDetailFirstStage = std::clamp(read_int(m_strFrom), first, last);
  v.m_nDetailStage = std::clamp(read_int(m_strTo), first, last);
  // A list without a selection leaves its field as it was.
  // The member and layers go to the three plots, and each plot keeps the
  // choice of its list, so the dialog comes back with all of them filled.
  ApplyMemberChoice();
  for (int k = 0; k < 3; ++k)
    if (m_nPlotSel[k] >= 0) v.m_PlotSlot[k].nPreset = m_nPlotSel[k] % 10;
  for (PlotSlot& s : v.m_PlotSlot) s.bDataReady = 0;
  v.LoadStage(v.m_nDetailStage);
  m_actions->InvalidateDialog();
  m_actions->RunPlotsCommand();
}

void CDetailsDialogModel::OnSelchangePlot(int k) {
  if (k < 1 || k > 3) return;
  if (WaitForData()) return;
  CHistoryPlots& v = *m_pView;
  if (m_nPlotSel[k - 1] >= 0) {
    PlotSlot& s = v.m_PlotSlot[k - 1];
    s.nPreset = m_nPlotSel[k - 1] % 10;
    // None starts no collecting, so its ready mark is left alone; clearing it here without a pass
    // would make WaitForData refuse the handlers.
    if (s.nPreset != kPresetNone) {
      s.bDataReady = 0;
      v.RestartHistoryPlot(k);
    }
  }
  m_actions->InvalidatePlot(k);
}

void CDetailsDialogModel::OnNextWindow() {
  if (WaitForData()) return;
  CHistoryPlots& v = *m_pView;
  // The new start comes from the old end, so it is set before the end moves: 1 to 50 with a window
  // of 50 becomes 51 to 100.
  v.m_nPlotFirstStage = v.m_nPlotLastStage + 1;
  v.m_nPlotLastStage += v.m_nStageWindow;
  v.m_bLimitStageRange = 0;
  const int last = LastStage();
  if (v.m_nPlotLastStage > last) {
    v.m_nPlotLastStage = last;
    v.m_nPlotFirstStage = v.m_nPlotLastStage - v.m_nStageWindow;
  }
  // OnReloadAllData takes the detail stages from the edits, so the new start has to be written
  // there before the call.
  SetEdits(v.m_nPlotFirstStage, v.m_nPlotFirstStage);
  OnReloadAllData();
}

void CDetailsDialogModel::OnPrevWindow() {
  if (WaitForData()) return;
  CHistoryPlots& v = *m_pView;
  const int first = FirstStage();
  // The end is set first, as it needs the old start: 51 to 100 with a window of 50 becomes 1 to
  // 50.
  v.m_nPlotLastStage = v.m_nPlotFirstStage - 1;
  v.m_nPlotFirstStage -= v.m_nStageWindow;
  v.m_bLimitStageRange = 0;
  if (v.m_nPlotFirstStage < first) v.m_nPlotLastStage = v.m_nPlotFirstStage = first;
  SetEdits(v.m_nPlotFirstStage, v.m_nPlotFirstStage);
  OnReloadAllData();
}

void CDetailsDialogModel::ApplyMemberChoice() {
  CHistoryPlots& v = *m_pView;
  // A list without a selection leaves its field as it was.
  if (m_nMemberSel >= 0)
    for (PlotSlot& s : v.m_PlotSlot)
      for (int i = 0; i < 3; ++i) s.nItem[i] = m_nMemberSel + 1;
  if (m_nConcreteSel >= 0) v.m_nLayer = m_nConcreteSel + 1;
  if (m_nSteelSel >= 0) v.m_nRebarLayer = m_nSteelSel + 1;
}

void CDetailsDialogModel::OnSelchangeMember() {
  m_ConcreteList.clear();
  m_SteelList.clear();
  if (m_nMemberSel >= 0) FillLayerLists(m_nMemberSel + 1, true);
  // Both layers return to the first row, which ApplyMemberChoice turns into layer 1; an empty list
  // gives -1 and leaves the view's layer unchanged.
  m_nConcreteSel = m_ConcreteList.empty() ? -1 : 0;
  m_nSteelSel = m_SteelList.empty() ? -1 : 0;
  if (m_nMemberSel < 0) return;
  // The plots follow the member at once: the passes running stop, and each
  // plot with a preset is collected again for the new member and its first
  // layers.
  CHistoryPlots& v = *m_pView;
  // This has to precede the changes to the slots, since this handler does not ask WaitForData and
  // a pass may still be using them.
  v.StopWorkers();
  ApplyMemberChoice();
  for (int k = 1; k <= 3; ++k) {
    PlotSlot& s = v.m_PlotSlot[k - 1];
    if (s.nPreset == kPresetNone) continue;
    s.bDataReady = 0;
    v.RestartHistoryPlot(k);
  }
  m_actions->InvalidatePlots();
  m_actions->InvalidateUpperPanels();
}
