/*
 * Walks the JSON of the scene files under the assets folder and gathers each label size that
 * `type_scale::OnScale` rejects, so that one failing run names the file and size of each.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/TypeScale.h"

namespace {

namespace fs = std::filesystem;

// Every text size written in a component of `node` that is off the scale, as "file: size".
void OffScale(const nlohmann::json& node, const std::string& file, std::vector<std::string>& out) {
  if (node.is_object()) {
    const auto type = node.find("type");
    if (type != node.end() && type->is_string()) {
      const auto check = [&](const char* field, int32_t unset) {
        // A component that leaves the field out is checked with the default of a freshly built
        // one.
        const int32_t size = node.value(field, unset);
        if (!type_scale::OnScale(size)) out.push_back(file + ": " + std::to_string(size));
      };
      if (*type == "Text") check("fontSize", Text{}.fontSize);
      if (*type == "Dropdown") check("itemFontSize", Dropdown{}.itemFontSize);
    }
  }
  // Objects and arrays are both entered, a matched component too; the recursion ends at plain
  // values.
  if (node.is_structured()) {
    for (const auto& child : node) OffScale(child, file, out);
  }
}

TEST(TypeScale, EveryLabelOfTheShippedScenesUsesASizeOfTheScale) {
  std::vector<std::string> off;
  size_t files = 0;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(PARKING_ASSETS_DIR) / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::ifstream in(entry.path());
    OffScale(nlohmann::json::parse(in), entry.path().filename().string(), off);
  }
  // Without this a wrong or empty folder would pass, since `off` stays empty when nothing is read.
  EXPECT_GT(files, 5u);
  EXPECT_THAT(off, ::testing::IsEmpty());
}

}  // namespace
