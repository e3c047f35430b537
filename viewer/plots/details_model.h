// The Details dialog without its window: the state of its controls and the
// rules of its handlers. It steers the detail view and the history plots of
// one main view: the three plot choices, the member and its concrete and
// steel layers, the stages drawn, the detail stage's steps, and collecting
// again, window by window for a large model.
//
// The window copies the edits' texts and the lists' selections into the
// model before a handler runs and shows the model's state after it. Every
// action but the member list waits for the three plots to be ready, so the
// dialog never loads a stage while a collection pass holds the model.
#pragma once
#include <string>
#include <vector>

class CHistoryPlots;

// What the dialog's handlers ask of the windows (user-interface thread).
class CDetailsActions {
 public:
  virtual ~CDetailsActions() = default;
  virtual void ShowMessageBox(const std::string& text) = 0;
  // Repaints of the linked detail view: its three plot panels, one plot
  // panel (1-3), its five upper panels, or all of it.
  virtual void InvalidatePlots() = 0;
  virtual void InvalidatePlot(int k) = 0;
  virtual void InvalidateUpperPanels() = 0;
  virtual void InvalidateDetailView() = 0;
  virtual void HideDialog() = 0;
  virtual void InvalidateDialog() = 0;
  // The main view's Plots command (it replaces this dialog by a new one).
  virtual void RunPlotsCommand() = 0;
};

// Control ids of the dialog template.
namespace DetailsControl {
constexpr int kGroupLoadStage = 1580, kEditFrom = 1566, kEditTo = 1040, kStageDown = 1570, kStageUp = 1571;
constexpr int kReload = 1569, kRefresh = 1095, kPrevWindow = 1574, kNextWindow = 1096;
constexpr int kPlotOne = 1097, kPlotTwo = 1575, kPlotThree = 1576, kMember = 1577, kConcreteLayer = 1578,
              kSteelLayer = 1579;
}  // namespace DetailsControl

class CDetailsDialogModel {
 public:
  CDetailsDialogModel(CHistoryPlots& view, CDetailsActions& actions) : m_pView(&view), m_actions(&actions) {}

  // Every run refreshes the group box and the edits; the lists are filled by
  // the second run only, once for the life of the dialog.
  void OnInitDialog();
  void OnStageUp();
  void OnStageDown();
  void OnRefresh();
  void OnReloadAllData();
  void OnNextWindow();
  void OnPrevWindow();
  // Plot lists (k = 1-3) and the member list; the selection is the list's.
  void OnSelchangePlot(int k);
  void OnSelchangeMember();

  // ---- control state ----
  std::string m_strGroup = "Load Stage";
  std::string m_strFrom, m_strTo;
  std::vector<std::string> m_PlotList[3], m_MemberList, m_ConcreteList, m_SteelList;
  int m_nPlotSel[3] = {-1, -1, -1};
  int m_nMemberSel = -1, m_nConcreteSel = -1, m_nSteelSel = -1;
  bool m_bPlotEnabled[3] = {true, true, true};
  bool m_bPrevEnabled = true, m_bNextEnabled = true;
  unsigned char m_bListsFilled = 0;

 private:
  bool WaitForData();
  void SetEdits(int from, int to);
  void FillLayerLists(int member, bool concrete_too);
  // The member and layer lists' choices into the three plots' records.
  void ApplyMemberChoice();
  int LastStage() const;
  int FirstStage() const;
  CHistoryPlots* m_pView;
  CDetailsActions* m_actions;
};
