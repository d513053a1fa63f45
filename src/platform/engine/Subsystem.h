#pragma once

// A platform service that takes part in the frame: input, physics, the UI's pointer events,
// rendering. The engine calls these at their points of the frame order.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void PollInput() {}
  // Hands work finished off the main thread (downloads, decoded images) to its operations, so
  // that their waiting routines resume in this frame.
  virtual void CompleteAsyncWork() {}
  // One fixed step of the simulation, followed by its trigger and collision events.
  virtual void StepPhysics(float /*fixedDeltaTime*/) {}
  virtual void DispatchPointerEvents() {}
  virtual void Render() {}
};
