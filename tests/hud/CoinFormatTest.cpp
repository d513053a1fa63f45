/*
 * Pins the text FormatCoins returns, the coin glyph and then the amount grouped by the locale in
 * LC_ALL, and the code range of the icon glyphs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hud/CoinFormat.h"
#include "platform/ui/Icon.h"

namespace {

TEST(CoinFormat, LeadsWithTheCoinAndGroupsThePlayersWay) {
  struct Case {
    const char* locale;
    int32_t amount;
    const char* digits;
  };
  const Case cases[] = {{"en_US.UTF-8", 0, "0"},
                        {"en_US.UTF-8", 50, "50"},
                        {"en_US.UTF-8", 999, "999"},
                        {"en_US.UTF-8", 1000, "1,000"},
                        {"en_US.UTF-8", 25000, "25,000"},
                        {"C", 2147483647, "2,147,483,647"},
                        {"de_DE.UTF-8", 1234567, "1.234.567"},
                        {"fr_FR.UTF-8", 999999, "999 999"},
                        {"en_US.UTF-8", -1500, "-1,500"}};
  const char* saved = std::getenv("LC_ALL");
  // Copied because the setenv calls below may overwrite what getenv points to; `saved` then serves
  // only to tell whether the variable was set.
  const std::string previous = saved ? saved : "";
  const std::string coin(IconGlyph(Icon::Coin));
  for (const Case& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(FormatCoins(c.amount), coin + " " + c.digits) << c.locale << " " << c.amount;
  }
  if (saved) {
    setenv("LC_ALL", previous.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

TEST(Icons, EachIsOneGlyphOfTheIconFontsPrivateArea) {
  EXPECT_TRUE(IconGlyph(Icon::None).empty());
  for (uint32_t cp : IconCodepoints()) {
    EXPECT_GE(cp, 0xF000u);
    EXPECT_LT(cp, 0xF800u);
  }
  // The bytes carry 4, 6 and 6 bits of the code point: 0xF << 12 | 0x0F << 6 | 0x24 = 0xF3E4.
  EXPECT_EQ(IconGlyph(Icon::Pause), "\xEF\x8F\xA4");  // U+F3E4
}

}  // namespace
