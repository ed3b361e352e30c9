// Shared by the animator tests: a board-like tree, clips that move its lid, and rows of what a frame showed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/runtime.h"

namespace engine::test {

inline constexpr double kStep = 1.0 / 60.0;
inline constexpr float kTolerance = 1e-4f;
inline const std::string kLidPath = "Cover/Lid";

// What the test sees after a frame. Frame 1 is the first Step, in which the animator starts.
struct Row {
  int frame;
  std::string state;
  float normalizedTime;
  bool inTransition;
  float lidX;
};

// A board-like object: Board with the child Cover, which holds the Lid the clips move.
inline SceneObject& BuildBoard(Runtime& runtime) {
  SceneObject& board = runtime.CreateObject("Board");
  SceneObject& cover = runtime.CreateObject("Cover", &board);
  runtime.CreateObject("Lid", &cover);
  return board;
}

inline SceneObject& LidOf(SceneObject& board) { return *board.FindChild("Cover")->FindChild("Lid"); }

// A clip that slides the lid along x from x0 at its start to x1 at its end.
inline AnimationClipRef Slide(std::string name, float length, bool loop, float x0, float x1) {
  auto clip = MakeClip(std::move(name), length, loop);
  clip->AddPositionCurve(kLidPath, {{0.0f, {x0, 0, 0}}, {length, {x1, 0, 0}}});
  return clip;
}

// A clip that holds the lid at x.
inline AnimationClipRef Hold(std::string name, float x, float length = 1.0f, bool loop = true) {
  auto clip = MakeClip(std::move(name), length, loop);
  clip->AddPositionCurve(kLidPath, {{0.0f, {x, 0, 0}}});
  return clip;
}

inline void ExpectRows(const std::vector<Row>& recorded, const std::vector<Row>& expected) {
  for (const Row& want : expected) {
    ASSERT_GE(want.frame, 1);
    ASSERT_LE(static_cast<std::size_t>(want.frame), recorded.size()) << "frame " << want.frame << " was not run";
    const Row& got = recorded[static_cast<std::size_t>(want.frame - 1)];
    EXPECT_EQ(want.state, got.state) << "frame " << want.frame;
    EXPECT_NEAR(want.normalizedTime, got.normalizedTime, kTolerance) << "frame " << want.frame;
    EXPECT_EQ(want.inTransition, got.inTransition) << "frame " << want.frame;
    EXPECT_NEAR(want.lidX, got.lidX, kTolerance) << "frame " << want.frame;
  }
}

class AnimatorTest : public ::testing::Test {
 protected:
  Animator& Play(std::shared_ptr<AnimatorController> controller) {
    Animator& animator = board.AddComponent<Animator>();
    animator.controller = std::move(controller);
    _animator = &animator;
    return animator;
  }

  // Steps up to frame `last`, recording a row after each frame.
  void RunTo(int last) {
    while (static_cast<int>(rows.size()) < last) {
      runtime.Step(kStep);
      const Animator::StateInfo info = _animator->GetCurrentAnimatorStateInfo(0);
      rows.push_back({static_cast<int>(rows.size()) + 1, info.name, info.normalizedTime, _animator->IsInTransition(0),
                      lid.LocalPosition().x});
    }
  }

  Runtime runtime;
  SceneObject& board = BuildBoard(runtime);
  SceneObject& lid = LidOf(board);
  std::vector<Row> rows;

 private:
  Animator* _animator = nullptr;
};

}  // namespace engine::test
