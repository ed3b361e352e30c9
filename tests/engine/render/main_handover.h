// The main one of a kind of component (Camera::Main(), Light::Main()) handed over as the scene changes: the
// first active and enabled one in creation order, followed through enabling, activating, removals, additions,
// copies and scene loads, and already found while components are still being made.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_template.h"
#include "engine/core/runtime.h"

namespace engine::main_handover {

// Components 0, 1 and 2 are made in that order, component 2 under an object of its own; each step changes the
// scene and names the component Main() gives afterwards (-1: none). Components made by a step take the next
// numbers.
enum class Change {
  Disable,
  Enable,
  Deactivate,
  Activate,
  DeactivateParent,
  ActivateParent,
  Destroy,           // the component's object, at the removal flush
  DestroyComponent,  // the component alone, at the removal flush
  DestroyNow,        // the component alone, at once
  Frame,             // one frame, whose removal flush runs
  Add,               // a new one
  Copy,              // a copy of the component's object
  LoadScene,         // a scene with two of its own
};

struct Handover {
  Change change;
  int index;  // the component changed; unused for Frame, Add and LoadScene
  int main;   // Main() afterwards
};

struct HandoverCase {
  const char* name;
  std::vector<Handover> steps;
};

inline std::vector<HandoverCase> Cases() {
  return {
      HandoverCase{"MainDestroyed",
                   {{Change::Destroy, 0, 0},
                    {Change::Frame, -1, 1},
                    {Change::Destroy, 1, 1},
                    {Change::Destroy, 2, 1},
                    {Change::Frame, -1, -1}}},
      HandoverCase{"MainRemovedFromItsObject",
                   {{Change::DestroyComponent, 0, 0}, {Change::Frame, -1, 1}, {Change::DestroyNow, 1, 2}}},
      HandoverCase{"MainDisabledAndEnabledAgain",
                   {{Change::Disable, 0, 1},
                    {Change::Disable, 1, 2},
                    {Change::Enable, 0, 0},
                    {Change::Enable, 1, 0},
                    {Change::Disable, 2, 0},
                    {Change::Disable, 0, 1}}},
      HandoverCase{"ObjectsDeactivated",
                   {{Change::Deactivate, 0, 1},
                    {Change::Disable, 1, 2},
                    {Change::DeactivateParent, 2, -1},
                    {Change::ActivateParent, 2, 2},
                    {Change::Activate, 0, 0}}},
      HandoverCase{"ASecondMadeLater",
                   {{Change::Add, -1, 0},
                    {Change::Disable, 0, 1},
                    {Change::Destroy, 1, 1},
                    {Change::Frame, -1, 2},
                    {Change::Disable, 2, 3},
                    {Change::Enable, 0, 0}}},
      HandoverCase{"OneMadeWhileNoneIsEnabled",
                   {{Change::Disable, 0, 1},
                    {Change::Disable, 1, 2},
                    {Change::Disable, 2, -1},
                    {Change::Add, -1, 3},
                    {Change::Enable, 1, 1}}},
      HandoverCase{"CopiesComeAfterTheOriginals",
                   {{Change::Disable, 1, 0},
                    {Change::Copy, 0, 0},
                    {Change::Destroy, 0, 0},
                    {Change::Frame, -1, 2},
                    {Change::Disable, 2, 3}}},
      HandoverCase{"ACopyOfADisabledOneIsDisabled",
                   {{Change::Disable, 0, 1},
                    {Change::Copy, 0, 1},
                    {Change::Disable, 1, 2},
                    {Change::Disable, 2, -1},
                    {Change::Enable, 3, 3}}},
      HandoverCase{"SceneLoad", {{Change::LoadScene, -1, 3}, {Change::Disable, 3, 4}, {Change::DestroyNow, 4, -1}}}};
}

inline std::string CaseName(const ::testing::TestParamInfo<HandoverCase>& info) {
  return info.param.name;
}

template <class T>
T& Make(Runtime& runtime, SceneObject* parent = nullptr) {
  return runtime.CreateObject("Main Candidate", parent).AddComponent<T>();
}

// Plays the steps on a runtime with no scene of its own yet (it registers scene 1).
template <class T>
void Play(Runtime& runtime, const HandoverCase& handover) {
  SceneObject& parent = runtime.CreateObject("Rig");
  std::vector<T*> made{&Make<T>(runtime), &Make<T>(runtime), &Make<T>(runtime, &parent)};
  std::vector<ObjectId> ids;
  for (const T* component : made) ids.push_back(component->Id());
  runtime.RegisterScene(1, "Next", [&](Runtime& scene) {
    for (int i = 0; i < 2; ++i) {
      T& component = Make<T>(scene);
      made.push_back(&component);
      ids.push_back(component.Id());
    }
  });
  ASSERT_EQ(T::Main(), made[0]);

  int index = 0;
  for (const Handover& step : handover.steps) {
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    T* component = step.index >= 0 && at(step.index) < made.size() ? made[at(step.index)] : nullptr;
    switch (step.change) {
      case Change::Disable:
        component->SetEnabled(false);
        break;
      case Change::Enable:
        component->SetEnabled(true);
        break;
      case Change::Deactivate:
        component->Owner().SetActive(false);
        break;
      case Change::Activate:
        component->Owner().SetActive(true);
        break;
      case Change::DeactivateParent:
        component->Owner().Parent()->SetActive(false);
        break;
      case Change::ActivateParent:
        component->Owner().Parent()->SetActive(true);
        break;
      case Change::Destroy:
        runtime.Destroy(component->Owner());
        break;
      case Change::DestroyComponent:
        runtime.Destroy(*component);
        break;
      case Change::DestroyNow:
        runtime.DestroyImmediate(*component);
        break;
      case Change::Frame:
        runtime.Step(1.0 / 60);
        break;
      case Change::Add:
        made.push_back(&Make<T>(runtime));
        break;
      case Change::Copy:
        made.push_back(runtime.Instantiate(component->Owner()).template GetComponent<T>());
        break;
      case Change::LoadScene:
        runtime.LoadScene(1);
        runtime.Step(1.0 / 60);
        break;
    }
    if (ids.size() < made.size()) ids.push_back(made.back()->Id());
    const T* main = T::Main();
    EXPECT_EQ(main ? main->Id() : 0, step.main >= 0 ? ids[at(step.main)] : 0)
        << "after step " << index << ": Main() is number "
        << (main ? std::find(ids.begin(), ids.end(), main->Id()) - ids.begin() : -1);
    ++index;
  }
}

// Records T::Main() in its creation step.
template <class T>
class MainAtCreation : public ComponentOf<MainAtCreation<T>> {
 public:
  ObjectId seen = 0;

 protected:
  void OnCreate() override {
    const T* main = T::Main();
    seen = main ? main->Id() : 0;
  }
};

// One that has not run its creation step yet counts already: a scene builder sets it up through Main(), and a
// component copied along with it finds it in its creation step.
template <class T>
void PlayCreation(Runtime& runtime) {
  ObjectId made = 0;
  ObjectId inBuild = 0;
  runtime.RegisterScene(0, "Scene", [&](Runtime& scene) {
    Make<T>(scene).SetEnabled(false);
    made = Make<T>(scene).Id();
    const T* main = T::Main();
    inBuild = main ? main->Id() : 0;
  });
  runtime.LoadScene(0);
  runtime.Step(1.0 / 60);
  EXPECT_EQ(inBuild, made);
  ASSERT_NE(T::Main(), nullptr);
  EXPECT_EQ(T::Main()->Id(), made);

  T::Main()->SetEnabled(false);
  ObjectTemplate rig("Rig");
  rig.Root().AddComponent<MainAtCreation<T>>();
  rig.AddChild(rig.Root(), "Main Candidate").AddComponent<T>();
  SceneObject& copy = runtime.Instantiate(rig);
  const T* copied = copy.GetChild(0)->GetComponent<T>();
  EXPECT_EQ(copy.GetComponent<MainAtCreation<T>>()->seen, copied->Id());
  EXPECT_EQ(T::Main(), copied);
}

}  // namespace engine::main_handover
