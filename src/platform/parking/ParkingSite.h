#pragma once

#include <cstdint>

#include "platform/engine/Ref.h"

class AudioSource;
class Component;
class Engine;
class SceneObject;
class Text;

// The six flags of a parking bay: four corners and the two ends.
enum class BayFlag { t0, t1, t2, t3, tFront, tBack };

// What the vehicle kit needs of the level's parking manager, which the game implements on the
// object tagged "Manager": the bay flags that the triggers set, the collision count that the
// obstacles raise, and the steps of a failure by collisions.
class ParkingSite {
 public:
  virtual ~ParkingSite() = default;

  virtual bool& Flag(BayFlag flag) = 0;              // t0 … t3, tFront, tBack
  virtual int32_t& CollisionCounter() = 0;           // CollisionCount
  virtual int32_t CollisionLimit() const = 0;        // CollistionCounttofailed
  virtual Text* CollisionLabel() const = 0;          // CollistionCountText
  virtual AudioSource* Alarm() const = 0;            // AlarmSound
  virtual SceneObject* FailureScreen() const = 0;    // FailedMenu
  virtual SceneObject* DrivingControls() const = 0;  // Controller
  virtual SceneObject* Hint() const = 0;             // Helper
  virtual void ShowInterstitial() = 0;               // the game manager's showinterstitial()
  virtual void SaveFuel() = 0;  // the game manager's SettotalFuel(fuelSystem.TotalFuel)
  // A failed attempt is never scored: a finish check still waiting ends at once.
  virtual void StopFinishCheck() = 0;
  // The player's totals, which the game keeps: one more counted hit, one more failed attempt.
  virtual void RecordCollision() = 0;
  virtual void RecordFailure() = 0;
  // The attempt has ended (scored, failed or left): obstacles count no more hits.
  virtual bool AttemptOver() const = 0;
};

// The parking manager as a kit component holds it: null once it is removed (or about to be).
class ParkingSiteRef {
 public:
  // The first parking site among the components of `object`.
  void Bind(SceneObject* object);
  // The one on the object tagged "Manager".
  void BindByTag(const Engine& engine);

  ParkingSite* get() const;
  Component* component() const;

 private:
  Ref<Component> component_;
  ParkingSite* site_ = nullptr;
};
