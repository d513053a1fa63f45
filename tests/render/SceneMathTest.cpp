/*
 * Checks mesh data, camera projection and material sharing on the CPU, without opening a window.
 * The mesh tests read the built-in shapes directly, while the camera tests share a fixture that
 * fixes the screen at 1280 x 720 and tags one camera as the main one. Screen size and reserved
 * edges are set through static calls, so they outlive a single test and have to be set or put back
 * explicitly.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "support/TempDir.h"

namespace {

// Runs up to MeshShape::Count, so a shape added before that entry is covered without touching the
// test.
TEST(MeshTest, EveryTriangleFacesTheWayItsNormalsPoint) {
  for (size_t shape = 0; shape < static_cast<size_t>(MeshShape::Count); ++shape) {
    const MeshData& mesh = MeshData::Of(static_cast<MeshShape>(shape));
    ASSERT_FALSE(mesh.indices.empty()) << shape;
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    size_t inward = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const auto& a = mesh.vertices[mesh.indices[i]];
      const auto& b = mesh.vertices[mesh.indices[i + 1]];
      const auto& c = mesh.vertices[mesh.indices[i + 2]];
      const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      // A triangle with no area has a zero cross product and so no facing to compare.
      if (glm::length(face) < 1e-9f) continue;
      // Summing the three corner normals also suits smooth shading, where no single corner need
      // match the flat face; a negative dot product means the winding runs the other way.
      if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0u) << "shape " << shape;  // back-face culling would hide them
  }
}

TEST(MeshTest, TheCarIsLifeSizedWithItsWheelsOnTheGround) {
  const MeshData& car = MeshData::Of(MeshShape::Car);
  // The bounds start inside out, so the first vertex replaces both.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : car.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  EXPECT_NEAR(lo.y, 0.0f, 0.01f);
  EXPECT_NEAR(hi.z - lo.z, 4.0f, 0.2f);
  EXPECT_NEAR(hi.x - lo.x, 1.85f, 0.1f);
  EXPECT_NEAR(hi.y, 1.45f, 0.05f);
}

// The engine is built on the temporary folder's path, so assets has to stay declared before it;
// the camera pointer is borrowed from the object that holds the component.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetDrawableSize(1280, 720);
    SceneObject& object = engine.CreateObject("Main Camera");
    object.setTag("MainCamera");
    camera = &object.AddComponent<Camera>();
  }
  TempDir assets;
  Engine engine{assets.path()};
  Camera* camera = nullptr;
};

TEST_F(CameraTest, TheTaggedCameraIsMainAndSeesAlongItsForward) {
  ASSERT_EQ(Camera::main(), camera);
  const glm::vec3 ahead = camera->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(ahead.x, 640, 0.01f);
  EXPECT_NEAR(ahead.y, 360, 0.01f);
  EXPECT_NEAR(ahead.z, 10, 1e-4f);
  // The object's right (+x) is the screen's right, its up the screen's up.
  EXPECT_GT(camera->WorldToScreenPoint({2, 0, 10}).x, 640);
  EXPECT_GT(camera->WorldToScreenPoint({0, 2, 10}).y, 360);
  camera->transform().setLocalEulerAngles({0, 90, 0});  // turned right: now facing +x
  EXPECT_NEAR(camera->WorldToScreenPoint({10, 0, 0}).x, 640, 0.01f);
  // The component still exists here; losing the tag alone is enough for main() to find nothing.
  camera->sceneObject().setTag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
}

// Screen points count y from the bottom, so (1280, 0) is the lower right corner. A point 10 units
// along its ray must project back to that corner, which ties the two conversions to each other
// under a raised, tilted camera.
TEST_F(CameraTest, AScreenPointCastsARayThroughIt) {
  camera->transform().setLocalPosition({0, 5, 0});
  camera->transform().setLocalEulerAngles({30, 0, 0});
  const Camera::Ray ray = camera->ScreenPointToRay({640, 360});
  EXPECT_NEAR(glm::dot(ray.direction, camera->transform().forward()), 1.0f, 1e-4f);
  const Camera::Ray corner = camera->ScreenPointToRay({1280, 0});
  const glm::vec3 hit = corner.origin + corner.direction * 10.0f;
  const glm::vec3 back = camera->WorldToScreenPoint(hit);
  EXPECT_NEAR(back.x, 1280, 0.05f);
  EXPECT_NEAR(back.y, 0, 0.05f);
}

// An overlay's strip (the advert banner) keeps its edge of the screen: the scene is laid out in
// the rest, and screen points map through that viewport both ways.
TEST_F(CameraTest, AReservedEdgeMovesTheViewportAndItsScreenPoints) {
  struct Case {
    int32_t bottom, top;
    Camera::Viewport expected;
  };
  // With 90 reserved at the bottom the scene gets 720 - 90 = 630 rows starting at y 90, so its
  // centre lies at 90 + 315 = 405. Reserving 500 would leave 220, so the height is held at 360,
  // and a negative strip counts as none.
  const Case cases[] = {
      {0, 0, {0, 0, 1280, 720}},     {90, 0, {0, 90, 1280, 630}}, {0, 50, {0, 0, 1280, 670}},
      {500, 0, {0, 360, 1280, 360}},  // the scene keeps half the screen at least
      {-20, 0, {0, 0, 1280, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bottom) + " " + std::to_string(c.top));
    Camera::ReserveScreenEdges(c.bottom, c.top);
    const Camera::Viewport port = Camera::SceneViewport();
    EXPECT_EQ(port.y, c.expected.y);
    EXPECT_EQ(port.height, c.expected.height);
    EXPECT_EQ(port.width, 1280);
    const glm::vec3 ahead = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 640.0f, 0.01f);
    EXPECT_NEAR(ahead.y, port.y + port.height * 0.5f, 0.01f);
    const glm::vec2 corner(1280.0f, static_cast<float>(port.y));
    const Camera::Ray ray = camera->ScreenPointToRay(corner);
    const glm::vec3 back = camera->WorldToScreenPoint(ray.origin + ray.direction * 10.0f);
    EXPECT_NEAR(back.x, corner.x, 0.05f);
    EXPECT_NEAR(back.y, corner.y, 0.05f);
  }
  // The reservation is static, so leaving the last case in place would shift the viewport for
  // later tests.
  Camera::ReserveScreenEdges(0, 0);
}

TEST(MaterialTest, RenderersNamingAMaterialShareIt) {
  TempDir assets;
  Engine engine(assets.path());
  auto& a = engine.CreateObject("A").AddComponent<MeshRenderer>();
  auto& b = engine.CreateObject("B").AddComponent<MeshRenderer>();
  // Both renderers hold the same named material, so a colour set through one shows through the
  // other and through a fresh lookup by name.
  a.sharedMaterial = b.sharedMaterial = Material::Named("SharedPaint");
  a.material().SetColor("_Color", Color::green());
  EXPECT_EQ(b.material().GetColor("_Color"), Color::green());
  EXPECT_EQ(Material::Named("SharedPaint")->color(), Color::green());
  auto& c = engine.CreateObject("C").AddComponent<MeshRenderer>();
  c.material().SetColor("_Color", Color::red());  // its own, made on first use
  EXPECT_EQ(a.material().color(), Color::green());
}

}  // namespace
