// A runtime with one 1080×1920 canvas and helpers that build widgets and drive the pointer and keys
// through the frame loop, as the game's screens do.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace engine::ui::test {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    canvasObject = &runtime.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
    ui = &runtime.GetSystem<UiSystem>();
  }
  void TearDown() override { Screen::SetSize(540, 960); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(1.0 / 60.0);
  }

  // An object with a RectLayout centred at `position` (reference pixels from the parent's centre).
  SceneObject& Panel(const std::string& name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& object = runtime.CreateObject(name, parent ? parent : canvasObject);
    auto& layout = object.AddComponent<RectLayout>();
    layout.SetSizeDelta(size);
    layout.SetAnchoredPosition(position);
    return object;
  }

  Button& MakeButton(const std::string& name, Vec2 position, Vec2 size = {400.0f, 150.0f},
                     SceneObject* parent = nullptr) {
    SceneObject& object = Panel(name, position, size, parent);
    object.AddComponent<Image>().cornerRadius = 28.0f;
    return object.AddComponent<Button>();
  }

  // Screen point of a reference-pixel position from the screen centre (the canvas is 1:1 at 1080×1920).
  static Vec2 At(Vec2 position) { return Vec2(540.0f, 960.0f) + position; }

  void Press(Vec2 screen, int finger = 0) {
    runtime.GetInput().PointerDown(finger, screen);
    Step();
  }
  void Move(Vec2 screen, int finger = 0) {
    runtime.GetInput().PointerMove(finger, screen);
    Step();
  }
  void Release(Vec2 screen, int finger = 0) {
    runtime.GetInput().PointerUp(finger, screen);
    Step();
  }
  void Tap(Vec2 screen) {
    Press(screen);
    Release(screen);
  }
  void Key(engine::Key key) {
    runtime.GetInput().KeyDown(key);
    Step();
    runtime.GetInput().KeyUp(key);
    Step();
  }

  Runtime runtime;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  UiSystem* ui = nullptr;
};

}  // namespace engine::ui::test
