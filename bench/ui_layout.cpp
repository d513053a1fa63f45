// CPU time per frame to lay out a HUD of 60 widgets and build its draw data: labels, gauges,
// buttons with pictures, a filled radial timer; and how many of its rectangles are worked out
// again each frame (the rest are read back). Goal: under 0.3 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

SceneObject& Widget(SceneObject& parent, glm::vec2 at, glm::vec2 size) {
  SceneObject& object = parent.AddChild(std::make_unique<SceneObject>("Widget"));
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return object;
}

// 15 rows of four: a panel, its label, a gauge and a button with a caption.
void BuildHud(SceneObject& canvas) {
  for (int row = 0; row < 15; ++row) {
    const float y = 20.0f + 46.0f * static_cast<float>(row);
    auto& panel = Widget(canvas, {20, y}, {300, 40}).AddComponent<Image>();
    panel.sprite = Sprite::Named("Rounded");
    panel.type = ImageType::Sliced;
    auto& label = Widget(canvas, {30, y}, {180, 40}).AddComponent<Text>();
    label.setText("Coins " + std::to_string(1500 * row) + " $");
    label.fontSize = row % 3 == 0 ? 27 : 19;
    label.effect = TextEffect::Shadow;
    auto& gauge = Widget(canvas, {340, y + 10}, {200, 20}).AddComponent<Image>();
    gauge.type = ImageType::Filled;
    gauge.fillMethod = row % 2 ? FillMethod::Horizontal : FillMethod::Radial360;
    gauge.setFillAmount(0.07f * static_cast<float>(row));
    SceneObject& button = Widget(canvas, {560, y}, {120, 40});
    button.AddComponent<Image>().sprite = Sprite::Named("Rounded");
    button.AddComponent<Button>();
    auto& caption = button.AddChild(std::make_unique<SceneObject>("Caption")).AddComponent<Text>();
    caption.setText("Retry");
    caption.alignment = TextAnchor::MiddleCenter;
    caption.fontSize = 16;
  }
}

// Moves: 0 a HUD that stays put, 1 one label that moves every frame, 2 a window resized every
// frame (everything is placed again).
void BM_HudLayoutAndDrawData(benchmark::State& state) {
  Engine engine(std::filesystem::temp_directory_path());
  SceneObject& canvas = engine.CreateObject("Hud");
  canvas.AddComponent<Canvas>();
  BuildHud(canvas);
  engine.Tick(1.0 / 60.0);
  UiSystem& ui = engine.GetOrAddSubsystem<UiSystem>();
  RectTransform& moving = *canvas.child(1)->GetComponent<RectTransform>();
  size_t vertices = 0;
  int64_t frame = 0;
  const uint64_t placedBefore = RectTransform::placementsWorkedOut();
  for (auto _ : state) {
    const float wobble = static_cast<float>(++frame % 2);
    if (state.range(0) == 1) moving.anchoredPosition.x = 30.0f + wobble;
    const glm::vec2 screen(state.range(0) == 2 ? 1280.0f + wobble : 1280.0f, 720.0f);
    const DrawList& list = ui.BuildDrawList(screen);
    vertices = list.vertices.size();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["widgets"] = 60;
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["placed_per_frame"] =
      benchmark::Counter(static_cast<double>(RectTransform::placementsWorkedOut() - placedBefore),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HudLayoutAndDrawData)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
