// What the drawing reads and changes of the View Options panel of the mesh's
// own document. The application's View Options panel implements it and hands
// it to the mesh when the panel is created (and null when it goes); a mesh
// without a panel draws with the defaults the methods name: no layer
// outlines, no playback stop.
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
};
