// The README and the pages under docs/ stay true to each other and to the tree: every link reaches
// a page and a heading, every path written in backticks exists, and the README's map of the
// folders names every folder of src/ and src/platform/.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The source tree: the build's assets folder links to the one beside it.
fs::path SourceTree() {
  return fs::canonical(PARKING_ASSETS_DIR).parent_path();
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The README and every page under docs/, relative to the tree.
std::vector<fs::path> Pages(const fs::path& root) {
  std::vector<fs::path> pages = {"README.md"};
  for (const auto& entry : fs::directory_iterator(root / "docs")) {
    if (entry.path().extension() == ".md") pages.push_back(fs::relative(entry.path(), root));
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

struct Line {
  int number;
  std::string_view text;
};

// The lines of a page outside fenced code blocks, which hold commands and samples, not links.
std::vector<Line> ProseLines(std::string_view text) {
  std::vector<Line> lines;
  bool fenced = false;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    ++number;
    if (line.starts_with("```")) {
      fenced = !fenced;
    } else if (!fenced) {
      lines.push_back({number, line});
    }
    start = end + 1;
  }
  return lines;
}

// The parts of a line outside (`outside` true) or inside inline code spans.
std::vector<std::string_view> Spans(std::string_view line, bool outside) {
  std::vector<std::string_view> spans;
  bool inCode = false;
  for (size_t start = 0; start <= line.size();) {
    const size_t tick = std::min(line.find('`', start), line.size());
    if (inCode != outside) spans.push_back(line.substr(start, tick - start));
    inCode = !inCode;
    start = tick + 1;
  }
  return spans;
}

// The targets of the inline links `[text](target)` of a line.
std::vector<std::string> LinkTargets(std::string_view line) {
  std::vector<std::string> targets;
  for (const std::string_view span : Spans(line, true)) {
    for (size_t open = span.find("]("); open != std::string_view::npos;
         open = span.find("](", open + 2)) {
      const size_t close = span.find(')', open + 2);
      if (close != std::string_view::npos) {
        targets.emplace_back(span.substr(open + 2, close - open - 2));
      }
    }
  }
  return targets;
}

// The anchor a heading gets: lower case, punctuation dropped, spaces become hyphens.
std::string Anchor(std::string_view heading) {
  std::string anchor;
  for (const char c : heading) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || u >= 0x80) {
      anchor += static_cast<char>(std::tolower(u));
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

std::set<std::string> Anchors(std::string_view text) {
  std::set<std::string> anchors;
  for (const Line& line : ProseLines(text)) {
    const size_t hashes = line.text.find_first_not_of('#');
    if (hashes == 0 || hashes == std::string_view::npos || line.text[hashes] != ' ') continue;
    anchors.insert(Anchor(line.text.substr(hashes + 1)));
  }
  return anchors;
}

bool IsExternal(std::string_view target) {
  return target.find("://") != std::string_view::npos || target.starts_with("mailto:");
}

// Every link of the pages (relative to root) whose file or heading is missing, as
// "page:line: target".
std::vector<std::string> BrokenLinks(const fs::path& root, const std::vector<fs::path>& pages) {
  std::vector<std::string> broken;
  for (const fs::path& page : pages) {
    const std::string text = Read(root / page);
    for (const Line& line : ProseLines(text)) {
      for (const std::string& target : LinkTargets(line.text)) {
        if (IsExternal(target)) continue;
        const size_t hash = target.find('#');
        const std::string file = target.substr(0, hash);
        const fs::path linked = file.empty() ? root / page : root / page.parent_path() / file;
        const bool found =
            fs::exists(linked) &&
            (hash == std::string::npos || Anchors(Read(linked)).contains(target.substr(hash + 1)));
        if (!found) {
          broken.push_back(page.string() + ":" + std::to_string(line.number) + ": " + target);
        }
      }
    }
  }
  return broken;
}

// A code span that names a file or folder of the tree from its top ("src/level/Timer.h"), and
// not a pattern with placeholders in it.
bool IsTreePath(std::string_view span) {
  static constexpr std::string_view kTops[] = {"src/",  "tests/",   "assets/", "tools/", "bench/",
                                               "fuzz/", "scripts/", "web/",    "cmake/", "docs/"};
  const bool fromTop = std::any_of(std::begin(kTops), std::end(kTops),
                                   [&](std::string_view top) { return span.starts_with(top); });
  return fromTop && std::all_of(span.begin(), span.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' ||
                  c == '-';
         });
}

std::vector<std::string> MissingPaths(const fs::path& root, const std::vector<fs::path>& pages) {
  std::vector<std::string> missing;
  for (const fs::path& page : pages) {
    const std::string text = Read(root / page);
    for (const Line& line : ProseLines(text)) {
      for (const std::string_view span : Spans(line.text, false)) {
        if (IsTreePath(span) && !fs::exists(root / span)) {
          missing.push_back(page.string() + ":" + std::to_string(line.number) + ": " +
                            std::string(span));
        }
      }
    }
  }
  return missing;
}

// The folders the README's map names: the first word of each line of the block under "Where
// things are" that ends in a slash.
std::set<std::string> MappedFolders(std::string_view readme) {
  std::set<std::string> folders;
  const size_t section = readme.find("## Where things are");
  if (section == std::string_view::npos) return folders;
  const size_t open = readme.find("```\n", section);
  const size_t close = readme.find("```", open + 4);
  std::istringstream block(std::string(readme.substr(open + 4, close - open - 4)));
  for (std::string line; std::getline(block, line);) {
    const std::string word = line.substr(0, line.find(' '));
    if (word.ends_with('/')) folders.insert(word);
  }
  return folders;
}

std::vector<std::string> FoldersOf(const fs::path& root, const std::string& under) {
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(root / under)) {
    if (entry.is_directory()) folders.push_back(under + entry.path().filename().string() + "/");
  }
  return folders;
}

void Write(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(Docs, TheCheckFindsTheLinksThatLeadNowhere) {
  TempDir tree;
  Write(tree.path() / "docs" / "a.md", "# A page\n\n## Second part\n");
  Write(tree.path() / "README.md",
        "# Title\n"
        "[fine](docs/a.md) and [heading](docs/a.md#second-part), [here](#title)\n"
        "[no file](docs/b.md)\n"
        "[no heading](docs/a.md#third-part)\n"
        "`[in code](docs/c.md)` [outside](https://example.org/x)\n"
        "```\n[in a sample](docs/d.md)\n```\n");
  EXPECT_THAT(BrokenLinks(tree.path(), {"README.md", "docs/a.md"}),
              ElementsAre("README.md:3: docs/b.md", "README.md:4: docs/a.md#third-part"));
}

TEST(Docs, EveryLinkReachesAPageAndItsHeading) {
  const fs::path root = SourceTree();
  EXPECT_THAT(BrokenLinks(root, Pages(root)), IsEmpty());
}

TEST(Docs, EveryPathOfTheTreeTheyNameExists) {
  const fs::path root = SourceTree();
  EXPECT_THAT(MissingPaths(root, Pages(root)), IsEmpty());
}

TEST(Docs, TheReadmeMapsEveryFolderOfTheSourceAndNoneThatIsGone) {
  const fs::path root = SourceTree();
  const std::set<std::string> mapped = MappedFolders(Read(root / "README.md"));
  for (const char* under : {"src/", "src/platform/"}) {
    for (const std::string& folder : FoldersOf(root, under)) {
      EXPECT_TRUE(mapped.contains(folder)) << folder << " is missing from the README's map";
    }
  }
  for (const std::string& folder : mapped) {
    EXPECT_TRUE(fs::is_directory(root / folder)) << folder << " is in the map but not in the tree";
  }
}

}  // namespace
