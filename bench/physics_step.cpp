// Cost of one physics step of the sandbox with 50 more static obstacles while the car drives
// circles (the car's wheels, the world step, contact events), and of the whole frame around it.
// The goal is under 0.2 ms a step. Also counts the heap allocations of a step, which should be
// none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/parking/Obstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
std::atomic<int64_t> allocations{0};
}  // namespace

// Counted on the way to malloc, which the standard library's delete frees.
[[gnu::noinline]] void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

namespace {

constexpr int kExtraObstacles = 50;
constexpr float kStep = 0.02f;
constexpr float kThrottle = 0.5f;
constexpr float kSteer = 0.4f;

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
    car->Move(kThrottle, kSteer, false);
    engine.Tick(kStep);
  }
};

// The car's fixed step (its wheels) and the world's step with its contact events.
void BM_PhysicsStep(benchmark::State& state) {
  CirclingCar sandbox;
  PhysicsWorld& world = PhysicsWorld::Of(sandbox.engine);
  auto step = [&] {
    sandbox.car->Move(kThrottle, kSteer, false);
    sandbox.car->FixedUpdate();
    world.StepPhysics(kStep);
  };
  constexpr int kCounted = 500;
  const int64_t before = allocations;
  for (int i = 0; i < kCounted; ++i) step();
  const double perStep = static_cast<double>(allocations - before) / kCounted;
  for (auto _ : state) step();
  state.counters["km/h"] = sandbox.car->speed();
  state.counters["allocations/step"] = perStep;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// The whole frame around one fixed step, with every subsystem the engine runs.
void BM_SandboxFrameWithOnePhysicsStep(benchmark::State& state) {
  CirclingCar sandbox;
  for (auto _ : state) sandbox.Frame();
}
BENCHMARK(BM_SandboxFrameWithOnePhysicsStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
