/*
 * Holds the one atlas that fonts and shapes share, and resets it at the start of a frame once it
 * has filled up.
 */
#include "engine/ui/ui_resources.h"

namespace engine::ui {

UiResources::UiResources() : _atlas(512, 4096), _shapes(_atlas) {}

UiResources& UiResources::Get() {
  static UiResources resources;
  return resources;
}

FontLibrary& UiResources::Fonts() {
  if (!_fonts) _fonts = std::make_unique<FontLibrary>(_atlas);
  return *_fonts;
}

void UiResources::BeginFrame() {
  if (_atlas.IsFull()) _atlas.Reset();
}

}  // namespace engine::ui
