// Headless simulation speed of the sandbox while the autopilot parks the car over and over from
// 15 m behind the bay, at 60 frames per second of game time: game seconds per wall second (the
// goal is at least 500).
#include <benchmark/benchmark.h>

#include "../tests/support/Autopilot.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_SandboxAutopilot(benchmark::State& state) {
  Engine engine(PARKING_ASSETS_DIR);
  engine.LoadSceneNow("Sandbox");
  SceneObject& car = *engine.Find("Car");
  auto& controller = *car.GetComponent<CarController>();
  auto& body = *car.GetComponent<Rigidbody>();
  const Transform& bayTransform = engine.Find("Bay")->transform();
  const BayPose bay{bayTransform.position(), bayTransform.forward()};
  const glm::vec3 start = bay.position - bay.forward * 15.0f;
  Autopilot pilot(controller, bay);
  int64_t parkings = 0;
  for (auto _ : state) {
    if (pilot.parked()) {
      ++parkings;
      car.transform().setLocalPosition(start);
      car.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
      body.setVelocity(glm::vec3(0.0f));
    }
    pilot.Drive();
    engine.Tick(kFrame);
  }
  const double gameSeconds = static_cast<double>(state.iterations()) * kFrame;
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["parkings"] = static_cast<double>(parkings);
}
BENCHMARK(BM_SandboxAutopilot)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
