// The web site's parts that need no browser: the local server's answers (compression, caching,
// the address it listens on), the service worker's list of the build's files, the manifest, and
// the maskable icon a home screen cuts to shape.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const fs::path kSource = PARKING_SOURCE_DIR;
const fs::path kIcons = fs::path(PARKING_BINARY_DIR) / "icons";

void WriteFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A run of scripts/serve-web on a folder, stopped at the end; `address` is its first line.
class ServedFolder {
 public:
  ServedFolder(const fs::path& folder, const std::vector<std::string>& options) {
    const std::string script = (kSource / "scripts" / "serve-web").string();
    std::vector<std::string> args{script, folder.string(), "--port", "0", "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string printed = (scratch_.path() / "printed").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Waits for the printed address, or for the server to give up.
    for (int tries = 0; pid_ > 0 && tries < 300 && address.empty(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const std::string text = ReadFile(printed);
      if (text.find('\n') != std::string::npos) address = text.substr(0, text.find('\n'));
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
    }
  }
  ~ServedFolder() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  ServedFolder(const ServedFolder&) = delete;
  ServedFolder& operator=(const ServedFolder&) = delete;

  std::string address;

 private:
  TempDir scratch_;
  pid_t pid_ = -1;
};

// A site like the built one: a program that compresses well, a page, a text, a picture.
struct Site {
  Site() {
    std::string program;
    for (int i = 0; i < 4000; ++i) program += "wasm" + std::to_string(i % 97);
    WriteFile(folder.path() / "parking.wasm", program);
    WriteFile(folder.path() / "parking.js", std::string(3000, ';'));
    WriteFile(folder.path() / "sw.js", "const kBuild = {};" + std::string(2000, ' '));
    WriteFile(folder.path() / "index.html",
              "<!doctype html><title>Parking</title>" + std::string(2000, ' '));
    WriteFile(folder.path() / "remote" / "settings.json", "{\"a\": 1}" + std::string(2000, ' '));
    WriteFile(folder.path() / "icons" / "parking-192.png", "\x89PNG" + std::string(2000, 'x'));
  }
  TempDir folder;
};

// "http://host:port/" as the client takes it.
std::string Origin(const std::string& address) {
  return address.substr(0, address.find_last_not_of('/') + 1);
}

struct Answer {
  std::string path;
  std::string acceptEncoding;  // empty: no header
  std::string file;            // what the body is, uncompressed
  std::string contentType;
  std::string contentEncoding;  // empty: sent as it is
  std::string cacheControl;
};

// Files whose name stays from build to build are checked again on every load; asked for with a
// version, they are kept. Text and programs go out compressed, pictures as they are.
const Answer kAnswers[] = {
    {"/parking.wasm?v=1f2e3d", "gzip, deflate", "parking.wasm", "application/wasm", "gzip",
     "public, max-age=31536000, immutable"},
    {"/parking.wasm", "gzip", "parking.wasm", "application/wasm", "gzip", "no-cache"},
    {"/parking.wasm", "", "parking.wasm", "application/wasm", "", "no-cache"},
    {"/parking.wasm", "gzip;q=0, identity", "parking.wasm", "application/wasm", "", "no-cache"},
    {"/parking.js?v=9", "gzip", "parking.js", "text/javascript", "gzip",
     "public, max-age=31536000, immutable"},
    {"/sw.js", "gzip", "sw.js", "text/javascript", "gzip", "no-cache"},
    {"/", "gzip", "index.html", "text/html; charset=utf-8", "gzip", "no-cache"},
    {"/?dev", "gzip", "index.html", "text/html; charset=utf-8", "gzip", "no-cache"},
    {"/remote/settings.json", "gzip", "remote/settings.json", "application/json", "gzip",
     "no-cache"},
    {"/icons/parking-192.png", "gzip", "icons/parking-192.png", "image/png", "", "no-cache"},
};

TEST(ServeWebTest, CompressesAndNamesHowLongAnAnswerMayBeKept) {
  Site site;
  ServedFolder server(site.folder.path(), {});
  ASSERT_FALSE(server.address.empty());
  httplib::Client client(Origin(server.address));
  client.set_decompress(true);
  for (const Answer& expected : kAnswers) {
    SCOPED_TRACE(expected.path + " with Accept-Encoding \"" + expected.acceptEncoding + "\"");
    httplib::Headers headers;
    if (!expected.acceptEncoding.empty())
      headers.emplace("Accept-Encoding", expected.acceptEncoding);
    const auto response = client.Get(expected.path, headers);
    ASSERT_TRUE(response);
    ASSERT_EQ(response->status, 200);
    const std::string file = ReadFile(site.folder.path() / expected.file);
    EXPECT_EQ(response->body, file);
    EXPECT_EQ(response->get_header_value("Content-Type"), expected.contentType);
    EXPECT_EQ(response->get_header_value("Content-Encoding"), expected.contentEncoding);
    EXPECT_EQ(response->get_header_value("Cache-Control"), expected.cacheControl);
    EXPECT_EQ(response->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
    EXPECT_EQ(response->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
    if (!expected.contentEncoding.empty()) {
      EXPECT_EQ(response->get_header_value("Vary"), "Accept-Encoding");
      EXPECT_LT(std::stoul(response->get_header_value("Content-Length")), file.size() / 4);
    }
  }
  // A browser's check of a file it has is answered without the file.
  const auto first = client.Get("/parking.wasm", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(first);
  const auto again = client.Get("/parking.wasm",
                                {{"Accept-Encoding", "gzip"},
                                 {"If-Modified-Since", first->get_header_value("Last-Modified")}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());
  // A file rewritten within the second it was fetched in (a new build's service worker stamped
  // right after a copy) is sent again to a browser that asks with both of its validators.
  const auto stamped = client.Get("/sw.js");
  ASSERT_TRUE(stamped);
  {
    std::ofstream rewritten(site.folder.path() / "sw.js", std::ios::app);
    rewritten << "\n// the next build\n";
  }
  const auto update =
      client.Get("/sw.js", {{"If-None-Match", stamped->get_header_value("ETag")},
                            {"If-Modified-Since", stamped->get_header_value("Last-Modified")}});
  ASSERT_TRUE(update);
  EXPECT_EQ(update->status, 200);
  EXPECT_EQ(update->body, ReadFile(site.folder.path() / "sw.js"));
}

// The address printed is one a browser can open: the address asked for, or this machine's own on
// its network when every network is asked for (where a phone beside it reaches it).
TEST(ServeWebTest, ListensOnTheAddressAskedFor) {
  Site site;
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{}, {"--host", "127.0.0.1"}, {"--host=0.0.0.0"}}) {
    SCOPED_TRACE(options.empty() ? "no --host" : options.back());
    ServedFolder server(site.folder.path(), options);
    ASSERT_FALSE(server.address.empty());
    EXPECT_EQ(server.address.find("0.0.0.0"), std::string::npos) << server.address;
    if (options.empty() || options.back() == "127.0.0.1") {
      EXPECT_EQ(server.address.rfind("http://127.0.0.1:", 0), 0u) << server.address;
    }
    const std::string origin = Origin(server.address);
    const std::string port = origin.substr(origin.rfind(':') + 1);
    EXPECT_NE(std::stoi(port), 0);
    httplib::Client client("http://127.0.0.1:" + port);
    const auto response = client.Get("/index.html");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
  }
}

// What the build writes into the site's service worker: the cache's name and each file's hash.
struct WorkerBuild {
  std::string version;
  std::map<std::string, std::string> files;
};

WorkerBuild StampWorker(const fs::path& site) {
  TempDir scratch;
  const ProcessResult result =
      RunProcess(PARKING_CMAKE_COMMAND,
                 {"-DSITE=" + site.string(), "-DTEMPLATE=" + (kSource / "web" / "sw.js").string(),
                  "-DVERSION=2.5.1", "-P", (kSource / "cmake" / "WebServiceWorker.cmake").string()},
                 scratch);
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string worker = ReadFile(site / "sw.js");
  WorkerBuild build;
  // `  version: "…",` and `  "file": "hash",` lines: the quoted texts of each line.
  const auto quoted = [](std::string_view line) {
    std::vector<std::string> texts;
    for (size_t open = line.find('"'); open != std::string_view::npos;) {
      const size_t close = line.find('"', open + 1);
      if (close == std::string_view::npos) break;
      texts.emplace_back(line.substr(open + 1, close - open - 1));
      open = line.find('"', close + 1);
    }
    return texts;
  };
  std::istringstream lines(worker);
  for (std::string line; std::getline(lines, line);) {
    const size_t indent = line.find_first_not_of(' ');
    const std::string_view text =
        indent == std::string::npos ? std::string_view() : std::string_view(line).substr(indent);
    const std::vector<std::string> texts = quoted(text);
    const bool listed = text.ends_with("\",") || text.ends_with("\"");
    if (text.starts_with("version: \"") && text.ends_with("\",") && texts.size() == 1) {
      build.version = texts[0];
    } else if (text.starts_with('"') && listed && texts.size() == 2 &&
               texts[1].find_first_not_of("0123456789abcdef") == std::string::npos &&
               !texts[1].empty()) {
      build.files[texts[0]] = texts[1];
    }
  }
  return build;
}

// Every file of the build is listed (the page also as "./"), each with a hash of its content; the
// worker itself, hidden files and the remote folder (republished between builds) are not. A changed
// file changes its own hash and the build's version, so that the cache of the new build is a new
// one.
TEST(ServiceWorkerTest, ListsEveryFileOfTheBuildByItsContent) {
  Site site;
  WriteFile(site.folder.path() / ".page", "");
  const WorkerBuild first = StampWorker(site.folder.path());
  EXPECT_EQ(first.version.rfind("2.5.1-", 0), 0u) << first.version;
  const std::map<std::string, std::string>& files = first.files;
  std::vector<std::string> names;
  for (const auto& [name, hash] : files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"./", "icons/parking-192.png", "index.html",
                                             "parking.js", "parking.wasm"}));
  EXPECT_EQ(files.at("./"), files.at("index.html"));
  EXPECT_NE(files.at("parking.js"), files.at("parking.wasm"));

  const WorkerBuild again = StampWorker(site.folder.path());
  EXPECT_EQ(again.version, first.version);
  EXPECT_EQ(again.files, first.files);

  WriteFile(site.folder.path() / "parking.wasm", "a new program");
  const WorkerBuild changed = StampWorker(site.folder.path());
  EXPECT_NE(changed.version, first.version);
  EXPECT_NE(changed.files.at("parking.wasm"), first.files.at("parking.wasm"));
  EXPECT_EQ(changed.files.at("parking.js"), first.files.at("parking.js"));
}

nlohmann::json Manifest() {
  return nlohmann::json::parse(ReadFile(kSource / "web" / "manifest.webmanifest"));
}

// An installed app keeps its identity when its start address changes; each icon says what it is
// for, and the maskable one is drawn for it.
TEST(WebManifestTest, NamesTheAppAndIconsForEachUse) {
  const nlohmann::json manifest = Manifest();
  ASSERT_TRUE(manifest.contains("id"));
  EXPECT_TRUE(manifest["id"].is_string() && !manifest["id"].get<std::string>().empty());
  for (const char* field : {"name", "short_name", "start_url", "scope", "display"}) {
    EXPECT_TRUE(manifest.contains(field)) << field;
  }
  std::vector<std::string> maskable, any;
  for (const auto& icon : manifest.at("icons")) {
    const std::string src = icon.at("src"), purpose = icon.value("purpose", "any");
    SCOPED_TRACE(src);
    EXPECT_TRUE(purpose == "any" || purpose == "maskable") << purpose;
    (purpose == "maskable" ? maskable : any).push_back(src);
    EXPECT_TRUE(fs::exists(kIcons / fs::path(src).filename()));
    int width = 0, height = 0, channels = 0;
    ASSERT_TRUE(stbi_info((kIcons / fs::path(src).filename()).c_str(), &width, &height, &channels));
    EXPECT_EQ(icon.at("sizes"), std::to_string(width) + "x" + std::to_string(height));
  }
  EXPECT_EQ(maskable, std::vector<std::string>{"icons/parking-maskable-512.png"});
  EXPECT_FALSE(any.empty());
}

// Every mask keeps the circle of 80 % of the width: the sign's letter stays inside it, and the
// plate fills the whole square so that no mask shows a transparent corner.
TEST(WebManifestTest, TheMaskableIconsArtworkStaysInsideTheSafeCircle) {
  int width = 0, height = 0, channels = 0;
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load((kIcons / "parking-maskable-512.png").c_str(), &width, &height, &channels, 4),
      &stbi_image_free);
  ASSERT_TRUE(pixels);
  ASSERT_EQ(width, height);
  const stbi_uc* background = pixels.get();  // the top left corner
  const float centre = width / 2.0f, safe = 0.4f * width;
  int outside = 0, artworkPixels = 0;
  float artworkReach = 0.0f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const stbi_uc* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 4;
      ASSERT_EQ(p[3], 255) << "transparent at " << x << ", " << y;
      bool artwork = false;
      for (int c = 0; c < 3; ++c) artwork = artwork || std::abs(p[c] - background[c]) > 2;
      if (!artwork) continue;
      const float reach = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
      ++artworkPixels;
      artworkReach = std::max(artworkReach, reach);
      if (reach > safe) ++outside;
    }
  }
  EXPECT_EQ(outside, 0) << "the artwork reaches " << artworkReach
                        << " px from the centre, the safe "
                        << "circle " << safe;
  EXPECT_GT(artworkPixels, width * height / 50);  // the letter is there, not a speck
  EXPECT_GT(artworkReach, 0.5f * safe);
}

}  // namespace
