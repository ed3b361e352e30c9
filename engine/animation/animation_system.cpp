#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

namespace {

// Whether an animator needs the next frame: it blends, its clip loops, or its clip is still playing or ended
// in this very frame (game code reads normalizedTime > 1 in the frame after; engine/core/runtime.h phases).
bool IsMoving(const Animator& animator, float deltaTime) {
  if (animator.IsInTransition(0)) return true;
  const Animator::StateInfo state = animator.GetCurrentAnimatorStateInfo(0);
  if (state.length <= 0.0f || animator.speed == 0.0f) return false;
  if (state.loop) return true;
  const float step = deltaTime * animator.speed / state.length;
  return state.normalizedTime - step <= 1.0f;
}

}  // namespace

void AnimationSystem::OnAfterFrame(Runtime& runtime) {
  const float deltaTime = runtime.GetClock().DeltaTime();
  _evaluating = true;
  bool wantsFrame = false;
  // Animators made while this runs (none today: evaluation runs no game code) wait for the next frame.
  const std::size_t count = _animators.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = _animators[i];
    if (!animator || !*animator->_started || !animator->IsActiveAndEnabled()) continue;
    animator->Evaluate(deltaTime);
    if (!wantsFrame) wantsFrame = IsMoving(*animator, deltaTime);
  }
  if (wantsFrame) runtime.RequestFrame();
  _evaluating = false;
  std::erase(_animators, nullptr);
}

void AnimationSystem::Register(Animator& animator) {
  ENGINE_ASSERT(std::find(_animators.begin(), _animators.end(), &animator) == _animators.end(),
                "AnimationSystem::Register: the animator is registered already (only Animator::OnCreate registers)");
  _animators.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
  auto it = std::find(_animators.begin(), _animators.end(), &animator);
  if (it == _animators.end()) return;
  if (_evaluating) {
    *it = nullptr;  // compacted after the pass
  } else {
    _animators.erase(it);
  }
}

int AnimationSystem::AnimatorCount() const {
  return static_cast<int>(std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a; }));
}

}  // namespace engine
