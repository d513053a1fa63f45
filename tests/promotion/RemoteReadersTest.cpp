/*
 * Runs both readers of remote texts, the game manager's settings group and the loadimages
 * component, against a local HTTP server, and follows them on to the promotion picture.
 * RemoteFiles serves bodies and counts requests, while ManagerScene builds a scene and steps its
 * frames until a flag shows that the reader is done. The tests then compare the fields, the saved
 * keys, the log and the request counts. Files, links and scene values have to be in place before
 * the scene opens or the component is added, because the reading starts from there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/ui/RectTransform.h"
#include "promotion/loadimages.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/LocalHttpServer.h"
#include "support/ManagerScene.h"
#include "support/PngOf.h"
#include "support/RemoteBase.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr std::array<uint8_t, 4> kWhite{255, 255, 255, 255};

// Serves the bodies a test puts under a path, with their status; counts picture requests.
class RemoteFiles {
 public:
  RemoteFiles() {
    server_.routes().Get(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      // Sleeps before taking the lock, so a slow answer does not hold up Put or other requests.
      if (req.path == "/slow.txt") std::this_thread::sleep_for(std::chrono::milliseconds(300));
      std::lock_guard lock(mutex_);
      // Counted before the lookup, so a request answered with 404 counts too.
      ++requests;
      if (req.path == "/promo.png") ++pictureRequests;
      const auto found = files_.find(req.path);
      if (found == files_.end()) {
        res.status = 404;
        return;
      }
      res.status = found->second.first;
      res.set_content(found->second.second, "application/octet-stream");
    });
    Put("/promo.png", PngOf(4, 3, kWhite));
    Put("/missing.png", "gone", 404);
    server_.Start();
    // The base can be set only once the server has started, as it is built from the running
    // server's address.
    base_.emplace(server_.url("/"));
  }

  // Replaces what an earlier case put under the same path. The lock is needed because the handler
  // reads the map while the test's own thread writes it.
  void Put(const std::string& path, std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    files_[path] = {status, std::move(body)};
  }
  std::string url(const std::string& path) const { return server_.url(path); }
  // The same server under another host name, as a machine the build does not name.
  std::string elsewhere(const std::string& path) const {
    const std::string own = url(path);
    // The colon at index 4 belongs to the scheme, so the search from 5 finds the one before the
    // port. Port and path are kept and just the host name changes, which means the picture can be
    // reached and a refusal must come from the name.
    return "http://localhost" + own.substr(own.find(':', 5));
  }

  // Atomic, since the handler raises the counts while the test reads or resets them.
  std::atomic<int> requests = 0;
  std::atomic<int> pictureRequests = 0;

 private:
  LocalHttpServer server_;
  std::optional<RemoteBase> base_;  // the texts name full addresses on this server
  std::mutex mutex_;
  std::map<std::string, std::pair<int, std::string>> files_;
};

// A refused connection: a port that was bound and then let go.
std::string RefusedUrl() {
  LocalHttpServer closed;
  closed.Start();
  const std::string url = closed.url("/settings.txt");
  closed.Stop();
  return url;
}

// What the game manager's remote settings group holds after a read.
struct Fields {
  // The defaults are what SceneValues puts into the manager before a read. A case can thus list
  // just the leading fields its text sets, and the rest prove that the reader left the scene's
  // values alone. Numbers such as 7, 11 and 12 cannot be mistaken for a parsed zero.
  std::string imgLink = "scene image";
  std::string appLink = "scene app";
  int32_t countshowinterstitial = 7;
  bool isratebutton = false;
  bool isichharapp = false;
  bool ischangeichharsize = false;
  int32_t widthichharapp = 11;
  int32_t heightichharapp = 12;
};

// To be called between Build and Open: the group exists by then and the reader has not yet filled
// it.
void SceneValues(RequistWebtext& r) {
  const Fields f;
  r.imgLink = f.imgLink;
  r.appLink = f.appLink;
  r.countshowinterstitial = f.countshowinterstitial;
  r.isratebutton = f.isratebutton;
  r.isichharapp = f.isichharapp;
  r.ischangeichharsize = f.ischangeichharsize;
  r.widthichharapp = f.widthichharapp;
  r.heightichharapp = f.heightichharapp;
}

void ExpectFields(const RequistWebtext& r, const Fields& f) {
  EXPECT_EQ(r.imgLink, f.imgLink);
  EXPECT_EQ(r.appLink, f.appLink);
  EXPECT_EQ(r.countshowinterstitial, f.countshowinterstitial);
  EXPECT_EQ(r.isratebutton, f.isratebutton);
  EXPECT_EQ(r.isichharapp, f.isichharapp);
  EXPECT_EQ(r.ischangeichharsize, f.ischangeichharsize);
  EXPECT_EQ(r.widthichharapp, f.widthichharapp);
  EXPECT_EQ(r.heightichharapp, f.heightichharapp);
}

// Puts no separator after the last line, because a trailing break would add an empty line: the
// reader takes "0\n" as two lines.
std::string Lines(std::initializer_list<const char*> lines, const char* separator = "\r\n") {
  std::string text;
  bool first = true;
  for (const char* line : lines) {
    // A flag is used instead of testing for empty text, since the first line may itself be empty
    // and still needs its break after it.
    if (!first) text += separator;
    text += line;
    first = false;
  }
  return text;
}

const Fields kComplete{"http://promo/pic.png", "http://promo/app", 3, true, true, false, 320, -240};

// The spaces and mixed capitals are deliberate: " 3" has to read as 3, "TRUE" as true and " false
// " as false, giving kComplete whichever separator is used.
std::string CompleteText(const char* separator) {
  return Lines(
      {"http://promo/pic.png", "http://promo/app", " 3", "True", "TRUE", " false ", "320", "-240"},
      separator);
}

class RemoteReadersTest : public ::testing::Test {
 protected:
  // A garage manager (which never fetches the picture, so `canloadimage` stays as the reader
  // left it) that has read the text at `link`.
  Gamemanager& Read(ManagerScene& scene, const std::string& link) {
    scene.Build(/*mainMenu=*/true, link);
    // Goes in after Build and before Open, so a field that the text does not reach still shows the
    // scene's value.
    SceneValues(scene.manager().requistWebtext);
    Gamemanager& m = scene.Open();
    EXPECT_TRUE(scene.FramesUntil([&] { return m.requistWebtext.LoadingTxtIsDone; }));
    return m;
  }

  RemoteFiles files;
};

// Reading goes line by line and stops at the first line that does not fit, keeping what came
// before. In the malformed boolean case 4 and true are taken, then "1" is no boolean, so the
// remaining fields keep the scene's values. With eight good lines the picture is cleared for
// loading, and lines after the eighth are ignored. 2147483648 is one more than 32 signed bits can
// hold. A body of just 0 is the one case here that sets the error flag.
TEST_F(RemoteReadersTest, TheManagerReadsItsLayoutLineByLine) {
  const struct {
    const char* name;
    std::string body;
    Fields fields;
    bool canloadimage;
    bool errorYes;
    std::optional<int32_t> savedInterval;
  } cases[] = {
      {"CR LF", CompleteText("\r\n"), kComplete, true, false, 3},
      {"lone CR", CompleteText("\r"), kComplete, true, false, 3},
      {"lone LF", CompleteText("\n"), kComplete, true, false, 3},
      {"ten lines", CompleteText("\n") + "\nextra\nnot a number", kComplete, true, false, 3},
      {"just 0: no settings", "0", Fields{}, false, true, std::nullopt},
      {"0 and a break: two lines", "0\n", Fields{"0", ""}, false, false, std::nullopt},
      {"malformed integer", Lines({"img", "app", "3.5", "true"}), Fields{"img", "app"}, false,
       false, std::nullopt},
      {"integer outside 32 bits", Lines({"img", "app", "2147483648"}), Fields{"img", "app"}, false,
       false, std::nullopt},
      {"malformed boolean", Lines({"img", "app", "4", "true", "1", "true", "5", "6"}),
       Fields{"img", "app", 4, true}, false, false, std::nullopt},
      {"empty boolean line", Lines({"img", "app", "4", "", "true", "true", "5", "6"}),
       Fields{"img", "app", 4}, false, false, std::nullopt},
      {"seven lines", Lines({"", "", "-2", "false", "false", "true", "9"}),
       Fields{"", "", -2, false, false, true, 9}, false, false, std::nullopt},
      {"empty lines are text", Lines({"", "", "0", "false", "false", "false", "0", "0"}),
       Fields{"", "", 0, false, false, false, 0, 0}, true, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManagerScene scene;
    files.Put("/settings.txt", c.body);
    LogLines log;
    Gamemanager& m = Read(scene, files.url("/settings.txt"));
    const RequistWebtext& r = m.requistWebtext;
    ExpectFields(r, c.fields);
    EXPECT_EQ(r.canloadimage, c.canloadimage);
    EXPECT_EQ(r.errorYes, c.errorYes);
    EXPECT_EQ(keys::wwrequistwebtext.Get(), c.body);  // kept even when reading stopped
    // The interval is saved only after a complete read: the malformed boolean case reads 4 into
    // its field and still saves nothing. A complete text with interval 0 adds no key either, when
    // none was there.
    EXPECT_EQ(scene.store.prefs.HasKey("countshowinterstitial"), c.savedInterval.has_value());
    if (c.savedInterval) {
      EXPECT_EQ(keys::countshowinterstitial.Get(), *c.savedInterval);
    }
    // A text that stops short is not logged, unlike a failed request.
    EXPECT_THAT(log.lines, IsEmpty());
  }
}

TEST_F(RemoteReadersTest, AFailedRequestSetsTheErrorFlagAndLogsIt) {
  files.Put("/settings.txt", "not found", 404);
  files.Put("/broken.txt", "", 500);
  // Starts with eight valid lines and then exceeds the cap. Had the reader cut the body at the
  // cap, it would have parsed well, so the untouched fields prove that the whole answer is
  // refused.
  files.Put("/huge.txt", CompleteText("\n") + std::string(HttpClient::kTextCap, '\n'));
  for (const std::string& link : {files.url("/settings.txt"), files.url("/broken.txt"),
                                  files.url("/huge.txt"), RefusedUrl()}) {
    SCOPED_TRACE(link);
    ManagerScene scene;
    // Set after the scene is made, because the scene holds the store these keys are written to.
    keys::wwrequistwebtext.Set("earlier text");
    keys::countshowinterstitial.Set(2);
    LogLines log;
    Gamemanager& m = Read(scene, link);
    ExpectFields(m.requistWebtext, Fields{});
    EXPECT_TRUE(m.requistWebtext.errorYes);
    EXPECT_FALSE(m.requistWebtext.canloadimage);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], StartsWith("Error .. "));
    // Some reason has to follow the prefix.
    EXPECT_GT(log.lines[0].size(), std::string("Error .. ").size());
    EXPECT_EQ(keys::wwrequistwebtext.Get(), "earlier text");  // no fallback, no overwrite
    EXPECT_EQ(keys::countshowinterstitial.Get(), 2);
  }
}

TEST_F(RemoteReadersTest, ASlowAnswerLetsTheFramesRunAndIsReadWhenItComes) {
  files.Put("/slow.txt", CompleteText("\r\n"));
  ManagerScene scene;
  scene.Build(/*mainMenu=*/true, files.url("/slow.txt"));
  Gamemanager& m = scene.Open();
  int frames = 0;
  // Counts how often the wait looks at the flag. A request that blocked the frames would be
  // finished after very few looks.
  ASSERT_TRUE(scene.FramesUntil([&] {
    ++frames;
    return m.requistWebtext.LoadingTxtIsDone;
  }));
  EXPECT_GT(frames, 10);  // the 300 ms answer spanned many frames
  ExpectFields(m.requistWebtext, kComplete);
  EXPECT_TRUE(m.requistWebtext.canloadimage);
}

// A read that changes neither the text nor the interval must leave the store untouched. The case
// with nothing saved and a remote 0 belongs there too: it writes no key, so a missing interval
// stays missing.
TEST_F(RemoteReadersTest, StoredCopiesAndTheIntervalAreWrittenOnlyWhenTheyChange) {
  const struct {
    const char* name;
    std::optional<std::string> storedText;
    std::optional<int32_t> storedInterval;
    int32_t remoteInterval;
    bool writes;
    std::optional<int32_t> intervalAfter;
  } cases[] = {
      {"same text, same interval", "same", 4, 4, false, 4},
      {"nothing saved, remote 0", "same", std::nullopt, 0, false, std::nullopt},
      {"another interval", "same", 2, 5, true, 5},
      {"another text", "older", 4, 4, true, 4},
      {"nothing saved at all", std::nullopt, std::nullopt, 6, true, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = Lines({"img", "app", std::to_string(c.remoteInterval).c_str(), "false",
                                    "false", "false", "1", "1"});
    files.Put("/settings.txt", body);
    ManagerScene scene;
    // The word same in a case means the body served in that case, which is known only here.
    if (c.storedText) keys::wwrequistwebtext.Set(*c.storedText == "same" ? body : *c.storedText);
    if (c.storedInterval) keys::countshowinterstitial.Set(*c.storedInterval);
    scene.Build(/*mainMenu=*/false, files.url("/settings.txt"));
    scene.manager().requistWebtext.imgLink = "";
    Gamemanager& m = scene.Open();
    Prefs& prefs = scene.store.prefs;
    // Commits whatever the setup left pending before the count is taken, so that it is not
    // mistaken for a write by the reader.
    prefs.Flush();
    prefs.WaitForWriter();
    const uint64_t before = prefs.CompletedFlushes();
    ASSERT_TRUE(scene.FramesUntil([&] { return m.requistWebtext.canloadimage; }));
    prefs.Flush();  // commits only what the reader wrote
    prefs.WaitForWriter();
    // Changes to the text and the interval go out together: with nothing saved at all both are
    // written, and the count still rises by one.
    EXPECT_EQ(prefs.CompletedFlushes(), before + (c.writes ? 1 : 0));
    EXPECT_EQ(keys::wwrequistwebtext.Get(), body);
    EXPECT_EQ(prefs.HasKey("countshowinterstitial"), c.intervalAfter.has_value());
    if (c.intervalAfter) {
      EXPECT_EQ(keys::countshowinterstitial.Get(), *c.intervalAfter);
    }
  }
}

// The loader's layout has six lines: the two links, two booleans and the two sizes, without the
// manager's interval and rate button. Given the manager's text it takes both links and stops at
// the third line, where " 3" is no boolean. The picture is fetched just when the first boolean is
// true.
TEST_F(RemoteReadersTest, TheLoaderReadsItsOwnLayoutAndFetchesThePicture) {
  const struct {
    const char* name;
    std::string body;
    std::string imgLink, appLink;
    bool isichharapp, ischangeichharsize;
    int32_t width, height;
    bool errorYes;
    bool picture;
  } cases[] = {
      {"six lines, no picture", Lines({"img", "app", "false", "TRUE", "40", "-30"}), "img", "app",
       false, true, 40, -30, false, false},
      {"picture wanted",
       Lines({files.url("/promo.png").c_str(), "app", " true", "false", "1", "2"}),
       files.url("/promo.png"), "app", true, false, 1, 2, false, true},
      {"a game manager's text stops at line 2", CompleteText("\n"), "http://promo/pic.png",
       "http://promo/app", false, false, 0, 0, false, false},
      {"just 0", "0", "", "", false, false, 0, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files.Put("/loader.txt", c.body);
    files.pictureRequests = 0;
    ManagerScene scene;
    auto promotion = std::make_unique<SceneObject>("Promotion");
    promotion->setTag("ichhar");
    Image& shown = promotion->AddComponent<Image>();
    // Handing over the pointer does not move the object itself, so the reference to the image
    // stays valid. The tagged image goes in before the loader, which starts nothing if it finds
    // none.
    scene.engine.AddRoot(std::move(promotion));
    auto holder = std::make_unique<SceneObject>("Holder");
    loadimages& loader = holder->AddComponent<loadimages>();
    loader.txtFileLink = files.url("/loader.txt");
    scene.engine.AddRoot(std::move(holder));
    // The loader renames its object from Holder and marks it to outlive scene changes as soon as
    // it is added, before a frame has run.
    EXPECT_EQ(loader.sceneObject().name(), "loadimages");
    EXPECT_TRUE(loader.sceneObject().survivesSceneLoad());

    ASSERT_TRUE(scene.FramesUntil([&] { return loader.LoadingTxtIsDone; }));
    if (c.picture) {
      ASSERT_TRUE(scene.FramesUntil([&] { return shown.sprite != nullptr; }));
      EXPECT_EQ(shown.sprite->size, glm::vec2(4.0f, 3.0f));
      EXPECT_EQ(loader.imgIchhar.get(), &shown);
    } else {
      // Some extra frames give an unwanted fetch time to show up.
      scene.Frames(10, 1.0 / 60.0);
      EXPECT_EQ(shown.sprite, nullptr);
      EXPECT_EQ(files.pictureRequests, 0);
    }
    EXPECT_EQ(loader.imgLink, c.imgLink);
    EXPECT_EQ(loader.appLink, c.appLink);
    EXPECT_EQ(loader.isichharapp, c.isichharapp);
    EXPECT_EQ(loader.ischangeichharsize, c.ischangeichharsize);
    EXPECT_EQ(loader.widthichharapp, c.width);
    EXPECT_EQ(loader.heightichharapp, c.height);
    EXPECT_EQ(loader.errorYes, c.errorYes);
    // The loader keeps its copy under its own key, even when reading stopped early, and leaves the
    // manager's key alone.
    EXPECT_EQ(keys::Requestwebtextimg.Get(), c.body);
    EXPECT_FALSE(scene.store.prefs.HasKey("wwrequistwebtext"));
  }
}

TEST_F(RemoteReadersTest, TheLoaderLogsAFailedRequestAndDoesNothingWithoutATaggedImage) {
  files.Put("/loader.txt", Lines({"img", "app", "false", "false", "1", "1"}));
  {
    ManagerScene scene;
    auto holder = std::make_unique<SceneObject>("Holder");
    loadimages& loader = holder->AddComponent<loadimages>();
    loader.txtFileLink = files.url("/loader.txt");
    scene.engine.AddRoot(std::move(holder));
    scene.Frames(30, 1.0 / 60.0);
    EXPECT_FALSE(loader.LoadingTxtIsDone);  // no image tagged "ichhar": nothing starts
  }
  ManagerScene scene;
  auto promotion = std::make_unique<SceneObject>("Promotion");
  promotion->setTag("ichhar");
  promotion->AddComponent<Image>();
  scene.engine.AddRoot(std::move(promotion));
  auto holder = std::make_unique<SceneObject>("Holder");
  loadimages& loader = holder->AddComponent<loadimages>();
  // Nothing was put under this path, so the server answers 404.
  loader.txtFileLink = files.url("/absent.txt");
  LogLines log;
  scene.engine.AddRoot(std::move(holder));
  ASSERT_TRUE(scene.FramesUntil([&] { return loader.LoadingTxtIsDone; }));
  EXPECT_TRUE(loader.errorYes);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0], StartsWith("Error .. "));
}

TEST_F(RemoteReadersTest, WithoutABuildAddressNotEvenAFullAddressIsFetched) {
  // Takes back the address that the fixture's RemoteFiles has set. It has to happen before the
  // scene starts and asks for its text.
  remote_address::SetBase({});
  files.Put("/settings.txt", CompleteText("\n"));
  ManagerScene scene;
  Gamemanager& m = scene.Started(/*mainMenu=*/true, files.url("/settings.txt"));
  scene.Frames(30, 1.0 / 60.0);
  EXPECT_EQ(m.requistWebtext.w, nullptr);
  EXPECT_FALSE(m.requistWebtext.LoadingTxtIsDone);
  // The server is up and has the file, so a count of zero shows that the refusal came before a
  // request was sent.
  EXPECT_EQ(files.requests, 0);
  EXPECT_THAT(scene.log.lines, ElementsAre(HasSubstr("remote settings are off")));
}

// The manager's picture steps in its fixed update.
class PromotionTest : public RemoteReadersTest {
 protected:
  // Waits for one of three ends: the picture was applied, something failed, or the text was read
  // without clearing a picture for loading. The last one has to look at startLoadImage too,
  // because canloadimage drops back to false once the fetch has begun, and the wait would
  // otherwise end in the middle of it.
  Gamemanager& Level(ManagerScene& scene, const std::string& body) {
    files.Put("/settings.txt", body);
    Gamemanager& m = scene.Started(/*mainMenu=*/false, files.url("/settings.txt"));
    EXPECT_TRUE(scene.FramesUntil([&] {
      const RequistWebtext& r = m.requistWebtext;
      return r.imageChnagedSuccessfully || r.errorYes ||
             (r.LoadingTxtIsDone && !r.canloadimage && !r.startLoadImage);
    }));
    return m;
  }
};

TEST_F(PromotionTest, ALevelFetchesThePictureAndAppliesItAsTheTextAsks) {
  const struct {
    const char* name;
    const char* show;
    const char* resize;
    const char* width;
    const char* height;
    bool enabled;
    glm::vec2 size;
    bool panelMoved;
  } cases[] = {
      {"shown and resized", "true", "true", "320", "240", true, {320.0f, 240.0f}, true},
      {"shown", "true", "false", "320", "240", true, {100.0f, 100.0f}, true},
      {"hidden and resized", "false", "true", "320", "240", false, {320.0f, 240.0f}, false},
      {"hidden", "false", "false", "320", "240", false, {100.0f, 100.0f}, false},
      // A size past the HUD's corner tile shrinks into it, keeping its shape; one too small to
      // tap grows to a finger's width.
      {"huge", "true", "true", "5000", "5000", true, {300.0f, 300.0f}, true},
      {"wide", "true", "true", "8000", "1000", true, {400.0f, 50.0f}, true},
      {"tiny", "true", "true", "10", "-3", true, {44.0f, 44.0f}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManagerScene scene;
    // Reset before Level, which already runs the fetch.
    files.pictureRequests = 0;
    Gamemanager& m = Level(scene, Lines({files.url("/promo.png").c_str(), "app", "1", "false",
                                         c.show, c.resize, c.width, c.height}));
    const RequistWebtext& r = m.requistWebtext;
    ASSERT_TRUE(r.imageChnagedSuccessfully);
    EXPECT_TRUE(r.startLoadImage);
    EXPECT_FALSE(r.canloadimage);
    EXPECT_FALSE(r.errorYes);
    EXPECT_EQ(files.pictureRequests, 1);
    ManagerWidgets& w = scene.w;
    ASSERT_NE(w.imgIchhar->sprite, nullptr);
    EXPECT_EQ(w.imgIchhar->sprite->size, glm::vec2(4.0f, 3.0f));
    EXPECT_EQ(w.imgIchhar->enabled(), c.enabled);
    // Sizes that are too large shrink by one factor for both sides. The wide case takes 400 / 8000
    // = 0.05, so its height of 1000 becomes 50. The huge one takes 300 / 5000 = 0.06 and ends at
    // 300 x 300. For the tiny one 10 and -3 both rise to 44. Without a resize the 100 x 100 of the
    // scene stays.
    EXPECT_EQ(w.imgIchhar->sceneObject().GetComponent<RectTransform>()->sizeDelta, c.size);
    // The success panel's copy is resized even when the picture is hidden, but it is enabled,
    // given the sprite and moved with its panel only when the picture is shown.
    EXPECT_EQ(w.imgIchharSucc->sceneObject().GetComponent<RectTransform>()->sizeDelta, c.size);
    EXPECT_EQ(w.imgIchharSucc->enabled(), c.panelMoved);
    EXPECT_EQ(w.imgIchharSucc->sprite, c.panelMoved ? w.imgIchhar->sprite : nullptr);
    EXPECT_EQ(w.successPanel->transform().position(),
              c.panelMoved ? w.successPanelTarget->transform().position() : glm::vec3(0.0f));
    scene.Frames(10, 1.0 / 60.0);
    EXPECT_EQ(files.pictureRequests, 1);  // one fetch per level start
  }
}

TEST_F(PromotionTest, APictureOnAnotherHostIsFetchedOnlyWhenTheBuildListsThatHost) {
  const std::string picture = files.elsewhere("/promo.png");
  const struct {
    const char* otherHosts;
    bool fetched;
  } cases[] = {{"", false}, {"cdn.example.org", false}, {"cdn.example.org, LocalHost", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.otherHosts);
    // Replaces the fixture's address settings for this case. The text stays on the build's own
    // host in each case, so just the picture depends on the list, and LocalHost shows that
    // capitals in it do not matter.
    const RemoteBase base(files.url("/"), c.otherHosts);
    files.pictureRequests = 0;
    files.Put("/settings.txt",
              Lines({picture.c_str(), "app", "1", "false", "true", "false", "320", "240"}));
    ManagerScene scene;
    Gamemanager& m = scene.Started(/*mainMenu=*/false, files.url("/settings.txt"));
    const RequistWebtext& r = m.requistWebtext;
    // Set even when the address is refused, so it marks the attempt and not a running download.
    ASSERT_TRUE(scene.FramesUntil([&] { return r.startLoadImage; }));
    if (c.fetched) {
      ASSERT_TRUE(scene.FramesUntil([&] { return r.imageChnagedSuccessfully; }));
      EXPECT_THAT(scene.log.lines, IsEmpty());
    } else {
      scene.Frames(10, 1.0 / 60.0);
      EXPECT_EQ(r.imglink2, nullptr);
      EXPECT_FALSE(r.imageChnagedSuccessfully);
      // A single line after ten more frames shows that a refused picture is not tried again on
      // later steps.
      EXPECT_THAT(scene.log.lines, ElementsAre(HasSubstr("not fetching '" + picture + "'")));
    }
    EXPECT_EQ(files.pictureRequests, c.fetched ? 1 : 0);
  }
}

TEST_F(PromotionTest, AFailedPictureIsLoggedAndNothingIsShown) {
  ManagerScene scene;
  LogLines log;
  Gamemanager& m = Level(scene, Lines({files.url("/missing.png").c_str(), "app", "1", "false",
                                       "true", "true", "320", "240"}));
  // A failed picture sets the same error flag as a failed text, which is also what ends the wait
  // in Level.
  EXPECT_TRUE(m.requistWebtext.errorYes);
  EXPECT_TRUE(m.requistWebtext.LoadingImageIsDone);
  scene.Frames(10, 1.0 / 60.0);
  EXPECT_FALSE(m.requistWebtext.imageChnagedSuccessfully);
  EXPECT_EQ(scene.w.imgIchhar->sprite, nullptr);
  EXPECT_FALSE(scene.w.imgIchharSucc->enabled());
  // Still one line after the extra frames, so the failure is neither repeated nor retried.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0], StartsWith("Error .. "));
}

TEST_F(PromotionTest, TheMainMenuNeverFetchesAndShowsTheRateButtonWhenAsked) {
  const struct {
    const char* name;
    bool sceneRate;
    std::string link;
    const char* rate;
    bool rateShown;
  } cases[] = {
      {"asked by the text", false, files.url("/settings.txt"), "true", true},
      {"not asked", false, files.url("/settings.txt"), "false", false},
      {"request failed", false, RefusedUrl(), "true", false},
      // Shown by the scene's value before the text came; nothing switches it off.
      {"asked by the scene only", true, files.url("/settings.txt"), "false", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files.Put("/settings.txt", Lines({files.url("/promo.png").c_str(), "app", "1", c.rate, "true",
                                      "true", "320", "240"}));
    files.pictureRequests = 0;
    ManagerScene scene;
    keys::firstgdpr.Set(4);
    scene.Build(/*mainMenu=*/true, c.link);
    // Set between Build and Open, so that the scene's own value is there before the text arrives.
    scene.manager().requistWebtext.isratebutton = c.sceneRate;
    Gamemanager& m = scene.Open();
    ASSERT_TRUE(scene.FramesUntil([&] { return m.requistWebtext.LoadingTxtIsDone; }));
    // Leaves time for a picture request that must not come, although the text names a picture and
    // asks for it to be shown.
    scene.Frames(30, 1.0 / 60.0);
    EXPECT_EQ(scene.w.rateUs->activeSelf(), c.rateShown);
    EXPECT_EQ(m.requistWebtext.canloadimage, !m.requistWebtext.errorYes);  // set, never used
    EXPECT_EQ(files.pictureRequests, 0);
    EXPECT_EQ(m.requistWebtext.imglink2, nullptr);
    EXPECT_FALSE(m.requistWebtext.startLoadImage);
  }
}

TEST(RewardBackground, TurnsInTheMainMenusFixedStepOnly) {
  for (const bool mainMenu : {true, false}) {
    SCOPED_TRACE(mainMenu ? "main menu" : "level");
    ManagerScene scene;
    scene.Build(mainMenu);
    scene.manager().mainMenusettings.rewardbgRotatespeed = 30.0f;
    scene.Open();
    scene.Frames(1, 0.01);  // no fixed step yet
    // Measured in fixed time and not in frames, since the number of fixed steps in a frame can
    // vary. The turn must match exactly the steps that ran.
    const double from = scene.engine.clock().fixedTime;
    scene.Frames(12);
    const double turning = scene.engine.clock().fixedTime - from;
    const glm::quat q = scene.w.rewardbg->transform().localRotation();
    // For a turn about z alone the quaternion holds the sine and cosine of half the angle in z and
    // w, hence the factor 2. At 30 degrees a second, 0.2 s of fixed time would give 6 degrees, and
    // in a level the angle stays 0.
    const float degrees = glm::degrees(2.0f * std::atan2(q.z, q.w));
    EXPECT_NEAR(degrees, mainMenu ? 30.0f * static_cast<float>(turning) : 0.0f, 1e-2);
  }
}

}  // namespace
