#pragma once

#include <cstdint>
#include <string>

class Text;

// How the game writes an amount of coins wherever no fixed wording applies: the coin icon, then
// the digits grouped by the player's thousands separator (a coin and "25,000"). Labels whose
// wording is fixed lead with the same icon through their `icon` field.
std::string FormatCoins(int32_t amount);

// The words a balance label puts around the amount ("Total Scores is : " before it, " $" after
// it); none for a plain balance.
struct CoinWording {
  std::string prefix;
  std::string suffix;
};

// What `label` reads for `amount` in `wording`: the grouped digits between the words, led by the
// coin once: by the label's own icon when it has one, else by FormatCoins.
std::string CoinText(const Text& label, int32_t amount, const CoinWording& wording);
