#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "support/ChildProcess.h"
#include "support/StoreFixture.h"

namespace {

constexpr const char* kFullScreenKey = "screen.fullScreen";

// The real window on the display: the player's window mode and the game's resolution requests.
class WindowModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    Open();
  }
  void TearDown() override {
    window.reset();
    Screen::SetDrawableSize(1280, 720);
    Screen::SetFullScreenState(false);
  }

  void Open() {
    window.reset();
    window = Window::Open({"Parking window mode test", 1280, 720, false});
    ASSERT_TRUE(window) << "no GL 3.3 window on this display";
  }

  TemporaryStore store;
  std::unique_ptr<Window> window;
};

TEST_F(WindowModeTest, AResolutionRequestSizesTheWindowAndNeverChangesTheMode) {
  Screen::SetResolution(1024, 600, true);
  window->ApplyScreenRequest();
  EXPECT_FALSE(Screen::fullScreen());
  EXPECT_EQ(Screen::width(), 1024);
  EXPECT_EQ(Screen::height(), 600);
  EXPECT_FALSE(store.prefs.HasKey(kFullScreenKey));

  Screen::setFullScreen(true);  // what F11 asks for
  window->ApplyScreenRequest();
  ASSERT_TRUE(Screen::fullScreen());
  const int32_t width = Screen::width(), height = Screen::height();
  Screen::SetResolution(800, 600, false);
  window->ApplyScreenRequest();
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_EQ(Screen::width(), width);
  EXPECT_EQ(Screen::height(), height);
}

// Every visit to the garage asks for its size again: a window the player resized by hand keeps
// its size against that, while a different size asked for (the settings) still applies.
TEST_F(WindowModeTest, AWindowResizedByHandKeepsItsSizeAgainstTheSameRequest) {
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
  const auto settle = [&] {
    for (int i = 0; i < 20; ++i) {
      window->PumpEvents(input, nullptr);
      SDL_Delay(5);
    }
  };
  Screen::SetResolution(1280, 720, true);
  window->ApplyScreenRequest();
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 900, 500);  // as the player's window manager would
  settle();
  ASSERT_EQ(Screen::width(), 900);
  Screen::SetResolution(1280, 720, true);
  window->ApplyScreenRequest();
  settle();
  EXPECT_EQ(Screen::width(), 900);
  EXPECT_EQ(Screen::height(), 500);
  Screen::SetResolution(1024, 600, false);
  window->ApplyScreenRequest();
  settle();
  EXPECT_EQ(Screen::width(), 1024);
  EXPECT_EQ(Screen::height(), 600);
}

// On an AZERTY keyboard the key left of E prints Z: it still drives forwards as W does, and the
// key printed W (where a US keyboard has Z) is Z to the game.
TEST_F(WindowModeTest, KeysAreReadByTheirPlaceOnTheKeyboard) {
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
  const struct {
    SDL_Scancode place;
    SDL_Keycode printed;
    KeyCode read;
  } cases[] = {
      {SDL_SCANCODE_W, SDLK_z, KeyCode::W},
      {SDL_SCANCODE_Z, SDLK_w, KeyCode::Z},
      {SDL_SCANCODE_A, SDLK_q, KeyCode::A},
      {SDL_SCANCODE_0, SDLK_a, KeyCode::Alpha0},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, KeyCode::Alpha1},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KeyCode::Return},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.place));
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.key.keysym.scancode = c.place;
    event.key.keysym.sym = c.printed;
    SDL_PushEvent(&event);
    window->PumpEvents(input, nullptr);
    input.PollInput();
    EXPECT_TRUE(input.keyDown(c.read));
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
    window->PumpEvents(input, nullptr);
    input.PollInput();
    EXPECT_FALSE(input.key(c.read));
  }
}

// Whichever way the player leaves the window (another window takes the focus, it is minimised, or
// on the web the page is hidden), the input hears of it once, until the player is back.
TEST_F(WindowModeTest, LeavingTheWindowIsReportedOnceUntilThePlayerIsBack) {
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
  const auto lostAfter = [&](std::initializer_list<SDL_WindowEventID> events) {
    for (const SDL_WindowEventID id : events) {
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
      event.window.event = static_cast<uint8_t>(id);
      SDL_PushEvent(&event);
    }
    window->PumpEvents(input, nullptr);
    input.PollInput();
    return input.focusLost();
  };
  for (int i = 0; i < 20; ++i) {  // the display's own events of the window's opening go first
    lostAfter({});
    SDL_Delay(5);
  }
  ASSERT_FALSE(lostAfter({SDL_WINDOWEVENT_FOCUS_GAINED}));
  EXPECT_TRUE(lostAfter({SDL_WINDOWEVENT_FOCUS_LOST}));
  EXPECT_FALSE(lostAfter({SDL_WINDOWEVENT_HIDDEN}));  // still away
  EXPECT_FALSE(lostAfter({SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_SHOWN}));
  EXPECT_TRUE(lostAfter({SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}));  // between two frames
  EXPECT_TRUE(lostAfter({SDL_WINDOWEVENT_MINIMIZED}));
  EXPECT_FALSE(lostAfter({SDL_WINDOWEVENT_RESTORED}));
}

TEST_F(WindowModeTest, ThePlayersModeIsStoredAndANewWindowOpensInIt) {
  for (const bool fullScreen : {true, false}) {
    SCOPED_TRACE(fullScreen);
    Screen::setFullScreen(fullScreen);
    window->ApplyScreenRequest();
    EXPECT_EQ(store.prefs.GetInt(kFullScreenKey, -1), fullScreen ? 1 : 0);
    Open();
    EXPECT_EQ(Screen::fullScreen(), fullScreen);
  }
}

TEST_F(WindowModeTest, TheDisplaysModesAreListedDistinctAndAscending) {
  const std::vector<Resolution>& modes = Screen::resolutions();
  ASSERT_FALSE(modes.empty());
  for (size_t i = 1; i < modes.size(); ++i) EXPECT_LT(modes[i - 1], modes[i]);
  const bool listsTheScreen = std::any_of(modes.begin(), modes.end(), [](const Resolution& r) {
    return r.width == 1280 && r.height == 720;  // the test command's virtual screen
  });
  EXPECT_TRUE(listsTheScreen);
}

// The task bar and the window switcher show the game's icon: the window carries it as the
// display sees it (_NET_WM_ICON: width, height, then ARGB pixels).
TEST_F(WindowModeTest, TheWindowCarriesTheGamesIcon) {
  if (!std::filesystem::exists("/usr/bin/xprop")) GTEST_SKIP() << "xprop (x11-utils) is missing";
  TempDir scratch;
  const ProcessResult run = RunProcess(
      "/usr/bin/xprop",
      {"-name", "Parking window mode test", "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"},
      scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream numbers(run.out.substr(run.out.find('=') + 1));
  std::vector<uint32_t> icon;
  for (std::string number; std::getline(numbers, number, ',');) icon.push_back(std::stoul(number));
  ASSERT_GE(icon.size(), 2u) << run.out;
  EXPECT_EQ(icon[0], 64u);
  EXPECT_EQ(icon[1], 64u);
  ASSERT_EQ(icon.size(), 2u + 64 * 64);
  const auto opaque = std::count_if(icon.begin() + 2, icon.end(),
                                    [](uint32_t argb) { return (argb >> 24) == 0xff; });
  EXPECT_GT(opaque, 64 * 64 * 3 / 4);  // the sign's plate, all but its rounded corners
}

}  // namespace
