// What the drawing reads and changes of the View Options panel of the mesh's
// own document. The application's View Options panel implements it and hands
// it to the mesh when the panel is created (and null when it goes); a mesh
// without a panel draws with the defaults the methods name: no layer
// outlines, no playback stop, no diagram values, the stage control's
// deformation factor as the diagram scale.
#pragma once
#include <string>

class CViewOptionsPanel {
 public:
  virtual ~CViewOptionsPanel() = default;
  // The visible "Layer Lines" check box: outlines of the concrete layers of
  // the deformed frame.
  virtual int GetLayerLines() const = 0;
  // The "Show Next Yielding" flag: playback runs until a bar yields.
  virtual bool IsNextYieldingArmed() const = 0;
  virtual void SetNextYieldingArmed(bool armed) = 0;
  // The text of the "Show Next Yielding" button.
  virtual void SetNextYieldingText(const std::string& text) = 0;
  // Starts (non-zero) or stops automatic stage playback; stopping also sets
  // the play button back to "Play".
  virtual void SetPlaying(int playing) = 0;
  // The check box "Diagram Values (kN && m)": print the support reactions and
  // the start values of the member force diagrams.
  virtual int GetDiagramValues() const { return 0; }
  // The edit box of "Deformation And Diagram Scale" (the user's deformation
  // factor); below 0 when the panel has no value yet.
  virtual float GetDiagramScale() const { return -1.0f; }
};
