/*
 * Checks the text reader on plain strings, without a server or a scene. It covers the three stages
 * in turn: splitting into lines, the strict forms of integers and booleans, and assigning lines to
 * struct members through a layout table. The last test also separates a text that offers nothing
 * from one that merely begins with 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "promotion/RemoteText.h"

namespace {

using ::testing::ElementsAre;
using namespace remote_text;

TEST(RemoteText, LinesBreakAtCrLfLoneCrAndLoneLf) {
  const struct {
    std::string_view text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\r\rb", {"a", "", "b"}},  // two CRs: an empty line between
      {"a\n\r", {"a", "", ""}},    // LF then CR are two breaks
      {"0\n", {"0", ""}},          // a final break adds an empty line
      {"", {""}},
      {" padded \t", {" padded \t"}},  // never trimmed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
  }
}

// Blanks around the value, one sign and leading zeros are accepted, so "\t0042" is 42 and not
// octal. Anything else gives no value, including 2147483648, one past the largest 32-bit integer.
TEST(RemoteText, IntegersAndBooleansHaveStrictForms) {
  const struct {
    std::string_view line;
    std::optional<int32_t> value;
  } integers[] = {
      {"3", 3},
      {" -7 ", -7},
      {"+12", 12},
      {"\t0042", 42},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648},
      {"2147483648", {}},
      {"1.5", {}},
      {"", {}},
      {"+-1", {}},
      {"- 1", {}},
      {"3 4", {}},
      {"0x10", {}},
      {"++1", {}},
  };
  for (const auto& c : integers) EXPECT_EQ(ParseInteger(c.line), c.value) << c.line;

  const struct {
    std::string_view line;
    std::optional<bool> value;
  } booleans[] = {
      {"true", true}, {"True", true}, {"TRUE", true}, {" true ", true}, {"fAlSe", false},
      {"1", {}},      {"0", {}},      {"yes", {}},    {"", {}},         {"t rue", {}},
  };
  for (const auto& c : booleans) EXPECT_EQ(ParseBoolean(c.line), c.value) << c.line;
}

// The defaults mark what was not assigned: -1 and "scene link" do not occur in the texts below.
struct Settings {
  std::string link = "scene link";
  int32_t count = -1;
  bool shown = false;
  int32_t width = -1;
};

// The order of the entries is the order of the lines, so moving one changes which line fills which
// member.
constexpr std::array<Line<Settings>, 4> kLayout{{
    {"link", &Settings::link},
    {"count", &Settings::count},
    {"shown", &Settings::shown},
    {"width", &Settings::width},
}};

TEST(RemoteText, ReadingAssignsInOrderAndStopsAtTheFirstBadLine) {
  const struct {
    std::string_view text;
    size_t assigned;
    bool complete;
    Settings expected;
  } cases[] = {
      {"http://x/a.png\r\n5\r\nTRUE\r\n300", 4, true, {"http://x/a.png", 5, true, 300}},
      {"l\n5\ntrue\n300\nextra\nlines", 4, true, {"l", 5, true, 300}},
      {"l\n5\nyes\n300", 2, false, {"l", 5, false, -1}},  // malformed boolean stops it
      {"l\nfive\ntrue\n300", 1, false, {"l", -1, false, -1}},
      {"0\n", 1, false, {"0", -1, false, -1}},       // "0" plus a break is an ordinary text
      {"l\n5\ntrue", 3, false, {"l", 5, true, -1}},  // a line missing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Settings settings;
    std::vector<std::string> problems;
    const Outcome outcome = Read<Settings>(
        kLayout, c.text, settings, [&](const LineReport& r) { problems.push_back(r.problem); });
    EXPECT_EQ(outcome.assigned, c.assigned);
    EXPECT_EQ(outcome.complete, c.complete);
    EXPECT_EQ(settings.link, c.expected.link);
    EXPECT_EQ(settings.count, c.expected.count);
    EXPECT_EQ(settings.shown, c.expected.shown);
    EXPECT_EQ(settings.width, c.expected.width);
    // Each line tried gives one report, including the one that stops the reading: "l\n5\nyes\n300"
    // assigns 2 and reports 3. Lines beyond the layout give none, so six lines still make four
    // reports.
    EXPECT_EQ(problems.size(), c.complete ? kLayout.size() : c.assigned + 1);
  }
  EXPECT_TRUE(OffersNothing("0"));
  EXPECT_FALSE(OffersNothing("0\n"));
  EXPECT_FALSE(OffersNothing(" 0"));
}

}  // namespace
