// What a scene file says of lights, models and materials reaches the components: a
// light's kind under "lightType" (the entry's own "type" names the component), and
// a renderer's model, node, fit and material fields.
#include <gtest/gtest.h>

#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

TEST(SceneMaterial, LightKindsAndRendererMaterialsAreReadFromTheFile) {
  TestEngine te(testing_support::FixtureContent("media"));
  ASSERT_TRUE(te->LoadSceneNow("lights_and_materials.json"));
  te.Frames(1);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());

  auto* sun = te.Object("Sun")->GetComponent<engine::Light>();
  auto* lamp = te.Object("Lamp")->GetComponent<engine::Light>();
  ASSERT_TRUE(sun && lamp);
  EXPECT_EQ(sun->type, engine::LightType::Directional);
  EXPECT_EQ(lamp->type, engine::LightType::Point);
  EXPECT_FLOAT_EQ(lamp->range, 6.0f);

  auto* crate = te.Object("Crate")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->mesh.path, "assets/models/crate.glb");
  EXPECT_TRUE(crate->fit);
  EXPECT_FALSE(crate->castShadows);
  EXPECT_TRUE(crate->receiveShadows);
  EXPECT_FLOAT_EQ(crate->roughness, 0.6f);

  auto* wall = te.Object("Wall")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->mesh.path.empty());
  EXPECT_EQ(wall->shape, engine::MeshShape::Box);
  EXPECT_EQ(wall->texture.path, "assets/textures/brick.png");
  EXPECT_EQ(wall->normalMap.path, "assets/textures/brick_normal.png");
  EXPECT_FLOAT_EQ(wall->textureScale, 2.0f);
  EXPECT_FLOAT_EQ(wall->metalness, 0.1f);
  EXPECT_FLOAT_EQ(wall->emission.r, 0.1f);
  EXPECT_TRUE(wall->additive);

  auto* leg = te.Object("Leg")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(leg->node, "Left Leg");
  EXPECT_FALSE(leg->fit);
}

}  // namespace
