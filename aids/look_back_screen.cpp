/*
 * Shows the last finished game row by row and, beneath it, the game the solver plays against the
 * same secret. Open reads the saved record, starts a search on the empty board and builds the
 * lines, with a note in place of the solver's game. OnFrame then polls the search, scores each
 * guess against the secret and starts the next search with the longer list of rows. Once that game
 * ends, the whole content is built again with the solver's lines.
 */
#include "aids/look_back_screen.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "aids/hint_search.h"
#include "board/pin_symbol.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/preference_store.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/vertical_layout.h"
#include "localization/text_manager.h"
#include "rules/save_game.h"
#include "widgets/widgets.h"

namespace aids {

namespace {

namespace ui = engine::ui;
using engine::SceneObject;
using Tarvo::Localization::TextManager;
using Tarvo::Solver::Code;
using Tarvo::Solver::CodeSpace;

// The columns of a line, in reference pixels from its left edge (the content is about 970 wide).
constexpr float kNumberRight = 58.0f;
// Pin, peg and text columns share one line, so a change to one has to leave room for the next.
// Five pins end at 74 + 4 * 58 + 50 = 356, left of the pegs at 376.
constexpr float kPinsLeft = 74.0f;
constexpr float kPinSize = 50.0f;
constexpr float kPinPitch = 58.0f;
constexpr float kPegsLeft = 376.0f;
constexpr float kPegSize = 22.0f;
// Five pegs end at 376 + 4 * 29 + 22 = 514, short of the codes column at 530.
constexpr float kPegPitch = 29.0f;
constexpr float kCodesLeft = 530.0f;
constexpr float kCodesRight = 800.0f;
constexpr float kBitsRight = 900.0f;
constexpr float kMarkLeft = 922.0f;
constexpr float kMarkSize = 22.0f;
constexpr float kLineHeight = 66.0f;
constexpr float kTextSize = 38.0f;
constexpr float kHeadSize = 30.0f;

std::string Text(const std::string& key) {
  // Without a text manager the label shows the undefined text instead of the screen failing.
  const TextManager* texts = TextManager::Instance();
  return texts ? texts->GetText(key) : std::string(TextManager::kUndefined);
}

using widgets::Box;

// A one-line label showing text as given; a long one shrinks further (to 60 %) than a scene's labels do.
ui::RichTextLabel& Label(SceneObject& object, const std::string& text, float size, engine::Color colour,
                         ui::HorizontalAlignment h) {
  ui::RichTextLabel& label = widgets::Text(object, size, colour, h);
  label.fontSizeMin = size * 0.6f;
  // A long text is meant to shrink on its one line; AddNote switches wrapping back on for its
  // sentences.
  label.enableWordWrapping = false;
  label.SetText(text);
  return label;
}

// A round dot of a colour, centred on x (from the line's left) in the line's middle.
ui::Image& Dot(engine::Runtime& runtime, const std::string& name, SceneObject& line, float left, float size,
               engine::Color colour) {
  // left is the dot's left edge. Vertically it reaches half its size to either side of the line's
  // middle, and a corner radius of half the size makes the square a circle.
  SceneObject& object =
      Box(runtime, name, line, {0.0f, 0.5f}, {0.0f, 0.5f}, {left, -0.5f * size}, {left + size, 0.5f * size});
  ui::Image& image = widgets::Rounded(object, colour, 0.5f * size);
  image.raycastTarget = false;
  return image;
}

// The symbol of a colour index as a white sprite with its shape in the alpha, made once per colour and screen.
engine::TextureRef SymbolSprite(std::vector<engine::TextureRef>& sprites, int index) {
  // The first call makes empty places; later calls find the size unchanged and keep the sprites
  // already made. The index must lie below kShapeCount, which AddLine checks.
  sprites.resize(PinSymbol::kShapeCount);
  engine::TextureRef& sprite = sprites[static_cast<std::size_t>(index)];
  if (!sprite) {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> rgba;
    // White pixels let the image's colour decide the ink, while the coverage gives only the shape.
    for (std::uint8_t alpha : PinSymbol::Coverage(index, kSize)) rgba.insert(rgba.end(), {255, 255, 255, alpha});
    sprite = engine::Texture::Create(kSize, kSize, engine::TextureFormat::RGBA8, rgba);
  }
  return sprite;
}

}  // namespace

void LookBackScreen::OnFirstFrame() {
  if (panel.IsLive() && panel->ActiveSelf()) panel->SetActive(false);
}

void LookBackScreen::OnDestroy() {
  // Stop also joins a worker thread, so none is left running for a destroyed screen. The wait is
  // short, as the worker looks at the stop flag between steps.
  if (*_search) (*_search)->Stop();
}

void LookBackScreen::RemapReferences(const engine::CopyMap& map) {
  map.Remap(panel);
  map.Remap(content);
}

// Opens the panel even when there is no game to show; the result tells the caller whether there
// was one.
bool LookBackScreen::Open() {
  engine::PreferenceStore& prefs = engine::Prefs();
  // Everything from an earlier opening goes first, and the old search is stopped, so that none of
  // its guesses can end up in the new game.
  _review = std::nullopt;
  _solverRows->clear();
  _solverLines->clear();
  _solverDone = false;
  if (*_search) (*_search)->Stop();
  if (prefs.HasKey(SaveGame::kLastFinishedKey)) {
    // A record that cannot be read, or that ReviewOf refuses, leaves _review empty and gives the
    // same note as having no record.
    if (const std::optional<SaveGame> game = SaveGame::FinishedFromJson(prefs.GetString(SaveGame::kLastFinishedKey)))
      _review = ReviewOf(*game);
  } else {
    engine::log::Info("[LookBackScreen] No finished game is kept yet");
  }
  if (panel.IsLive()) panel->SetActive(true);
  if (_review->has_value()) {
    const GameReview& review = **_review;
    const CodeSpace space(review.codeLength, review.colours);
    // Created at the first need and reused, since Start can be called again and again on one
    // HintSearch.
    if (!*_search) _search = std::make_shared<HintSearch>();
    (*_search)->Start(space, {}, 0);
  } else {
    // Nothing to search for, so OnFrame has no work.
    _solverDone = true;
  }
  // The player's lines appear at once, without waiting for the solver.
  Build();
  return _review->has_value();
}

void LookBackScreen::Close() {
  // The solver's game is not resumed later: the next Open clears its rows and starts from the
  // empty board.
  if (*_search) (*_search)->Stop();
  if (panel.IsLive()) panel->SetActive(false);
}

void LookBackScreen::OnFrame() {
  // After Close the solver's game may still be unfinished, so the open check is needed besides the
  // done flag.
  if (!IsOpen() || *_solverDone || !*_search || !_review->has_value()) return;
  const std::optional<HintSearch::Found> found = (*_search)->Poll();
  if (!found) {
    GetRuntime().RequestFrame();  // the search is still working: keep polling it even when nothing else moves
    return;
  }
  const GameReview& review = **_review;
  // Built with the same length and colours as in Open, so that the search's codes and the secret
  // belong to the same space.
  const CodeSpace space(review.codeLength, review.colours);
  const std::optional<Code> secret = space.Find(review.secret);
  // No guess means that no code agrees with the rows so far, so the game cannot go on.
  bool done = !found->guess || !secret;
  if (!done) {
    // The guess gets the clue the secret would give it, and the next search narrows the codes with
    // it.
    _solverRows->push_back({*found->guess, space.Score(*found->guess, *secret)});
    // Ends on a hit or when the board is full: with 10 rows, a tenth guess that misses is the
    // last. A board stored with 0 rows still allows one guess.
    done = *found->guess == *secret || static_cast<int>(_solverRows->size()) >= std::max(review.rows, 1);
  }
  if (!done) {
    (*_search)->Start(space, *_solverRows, _solverRows->size());
    GetRuntime().RequestFrame();
    return;
  }
  // Figures are worked out once for the finished game, not after each guess.
  _solverLines = LinesOf(space, *_solverRows);
  _solverDone = true;
  // Replaces the thinking note with the solver's lines.
  Build();
}

// [SECTION] the lines

SceneObject& LookBackScreen::NewLine(const std::string& name, float height) {
  // Spans the full width of the content but always sits at its top; the lines only get their
  // places when Build arranges the layout. Content must be live, which Build checks.
  return Box(GetRuntime(), name, *content, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -height}, {0.0f, 0.0f});
}

void LookBackScreen::AddHeading(const std::string& key) {
  SceneObject& line = NewLine("Heading", 76.0f);
  SceneObject& text = Box(GetRuntime(), "Text", line, {0, 0}, {1, 1}, {8.0f, 0.0f}, {-8.0f, 0.0f});
  Label(text, "<b>" + Text(key) + "</b>", 42.0f, textColour, ui::HorizontalAlignment::Left);
}

void LookBackScreen::AddColumnHeads() {
  engine::Runtime& runtime = GetRuntime();
  SceneObject& line = NewLine("Column Heads", 44.0f);
  const engine::Color dim = {textColour.r, textColour.g, textColour.b, 0.6f};
  // The key serves as both object name and text key. Both anchors are on the line's left edge, so
  // left and right are pixels from there, as in AddLine.
  auto head = [&](const char* key, float left, float right, ui::HorizontalAlignment h) {
    SceneObject& object = Box(runtime, key, line, {0, 0}, {0, 1}, {left, 0.0f}, {right, 0.0f});
    Label(object, Text(key), kHeadSize, dim, h);
  };
  head("txtLookBackGuess", kPinsLeft, kPegsLeft - 12.0f, ui::HorizontalAlignment::Left);
  head("txtLookBackClues", kPegsLeft, kCodesLeft - 8.0f, ui::HorizontalAlignment::Left);
  head("txtLookBackCodes", kCodesLeft, kCodesRight, ui::HorizontalAlignment::Center);
  head("txtLookBackBits", kCodesRight, kBitsRight, ui::HorizontalAlignment::Right);
}

void LookBackScreen::AddLine(int number, const ReviewLine& row) {
  engine::Runtime& runtime = GetRuntime();
  SceneObject& line = NewLine("Line " + std::to_string(number), kLineHeight);
  SceneObject& numberBox = Box(runtime, "Number", line, {0, 0}, {0, 1}, {0.0f, 0.0f}, {kNumberRight, 0.0f});
  Label(numberBox, std::to_string(number), kTextSize, textColour, ui::HorizontalAlignment::Right);

  // Read as the line is built, so a changed setting shows at the next Build.
  const bool symbols = PinSymbol::Shown();
  for (std::size_t slot = 0; slot < row.guess.size(); ++slot) {
    const std::int32_t colour = row.guess[slot];
    // A colour index outside the palette gets a plain grey pin instead of reading past the array.
    const engine::Color fill = colour >= 0 && static_cast<std::size_t>(colour) < pinColours.size()
                                   ? pinColours[static_cast<std::size_t>(colour)]
                                   : engine::Color(0.55f, 0.55f, 0.56f);
    ui::Image& pin = Dot(runtime, "Pin " + std::to_string(slot), line, kPinsLeft + kPinPitch * static_cast<float>(slot),
                         kPinSize, fill);
    pin.outlineColor = {0.0f, 0.0f, 0.0f, 0.4f};  // a white pin on the light card needs its rim
    pin.outlineWidth = 3.0f;
    // Keeps the index inside the sprite list; a colour without a shape shows its pin alone.
    if (symbols && colour >= 0 && colour < PinSymbol::kShapeCount) {
      // As on the board: about 0.63 of the head's radius.
      const float half = 0.315f * kPinSize;
      // Child of the pin and anchored to its centre, reaching 0.315 * 50 = 15.75 pixels each way.
      SceneObject& symbol =
          Box(runtime, "Symbol", pin.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-half, -half}, {half, half});
      auto& print = symbol.AddComponent<ui::Image>();
      print.sprite = SymbolSprite(*_sprites, colour);
      // With no ink set for the colour, the symbol is printed nearly black.
      print.color = static_cast<std::size_t>(colour) < pinInks.size() ? pinInks[static_cast<std::size_t>(colour)]
                                                                      : engine::Color(0.05f, 0.05f, 0.06f);
      print.raycastTarget = false;
    }
  }
  // Dark pegs first, then white, as the board lays them; a place without a peg is a small faint dot.
  const int length = static_cast<int>(row.guess.size());
  // There are as many places as slots. One exact and two misplaced in a row of four give dark,
  // white, white and a faint dot.
  for (int p = 0; p < length; ++p) {
    const bool dark = p < row.exact;
    const bool white = !dark && p < row.exact + row.misplaced;
    const float size = dark || white ? kPegSize : 0.4f * kPegSize;
    // Shifts the smaller dot so that its centre stays on the peg grid: it is 0.4 * 22 = 8.8 wide
    // and moves right by 6.6.
    const float left = kPegsLeft + kPegPitch * static_cast<float>(p) + 0.5f * (kPegSize - size);
    ui::Image& peg = Dot(runtime, "Peg " + std::to_string(p), line, left, size,
                         dark    ? pegDark
                         : white ? pegWhite
                                 : engine::Color(0.0f, 0.0f, 0.0f, 0.18f));
    if (white) {
      peg.outlineColor = {0.0f, 0.0f, 0.0f, 0.55f};
      peg.outlineWidth = 3.0f;
    }
  }
  SceneObject& codes = Box(runtime, "Codes", line, {0, 0}, {0, 1}, {kCodesLeft, 0.0f}, {kCodesRight, 0.0f});
  Label(codes, std::to_string(row.codesBefore) + " \u2192 " + std::to_string(row.codesAfter), kTextSize, textColour,
        ui::HorizontalAlignment::Center);
  SceneObject& bits = Box(runtime, "Bits", line, {0, 0}, {0, 1}, {kCodesRight, 0.0f}, {kBitsRight, 0.0f});
  Label(bits, FormatBits(row.bits, TextManager::GetSelectedLanguage()), kTextSize, textColour,
        ui::HorizontalAlignment::Right);
  // Marks a guess that the clues before it had already ruled out; the note at the end of the
  // content explains the dot.
  if (!row.couldBeCode) Dot(runtime, "Mark", line, kMarkLeft, kMarkSize, markColour);
}

void LookBackScreen::AddNote(const std::string& text, bool withMark) {
  engine::Runtime& runtime = GetRuntime();
  SceneObject& line = NewLine("Note", 64.0f);
  // The text starts 40 pixels after the mark's left edge, clear of the 22 pixel dot.
  const float left = withMark ? kPinsLeft + 40.0f : 8.0f;
  if (withMark) Dot(runtime, "Mark", line, kPinsLeft, kMarkSize, markColour);
  SceneObject& box = Box(runtime, "Text", line, {0, 0}, {1, 1}, {left, 0.0f}, {-8.0f, 0.0f});
  ui::RichTextLabel& label = Label(box, text, kHeadSize + 2.0f, textColour, ui::HorizontalAlignment::Left);
  // Has to follow Label, which turns wrapping off.
  label.enableWordWrapping = true;
}

// Rebuilds everything from _review and the solver's lines, so it can be called again whenever
// either changes.
void LookBackScreen::Build() {
  if (!content.IsLive()) return;
  // Destroyed children stay in the list until the frame ends, so the count holds during the loop,
  // and a second Build in the same frame has to skip those already marked.
  for (int i = 0; i < content->ChildCount(); ++i)
    if (!content->GetChild(i)->IsMarkedForRemoval()) {
      content->GetChild(i)->SetActive(false);  // out of the layout now, gone at the end of the frame
      GetRuntime().Destroy(*content->GetChild(i));
    }
  if (!_review->has_value()) {
    AddNote(Text("txtLookBackNone"), false);
    return;
  }
  const GameReview& review = **_review;
  AddHeading("txtLookBackYours");
  AddColumnHeads();
  for (std::size_t r = 0; r < review.player.size(); ++r) AddLine(static_cast<int>(r) + 1, review.player[r]);
  AddHeading("txtLookBackSolver");
  if (*_solverDone) {
    AddColumnHeads();
    for (std::size_t r = 0; r < _solverLines->size(); ++r) AddLine(static_cast<int>(r) + 1, (*_solverLines)[r]);
  } else {
    AddNote(Text("txtLookBackThinking"), false);
  }
  AddNote(Text("txtLookBackMark"), true);
  // Done last, when all new lines exist; until then they lie on top of each other.
  if (auto* layout = content->GetComponent<ui::VerticalLayout>()) layout->Arrange();
}

}  // namespace aids
