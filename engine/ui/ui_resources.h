// UiResources: what every UI of the run shares: the atlas (glyphs and shape tiles), the font library and
// the shape cache. Made on first use (the font is looked up then) and kept until the process ends.
#pragma once

#include <memory>

#include "engine/ui/font_library.h"
#include "engine/ui/shape_cache.h"
#include "engine/ui/ui_atlas.h"

namespace engine::ui {

class UiResources {
 public:
  static UiResources& Get();  // the shared set

  UiAtlas& Atlas() { return _atlas; }
  FontLibrary& Fonts();  // loads the font on first use
  ShapeCache& Shapes() { return _shapes; }
  void BeginFrame();  // clears an atlas that filled up during the last frame

 private:
  UiResources();
  UiAtlas _atlas;
  ShapeCache _shapes;
  std::unique_ptr<FontLibrary> _fonts;
};

}  // namespace engine::ui
