#pragma once

#include <string_view>

class SceneObject;

// The failure screen says why the level failed, on its child text "Reason"; a screen without one
// shows no reason.
inline constexpr std::string_view kTooManyHits = "Too many hits";
inline constexpr std::string_view kTimeIsUp = "Time is up";
void ShowFailureReason(SceneObject* failureScreen, std::string_view reason);
