// Press and release dispatch: which object's components hear OnPress/OnRelease, in which frame, for
// touches driven through the frame loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

using ::testing::ElementsAreArray;
using Journal = std::vector<std::string>;

// Seconds per frame. Each Step in these tests advances exactly one frame, which is what lets the
// journal be compared by frame number.
constexpr double kStep = 1.0 / 60;

// Writes "<frame> <label>:press" and "<frame> <label>:release".
class Recorder : public ComponentOf<Recorder> {
 public:
  std::string label;
  Journal* journal = nullptr;

 protected:
  void OnPress() override { Record("press"); }
  void OnRelease() override { Record("release"); }

 private:
  void Record(const char* what) {
    journal->push_back(std::to_string(GetRuntime().GetClock().FrameCount()) + " " + label + ":" + what);
  }
};

// Stands in for the UI: claims every touch that begins inside its pixel rectangle, before physics.
class FakeUi final : public RuntimeSystem {
 public:
  // The edges are inclusive. With the default of zeros the rectangle shrinks to the single pixel
  // position (0, 0), so cases that set no area leave their touches to physics.
  Vec4 area{0, 0, 0, 0};  // x, y, width, height
  int Order() const override { return 0; }
  void OnInput(Runtime& runtime) override {
    for (const Touch& touch : runtime.GetInput().AllTouches()) {
      const bool inside = touch.position.x >= area.x && touch.position.x <= area.x + area.z &&
                          touch.position.y >= area.y && touch.position.y <= area.y + area.w;
      // Only the beginning of a touch is tested. One that starts outside and slides in is not
      // claimed, and one claimed at its start is not reconsidered when it moves out.
      if (touch.phase == TouchPhase::Began && inside) runtime.GetInput().Claim(touch.fingerId);
    }
  }
};

// The board the cases play on: a camera at (0, 0, -10) looking along +z and a few pressable objects.
struct PressScene {
  // The runtime hands out references to the objects it creates, and the pointers below merely
  // borrow them. After a case destroys the button, its pointer must not be used again.
  Runtime runtime;
  Journal journal;
  Camera* camera = nullptr;
  SceneObject* button = nullptr;  // box at the origin, two recorders, under a recording "Panel"
  SceneObject* other = nullptr;   // sphere to the right
  SceneObject* front = nullptr;   // the nearer of two spheres to the left
  Vec2 onButton, onOther, onFront, onNothing;

  PressScene() {
    // The size must be set before anything is projected, because the touch positions are pixels of
    // this screen. Its centre is (270, 480), where the camera's straight-ahead axis lands.
    Screen::SetSize(540, 960);
    SceneObject& eye = runtime.CreateObject("Camera");
    eye.SetPosition({0, 0, -10});
    camera = &eye.AddComponent<Camera>();

    SceneObject& panel = runtime.CreateObject("Panel");
    AddRecorder(panel, "Panel");  // a parent hears nothing of its child's presses
    button = &runtime.CreateObject("Button", &panel);
    button->AddComponent<BoxCollider>();
    AddRecorder(*button, "Button");
    // Two recorders on one object show that a press reaches both components, in the order they
    // were added. This one is index 1 among the button's recorders.
    AddRecorder(*button, "Button.2");

    // On the ignore-raycast layer, in front of the button: presses pass through it.
    SceneObject& glass = runtime.CreateObject("Glass");
    // The glass also covers the lines of sight to the side objects: the ray to (2, 0, 0) crosses z
    // = -3 at x = 2 * 7 / 10 = 1.4, within the half width of 2. A press that stopped at this layer
    // would therefore show up in many cases.
    glass.SetPosition({0, 0, -3});
    glass.SetLayer(physics::kIgnoreRaycastLayer);
    glass.AddComponent<BoxCollider>().size = {4, 4, 0.1f};
    AddRecorder(glass, "Glass");

    other = &Ball("Other", {2, 0, 0}, 0);
    // The ray through (-2, 0, 0) passes x = -1.8 at Front's depth and x = -2.2 at Back's, 0.2
    // beside each centre, so both spheres compete for it. They are on different layers so that
    // distance alone has to decide.
    front = &Ball("Front", {-2, 0, -1}, 5);
    Ball("Back", {-2, 0, 1}, 0);

    // These positions are worked out once, after the camera is placed, and stay valid because the
    // cases never move the camera. Moving a button or the camera later would leave them stale.
    onButton = Project({0, 0, 0});
    onOther = Project({2, 0, 0});
    onFront = Project({-2, 0, 0});
    // At the depth of the glass this ray is at y = 3 * 7 / 10 = 2.1, just above the glass's top
    // edge at 2, so it is clear of that collider as well.
    onNothing = Project({0, 3, 0});
  }

  SceneObject& Ball(const std::string& name, Vec3 position, int layer) {
    SceneObject& object = runtime.CreateObject(name);
    object.SetPosition(position);
    object.SetLayer(layer);
    object.AddComponent<SphereCollider>();
    AddRecorder(object, name);
    return object;
  }
  // Label and journal are filled in directly after the component is added, before a frame can run
  // and deliver an event to it.
  void AddRecorder(SceneObject& object, const std::string& label) {
    auto& recorder = object.AddComponent<Recorder>();
    recorder.label = label;
    recorder.journal = &journal;
  }
  // The conversion to Vec2 drops the depth and keeps the pixel position, which is the form the
  // pointer calls take.
  Vec2 Project(Vec3 world) const { return Vec2(camera->WorldToScreenPoint(world)); }
  Input& In() { return runtime.GetInput(); }
};

struct PressCase {
  const char* name;
  // The entry at index i runs before frame i + 1, so input given by the first entry is reported
  // with frame number 1.
  std::vector<std::function<void(PressScene&)>> frames;  // input (and changes) before each frame
  Journal expected;
  // The cases that use it pass (200, 400, 140, 160), which covers x 200 to 340 and y 400 to 560.
  // That surrounds the screen centre, where the button is seen, and leaves the object on the right
  // outside.
  Vec4 uiArea{0, 0, 0, 0};
};

// GoogleTest finds this overload by the argument's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

// Fills a frame that has no new input, to show that a held touch repeats nothing and that a
// finished one sends no second release.
auto Idle = [](PressScene&) {};

class PressTable : public ::testing::TestWithParam<PressCase> {};

// The UI gets its area before the first Step, so that it can already claim touches of frame 1.
// Input goes in before each Step, since that Step is the one expected to report it.
TEST_P(PressTable, DispatchesToTheObjectUnderTheTouch) {
  const PressCase& c = GetParam();
  PressScene scene;
  scene.runtime.GetSystem<FakeUi>().area = c.uiArea;
  for (const auto& frame : c.frames) {
    frame(scene);
    scene.runtime.Step(kStep);
  }
  // The match is exact in order and count, so a stray or repeated event fails the case, and an
  // empty list demands complete silence.
  EXPECT_THAT(scene.journal, ElementsAreArray(c.expected));
}

// The last argument turns each row's name into its test name, so names must be unique and made of
// letters and digits. In OnePressAtATime, finger 0 holds the press from frame 1 to 4, so finger 1
// going down in frame 2 and up in frame 3 leaves no entry. Its new touch in frame 5, after the
// release, is heard. A claimed touch holds nothing, so in the last case the second finger presses
// at once.
INSTANTIATE_TEST_SUITE_P(
    Physics, PressTable,
    ::testing::Values(PressCase{"PressAndReleaseReachEveryComponentOfTheObject",
                                {[](PressScene& s) { s.In().PointerDown(0, s.onButton); }, Idle,
                                 [](PressScene& s) { s.In().PointerUp(0, s.onButton); }},
                                {"1 Button:press", "1 Button.2:press", "3 Button:release", "3 Button.2:release"}},
                      PressCase{"ReleaseGoesToThePressedObjectAfterThePointerMovedOff",
                                {[](PressScene& s) { s.In().PointerDown(0, s.onButton); },
                                 [](PressScene& s) { s.In().PointerMove(0, s.onOther); },
                                 [](PressScene& s) { s.In().PointerUp(0, s.onOther); }},
                                {"1 Button:press", "1 Button.2:press", "3 Button:release", "3 Button.2:release"}},
                      PressCase{"TapWithinOneFrameReleasesNextFrame",
                                {[](PressScene& s) {
                                   // Both calls come before the same Step. The press is reported
                                   // in frame 1 and the release is held back to frame 2, so
                                   // components see the two in separate frames even for the
                                   // quickest tap.
                                   s.In().PointerDown(3, s.onOther);
                                   s.In().PointerUp(3, s.onOther);
                                 },
                                 Idle, Idle},
                                {"1 Other:press", "2 Other:release"}},
                      PressCase{"CancelledTouchReleases",
                                {[](PressScene& s) { s.In().PointerDown(0, s.onOther); },
                                 [](PressScene& s) { s.In().PointerCancel(0); }, Idle},
                                {"1 Other:press", "2 Other:release"}},
                      PressCase{"TouchThatBeganOffEveryColliderPressesNothing",
                                {[](PressScene& s) { s.In().PointerDown(0, s.onNothing); },
                                 [](PressScene& s) { s.In().PointerMove(0, s.onButton); },
                                 [](PressScene& s) { s.In().PointerUp(0, s.onButton); }},
                                {}},
                      PressCase{"NearestColliderWinsAcrossLayers",
                                {[](PressScene& s) { s.In().PointerDown(0, s.onFront); },
                                 [](PressScene& s) { s.In().PointerUp(0, s.onFront); }},
                                {"1 Front:press", "2 Front:release"}},
                      PressCase{"OnePressAtATime",
                                {[](PressScene& s) { s.In().PointerDown(0, s.onButton); },
                                 [](PressScene& s) { s.In().PointerDown(1, s.onOther); },
                                 [](PressScene& s) { s.In().PointerUp(1, s.onOther); },
                                 [](PressScene& s) { s.In().PointerUp(0, s.onButton); },
                                 [](PressScene& s) { s.In().PointerDown(1, s.onOther); }},
                                {"1 Button:press", "1 Button.2:press", "4 Button:release", "4 Button.2:release",
                                 "5 Other:press"}},
                      PressCase{"FirstOfTouchesBeganInOneFrame",
                                {[](PressScene& s) {
                                  // The order of the calls decides, not the finger id: finger 4
                                  // went down first and wins over finger 1. Choosing the lowest id
                                  // would press the button instead.
                                  s.In().PointerDown(4, s.onOther);
                                  s.In().PointerDown(1, s.onButton);
                                }},
                                {"1 Other:press"}},
                      PressCase{"RemovedObjectGetsNoReleaseAndFreesThePress",
                                {[](PressScene& s) { s.In().PointerDown(0, s.onButton); },
                                 [](PressScene& s) { s.runtime.Destroy(*s.button); },
                                 [](PressScene& s) { s.In().PointerUp(0, s.onButton); },
                                 [](PressScene& s) { s.In().PointerDown(0, s.onOther); }},
                                {"1 Button:press", "1 Button.2:press", "4 Other:press"}},
                      PressCase{"DisabledComponentsHearNothing",
                                {[](PressScene& s) {
                                   // Index 1 is "Button.2", added second. Its silence must not
                                   // stop the first recorder on the same object from hearing both
                                   // events.
                                   s.button->GetComponents<Recorder>()[1]->SetEnabled(false);
                                   s.In().PointerDown(0, s.onButton);
                                 },
                                 [](PressScene& s) { s.In().PointerUp(0, s.onButton); }},
                                {"1 Button:press", "2 Button:release"}},
                      PressCase{"DisabledColliderIsNotPressed",
                                {[](PressScene& s) {
                                   // Only the collider is switched off. The recorder beside it
                                   // stays enabled and still hears nothing, because the press is
                                   // found through the collider.
                                   s.other->GetComponent<Collider>()->SetEnabled(false);
                                   s.In().PointerDown(0, s.onOther);
                                 },
                                 [](PressScene& s) { s.In().PointerUp(0, s.onOther); }},
                                {}},
                      PressCase{"FingerPutDownAgainBeforeItsEndWasSeen",
                                {[](PressScene& s) { s.In().PointerDown(0, s.onButton); },
                                 [](PressScene& s) {
                                   // The same finger ends one touch and starts another between two
                                   // frames. Frame 2 must release the button before it presses the
                                   // other object; handled the other way round, the new touch
                                   // would find the press still held.
                                   s.In().PointerUp(0, s.onButton);
                                   s.In().PointerDown(0, s.onOther);
                                 },
                                 [](PressScene& s) { s.In().PointerUp(0, s.onOther); }},
                                {"1 Button:press", "1 Button.2:press", "2 Button:release", "2 Button.2:release",
                                 "2 Other:press", "3 Other:release"}},
                      PressCase{"TouchClaimedByTheUiPressesNothing",
                                {[](PressScene& s) { s.In().PointerDown(0, s.onButton); },
                                 [](PressScene& s) { s.In().PointerMove(0, s.onOther); },
                                 [](PressScene& s) { s.In().PointerUp(0, s.onOther); }},
                                {},
                                Vec4(200, 400, 140, 160)},
                      PressCase{"ClaimedTouchDoesNotHoldThePress",
                                {[](PressScene& s) { s.In().PointerDown(0, s.onButton); },
                                 [](PressScene& s) { s.In().PointerDown(1, s.onOther); },
                                 [](PressScene& s) { s.In().PointerUp(1, s.onOther); }},
                                {"2 Other:press", "3 Other:release"},
                                Vec4(200, 400, 140, 160)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Press, PressedObjectIsKnownWhileTheTouchLasts) {
  PressScene scene;
  auto& physics = scene.runtime.GetSystem<PhysicsSystem>();
  // The pressed object is read after Step, not after the pointer call, because it is the frame
  // that turns the input into a press or a release.
  scene.In().PointerDown(0, scene.onOther);
  scene.runtime.Step(kStep);
  EXPECT_EQ(physics.PressedObject(), scene.other);
  scene.In().PointerUp(0, scene.onOther);
  scene.runtime.Step(kStep);
  EXPECT_EQ(physics.PressedObject(), nullptr);
}

TEST(Press, WithoutACameraNothingIsPressedAndOneWarningIsWritten) {
  // Declared before the scene, so the capture is in place while the scene is built and lasts until
  // after it is gone.
  log::Capture capture;
  PressScene scene;
  // The camera is disabled after the constructor has used it for the projections, so the touch
  // position is still one that would hit the button.
  scene.camera->SetEnabled(false);
  // Two full touches with different fingers each begin without a camera. A warning per touch would
  // count 2, so the expected 1 shows that it is not repeated.
  for (int finger = 0; finger < 2; ++finger) {
    scene.In().PointerDown(finger, scene.onButton);
    scene.runtime.Step(kStep);
    scene.In().PointerUp(finger, scene.onButton);
    scene.runtime.Step(kStep);
  }
  EXPECT_TRUE(scene.journal.empty());
  EXPECT_EQ(capture.Count("[PhysicsSystem] A touch began but no camera is active: nothing is pressed"), 1);
}

}  // namespace
}  // namespace engine
