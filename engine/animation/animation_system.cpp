#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

void AnimationSystem::OnAfterFrame(Runtime& runtime) {
  const float deltaTime = runtime.GetClock().DeltaTime();
  _evaluating = true;
  // Animators made while this runs (none today: evaluation runs no game code) wait for the next frame.
  const std::size_t count = _animators.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = _animators[i];
    if (!animator || !*animator->_started || !animator->IsActiveAndEnabled()) continue;
    animator->Evaluate(deltaTime);
  }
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
