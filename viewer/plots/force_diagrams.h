// The shear, axial and moment diagram commands of the main view without
// their windows.
//
// A command switches its diagram on (switching the other two and the 2-D
// frame view off first) or off. Switching on copies the member array into
// the diagram members with the six end values of the stage shown (M1, M2,
// N1, N2, V1, V2 of its member end forces, unchanged) and keeps the stage's
// support reactions for the picture; the model is then held at load stage 1
// while the View Options stage box still names the stage shown, and the
// stage's displacements, elapsed time and last convergence are put back.
// Switching off reloads the stage the box names. The View Options check
// boxes of the labels are kept in step and mirrored into the document.
#pragma once
#include <string>
#include <vector>

#include "viewer/data/records.h"

class CMesh3dData;

enum class DiagramKind { Shear = 0, Axial = 1, Moment = 2 };

// View Options controls the commands touch.
namespace DiagramControl {
constexpr int kNodeNumbers = 1536, kMemberNumbers = 1537, kMemberTypes = 1538, kMemberLengths = 1539;
constexpr int kDiagramValues = 1573, kStageBox = 1550;
}  // namespace DiagramControl

// The diagram copies the picture draws.
struct CDiagramCopy {
  std::vector<Member>* members = nullptr;
  std::vector<float>* reaction_x = nullptr;
  std::vector<float>* reaction_y = nullptr;
  std::vector<float>* reaction_m = nullptr;
};

// The diagram members: the member array with the end values of the loaded
// stage's end forces (record j for member j; a member without a record gets
// zeros).
std::vector<Member> BuildDiagramMembers(const CMesh3dData& m);

// What the commands use of the panel, the document and the model.
class CDiagramHost {
 public:
  virtual ~CDiagramHost() = default;
  // The active viewer document's model (null: the command does nothing).
  virtual CMesh3dData* Model() = 0;
  virtual CDiagramCopy Copies() = 0;
  virtual unsigned char& DiagramFlag(DiagramKind kind) = 0;
  // Opens the View Options panel when it is not open.
  virtual void EnsurePanel() = 0;
  virtual bool GetCheck(int id) = 0;
  virtual void SetCheck(int id, bool checked) = 0;
  virtual void EnableControl(int id, bool enabled) = 0;
  virtual std::string GetStageText() = 0;
  virtual void SetStageText(const std::string& text) = 0;
  virtual void ApplyViewOptions() = 0;
  // Loads the stage the box names and re-applies the shown result.
  virtual void RefreshViewOptions() = 0;
  virtual bool FrameView2D() = 0;
  virtual void ToggleFrameView2D() = 0;
  // The document's label flags.
  virtual bool DiagramValuesFlag() = 0;
  virtual void SetLabelFlags(bool nodes, bool members, bool lengths, bool types) = 0;
  virtual void SetDiagramValuesFlag(bool on) = 0;
  // A diagram has come on with the forces of this stage (0-based index),
  // just before the model goes to stage 1: the stage the picture shows.
  virtual void KeepDiagramStage(int /*stageIndex*/) {}
};

class CForceDiagramCommands {
 public:
  explicit CForceDiagramCommands(CDiagramHost& host) : host_(host) {}
  void DrawShearDiagram() { Run(DiagramKind::Shear); }
  void DrawAxialDiagram() { Run(DiagramKind::Axial); }
  void DrawMomentDiagram() { Run(DiagramKind::Moment); }
  void Run(DiagramKind kind);
  // The diagram that is on, or -1.
  int ActiveDiagram();
  int m_nDiagramCounter = 0;

 private:
  CDiagramHost& host_;
};
