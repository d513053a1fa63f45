// The game in a browser. The page's own frame loop drives the engine (held on the heap: main
// returns while the game goes on), the save lives in a folder backed by IndexedDB that is copied
// there after every completed flush and when the page is hidden, and the page's script hands in
// the device's tilt. Quit goes back to the garage's title: a page has nowhere to quit to. `?dev`
// in the address is the developer switch; it also answers the page's probe of the scene, which
// the browser test uses to find what it taps, and with `replay=SCENE&frames=N&fps=F` runs the
// pinned replay instead of the game and hands its hashes to the page (`Module.parkingReplay`).
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/FrameComposer.h"
#include "platform/app/Runner.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/input/Input.h"
#include "platform/net/RemoteAddress.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pilot/PilotReplay.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMeasure.h"

namespace {

constexpr const char* kSaveFolder = "/save";
constexpr const char* kTitleScene = "Garage";

struct Game {
  std::unique_ptr<Prefs> prefs;
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  double lastFrameSeconds = 0.0;
  uint64_t frames = 0;
  uint64_t storedFlushes = 0;
  double frameMilliseconds = 0.0;  // the work of the frames, smoothed (the probe reports it)
  std::string probe;               // the last probe's answer, alive until the next one
};

Game* game = nullptr;

// Copies the save folder into IndexedDB; a request while a copy runs starts one more after it.
// clang-format off
EM_JS(void, StoreSaveInBrowser, (), {
  if (Module.parkingStoring) {
    Module.parkingStoreAgain = true;
    return;
  }
  Module.parkingStoring = true;
  FS.syncfs(
      false, function stored(error) {
        if (error) err("cannot keep the save in the browser's storage: " + error);
        if (Module.parkingStoreAgain) {
          Module.parkingStoreAgain = false;
          FS.syncfs(false, stored);
          return;
        }
        Module.parkingStoring = false;
        if (Module.onSaveStored) Module.onSaveStored();
      });
});
// clang-format on

// Mounts the save folder and reads it back from IndexedDB, then starts the game; a hidden or
// closed page saves first.
// clang-format off
EM_JS(void, OpenSaveThenStart, (const char* folder), {
  const path = UTF8ToString(folder);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  const saveNow = function() {
    Module._parking_save_now();
  };
  addEventListener("pagehide", saveNow);
  document.addEventListener(
      "visibilitychange", function() {
        if (document.visibilityState === "hidden") saveNow();
      });
  FS.syncfs(
      true, function(error) {
        if (error) err("cannot read the save from the browser's storage: " + error);
        Module._parking_start();
      });
});
// clang-format on

// clang-format off
EM_JS(void, TellPage, (const char* event), {
  const name = UTF8ToString(event);
  if (Module[name]) Module[name]();
});
// clang-format on

// A relative remote address is the page's own origin: the published folder lies beside the game.
// clang-format off
EM_JS(char*, ResolveOnPage, (const char* address), {
  const text = UTF8ToString(address);
  return allocateUTF8(text ? new URL(text, location.href).href : "");
});
// clang-format on

// A phone or a tablet: a touch screen and no pointer that can aim finely (a mouse, a trackpad, a
// pen), so the game's on-screen controls are its only ones.
bool TouchOnlyDevice() {
  return EM_ASM_INT({
           return navigator.maxTouchPoints > 0 && !matchMedia("(any-pointer: fine)").matches ? 1
                                                                                             : 0;
         }) != 0;
}

bool DeveloperAddress() {
  return EM_ASM_INT({ return new URLSearchParams(location.search).has("dev") ? 1 : 0; }) != 0;
}

// The value of `name` in the page's address, or an empty text.
// clang-format off
EM_JS(char*, AddressParameter, (const char* name), {
  return allocateUTF8(new URLSearchParams(location.search).get(UTF8ToString(name)) || "");
});
// clang-format on

std::string FromAddress(const char* name) {
  const std::unique_ptr<char, decltype(&std::free)> value(AddressParameter(name), &std::free);
  return value.get();
}

// clang-format off
EM_JS(void, TellReplay, (const char* pose, const char* save, const char* where), {
  Module.parkingReplay = {pose: UTF8ToString(pose), save: UTF8ToString(save),
                          where: UTF8ToString(where)};
});
// clang-format on

// The replay runs on a save of its own in memory: the player's save is never opened.
void Replay(const std::string& scene) {
  const std::optional<ReplayDigest> digest =
      ReplayWithPilot({.assets = "/assets",
                       .saveFolder = "/replay",
                       .scene = scene,
                       .frames = std::atoi(FromAddress("frames").c_str()),
                       .frameTime = 1.0 / std::atof(FromAddress("fps").c_str())});
  if (!digest) return TellReplay("", "", ("the scene " + scene + " cannot be replayed").c_str());
  TellReplay(digest->pose.c_str(), digest->save.c_str(), digest->where.c_str());
}

void StoreCompletedFlushes() {
  const uint64_t completed = game->prefs->CompletedFlushes();
  if (completed == game->storedFlushes) return;
  game->storedFlushes = completed;
  StoreSaveInBrowser();
}

void Close() {
  emscripten_cancel_main_loop();
  game->prefs->Flush();
  game->prefs->WaitForWriter();
  StoreSaveInBrowser();
  game->engine.reset();
  game->window.reset();
  TellPage("onQuit");
}

// A page has nowhere to quit to (an installed web app has no reload button): Quit keeps what was
// played and goes back to the garage's title. The flush reaches IndexedDB with the next frames.
void ReturnToTitle() {
  game->prefs->Flush();
  game->engine->LoadScene(kTitleScene);
}

void Frame() {
  Engine& engine = *game->engine;
  if (!game->window->PumpEvents(engine.GetOrAddSubsystem<Input>(),
                                engine.FindSubsystem<AudioSystem>())) {
    return Close();
  }
  game->window->ApplyScreenRequest();
  const double now = emscripten_get_now() / 1000.0;
  // The page's frames come at the display's rate at best: the time between two is what the last
  // one took, the browser's drawing (on a thread or process of its own) included.
  const double sinceLast = now - game->lastFrameSeconds;
  if (game->frames > 0) engine.GetOrAddSubsystem<FrameComposer>().FrameTook(sinceLast);
  engine.Tick(sinceLast);
  game->lastFrameSeconds = now;
  game->window->Present();
  const double work = emscripten_get_now() - now * 1000.0;
  game->frameMilliseconds += (work - game->frameMilliseconds) * (game->frames ? 0.05 : 1.0);
  if (++game->frames == 1) TellPage("onFirstFrame");
  StoreCompletedFlushes();
  if (Application::TakeQuitRequest()) ReturnToTitle();
}

nlohmann::json Vector(glm::vec3 v) {
  return {v.x, v.y, v.z};
}

// What the probe says of one object: its flags and text, its body's velocity, where its rectangle
// is on the screen, and where the main camera shows it and the points asked for in its own space.
nlohmann::json Describe(const SceneObject& object, const nlohmann::json& localPoints) {
  nlohmann::json out{{"active", object.activeInHierarchy()},
                     {"position", Vector(object.transform().position())},
                     {"forward", Vector(object.transform().forward())}};
  if (const Text* text = object.GetComponent<Text>()) out["text"] = text->text();
  if (const Rigidbody* body = object.GetComponent<Rigidbody>())
    out["velocity"] = Vector(body->velocity());
  if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
    const UiRect& placed = rect->placed();
    const glm::vec2 low = placed.At({0.0f, 0.0f}), high = placed.At({1.0f, 1.0f});
    out["rect"] = {low.x, low.y, high.x, high.y};
  }
  if (const Camera* camera = Camera::main()) {
    nlohmann::json screen = nlohmann::json::array();
    for (const auto& point : localPoints) {
      const glm::vec3 local(point.at(0).get<float>(), point.at(1).get<float>(),
                            point.at(2).get<float>());
      screen.push_back(
          Vector(camera->WorldToScreenPoint(object.transform().TransformPoint(local))));
    }
    out["screen"] = std::move(screen);
  }
  return out;
}

nlohmann::json Measure(Engine& engine, const nlohmann::json& roots) {
  std::vector<std::string> paths;
  for (const auto& root : roots) {
    if (root.is_string()) paths.push_back(root.get<std::string>());
  }
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const UiMeasure seen = MeasureUi(engine, screen, paths);
  return {{"text", seen.text.size},         {"textPath", seen.text.path},
          {"capital", seen.capital.size},   {"target", seen.target.size},
          {"targetPath", seen.target.path}, {"overlaps", seen.overlaps},
          {"offScreen", seen.offScreen},    {"pixelRatio", Screen::pixelsPerPoint()}};
}

// The 3D scene's pixels per drawable pixel in the last frame.
float SceneScale(const Engine& engine) {
  const GlRenderer* renderer = engine.FindSubsystem<GlRenderer>();
  return renderer ? renderer->lastFrameSettings().renderScale : 1.0f;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void parking_start() {
  if (DeveloperAddress() && !FromAddress("replay").empty()) return Replay(FromAddress("replay"));
  try {
    game->prefs = std::make_unique<Prefs>(kSaveFolder);
  } catch (const std::exception& e) {
    Log::Write(std::string("cannot open the preferences store: ") + e.what());
    return;
  }
  Prefs::SetCurrent(game->prefs.get());
  Application::setDeveloperMode(DeveloperAddress());
  const std::unique_ptr<char, decltype(&std::free)> remote(
      ResolveOnPage(remote_address::Base().c_str()), &std::free);
  remote_address::SetBase(remote.get());
  if (!(game->window = Window::Open({}))) return;
  game->engine = std::make_unique<Engine>("/assets");
  AddPlatform(*game->engine);
  game->engine->GetOrAddSubsystem<FrameComposer>().SetDynamicResolution(true);
  Input& input = game->engine->GetOrAddSubsystem<Input>();
  input.SetTouchOnlyDevice(TouchOnlyDevice());
  input.SetKeyLabeler(&Window::KeyLabel);
  if (!game->engine->LoadSceneNow(kTitleScene)) return;
  game->lastFrameSeconds = emscripten_get_now() / 1000.0;
  emscripten_set_main_loop(Frame, 0, false);
}

// Pages can be closed without notice once hidden: everything written so far goes to the disk
// and on into IndexedDB.
EMSCRIPTEN_KEEPALIVE void parking_save_now() {
  if (!game->prefs) return;
  game->prefs->Flush();
  game->prefs->WaitForWriter();
  game->storedFlushes = game->prefs->CompletedFlushes();
  StoreSaveInBrowser();
}

// The device's gravity in the game's units (1 = g), in the screen's axes.
EMSCRIPTEN_KEEPALIVE void parking_set_tilt(float x, float y, float z) {
  if (game->engine) game->engine->GetOrAddSubsystem<Input>().SetAcceleration({x, y, z});
}

// The notches' and rounded corners' insets of the page (CSS pixels), as the page measures them.
EMSCRIPTEN_KEEPALIVE void parking_set_safe_area(float left, float right, float top, float bottom) {
  Screen::SetSafeArea({left, right, top, bottom});
}

// `request`: {"paths": {"Path/Of/Object": [[local point], …], …}, "objects": true,
// "measure": ["Path/Of/Screen", …]}. Answers the scene's name, the drawable's size, every
// object's path and active flag (unless "objects" is false), a description of each path asked
// for, and what a player sees of the screens under "measure" (UiMeasure, in CSS pixels).
EMSCRIPTEN_KEEPALIVE const char* parking_probe(const char* request) {
  if (!Application::developerMode() || !game->engine) return "{}";
  const auto asked = nlohmann::json::parse(request, nullptr, false);
  if (!asked.is_object()) return "{}";
  const Engine& engine = *game->engine;
  const nlohmann::json paths = asked.value("paths", nlohmann::json::object());
  nlohmann::json found = nlohmann::json::object();
  try {
    for (const auto& [path, points] : paths.items()) {
      if (const SceneObject* object = engine.Find(path)) found[path] = Describe(*object, points);
    }
  } catch (const nlohmann::json::exception& e) {
    found = {{"error", e.what()}};
  }
  // Every object's path is the heavy part; a caller that knows its paths leaves it out.
  auto scene = asked.value("objects", true) ? nlohmann::json::parse(DumpScene(engine))
                                            : nlohmann::json{{"scene", engine.activeSceneName()}};
  scene["found"] = std::move(found);
  if (asked.contains("measure")) scene["measure"] = Measure(*game->engine, asked["measure"]);
  scene["frames"] = game->frames;
  scene["frameMilliseconds"] = game->frameMilliseconds;
  scene["width"] = Screen::width();
  scene["renderScale"] = SceneScale(engine);
  scene["height"] = Screen::height();
  game->probe = scene.dump();
  return game->probe.c_str();
}

}  // extern "C"

int main() {
  game = new Game();
  OpenSaveThenStart(kSaveFolder);
  return 0;
}
