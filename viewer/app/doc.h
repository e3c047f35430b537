// The viewer's document: one opened job, its scene graph (object 0 is the
// job's mesh) and the display state the result and display commands set.
#pragma once
#include <wx/dialog.h>
#include <wx/docview.h>

#include <wx/weakref.h>

#include <string>
#include <vector>

#include "platform/winui/toolref.h"
#include "viewer/data/object3d.h"

class CMesh3d;

// The fifteen values of the Axis Change dialog, in the dialog's order.
struct AxisSettings {
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  std::string xLabel, yLabel;
  float xTickSpacing = 0, yTickSpacing = 0;
  int xLabelInterval = 0, yLabelInterval = 0, xDigits = 0, yDigits = 0;
  unsigned char xAutoPlot = 0, yAutoPlot = 0;
  std::string graphTitle;
};

class CMirvakDoc : public wxDocument {
 public:
  CMirvakDoc();
  ~CMirvakDoc() override;

  // Loads the job through the job loader; false when it failed (the
  // framework then discards the document and its window).
  bool OnOpenDocument(const wxString& path) override;
  // Nothing to save: the viewer never writes a job.
  bool OnSaveModified() override { return true; }
  bool IsModified() const override { return false; }

  // Draws the scene into the current GL context (matrices and buffers are
  // the caller's).
  void RenderScene();
  // Viewport of the current context and the aspect kept for printing.
  void ResizeViewport(int cx, int cy);
  void InitPlotSettings();
  // Refreshes the axis copy from the scene's x-y plot settings.
  void LoadAxisSettings();
  // Hands the Axis Change dialog's values to the scene (which switches plot
  // mode on when they are valid) and redraws the views; the axis copy is
  // left as it was.
  void ApplyAxisSettings(const AxisSettings& dialogValues);
  float GetAxisXMin() const { return m_axis.xMin; }
  float GetAxisXMax() const { return m_axis.xMax; }
  float GetAxisYMin() const { return m_axis.yMin; }
  float GetAxisYMax() const { return m_axis.yMax; }
  std::string GetAxisXLabel() const { return m_axis.xLabel; }
  std::string GetAxisYLabel() const { return m_axis.yLabel; }
  float GetAxisXTickSpacing() const { return m_axis.xTickSpacing; }
  float GetAxisYTickSpacing() const { return m_axis.yTickSpacing; }
  int GetAxisXLabelInterval() const { return m_axis.xLabelInterval; }
  int GetAxisYLabelInterval() const { return m_axis.yLabelInterval; }
  int GetAxisXDigits() const { return m_axis.xDigits; }
  int GetAxisYDigits() const { return m_axis.yDigits; }
  unsigned char GetAxisXAutoPlot() const { return m_axis.xAutoPlot; }
  unsigned char GetAxisYAutoPlot() const { return m_axis.yAutoPlot; }
  std::string GetGraphTitle() const { return m_axis.graphTitle; }

  // The job's mesh (object 0 of the scene graph), or null before a load.
  CMesh3d* GetMesh() const;
  CSceneGraph3d& SceneGraph() { return m_SceneGraph; }
  // True once the job has been loaded: only then is the document the
  // active viewer document.
  bool IsLoaded() const { return m_bLoaded; }
  double GetAspect() const { return m_dAspect; }

  // The legends (overlay_link.cpp). ShowLegend opens the colour legend when
  // none is open (the result commands call it after colouring);
  // OnToggleLegend closes the open legends and opens those that were closed
  // when there is something to show; ShowLoadCase hands the shown load kind
  // and case to the mesh and opens the load-case legend.
  void ShowLegend();
  void OnToggleLegend();
  void ShowLoadCase();

  // Result families (doc_results.cpp). Each family routine checks that the
  // scene holds its data (its message and no change otherwise), colours the
  // current stage, opens the colour legend and redraws.
  void ShowDisplacements();
  void ShowReactions();
  void ShowTotalStresses();
  void ShowTotalStrains();
  void ShowPrincipalStresses();
  void ShowPrincipalStrains();
  void ShowTrussResults();
  void ShowReinforcementResults();
  void ShowBondSlip();
  void ShowMemberForces();
  void ShowMemberDeformations();
  // Support and load symbols, Gauss points and the in-scene plot off.
  void ResetResultOverlays();
  // Supports and loads on the mesh as the document has them, the supports at
  // the size of type 1.
  void RestoreSupportsAndLoads(CMesh3d& mesh);
  // Colours the displayed family again for the current stage (no check, no
  // legend), then redraws.
  void ReapplyResultFamily();
  // The contour step of ReapplyResultFamily without the redraw.
  void ReapplyContour();
  // A result command of the job menus: caption and component, then its
  // family routine; caption and component stay only when the routine shows
  // the family.
  void RunResultCommand(int number);
  void ToggleDeformations();
  void OnCrackPattern();
  void ShowMaterials();
  void OnGaussPoints();
  void OnElementTemperatures();
  void OnLoadCase(int loadCase);  // 1 to 5

  // Load-stage navigation (doc_navigation.cpp).
  void StepStageForward();
  void StepStageBack();
  // Jumps to a stage number: on the frame edition the first stage to the
  // last stage file counted, its file read as a step reads it; elsewhere
  // the stages read. A number outside gets "Wrong Load Stage No." and the
  // first stage.
  void GoToStage(int stageNumber);

  // Structure display commands (doc_structure.cpp).
  void OnCustomColor(int which);  // 0 faces, 1 wire-frame, 2 nodes
  void OnRestraint(int sizeType);  // 1 small, 2 medium, 3 large, 0 none
  void StepRestraintSizeDown();
  void StepRestraintSizeUp();
  void OnWireframe(int width);  // 2, 4 or 6
  void OnShowNodes();
  void OnShowNodeNumbers();
  void OnShowMemberNumbers();
  void OnShowMemberTypes();
  void OnShowMemberLengths();
  void StepNodeNumberSpacing(int direction);
  void StepMemberNumberSpacing(int direction);
  void StepFooterWidth(int direction);
  void ToggleFrameView2D();
  // Binds the job menus' commands and update rules to this document
  // (doc_menus.cpp); done once the job is loaded.
  void BindJobCommands();

  // Modeless tool windows of this document (live windows only).
  winui::ToolWindowRef<wxDialog> m_pLegendDlg, m_pLoadcaseDlg, m_pVideoDlg, m_pViewOptions, m_pInfoLegend;
  // The tool windows hidden while another job's window is the active one,
  // shown again when one of this job's windows is.
  std::vector<wxWeakRef<wxWindow>> m_toolWindowsAway;

  CSceneGraph3d m_SceneGraph;
  unsigned char m_bDeformed = 0;
  unsigned char m_bCrackPattern = 0;
  unsigned char m_bRecordRegion = 0;
  unsigned char m_nDrawMode = 0;
  unsigned char m_bSupports = 0;
  unsigned char m_bRestraintSmall = 0, m_bRestraintMedium = 0, m_bRestraintLarge = 0, m_bRestraintNone = 0;
  int m_nLoadKind = 0;
  int m_nLoadCase = 0;
  unsigned char m_bGaussPoints = 0;
  unsigned char m_bVideoDlgOpen = 0;
  int m_nResultFamily = 0;
  std::string m_strVariable = "        NULL DATA";
  int m_nColorMode = 0;
  int m_nPolygonMode;  // GL_LINE
  int m_nComponent = 1;
  float m_CustomColor[3] = {0.85f, 0.85f, 0.85f};
  int m_bFrameView2D = 0;
  // The stage number whose forces a shown force diagram draws (0: no
  // diagram). The model itself is held at stage 1 meanwhile; stage steps
  // start from this stage, with or without the View Options panel.
  int m_nDiagramStage = 0;
  unsigned char m_bInfoLegendClosedOnce = 0;
  // Axis copy of the in-scene x-y plot.
  AxisSettings m_axis;
  // View Options mirror flags.
  unsigned char m_bMaterials = 0, m_bMemberLengths = 0, m_bMemberNumbers = 1, m_bNodeNumbers = 1, m_bNodes = 1,
                m_bNoRestraints = 0, m_bWireMedium = 1, m_bWireThick = 0, m_bWireThin = 0, m_bCrackLines = 1,
                m_bRebarLines = 1, m_bMaxCrackWidth = 1, m_bAvgRebarStress = 0, m_bLayerLines = 0,
                m_bDiagramValues = 0, m_bMemberLines = 0, m_bDetailedReading = 1, m_bMemberTypes = 0;

 private:
  double m_dAspect = 1.0;
  bool m_bLoaded = false;
  wxDECLARE_DYNAMIC_CLASS(CMirvakDoc);
};

// The stage keys of the main view: Page Up, Up, Right, + and = step
// forward, Page Down, Left, Down and - step back; true when the key was one.
bool StepStageForKey(CMirvakDoc& doc, int keyCode);
// What every change of the current stage ends with: the displayed family
// coloured again, the View Options stage field, a shown force diagram, the
// views and the status bar.
void FinishStageChange(CMirvakDoc& doc);
// The status bar's panes for the document's current stage (when it is the
// active document).
void RefreshStageStatus(CMirvakDoc& doc);

// The document of the active job window when it is a loaded viewer
// document, else null.
CMirvakDoc* GetActiveMirvakDoc();
