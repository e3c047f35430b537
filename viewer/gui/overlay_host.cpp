/*
 * Keeps one shared finder and asks it afresh on each call; with none installed, the active
 * document is null.
 */
#include "viewer/gui/overlay_host.h"

namespace overlays {
namespace {
ActiveDocumentFinder& Finder() {
  static ActiveDocumentFinder f;
  return f;
}
}  // namespace

void SetActiveDocumentFinder(ActiveDocumentFinder finder) { Finder() = std::move(finder); }
std::shared_ptr<OverlayDocument> ActiveOverlayDocument() { return Finder() ? Finder()() : nullptr; }

}  // namespace overlays
