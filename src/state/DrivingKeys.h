#pragma once

#include <string>

#include "platform/input/Input.h"

// The player's driving keys: kept in the save, handed to the input as every scene opens, and
// changed only through Choose, which keeps every key the game reads for something else (the
// arrows, R, Space, C, F, Enter, Escape and the window's F keys) out of them.
namespace driving_keys {

// The saved keys, W/A/S/D for any not chosen (or saved by a name no key has).
DriveKeys Saved();

// What choosing `key` for `action` did.
struct Outcome {
  bool taken = false;
  std::string message;  // for the player: a swap, or why the key is refused
};

// Binds `key` to `action`, saves the keys and hands them to the input. A key that another action
// has swaps with this one's; a key the game reads for something else is refused.
Outcome Choose(DriveKey action, KeyCode key);
// The key's name as the player's keyboard prints it.
std::string KeyLabel(KeyCode key);
// W/A/S/D again, saved and in force.
void Reset();

// The name the panel shows for an action: "Forward", "Back", "Left", "Right".
const char* ActionName(DriveKey action);

}  // namespace driving_keys
