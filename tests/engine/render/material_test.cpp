// Materials and the per-renderer instance that material() makes (the finish-turn button drives its own
// emission colour through it; the pins share theirs).
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"

namespace engine {
namespace {

// Checks how materials store properties and how a renderer comes to own one. The first tests work
// on bare materials: defaults, added properties, missing ones and copies. The fixture tests then
// go through MeshRenderer, where material() puts a private copy into sharedMaterial and keeps
// returning it until another material is assigned there. Most of them write a colour on one side
// and read the other to show that nothing leaked.
TEST(Material, StandardStartsWithItsPropertiesAndTakesNewOnes) {
  const MaterialRef material = Material::Create("Standard");
  EXPECT_EQ(material->ShaderName(), "Standard");
  EXPECT_EQ(material->GetColor("_Color"), Color::White());
  EXPECT_EQ(material->GetColor("_EmissionColor"), Color::Black());
  EXPECT_TRUE(material->HasProperty("_Glossiness"));
  EXPECT_FALSE(material->HasProperty("_Rim"));
  material->SetColor("_Rim", Color(0.5f, 0.25f, 1.0f));
  EXPECT_TRUE(material->HasProperty("_Rim"));
  EXPECT_EQ(material->GetColor("_Rim"), Color(0.5f, 0.25f, 1.0f));
}

TEST(Material, MissingPropertyReadsAsBlackWithAWarning) {
  const MaterialRef material = Material::Create("Standard");
  material->name = "Pin";
  // The capture has to exist before the reads whose warnings it checks; the name set above appears
  // in those messages.
  log::Capture capture;
  EXPECT_EQ(material->GetColor("_Tint"), Color::Black());
  EXPECT_EQ(material->GetFloat("_Shine"), 0.0f);
  EXPECT_TRUE(capture.Contains("[Material] Pin has no colour property _Tint"));
  EXPECT_TRUE(capture.Contains("[Material] Pin has no float property _Shine"));
  // White as the fallback tells this result apart from the black that GetColor gives for the same
  // missing property.
  EXPECT_EQ(material->ColorOr("_Tint", Color::White()), Color::White());  // the renderer's quiet read
}

TEST(Material, CopyIsIndependentAndTransparencyFollowsAlpha) {
  const MaterialRef shared = Material::Create("Standard");
  shared->SetColor("_Color", Color(1, 0, 0));
  Material copy(*shared);
  EXPECT_NE(copy.Id(), shared->Id());
  // Alpha 0.5 makes the copy transparent, while the shared colour, given without an alpha, stays
  // opaque.
  copy.SetColor("_Color", Color(0, 1, 0, 0.5f));
  EXPECT_EQ(shared->GetColor("_Color"), Color(1, 0, 0));
  EXPECT_TRUE(copy.IsTransparent());
  EXPECT_FALSE(shared->IsTransparent());
}

// Renderers built here all start with the same shared material, so a change that reaches it would
// show on each of them.
class MeshRendererMaterialTest : public testing::Test {
 protected:
  MeshRenderer& AddRenderer(const char* name) {
    SceneObject& object = runtime.CreateObject(name);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = meshes::Box();
    renderer.sharedMaterial = shared;
    return renderer;
  }
  Runtime runtime;
  MaterialRef shared = Material::Create("Standard");
};

TEST_F(MeshRendererMaterialTest, InstanceChangesDoNotTouchTheSharedMaterial) {
  MeshRenderer& button = AddRenderer("Button");
  MeshRenderer& other = AddRenderer("Other");
  const MaterialRef own = button.material();
  // Emission starts black, so green turning up in the shared material would reveal a write through
  // to it.
  own->SetColor("_EmissionColor", Color(0, 1, 0));
  EXPECT_NE(own, shared);
  EXPECT_EQ(button.sharedMaterial, own);  // the renderer now draws with its instance
  EXPECT_EQ(shared->GetColor("_EmissionColor"), Color::Black());
  EXPECT_EQ(other.sharedMaterial, shared);
  EXPECT_EQ(button.material(), own);  // later calls return the same instance
}

TEST_F(MeshRendererMaterialTest, ReplacingTheSharedMaterialStartsANewInstance) {
  MeshRenderer& renderer = AddRenderer("Pin");
  const MaterialRef first = renderer.material();
  const MaterialRef red = Material::Create("Standard");
  red->SetColor("_Color", Color(1, 0, 0));
  // Assigning sharedMaterial drops the earlier instance: the next material() call copies red, so
  // the result is neither first nor red but has red's colour.
  renderer.sharedMaterial = red;
  const MaterialRef second = renderer.material();
  EXPECT_NE(second, first);
  EXPECT_NE(second, red);
  EXPECT_EQ(second->GetColor("_Color"), Color(1, 0, 0));
}

TEST_F(MeshRendererMaterialTest, CopiedObjectMakesItsOwnInstance) {
  MeshRenderer& original = AddRenderer("Button");
  const MaterialRef own = original.material();
  SceneObject& copyObject = runtime.Instantiate(original.Owner());
  auto* copy = copyObject.GetComponent<MeshRenderer>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->sharedMaterial, own);  // scene values are copied as they are
  // The copied renderer starts out pointing at the original's instance, yet must not take it for
  // its own. Its first material() call therefore makes another copy, and the blue set on that
  // leaves the original white.
  const MaterialRef copyOwn = copy->material();
  EXPECT_NE(copyOwn, own);
  copyOwn->SetColor("_Color", Color(0, 0, 1));
  EXPECT_EQ(own->GetColor("_Color"), Color::White());
}

// With sharedMaterial never set there is nothing to copy, so material() creates a Standard one and
// stores it in the renderer.
TEST_F(MeshRendererMaterialTest, NoMaterialGivesADefaultStandardInstance) {
  SceneObject& object = runtime.CreateObject("Bare");
  auto& renderer = object.AddComponent<MeshRenderer>();
  const MaterialRef made = renderer.material();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ShaderName(), "Standard");
  EXPECT_EQ(renderer.sharedMaterial, made);
}

}  // namespace
}  // namespace engine
