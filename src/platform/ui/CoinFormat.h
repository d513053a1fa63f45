#pragma once

#include <cstdint>
#include <string>

// How the game writes an amount of coins wherever no fixed wording applies: the coin icon, then
// the digits grouped by the player's thousands separator (a coin and "25,000"). Labels whose
// wording is fixed lead with the same icon through their `icon` field.
std::string FormatCoins(int32_t amount);
