// UI costs per frame and glyph atlas memory.
//   CanvasFrame: a canvas of 30 labels and 20 buttons (each with its own label), one whole frame
//     (layout, input, draw list) at 1080×1920; variants where one label's text changes every frame and
//     where the pointer moves over the buttons (hover fades). Goal: ≤ 0.2 ms.
//   GlyphAtlas: the texts of the nine language files laid out at menu sizes; the atlas texels and bytes
//     they need, per language and for all nine in one atlas (a player who tries every language).
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/resources.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Measures UI work at three levels: whole canvas frames, filling a glyph atlas from language
// texts, and laying out one paragraph. The frame benchmark builds a Screenful, whose objects get
// their anchors and offsets through Place, and then alters one label or the pointer, or nothing,
// before each timed step. The atlas benchmarks send the strings from LanguageTexts through
// LayOutAll into a FontLibrary that sits on a UiAtlas, and read the sizes back afterwards. Each
// atlas pass starts from a new atlas, while the paragraph benchmark keeps one throughout.
RectLayout& Place(SceneObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
  auto& layout = object.AddComponent<RectLayout>();
  layout.SetAnchors(anchorMin, anchorMax);
  layout.SetOffsets(offsetMin, offsetMax);
  return layout;
}

// Builds the canvas in its constructor and warms it up, so a benchmark can start timing as soon as
// it has one. The labels are borrowed pointers into objects held by runtime.
struct Screenful {
  Runtime runtime;
  // Filled in creation order: 0 to 29 are the free-standing labels, 30 to 49 the button captions.
  // CanvasFrame picks its changing label by index, so this order matters.
  std::vector<RichTextLabel*> labels;

  Screenful() {
    Screen::SetSize(1080, 1920);
    SceneObject& root = runtime.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    runtime.GetSystem<UiSystem>();
    const char* texts[] = {"Settings", "Code length <b>5</b>",
                           "How to play: drag a pin into each slot of the guess row.",
                           "<color=#FFC23DFF>Achievements</color>", "Made by <link=\"about\">Tarvo</link>"};
    for (int i = 0; i < 30; ++i) {
      SceneObject& object = runtime.CreateObject("Label" + std::to_string(i), &root);
      // Anchored to the top edge, so offsets run downwards: label i takes 56 units from -60 * i,
      // leaving a gap of 4. Label 29 spans -1740 to -1796 and still fits a height of 1920.
      const float y = -60.0f * static_cast<float>(i);
      Place(object, {0, 1}, {0.5f, 1}, {40, y - 56}, {-10, y});
      auto& label = object.AddComponent<RichTextLabel>();
      label.fontSize = 40;
      label.SetText(texts[i % 5]);
      labels.push_back(&label);
    }
    for (int i = 0; i < 20; ++i) {
      SceneObject& object = runtime.CreateObject("Button" + std::to_string(i), &root);
      // The same scheme in the right half, 80 units high with gaps of 10: button 19 spans -1710 to
      // -1790.
      const float y = -90.0f * static_cast<float>(i);
      Place(object, {0.5f, 1}, {1, 1}, {10, y - 80}, {-40, y});
      auto& image = object.AddComponent<Image>();
      image.cornerRadius = 28;
      image.shadow.enabled = true;
      object.AddComponent<Button>().onClick.Subscribe([] {});
      SceneObject& text = runtime.CreateObject("Text", &object);
      // Anchors at both corners with zero offsets stretch the caption over the whole button.
      Place(text, {0, 0}, {1, 1}, {0, 0}, {0, 0});
      auto& label = text.AddComponent<RichTextLabel>();
      label.SetText("<b>Button " + std::to_string(i) + "</b>");
      label.horizontalAlignment = HorizontalAlignment::Center;
      label.verticalAlignment = VerticalAlignment::Middle;
      labels.push_back(&label);
    }
    for (int i = 0; i < 5; ++i) runtime.Step(1.0 / 60.0);  // glyphs rasterised, layouts cached
  }
};

void CanvasFrame(benchmark::State& state) {
  Screenful screen;
  const int variant = static_cast<int>(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // The number differs from the previous frame's each time, so the label gets a new text in each
    // iteration. It wraps after 99, which keeps the text at one or two digits.
    if (variant == 1) screen.labels[3]->SetText("Turn " + std::to_string(frame % 100));
    // Moves the pointer 7 units per frame along x = 800, over the button column. y starts at 1893,
    // falls to 101 at frame 257, then wraps to 1894 at frame 258.
    if (variant == 2)
      screen.runtime.GetInput().PointerHover({800.0f, 1900.0f - static_cast<float>((frame * 7) % 1800)});
    screen.runtime.Step(1.0 / 60.0);
  }
  // Read once after the loop, so it describes the last frame's draw list.
  state.counters["quads"] = static_cast<double>(screen.runtime.GetSystem<UiSystem>().GetDrawList().Quads().size());
  state.SetLabel(variant == 0 ? "unchanged" : variant == 1 ? "one label changes" : "pointer moving");
}
BENCHMARK(CanvasFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The names are both the suffixes of the text files and the entries that GlyphAtlasPerLanguage
// picks by index. Its DenseRange(0, 8) has to match the nine entries here.
const char* const kLanguages[] = {"en", "de", "fr", "es", "it", "pt", "tr", "rus", "nl"};

// Returns the text of each child of the document's root element. A file that cannot be loaded or
// parsed gives an empty list, so that language then adds nothing to the counters and no error is
// raised.
std::vector<std::string> LanguageTexts(const char* language) {
  std::vector<std::string> texts;
  const auto xml = Resources::LoadText(std::string("text_") + language);
  if (!xml) return texts;
  pugi::xml_document document;
  if (!document.load_string(xml->c_str())) return texts;
  for (pugi::xml_node node : document.document_element().children()) texts.emplace_back(node.text().get());
  return texts;
}

// Every text of the given languages at the menu's sizes (body 48, titles 72, small 36 reference pixels).
void LayOutAll(FontLibrary& fonts, const std::vector<const char*>& languages, float scale) {
  TextLayoutSettings settings;
  settings.scale = scale;
  // The box is scaled by hand to match settings.scale, so lines have the same room relative to
  // their glyphs at either size: 900 x 2000 becomes 450 x 1000 at scale 0.5.
  settings.boxSize = Vec2(900.0f, 2000.0f) * scale;
  for (const char* language : languages)
    for (const std::string& text : LanguageTexts(language))
      for (float size : {36.0f, 48.0f, 72.0f}) {
        settings.fontSize = size;
        LayOutText(fonts, ParseRichText(text), settings);
      }
}

void GlyphAtlas(benchmark::State& state) {
  // The first argument picks the scale and the second the languages, so {0, 1} means all nine at
  // half scale.
  const float scale = state.range(0) == 0 ? 0.5f : 1.0f;  // 540×960 or 1080×1920
  const bool allNine = state.range(1) == 1;
  std::size_t glyphs = 0, texels = 0, bytes = 0;
  for (auto _ : state) {
    // A new atlas and library per pass, so glyphs are never carried over from the pass before. The
    // library is built on the atlas and has to be declared after it, so that it is destroyed
    // first.
    UiAtlas atlas(512, 4096);
    FontLibrary fonts(atlas);
    if (allNine) {
      LayOutAll(fonts, {std::begin(kLanguages), std::end(kLanguages)}, scale);
    } else {
      LayOutAll(fonts, {"en"}, scale);
    }
    // Overwritten on each pass, so the counters report the last one. They are copied out here
    // because atlas and fonts end with the iteration.
    glyphs = fonts.GlyphCount();
    texels = fonts.GlyphTexels();
    bytes = atlas.ByteSize();
  }
  state.counters["glyphs"] = static_cast<double>(glyphs);
  // Counts one byte per glyph texel, whereas atlasKiB below comes from the atlas's own byte size.
  state.counters["glyphKiB"] = static_cast<double>(texels) / 1024.0;
  state.counters["atlasKiB"] = static_cast<double>(bytes) / 1024.0;
  state.SetLabel(std::string(allNine ? "nine languages" : "English") +
                 (scale < 1.0f ? " at 540x960" : " at 1080x1920"));
}
BENCHMARK(GlyphAtlas)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Each language in an atlas of its own: what one language costs.
void GlyphAtlasPerLanguage(benchmark::State& state) {
  const char* language = kLanguages[state.range(0)];
  std::size_t texels = 0, glyphs = 0;
  for (auto _ : state) {
    UiAtlas atlas(512, 4096);
    FontLibrary fonts(atlas);
    LayOutAll(fonts, {language}, 1.0f);
    texels = fonts.GlyphTexels();
    glyphs = fonts.GlyphCount();
  }
  state.counters["glyphs"] = static_cast<double>(glyphs);
  state.counters["glyphKiB"] = static_cast<double>(texels) / 1024.0;
  state.SetLabel(std::string(language) + " at 1080x1920");
}
BENCHMARK(GlyphAtlasPerLanguage)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Iterations(2);

// Laying out one paragraph from scratch (what a changed label costs once).
void LabelLayout(benchmark::State& state) {
  // Atlas, fonts and parsed text are made once outside the loop, so neither parsing nor setting up
  // the atlas is timed, and the iterations share the same font library.
  UiAtlas atlas(512, 4096);
  FontLibrary fonts(atlas);
  const StyledText text = ParseRichText(
      "Drag a pin from the palette into each <b>slot</b> of the guess row, then press the button. "
      "A <color=#FFFFFF>white</color> peg: right colour in the right slot.");
  TextLayoutSettings settings;
  settings.boxSize = {900.0f, 600.0f};
  for (auto _ : state) benchmark::DoNotOptimize(LayOutText(fonts, text, settings));
}
BENCHMARK(LabelLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
