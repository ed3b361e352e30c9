// AnimationSystem: evaluates the animators of a runtime in the after-frame phase (phase 6 of
// engine/core/runtime.h). Animators register themselves at creation and leave at destruction; one is
// evaluated once it has had its first-frame step and while it is active and enabled.
#pragma once

#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class Animator;

class AnimationSystem final : public RuntimeSystem {
 public:
  void OnAfterFrame(Runtime& runtime) override;  // advances every running animator by the game's DeltaTime

  void Register(Animator& animator);    // Animator::OnCreate's
  void Unregister(Animator& animator);  // Animator::OnDestroy's; safe during an evaluation
  int AnimatorCount() const;            // registered animators

 private:
  std::vector<Animator*> _animators;    // in registration order; nullptr where one left during a pass
  bool _evaluating = false;
};

}  // namespace engine
