#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DrawBatches.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShadowBox.h"
#include "platform/render/StaticBatch.h"

namespace {

// A camera at the origin looking down -z, 60 degrees high, 16:9, 0.3 to 100 m.
glm::mat4 CameraViewProjection() {
  return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
}

Bounds UnitBoxAt(glm::vec3 centre) {
  return {centre - glm::vec3(0.5f), centre + glm::vec3(0.5f)};
}

TEST(FrustumTest, SeesWhatIsInFrontAndInsideItsPlanesOnly) {
  const Frustum view(CameraViewProjection());
  struct Case {
    glm::vec3 centre;
    bool seen;
  } cases[] = {
      {{0, 0, -10}, true},    {{0, 0, 10}, false},      // ahead, behind
      {{30, 0, -10}, false},  {{10.5f, 0, -10}, true},  // beside, astride the right edge
      {{0, 0, -99.8f}, true}, {{0, 0, -102}, false},    // at the far plane, past it
      {{0, 0, -0.2f}, true},  {{0, 40, -10}, false},    // at the eye, above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre.x << " " << c.centre.y << " " << c.centre.z);
    EXPECT_EQ(view.Sees(UnitBoxAt(c.centre)), c.seen);
  }
}

TEST(FrustumTest, ABoxTurnedAndScaledIsBoundedByItsCorners) {
  const glm::mat4 matrix =
      glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)),
                             glm::radians(45.0f), glm::vec3(0, 1, 0)),
                 glm::vec3(2, 1, 1));
  const Bounds moved = UnitBoxAt(glm::vec3(0.0f)).Transformed(matrix);
  const float reach = (1.0f + 0.5f) * glm::sqrt(0.5f);  // half of 2 and of 1, turned 45 degrees
  EXPECT_NEAR(moved.low.x, 5.0f - reach, 1e-4f);
  EXPECT_NEAR(moved.high.x, 5.0f + reach, 1e-4f);
  EXPECT_NEAR(moved.low.y, -0.5f, 1e-4f);
  EXPECT_NEAR(moved.high.z, reach, 1e-4f);
}

ShadowBox::View ViewAlong(glm::vec3 forward, glm::vec3 eye = glm::vec3(0, 2, 0)) {
  return {eye, glm::normalize(forward), 60.0f, 16.0f / 9.0f, 0.3f, 40.0f};
}

// Where a world point falls on the shadow map, in texels.
glm::vec2 Texel(const ShadowBox& box, glm::vec3 world, int32_t size) {
  const glm::vec4 clip = box.viewProjection * glm::vec4(world, 1.0f);
  return (glm::vec2(clip) * 0.5f + 0.5f) * static_cast<float>(size);
}

TEST(ShadowBoxTest, TurningTheCameraKeepsTheBoxSize) {
  const glm::vec3 sun = glm::normalize(glm::vec3(0.4f, -0.5f, 0.7f));
  const ShadowBox first = ShadowBox::Fit(sun, ViewAlong({0, -0.3f, 1}), 2048);
  for (const glm::vec3 forward :
       {glm::vec3(1, -0.3f, 0), glm::vec3(-1, -0.6f, -1), glm::vec3(0.2f, -0.1f, -1)}) {
    const ShadowBox turned = ShadowBox::Fit(sun, ViewAlong(forward), 2048);
    EXPECT_FLOAT_EQ(turned.texelMetres, first.texelMetres);
    EXPECT_FLOAT_EQ(turned.depthMetres, first.depthMetres);
  }
}

TEST(ShadowBoxTest, MovingTheCameraMovesTheMapInWholeTexels) {
  const glm::vec3 sun = glm::normalize(glm::vec3(0.3f, -0.6f, 0.5f));
  const glm::vec3 pole(3, 1, 12);  // a fixed point of the world
  const ShadowBox still = ShadowBox::Fit(sun, ViewAlong({0, -0.3f, 1}), 2048);
  for (const float step : {0.013f, 0.37f, 2.9f}) {
    const ShadowBox moved =
        ShadowBox::Fit(sun, ViewAlong({0, -0.3f, 1}, glm::vec3(step, 2, step * 0.5f)), 2048);
    const glm::vec2 shift = Texel(moved, pole, 2048) - Texel(still, pole, 2048);
    EXPECT_NEAR(shift.x, std::round(shift.x), 2e-2f) << step;
    EXPECT_NEAR(shift.y, std::round(shift.y), 2e-2f) << step;
  }
}

TEST(ShadowBoxTest, HoldsTheViewAndTheCastersTowardsALowSun) {
  for (const float elevation : {5.0f, 30.0f, 89.0f}) {
    SCOPED_TRACE(elevation);
    const float e = glm::radians(elevation);
    const glm::vec3 sun(0.0f, -std::sin(e), std::cos(e));  // shining towards +z
    const ShadowBox::View view = ViewAlong({0.3f, -0.3f, 1});
    const ShadowBox box = ShadowBox::Fit(sun, view, 1024);
    const Frustum inside(box.viewProjection);
    // Ground points the camera sees up to the shadows' reach, and a caster 30 m up the sun's
    // rays from the farthest of them.
    const glm::vec3 far = view.eye + view.forward * view.reach;
    for (const glm::vec3 p : {view.eye + view.forward * view.nearPlane, far, far - sun * 30.0f}) {
      EXPECT_TRUE(inside.Sees({p, p})) << p.x << " " << p.y << " " << p.z;
    }
  }
}

// Renderers on objects of their own, placed as the renderer places them each frame.
class DrawBatchesTest : public ::testing::Test {
 protected:
  MeshRenderer& Add(MeshShape mesh, const char* material, glm::vec3 at, bool casts = true) {
    objects.push_back(std::make_unique<SceneObject>("Renderer"));
    objects.back()->transform().setLocalPosition(at);
    auto& r = objects.back()->AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterial = Material::Named(material);
    r.castShadows = casts;
    r.Place(nullptr);
    renderers.push_back(&r);
    return r;
  }

  std::vector<std::unique_ptr<SceneObject>> objects;
  std::vector<MeshRenderer*> renderers;
  StaticBatch statics;  // nothing merged
  DrawBatches batches;
};

TEST_F(DrawBatchesTest, EqualMeshesAndMaterialsDrawTogetherAndUnseenOnesNotAtAll) {
  for (int i = 0; i < 10; ++i) {
    const float z = -5.0f - static_cast<float>(i);
    Add(MeshShape::Cone, "BatchOrange", {-1, 0, z});
    Add(MeshShape::Box, "BatchOrange", {1, 0, z});
    Add(MeshShape::Cone, "BatchWhite", {0, 1, z}, false);
  }
  Add(MeshShape::Cone, "BatchOrange", {0, 0, 20});  // behind the camera
  batches.Build(renderers, statics, Frustum(CameraViewProjection()), DrawPass::Solid);
  ASSERT_EQ(batches.batches().size(), 3u);
  uint32_t drawn = 0;
  for (const DrawBatches::Batch& batch : batches.batches()) {
    EXPECT_EQ(batch.count, 10u);
    EXPECT_EQ(batch.first, drawn);
    drawn += batch.count;
    for (uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
      EXPECT_LT(batches.matrices()[i][3].z, 0.0f);  // only what lies ahead
    }
  }
  EXPECT_EQ(batches.matrices().size(), 30u);

  // The shadow pass: casters only, by mesh whatever their material.
  batches.Build(renderers, statics, Frustum(CameraViewProjection()), DrawPass::Shadows);
  ASSERT_EQ(batches.batches().size(), 2u);
  EXPECT_EQ(batches.batches()[0].count + batches.batches()[1].count, 20u);
  EXPECT_EQ(batches.batches()[0].material, nullptr);
}

// The scenery of a lot: posts and boards of two plain colours, a painted one, one far away.
TEST_F(DrawBatchesTest, StaticRenderersOfOneLookMergeIntoOneDrawPerCell) {
  Material::Named("MergeGrey")->setColor({0.5f, 0.5f, 0.5f, 1.0f});
  Material::Named("MergeRed")->setColor({0.9f, 0.1f, 0.1f, 1.0f});
  Material::Named("MergeLit")->unlit = true;
  for (int i = 0; i < 4; ++i) {
    const float z = -5.0f - static_cast<float>(i);
    Add(MeshShape::Cylinder, "MergeGrey", {-1, 0, z});
    Add(MeshShape::Box, "MergeRed", {1, 0, z}, false);
  }
  MeshRenderer& lamp = Add(MeshShape::Box, "MergeLit", {0, 3, -6});
  Add(MeshShape::Box, "MergeGrey", {0, 0, -500});  // another cell, out of sight
  statics.Merge(renderers);
  std::vector<MeshRenderer*> loose;
  statics.Split(renderers, loose);
  EXPECT_TRUE(loose.empty());
  batches.Build(loose, statics, Frustum(CameraViewProjection()), DrawPass::Solid);
  // Grey and red differ only in colour: one draw; the unlit lamp another; the far box none.
  ASSERT_EQ(batches.batches().size(), 2u);
  for (const DrawBatches::Batch& batch : batches.batches()) ASSERT_NE(batch.merged, nullptr);
  const StaticMesh& posts = *batches.batches()[0].merged;
  EXPECT_EQ(posts.members, 8u);
  // The red boards keep their colour in their vertices and cast no shadow.
  EXPECT_EQ(posts.data.vertices.back().color, glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
  EXPECT_EQ(posts.casterIndices, 4 * MeshData::Of(MeshShape::Cylinder).indices.size());
  batches.Build(loose, statics, Frustum(CameraViewProjection()), DrawPass::Shadows);
  ASSERT_EQ(batches.batches().size(), 1u);  // the casters of the cell, whatever their look
  EXPECT_EQ(batches.batches()[0].merged->casterIndices,
            posts.casterIndices + MeshData::Of(MeshShape::Box).indices.size());

  // A renderer that moves, is repainted or is hidden leaves its mesh; the rest stay merged.
  const uint64_t before = posts.id;
  renderers[0]->transform().setLocalPosition({-1, 0.5f, -5});
  renderers[0]->Place(nullptr);
  lamp.material().setColor({1, 0.5f, 0, 1});
  renderers.erase(renderers.begin() + 1);  // a red board disabled
  statics.Split(renderers, loose);
  ASSERT_EQ(loose.size(), 2u);
  EXPECT_EQ(loose[0]->mesh, MeshShape::Cylinder);
  EXPECT_EQ(loose[1], &lamp);
  EXPECT_NE(posts.id, before);
  EXPECT_EQ(posts.members, 6u);
  // Put back where it was, it stays out: a renderer that moved once may move again.
  renderers[0]->transform().setLocalPosition({-1, 0, -5});
  renderers[0]->Place(nullptr);
  statics.Split(renderers, loose);
  EXPECT_EQ(loose.size(), 2u);
}

TEST_F(DrawBatchesTest, WhatARigidBodyCarriesIsNeverMerged) {
  MeshRenderer& cone = Add(MeshShape::Cone, "MergeCone", {0, 0, -5});
  cone.sceneObject().AddComponent<Rigidbody>().isKinematic = true;
  auto parent = std::make_unique<SceneObject>("Car");
  parent->AddComponent<Rigidbody>();
  auto child = std::make_unique<SceneObject>("Wheel");
  auto& wheel = child->AddComponent<MeshRenderer>();
  parent->AddChild(std::move(child));
  wheel.Place(nullptr);
  renderers.push_back(&wheel);
  statics.Merge(renderers);
  std::vector<MeshRenderer*> loose;
  statics.Split(renderers, loose);
  EXPECT_EQ(loose.size(), 2u);
}

TEST_F(DrawBatchesTest, AMergedRendererWhoseMaterialIsTakenAwayDrawsOnItsOwn) {
  MeshRenderer& sign = Add(MeshShape::Box, "MergeSign", {0, 1, -5});
  statics.Merge(renderers);
  sign.sharedMaterial = nullptr;
  std::vector<MeshRenderer*> loose;
  statics.Split(renderers, loose);
  EXPECT_EQ(loose.size(), 1u);
  EXPECT_EQ(statics.meshes().front().members, 0u);
}

TEST(MeshRendererPlacementTest, FollowsTheMovesOfItsObjectAndItsParents) {
  auto parent = std::make_unique<SceneObject>("Parent");
  auto child = std::make_unique<SceneObject>("Child");
  child->transform().setLocalPosition({0, 0, -5});
  auto& r = child->AddComponent<MeshRenderer>();
  const Transform& placed = parent->AddChild(std::move(child)).transform();
  EXPECT_FLOAT_EQ(r.Place(nullptr).matrix[3].z, -5.0f);
  const uint64_t before = placed.worldMovedAt();
  r.transform().setLocalPosition({0, 0, -5});
  EXPECT_EQ(placed.worldMovedAt(), before);  // the same place is no move
  parent->transform().setLocalPosition({2, 0, 0});
  EXPECT_GT(placed.worldMovedAt(), before);
  EXPECT_FLOAT_EQ(r.Place(nullptr).matrix[3].x, 2.0f);
  EXPECT_FLOAT_EQ(r.Place(nullptr).bounds.low.x, 1.5f);  // the unit box around x = 2
}

}  // namespace
