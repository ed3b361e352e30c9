/*
 * Drives the UI from one tree walk that runs in the input phase and again in the render phase.
 * Collect visits the root canvases by sortOrder and rebuilds flat lists of pointer targets,
 * focusable widgets and scroll lists; in the draw pass the same walk also emits the graphics. Hit
 * tests and focus moves read those lists, so the walk must run before them and again once a
 * listener may have changed the layout. Presses, hover, focus and the modal stack outlive a walk;
 * they hold Refs that are resolved again when used, since a widget can go in between. Screen y
 * grows upwards.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_theme.h"
#include "engine/ui/vertical_layout.h"
#include "engine/ui/world_rich_text_label.h"

// [SECTION] layout walk   [SECTION] pointer   [SECTION] keyboard and focus   [SECTION] drawing

namespace engine::ui {

namespace {

UiRect ScreenBounds() {
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// Starts at the parent, so a canvas does not count itself. Collect uses this to keep nested
// canvases out of its root list: Visit reaches them through their parents, and they would
// otherwise be walked twice.
bool HasCanvasAbove(const SceneObject& object) {
  for (const SceneObject* o = object.Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return true;
  return false;
}

// In pixels: 0.06 inch, but at least 8. At 400 dpi that is 24 pixels; at 96 dpi 0.06 inch would be
// 5.76, so 8 applies.
float DragThreshold() {
  return std::max(8.0f, Screen::Dpi() * 0.06f);
}

}  // namespace

// [SECTION] layout walk

const UiSystem::Node& UiSystem::NodeOf(SceneObject& object) {
  // Creates an empty node on first sight. References into an unordered_map survive later
  // insertions, so the returned node stays valid while Visit goes on to add the nodes of the
  // children.
  Node& node = _nodes[&object];
  node.seen = _walk;
  const auto count = static_cast<std::size_t>(object.ComponentCount());
  bool same = node.signature.size() == count;
  for (std::size_t i = 0; same && i < count; ++i) {
    const Component& component = object.GetComponentAt(static_cast<int>(i));
    // The type is compared as well as the address, because a new component can be allocated where
    // a removed one was.
    same = node.signature[i].first == &component && *node.signature[i].second == typeid(component);
  }
  if (same) return node;
  // Starting from an empty node drops the pointers to components that may be gone; it also wipes
  // the walk stamp, which is why that is set again.
  node = Node{};
  node.seen = _walk;
  for (std::size_t i = 0; i < count; ++i) {
    Component& component = object.GetComponentAt(static_cast<int>(i));
    node.signature.emplace_back(&component, &typeid(component));
    // For the single-component kinds the first match wins. Graphics and targets gather all matches
    // in component order, and one component can be in several of these fields.
    if (!node.layout) node.layout = dynamic_cast<RectLayout*>(&component);
    if (!node.canvas) node.canvas = dynamic_cast<const Canvas*>(&component);
    if (!node.stack) node.stack = dynamic_cast<VerticalLayout*>(&component);
    if (!node.scroll) node.scroll = dynamic_cast<ScrollList*>(&component);
    if (!node.image) node.image = dynamic_cast<const Image*>(&component);
    if (!node.selectable) node.selectable = dynamic_cast<Selectable*>(&component);
    if (auto* graphic = dynamic_cast<UiGraphic*>(&component)) node.graphics.emplace_back(&component, graphic);
    if (auto* target = dynamic_cast<UiPointerTarget*>(&component)) node.targets.emplace_back(&component, target);
  }
  return node;
}

// Pointers into _targets or _focusables, such as those from FindTarget and FindFocusable, are
// invalid after this call.
void UiSystem::Collect(Runtime& runtime, Pass pass) {
  _targets.clear();
  _focusables.clear();
  _scrollLists.clear();
  ++_walk;
  (void)runtime;
  // The walk runs over this local list, so a canvas that joins or leaves _canvases meanwhile does
  // not upset the iteration.
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : _canvases)
    if (!HasCanvasAbove(canvas->Owner())) canvases.push_back(canvas);
  // Stable, so canvases with equal sortOrder keep the order in which they were enabled, and the
  // later one lies on top.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* canvas : canvases) Visit(canvas->Owner(), {}, canvas->ScreenRect(), 1.0f, nullptr, pass);
  // Under a modal surface only its own widgets take the focus.
  PruneModals();
  // Filtering comes after the pruning: a surface that has just closed must not limit the focus any
  // more, and the focus it hands back is looked up in the unfiltered list.
  if (const SceneObject* modal = ActiveModal())
    std::erase_if(_focusables, [&](const Focusable& entry) {
      const Selectable* selectable = entry.selectable.Get();
      return !selectable || !InModal(*modal, *selectable);
    });
  // Sweeps every 600 walks. At walk 1800 a node last seen at 1100 goes (1700 < 1800), while one
  // seen at 1200 stays until a later sweep. This also clears the entries of destroyed objects,
  // which are keyed by address alone.
  if (_walk % 600 == 0) std::erase_if(_nodes, [this](const auto& entry) { return entry.second.seen + 600 < _walk; });
}

// Handles the object before its children, so parents are drawn first and stand earlier in the
// lists. Returning early for an inactive object skips its whole subtree.
void UiSystem::Visit(SceneObject& object, const UiFrame& parent, const UiRect& clip, float alpha, ScrollList* scroll,
                     Pass pass) {
  if (!object.ActiveSelf() || object.IsMarkedForRemoval()) return;
  const Node& node = NodeOf(object);
  // The stack and the scroll list do their work before any frame below is computed, so this walk
  // already uses the results.
  if (node.stack && node.stack->Enabled()) node.stack->Arrange();
  ScrollList* ownScroll = node.scroll && node.scroll->Enabled() ? node.scroll : nullptr;
  if (ownScroll) ownScroll->Prepare();

  // A canvas object starts a fresh frame from its own rect and scale, even when nested; the clip
  // and alpha of its parents still apply to it.
  const UiFrame frame = node.canvas ? UiFrame{node.canvas->ScreenRect(), Vec2(node.canvas->ScaleFactor())}
                                    : ChildFrame(parent, object, node.layout);
  Selectable* selectable = node.selectable && node.selectable->Enabled() ? node.selectable : nullptr;
  // Looks advance in the draw pass alone. Layout can run several times in one frame, and a fade
  // stepped there would run too fast.
  if (pass == Pass::Draw && selectable) {
    selectable->SetFocusShown(_focusVisible);
    selectable->UpdateLook(_lookDelta);
  }

  if (pass == Pass::Draw && _context) {
    for (const auto& [component, graphic] : node.graphics) {
      if (!component->Enabled()) continue;
      _context->rect = frame.rect;
      _context->scale = frame.scale;
      _context->clip = clip;
      // The tint reaches the graphics on the widget's own object, not those of its children; a
      // disabled widget dims its children through childAlpha instead.
      _context->tint = selectable ? selectable->CurrentTint() : Color::White();
      _context->alpha = alpha;
      graphic->DrawUi(*_context);
    }
  }
  // The object's own targets are recorded before the scroll variable changes below, so a scroll
  // list's target refers to the list around it, not to itself.
  for (const auto& [component, target] : node.targets)
    if (component->Enabled() && target->BlocksPointer())
      _targets.push_back({Ref<Component>(*component), frame.rect, clip, frame.scale, Ref<ScrollList>(scroll)});
  if (selectable && selectable->IsInteractable()) {
    // Without an Image the radius is half the height, which gives a pill: a widget 60 pixels high
    // gets 30.
    const float radius = node.image ? node.image->cornerRadius * frame.scale.y : frame.rect.height * 0.5f;
    _focusables.push_back(
        {Ref<Selectable>(selectable), frame.rect, clip, frame.scale, Ref<ScrollList>(scroll), radius});
  }

  UiRect childClip = clip;
  if (ownScroll) {
    // Intersecting with the outer clip keeps a list inside another list within both viewports. The
    // list's own graphics and target still use the outer clip.
    childClip = clip.Intersect(frame.rect);
    scroll = ownScroll;
    _scrollLists.emplace_back(ownScroll);
  }
  float childAlpha = alpha;
  // Dimming multiplies down the tree: with a disabled alpha of 0.5, a disabled widget inside
  // another draws its children at 0.25.
  if (selectable && !selectable->interactable) childAlpha *= selectable->colors.disabledColor.a;
  for (int i = 0; i < object.ChildCount(); ++i) Visit(*object.GetChild(i), frame, childClip, childAlpha, scroll, pass);
}

// Searches backwards, because what was visited last is drawn on top. The pointer returned goes
// into _targets and lasts until the next Collect.
const UiSystem::Target* UiSystem::FindTarget(Vec2 point) const {
  for (auto it = _targets.rbegin(); it != _targets.rend(); ++it) {
    // A listener may have destroyed the component since the walk; what lies beneath it then gets
    // the hit.
    if (!it->component.IsLive()) continue;
    // Only the visible part counts, so a row scrolled out of its viewport cannot be hit.
    if (it->rect.Intersect(it->clip).Contains(point)) return &*it;
  }
  return nullptr;
}

Component* UiSystem::HitTest(Vec2 screenPoint) const {
  const Target* target = FindTarget(screenPoint);
  return target ? target->component.Get() : nullptr;
}

bool UiSystem::IsPointerOverUi(Vec2 screenPoint) const {
  return FindTarget(screenPoint) != nullptr;
}

// [SECTION] pointer

void UiSystem::OnInput(Runtime& runtime) {
  // The order matters: the handlers search the lists built here, and EnterModal comes before the
  // keys so that a Tab in the same frame already moves inside the surface.
  Collect(runtime, Pass::Layout);
  EnterModal();
  HandlePointer(runtime);
  HandleHover(runtime);
  HandleWheel(runtime);
  HandleKeys(runtime);
  // Unscaled, so lists keep gliding when game time is slowed or stopped.
  const float dt = runtime.GetClock().UnscaledDeltaTime();
  for (const Ref<ScrollList>& list : _scrollLists)
    if (ScrollList* l = list.Get()) l->Glide(dt);
}

void UiSystem::HandlePointer(Runtime& runtime) {
  Input& input = runtime.GetInput();
  const float dt = runtime.GetClock().UnscaledDeltaTime();
  const std::vector<Touch> touches = input.AllTouches();
  bool stale = false;  // a listener may have hidden or moved things: lay out again before the next hit test

  auto findPress = [this](int fingerId) {
    return std::find_if(_presses.begin(), _presses.end(),
                        [fingerId](const Press& p) { return p.fingerId == fingerId; });
  };
  // Looks the target up in the current lists, so a widget that moved during the press reports its
  // present rect. One that is no longer listed yields inside = false, and its release does not
  // count as over the widget.
  auto eventFor = [this](const Press& press, Vec2 position) {
    UiPointerEvent event;
    event.fingerId = press.fingerId;
    event.position = position;
    for (const Target& target : _targets)
      if (target.component == press.target) {
        event.rect = target.rect;
        event.scale = target.scale;
        return std::make_pair(event, target.rect.Intersect(target.clip).Contains(position));
      }
    return std::make_pair(event, false);
  };

  for (const Touch& touch : touches) {
    switch (touch.phase) {
      case TouchPhase::Began: {
        // The new layout waits until a touch really needs a hit test; several releases in one
        // frame then share one walk.
        if (stale) {
          Collect(runtime, Pass::Layout);
          stale = false;
        }
        _focusVisible = false;  // touch in use: the ring is for the keyboard
        const Target* hit = FindTarget(touch.position);
        if (!hit) break;
        // Claimed before asking whether the element takes presses, so a plain blocking image also
        // keeps the touch from the game.
        input.Claim(touch.fingerId);
        Component* component = hit->component.Get();
        auto* handler = dynamic_cast<UiPointerTarget*>(component);
        if (!handler || !handler->TakesPress()) break;
        // Compares the original target, so a widget whose press has turned into a scroll still
        // counts as held until that finger lifts.
        const bool busy =
            std::any_of(_presses.begin(), _presses.end(), [&](const Press& p) { return p.target == hit->component; });
        if (busy) break;  // a second finger on a widget already held
        Press press{touch.fingerId, hit->component, hit->scroll, touch.position, false};
        // A touch directly on the list scrolls at once; the drag threshold applies only to presses
        // that began on a widget inside it.
        if (auto* list = dynamic_cast<ScrollList*>(component)) {
          press.scroll = Ref<ScrollList>(list);
          press.scrolling = true;
          list->BeginDrag(touch.position);
        } else {
          if (auto* selectable = dynamic_cast<Selectable*>(component)) {
            selectable->SetPressed(true);
            SetFocus(selectable, false);
          }
          UiPointerEvent event;
          event.fingerId = touch.fingerId;
          event.position = touch.position;
          event.rect = hit->rect;
          event.scale = hit->scale;
          handler->OnUiPointerDown(event);
          stale = true;
        }
        _presses.push_back(press);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary: {
        auto it = findPress(touch.fingerId);
        if (it == _presses.end()) break;
        if (it->scrolling) {
          if (ScrollList* list = it->scroll.Get()) list->Drag(touch.position, dt);
          break;
        }
        Component* component = it->target.Get();
        auto* handler = dynamic_cast<UiPointerTarget*>(component);
        // Also the way out when the target was destroyed, since casting null gives null. With the
        // press dropped, the finger's later events find nothing and are ignored.
        if (!handler) {
          _presses.erase(it);
          break;
        }
        auto* selectable = dynamic_cast<Selectable*>(component);
        ScrollList* list = it->scroll.Get();
        if (list && !handler->KeepsDrag() && glm::length(touch.position - it->start) > DragThreshold()) {
          // The drag belongs to the list now: the widget under the finger lets go without a click.
          handler->OnUiPointerCancel();
          if (selectable) selectable->SetPressed(false);
          it->scrolling = true;
          // The drag begins at the press point, not at the current position, so the list is told
          // the whole travel, including the part spent crossing the threshold.
          list->BeginDrag(it->start);
          list->Drag(touch.position, dt);
          break;
        }
        const auto [event, inside] = eventFor(*it, touch.position);
        // The pressed look comes and goes as the finger leaves and re-enters the widget; one that
        // keeps drags, such as a slider, stays pressed outside its rect.
        if (selectable) selectable->SetPressed(inside || handler->KeepsDrag());
        if (touch.phase == TouchPhase::Moved) handler->OnUiPointerDrag(event);
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Cancelled: {
        auto it = findPress(touch.fingerId);
        if (it == _presses.end()) break;
        // Copied and erased before any callback runs, because a listener may change _presses and
        // invalidate the iterator.
        const Press press = *it;
        _presses.erase(it);
        if (press.scrolling) {
          if (ScrollList* list = press.scroll.Get()) list->EndDrag();
          break;
        }
        Component* component = press.target.Get();
        auto* handler = dynamic_cast<UiPointerTarget*>(component);
        if (!handler) break;
        if (auto* selectable = dynamic_cast<Selectable*>(component)) selectable->SetPressed(false);
        // A widget disabled or hidden while held gets a cancel instead of a release, so it does
        // not act on the press.
        if (touch.phase == TouchPhase::Cancelled || !component->IsActiveAndEnabled()) {
          handler->OnUiPointerCancel();
          break;
        }
        const auto [event, inside] = eventFor(press, touch.position);
        handler->OnUiPointerUp(event, inside);
        stale = true;
        break;
      }
    }
  }
  // Hover, wheel and keys still run this frame and need rects that match what the listeners left
  // behind.
  if (stale) Collect(runtime, Pass::Layout);
}

void UiSystem::HandleHover(Runtime& runtime) {
  const Input& input = runtime.GetInput();
  const Target* target = input.IsHovering() ? FindTarget(input.PointerPosition()) : nullptr;
  Component* now = target ? target->component.Get() : nullptr;
  // The topmost target decides: a blocking element that is no Selectable clears the hover instead
  // of letting it through to a widget below.
  if (now && !dynamic_cast<Selectable*>(now)) now = nullptr;
  Component* before = _hovered.Get();
  if (before == now) return;
  if (auto* s = dynamic_cast<Selectable*>(before)) s->SetHovered(false);
  if (auto* s = dynamic_cast<Selectable*>(now)) s->SetHovered(true);
  _hovered = Ref<Component>(now);
}

void UiSystem::HandleWheel(Runtime& runtime) {
  const float wheel = runtime.GetInput().WheelDelta();
  if (wheel == 0.0f) return;
  const Target* target = FindTarget(runtime.GetInput().PointerPosition());
  if (!target) return;
  ScrollList* list = dynamic_cast<ScrollList*>(target->component.Get());
  // Over a widget the list around it scrolls; with the pointer on a list's own surface, that list
  // does.
  if (!list) list = target->scroll.Get();
  if (list) list->ScrollBy(-wheel * list->scrollSensitivity);  // away from the user: towards the top
}

// [SECTION] keyboard and focus

Selectable* UiSystem::Focused() const {
  // The stored focus is kept even when this returns nullptr, so a widget that is only disabled for
  // a while has the focus again once it is interactable.
  Selectable* focused = _focused.Get();
  if (!focused || !focused->IsInteractable()) return nullptr;
  // Behind an open modal surface nothing has the keyboard.
  if (!_modals.empty())
    if (const SceneObject* top = _modals.back().surface.Get();
        top && top->ActiveInHierarchy() && !top->IsMarkedForRemoval() && !InModal(*top, *focused))
      return nullptr;
  return focused;
}

void UiSystem::SetFocus(Selectable* selectable, bool showRing) {
  Selectable* before = _focused.Get();
  // The old widget is told before the new one, so the two are not marked focused together.
  if (before && before != selectable) before->SetFocused(false);
  _focused = Ref<Selectable>(selectable);
  if (selectable) selectable->SetFocused(true);
  // Clearing the focus hides the ring whatever showRing says.
  _focusVisible = selectable && showRing;
  // Focusing the same widget again does not scroll, so a list the user has moved away is not
  // pulled back.
  if (selectable && selectable != before) FocusChanged();
}

void UiSystem::FocusChanged() {
  if (const Focusable* entry = FindFocusable(_focused.Get()))
    if (ScrollList* list = entry->scroll.Get()) {
      // The focus ring around it too, so that it is not cut by the viewport.
      const float ring = (theme::kFocusGap + theme::kFocusWidth + theme::kFocusHaloWidth) * entry->scale.y;
      // A negative inset grows the rect. The ring needs 8 + 6 + 3 = 17 reference pixels on each
      // side, so 8.5 screen pixels at scale 0.5.
      list->ScrollToShow(entry->rect.Inset(-ring));
    }
}

const UiSystem::Focusable* UiSystem::FindFocusable(const Selectable* selectable) const {
  if (!selectable) return nullptr;
  for (const Focusable& entry : _focusables)
    if (entry.selectable.Get() == selectable) return &entry;
  return nullptr;
}

std::vector<Selectable*> UiSystem::FocusOrder() const {
  std::vector<Selectable*> order;
  // Checked again here because a widget may have been disabled or destroyed since the walk.
  for (const Focusable& entry : _focusables)
    if (Selectable* s = entry.selectable.Get(); s && s->IsInteractable()) order.push_back(s);
  return order;
}

void UiSystem::MoveFocusInOrder(int direction) {
  const std::vector<Selectable*> order = FocusOrder();
  if (order.empty()) return;
  // With nothing focused this searches for nullptr, which order does not contain, so forward
  // starts at the first widget and backward at the last.
  const auto at = std::find(order.begin(), order.end(), Focused());
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  // Adding n keeps the remainder from going negative: with 5 widgets, stepping back from index 0
  // gives (0 - 1 + 5) % 5 = 4.
  std::ptrdiff_t index = 0;
  if (at == order.end())
    index = direction > 0 ? 0 : n - 1;
  else
    index = ((at - order.begin()) + direction + n) % n;
  SetFocus(order[static_cast<std::size_t>(index)], true);
}

void UiSystem::MoveFocusSpatially(Vec2 direction) {
  const Focusable* from = FindFocusable(Focused());
  if (!from) {
    MoveFocusInOrder(1);
    return;
  }
  // The nearest widget ahead, by the gap between the edges; one beside the line of travel counts its
  // sideways distance double, so the next row wins over one further on in line, and one level with it
  // wins over a nearer one in the next row.
  const UiRect& a = from->rect;
  // The direction is expected to be a unit step along one axis, as in kArrows; any x part makes
  // the move horizontal.
  const bool horizontal = direction.x != 0.0f;
  const Focusable* best = nullptr;
  float bestScore = 0.0f;
  for (const Focusable& entry : _focusables) {
    if (&entry == from || !entry.selectable.IsLive() || !entry.selectable->IsInteractable()) continue;
    const UiRect& b = entry.rect;
    const Vec2 offset = b.Center() - a.Center();
    // The centre must lie more than one pixel ahead, which rules out widgets behind and those
    // level with this one.
    if (glm::dot(offset, direction) <= 1.0f) continue;
    float gap = 0.0f;
    float across = 0.0f;
    if (horizontal) {
      gap = direction.x > 0.0f ? b.x - a.XMax() : a.x - b.XMax();
      // Zero when the two spans overlap sideways, otherwise the distance between their nearest
      // edges.
      across = std::max({0.0f, b.y - a.YMax(), a.y - b.YMax()});
    } else {
      gap = direction.y > 0.0f ? b.y - a.YMax() : a.y - b.YMax();
      across = std::max({0.0f, b.x - a.XMax(), a.x - b.XMax()});
    }
    const float centreAcross = horizontal ? std::abs(offset.y) : std::abs(offset.x);
    // Overlapping along the line of travel means it is hardly ahead at all.
    const float ahead = gap >= 0.0f ? gap : -gap * 4.0f;
    // Moving right, a widget in line at gap 50 scores 50; one at gap 20 but 30 to the side, its
    // centre 80 off, scores 20 + 60 + 0.8 = 80.8 and loses. The small centre term mostly settles
    // near ties.
    const float score = ahead + across * 2.0f + centreAcross * 0.01f;
    // Strictly less, so on equal scores the earlier widget in tree order wins.
    if (!best || score < bestScore) {
      best = &entry;
      bestScore = score;
    }
  }
  if (best)
    SetFocus(best->selectable.Get(), true);
  else
    _focusVisible = true;
}

void UiSystem::OpenModal(SceneObject& surface) {
  // Opening a surface that is already open moves it to the top instead of stacking it twice. The
  // focus itself stays put until EnterModal runs in an input phase.
  std::erase_if(_modals, [&](const Modal& modal) { return modal.surface.Get() == &surface; });
  _modals.push_back({Ref<SceneObject>(surface), _focused, false});
}

// Not a plain getter: pruning can hand the focus back to an earlier widget.
SceneObject* UiSystem::ActiveModal() {
  PruneModals();
  return _modals.empty() ? nullptr : _modals.back().surface.Get();
}

bool UiSystem::InModal(const SceneObject& surface, const Selectable& selectable) const {
  for (const SceneObject* o = &selectable.Owner(); o; o = o->Parent())
    if (o == &surface) return true;
  return false;
}

void UiSystem::PruneModals() {
  // Only the top is examined, so a hidden surface below an active one stays on the stack until it
  // becomes the top. When several close together, the loop unwinds them one after another.
  while (!_modals.empty()) {
    const SceneObject* top = _modals.back().surface.Get();
    if (top && top->ActiveInHierarchy() && !top->IsMarkedForRemoval()) break;
    // The top one went: the focus goes back to where it was (the ring as the keyboard left it).
    const Modal closed = _modals.back();
    // Popped before the focus moves, so the checks below and in SetFocus see the stack without it.
    _modals.pop_back();
    // A surface that closed before it took the focus leaves the focus alone.
    if (closed.entered) {
      Selectable* before = closed.before.Get();
      const bool usable = before && before->IsInteractable() && !before->Owner().IsMarkedForRemoval();
      // With another surface still open, the focus may return only to a widget inside it.
      if (usable && (_modals.empty() || InModal(*_modals.back().surface, *before)))
        SetFocus(before, _focusVisible);
      else
        SetFocus(nullptr);
    }
  }
}

void UiSystem::EnterModal() {
  // A non-null ActiveModal guarantees that the stack is not empty, which back() needs.
  if (!ActiveModal() || _modals.back().entered) return;
  Modal& modal = _modals.back();
  if (_focusables.empty()) return;  // not laid out yet
  modal.entered = true;
  // Collect has already reduced the list to this surface's widgets, so the front one is the first
  // inside it.
  SetFocus(_focusables.front().selectable.Get(), _focusVisible);
}

void UiSystem::HandleKeys(Runtime& runtime) {
  Input& input = runtime.GetInput();
  const SceneObject* modal = ActiveModal();
  // The claim sits in a destructor so that it follows all the key reads below. The flag is fixed
  // up front: if Enter closes the dialog, this frame's keys are still withheld from the scene.
  struct ClaimAtEnd {
    Input& input;
    bool claim;
    ~ClaimAtEnd() {
      if (claim) input.ClaimKeys();   // the keys were the modal surface's: nothing behind it sees them
    }
  } claimAtEnd{input, modal != nullptr};
  const bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
  if (input.GetKeyDown(Key::Tab)) MoveFocusInOrder(shift ? -1 : 1);

  auto hoveredList = [&]() -> ScrollList* {
    const Target* target = FindTarget(input.PointerPosition());
    if (!target) return nullptr;
    if (auto* list = dynamic_cast<ScrollList*>(target->component.Get())) return list;
    return target->scroll.Get();
  };

  struct Arrow {
    Key key;
    Vec2 direction;
  };
  constexpr Arrow kArrows[] = {{Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, 1}}, {Key::Down, {0, -1}}};
  for (const Arrow& arrow : kArrows) {
    if (!input.GetKeyDown(arrow.key)) continue;
    Selectable* focused = Focused();
    if (!focused) {
      // With no focus, Up and Down scroll the list under the pointer; otherwise an arrow puts the
      // focus on the first widget.
      if (ScrollList* list = hoveredList(); list && (arrow.key == Key::Up || arrow.key == Key::Down)) {
        list->HandleKey(arrow.key);
        continue;
      }
      MoveFocusInOrder(1);
      continue;
    }
    _focusVisible = true;
    // The focused widget has first refusal: true means it used the key, and the focus stays.
    if (focused->OnNavigateKey(arrow.key)) continue;
    MoveFocusSpatially(arrow.direction);
  }

  for (Key key : {Key::PageUp, Key::PageDown, Key::Home, Key::End}) {
    if (!input.GetKeyDown(key)) continue;
    ScrollList* list = nullptr;
    // The list around the focused widget comes first, then the one under the pointer.
    if (const Focusable* entry = FindFocusable(Focused())) list = entry->scroll.Get();
    if (!list) list = hoveredList();
    if (list) list->HandleKey(key);
  }

  // Enter and Space press the control the keyboard moved to (its ring shown) or, in a dialog, the one focused; a
  // control focused only because it was last clicked leaves them to the scene (Enter plays the board's row). A key
  // that pressed a control is not also the scene's.
  if (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space)) {
    Selectable* focused = Focused();
    if (focused && (_focusVisible || modal)) {
      _focusVisible = true;
      focused->OnSubmit();
      // Both keys are claimed whichever was pressed, so the scene cannot react to the other in the
      // same frame.
      input.ClaimKey(Key::Return);
      input.ClaimKey(Key::Space);
    }
  }
}

void UiSystem::OnSceneLoaded(Runtime& runtime, int scene) {
  (void)runtime;
  (void)scene;
  // A finger still down across the load finds no press afterwards, so its later moves and release
  // are ignored.
  _presses.clear();
  _targets.clear();
  _focusables.clear();
  _hovered.Reset();
  _focused.Reset();
  _focusVisible = false;
  for (Modal& modal : _modals) modal.entered = false;  // a surface that outlives the scene takes the focus again
}

// [SECTION] drawing

void UiSystem::DrawFocusRing() {
  if (!_focusVisible) return;
  const Focusable* entry = FindFocusable(Focused());
  if (!entry) return;
  const float gap = theme::kFocusGap * entry->scale.y;
  const float width = theme::kFocusWidth * entry->scale.y;
  // At least one pixel, so the halo does not vanish at small scales.
  const float halo = std::max(1.0f, theme::kFocusHaloWidth * entry->scale.y);
  // At scale 1 the ring's outer edge lies 14 pixels outside the widget and the halo's 17. The
  // radii grow by the same amounts, which keeps the corners concentric.
  const UiRect ring = entry->rect.Inset(-(gap + width));
  // Inside a list the ring is cut at the viewport like the widget itself; elsewhere it may reach
  // past the surrounding clip.
  UiRect clip = entry->scroll.IsLive() ? entry->clip : ScreenBounds();
  // The deep ring reads on light ground, the light line round it on dark ground.
  _context->shapes.AddRing(_drawList, ring.Inset(-halo), entry->radius + gap + width + halo, halo, theme::kFocusHalo,
                           clip);
  _context->shapes.AddRing(_drawList, ring, entry->radius + gap + width, width, theme::kFocusRing, clip);
}

void UiSystem::OnRender(Runtime& runtime) {
  UiResources& resources = UiResources::Get();
  resources.BeginFrame();
  _drawList.Clear();
  // Must be set before Collect, which passes it to each visited widget's look.
  _lookDelta = runtime.GetClock().UnscaledDeltaTime();  // looks fade as the draw walk reaches them

  UiDrawContext context{_drawList, resources.Shapes(), resources.Fonts(), {}, Vec2(1.0f), ScreenBounds()};
  _context = &context;
  // Iterates over a copy, so a label that joins or leaves during the loop does not invalidate it.
  for (WorldRichTextLabel* label : std::vector<WorldRichTextLabel*>(_worldLabels)) {
    const UiFrame frame = label->Placement();
    if (frame.rect.IsEmpty()) continue;
    context.rect = frame.rect;
    context.scale = frame.scale;
    context.clip = ScreenBounds();
    context.tint = Color::White();
    context.alpha = 1.0f;
    label->DrawUi(context);
  }
  // Lays out again as well as drawing, so changes the game made since the input phase are in this
  // frame.
  Collect(runtime, Pass::Draw);
  DrawFocusRing();
  // The context is a local of this method, so the pointer must not outlive it.
  _context = nullptr;
  // A look that changed (a fade, a hover, a glide, a new text) is likely to change on: one more frame.
  const std::uint64_t drawn = _drawList.Fingerprint();
  // Once two frames in a row give the same fingerprint, the UI asks for no more frames.
  if (drawn != _drawnFingerprint) runtime.RequestFrame();
  _drawnFingerprint = drawn;
  if (_submitter) _submitter(_drawList);
}

}  // namespace engine::ui
