// Light::Main(), the light the renderer lights the scene with: the first active and enabled light in creation
// order, kept as lights are added, removed, switched and deactivated and as scenes load.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/render/light.h"
#include "tests/engine/render/main_handover.h"

namespace engine {
namespace {

class LightHandover : public ::testing::TestWithParam<main_handover::HandoverCase> {
 protected:
  Runtime runtime;
};

TEST_P(LightHandover, MainFollowsTheFirstActiveAndEnabledLight) {
  main_handover::Play<Light>(runtime, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Light, LightHandover, ::testing::ValuesIn(main_handover::Cases()), main_handover::CaseName);

TEST(LightMain, CountsLightsBeforeTheirCreationStep) {
  Runtime runtime;
  main_handover::PlayCreation<Light>(runtime);
}

TEST(LightMain, IsNullWithoutARuntime) {
  EXPECT_EQ(Light::Main(), nullptr);
}

}  // namespace
}  // namespace engine
