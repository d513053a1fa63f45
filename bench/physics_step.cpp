// Cost of one physics step of the sandbox with 50 more static obstacles: the whole frame that
// holds exactly one fixed step (the car's wheels, the world step, contact events), and the world
// step alone. The goal is under 0.2 ms.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/Obstacle.h"

namespace {

constexpr int kExtraObstacles = 50;
constexpr float kStep = 0.02f;

// A grid of barriers off to the side of where the car drives its circles.
void AddObstacles(Engine& engine) {
  for (int i = 0; i < kExtraObstacles; ++i) {
    SceneObject& barrier = engine.CreateObject("Extra");
    barrier.transform().setLocalPosition({30.0f + 3.0f * static_cast<float>(i % 10), 0.5f,
                                          -20.0f + 4.0f * static_cast<float>(i / 10)});
    barrier.AddComponent<BoxCollider>().size = {2.0f, 1.0f, 0.3f};
    barrier.AddComponent<Obstacle>();
  }
}

// The sandbox with the car circling at a parking speed.
struct CirclingCar {
  Engine engine{PARKING_ASSETS_DIR};
  CarController* car = nullptr;

  CirclingCar() {
    engine.LoadSceneNow("Sandbox");
    AddObstacles(engine);
    SceneObject& object = *engine.Find("Car");
    object.transform().setLocalPosition({-20, 0, -20});
    car = object.GetComponent<CarController>();
    Drive(2.0f);
  }

  void Drive(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) Frame();
  }

  void Frame() {
    car->Move(0.5f, 0.4f, false);
    engine.Tick(kStep);
  }
};

void BM_SandboxFrameWithOnePhysicsStep(benchmark::State& state) {
  CirclingCar sandbox;
  for (auto _ : state) sandbox.Frame();
  state.counters["km/h"] = sandbox.car->speed();
}
BENCHMARK(BM_SandboxFrameWithOnePhysicsStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_WorldStepAlone(benchmark::State& state) {
  CirclingCar sandbox;
  PhysicsWorld& world = PhysicsWorld::Of(sandbox.engine);
  for (auto _ : state) world.StepPhysics(kStep);
}
BENCHMARK(BM_WorldStepAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
