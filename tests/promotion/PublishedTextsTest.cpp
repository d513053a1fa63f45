/*
 * Holds the remote texts in the assets folder against the code that reads them, so an edit that
 * breaks a text's layout fails here. The first test parses the files directly with each reader's
 * layout. The second serves one over local HTTP to a running game manager and checks what it read
 * and stored.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "manager/Gamemanager.h"
#include "promotion/RemoteText.h"
#include "promotion/RequistWebtext.h"
#include "promotion/loadimages.h"
#include "state/SavedKeys.h"
#include "support/LocalHttpServer.h"
#include "support/ManagerScene.h"
#include "support/RemoteBase.h"

namespace {

// Binary mode keeps the line breaks as they are in the file. A file that cannot be opened gives an
// empty string, not an error.
std::string Published(const char* name) {
  std::ifstream in(std::string(PARKING_ASSETS_DIR "/remote/").append(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PublishedTexts, EachReaderTakesEveryLineOfItsOwnText) {
  RequistWebtext manager;
  EXPECT_TRUE(remote_text::Read<RequistWebtext>(kGamemanagerRemoteLayout, Published("settings.txt"),
                                                manager)
                  .complete);
  EXPECT_EQ(manager.imgLink, "promotion.png");
  EXPECT_TRUE(manager.isratebutton);
  EXPECT_TRUE(manager.isichharapp);
  EXPECT_GE(manager.countshowinterstitial, 1);

  loadimages loader;
  EXPECT_TRUE(
      remote_text::Read<loadimages>(kLoadimagesRemoteLayout, Published("promotion.txt"), loader)
          .complete);
  EXPECT_EQ(loader.imgLink, "promotion.png");
  EXPECT_TRUE(loader.isichharapp);
  EXPECT_EQ(loader.appLink, manager.appLink);
}

TEST(PublishedTexts, TheGameDropsAByteOrderMarkBeforeReading) {
  const std::string text = Published("settings.txt");
  LocalHttpServer server;
  server.routes().Get("/settings.txt", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("\xEF\xBB\xBF" + text, "text/plain");
  });
  server.Start();
  // Makes the local server the build's address, without which the manager would refuse to fetch
  // from it.
  const RemoteBase base(server.url("/"));
  ManagerScene scene;
  Gamemanager& m = scene.Started(/*mainMenu=*/true, server.url("/settings.txt"));
  ASSERT_TRUE(scene.FramesUntil([&] { return m.requistWebtext.LoadingTxtIsDone; }));
  EXPECT_EQ(m.requistWebtext.imgLink, "promotion.png");
  EXPECT_TRUE(m.requistWebtext.canloadimage);
  // The stored copy lacks the three mark bytes too.
  EXPECT_EQ(keys::wwrequistwebtext.Get(), text);
}

}  // namespace
