// UiSystem: the UI's part of the frame (engine/core/runtime.h, phases 3 and 8).
//
// Input phase (it runs before every other system's input hook): lays out the active canvases, then gives
// the UI the pointer first. A touch that begins over a blocking element (an interactable widget, an Image
// with raycastTarget, a clickable label, a scroll list) is claimed (Input::Claim), so game components never
// see it; the element under it gets press, drag and release (a release over it is a click). A drag that
// starts on a widget inside a scroll list and moves further than a few pixels becomes a scroll, unless the
// widget keeps drags (a slider). Hover follows Input::PointerPosition(). Keyboard: Tab / Shift+Tab move the
// focus in tree order, the arrows move it spatially (a focused slider takes Left/Right), Enter and Space
// activate; the focus ring shows once the keyboard was used and hides on the next touch. A modal surface
// (OpenModal) keeps the keyboard to itself while it is shown.
//
// Render phase: builds one draw list, world labels first, then canvases by sortOrder, each tree in child
// order (later children on top), and the focus ring last, and hands it to the backend that registered with
// SetSubmitter (engine/ui/gl/). Hidden objects (SetActive(false)) are neither drawn nor hit, nor their children.
#pragma once

#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_element.h"

namespace engine::ui {

class Canvas;
class Image;
class Selectable;
class ScrollList;
class VerticalLayout;
class WorldRichTextLabel;

class UiSystem : public RuntimeSystem {
 public:
  static constexpr int kOrder = -100;  // before physics (100): the UI claims touches first
  using Submitter = std::function<void(const DrawList&)>;

  int Order() const override { return kOrder; }
  void OnInput(Runtime& runtime) override;                   // layout, pointer, hover, wheel, keys
  void OnRender(Runtime& runtime) override;                  // the draw list, then the submitter
  void OnSceneLoaded(Runtime& runtime, int scene) override;  // forgets presses, hover and focus of the old scene

  const DrawList& GetDrawList() const { return _drawList; }                      // the list of the last render phase
  void SetSubmitter(Submitter submitter) { _submitter = std::move(submitter); }  // the drawing backend
  Selectable* Focused() const;  // the widget with the keyboard focus, or nullptr
  bool IsFocusVisible() const { return _focusVisible; }
  void SetFocus(Selectable* selectable, bool showRing = true);  // nullptr clears it
  std::vector<Selectable*> FocusOrder() const;                  // focusable widgets in Tab order (from the last layout)
  bool IsPointerOverUi(Vec2 screenPoint) const;                 // a blocking element is there (last layout)

  // A modal surface (a dialog over everything): while it is active and not removed, Tab, the arrows, Enter and
  // Space reach only the widgets inside it, and the frame's keys go no further (Input::ClaimKeys), so nothing
  // behind it reacts to the keyboard. Once it is laid out the focus moves to its first widget (the ring shows if
  // the keyboard was in use); when it is hidden or removed the focus returns to the widget focused before it
  // opened. The last one opened is on top. Its blocking Image keeps touches from what lies behind.
  void OpenModal(SceneObject& surface);
  SceneObject* ActiveModal();                                   // the one on top, or nullptr
  Component* HitTest(Vec2 screenPoint) const;                   // the topmost blocking element there, or nullptr

  // Active canvases and world labels join and leave here (their OnEnable/OnDisable), so the frame never
  // searches the scene for them.
  void AddCanvas(Canvas& canvas) { _canvases.push_back(&canvas); }
  void RemoveCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }
  void AddWorldLabel(WorldRichTextLabel& label) { _worldLabels.push_back(&label); }
  void RemoveWorldLabel(WorldRichTextLabel& label) { std::erase(_worldLabels, &label); }

 private:
  enum class Pass : std::uint8_t { Layout, Draw };
  struct Target {
    Ref<Component> component;
    UiRect rect;
    UiRect clip;
    Vec2 scale{1.0f};
    Ref<ScrollList> scroll;  // the nearest scroll list around it
  };
  struct Focusable {
    Ref<Selectable> selectable;
    UiRect rect;
    UiRect clip;
    Vec2 scale{1.0f};
    Ref<ScrollList> scroll;
    float radius = 0.0f;  // corner radius of its look, screen pixels
  };
  struct Press {
    int fingerId = 0;
    Ref<Component> target;
    Ref<ScrollList> scroll;
    Vec2 start{0.0f};
    bool scrolling = false;  // the scroll list took the drag
  };

  // What a UI object's components are, found once (dynamic casts are the walk's main cost) and reused
  // while its components stay the same ones (same addresses, same types).
  struct Node {
    std::vector<std::pair<const Component*, const std::type_info*>> signature;
    RectLayout* layout = nullptr;
    const Canvas* canvas = nullptr;
    VerticalLayout* stack = nullptr;
    ScrollList* scroll = nullptr;
    const Image* image = nullptr;
    Selectable* selectable = nullptr;
    std::vector<std::pair<Component*, UiGraphic*>> graphics;
    std::vector<std::pair<Component*, UiPointerTarget*>> targets;
    std::uint64_t seen = 0;
  };
  const Node& NodeOf(SceneObject& object);
  void Collect(Runtime& runtime, Pass pass);
  void Visit(SceneObject& object, const UiFrame& parent, const UiRect& clip, float alpha, ScrollList* scroll,
             Pass pass);
  const Target* FindTarget(Vec2 point) const;
  void HandlePointer(Runtime& runtime);
  void HandleHover(Runtime& runtime);
  void HandleWheel(Runtime& runtime);
  void HandleKeys(Runtime& runtime);
  struct Modal {
    Ref<SceneObject> surface;
    Ref<Selectable> before;  // focused when it opened
    bool entered = false;    // the focus went into it
  };
  bool InModal(const SceneObject& surface, const Selectable& selectable) const;
  void PruneModals();
  void EnterModal();
  void MoveFocusInOrder(int direction);
  void MoveFocusSpatially(Vec2 direction);
  void FocusChanged();
  const Focusable* FindFocusable(const Selectable* selectable) const;
  void DrawFocusRing();

  std::vector<Target> _targets;
  std::vector<Focusable> _focusables;
  std::vector<Press> _presses;
  std::vector<Ref<ScrollList>> _scrollLists;
  std::vector<Modal> _modals;  // open ones, the top one last
  Ref<Component> _hovered;
  Ref<Selectable> _focused;
  bool _focusVisible = false;
  DrawList _drawList;
  std::uint64_t _drawnFingerprint = 0;  // of the list drawn in the frame before
  Submitter _submitter;
  UiDrawContext* _context = nullptr;  // during the draw pass
  std::unordered_map<const SceneObject*, Node> _nodes;
  std::vector<Canvas*> _canvases;                 // enabled ones, in the order they were enabled
  std::vector<WorldRichTextLabel*> _worldLabels;  // enabled ones
  std::uint64_t _walk = 0;                        // counts walks; nodes unseen for long are dropped
  float _lookDelta = 0.0f;                        // unscaled seconds for the looks, during the draw pass
};

}  // namespace engine::ui
