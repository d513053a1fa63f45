#include "platform/app/Window.h"

#include <SDL.h>
#include <stb_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <filesystem>
#include <glm/glm.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/app/LeakChecks.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/ExecutableFolder.h"
#include "platform/engine/KitKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/input/Input.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/Screen.h"

namespace {

constexpr float kStandardGravity = 9.80665f;

#ifdef __EMSCRIPTEN__
// WebGL 2 in a page: the canvas fills the page, and full screen needs the player's tap (the
// page asks for it on the first one), never a stored choice at start.
constexpr int kContextMinor = 0;
constexpr int kContextProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr const char* kContextName = "WebGL 2";
constexpr bool kOpensInStoredMode = false;
constexpr bool kTakesSizeRequests = false;  // the page, like a phone, gives the game its size
constexpr bool kNeedsADisplay = false;      // the page is the display
// The 3D scene draws into a depth buffer of its own, at its own scale: a canvas with one would
// have it cleared by the browser at the full pixel density every frame.
constexpr int kWindowDepthBits = 0;
glm::ivec2 OpeningSize(const Window::Options&) {
  return {EM_ASM_INT({ return innerWidth; }), EM_ASM_INT({ return innerHeight; })};
}
void CarryTheGameIcon(SDL_Window*) {}  // the page's manifest names its icons
#else
constexpr int kContextMinor = 3;
constexpr int kContextProfile = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr const char* kContextName = "OpenGL 3.3";
constexpr bool kOpensInStoredMode = true;
constexpr bool kTakesSizeRequests = true;
constexpr bool kNeedsADisplay = true;  // X11 or Wayland
constexpr int kWindowDepthBits = 24;   // the scene draws straight into the window at full size
glm::ivec2 OpeningSize(const Window::Options& options) {
  return {options.width, options.height};
}
// The desktop's task bar and window switcher show the game's icon, drawn at build time.
void CarryTheGameIcon(SDL_Window* window) {
  const std::filesystem::path file =
      FindDataFolder("icons").value_or(ExecutableFolder() / "icons") / "parking-64.png";
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    Log::Write("cannot read the window's icon " + file.string() + ": " + stbi_failure_reason());
    return;
  }
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                             SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  stbi_image_free(pixels);
}
#endif

// Without a display SDL falls back to drivers that show nothing: the game would run unseen.
bool ShowsNothing(std::string_view videoDriver) {
  return videoDriver == "offscreen" || videoDriver == "dummy";
}

bool Named(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value && *value;
}

// No display is named and no video driver asked for: probing for one would only fill stderr with
// the display libraries' complaints.
bool NoDisplayNamed() {
  return !Named("DISPLAY") && !Named("WAYLAND_DISPLAY") && !Named("SDL_VIDEODRIVER");
}
constexpr const char* kNoDisplay =
    "no window: no display to open it on (see DISPLAY, WAYLAND_DISPLAY)";

bool StoredFullScreen() {
  const Prefs* prefs = Prefs::Current();
  const std::string& key = KitKeys::Get().fullScreen;
  return prefs && !key.empty() && prefs->GetInt(key, 0) == 1;
}

void StoreFullScreen(bool fullScreen) {
  Prefs* prefs = Prefs::Current();
  const std::string& key = KitKeys::Get().fullScreen;
  if (!prefs || key.empty()) return;
  prefs->SetInt(key, fullScreen ? 1 : 0);
  prefs->Flush();
}

// An SDL error gives a negative display index, which falls back to display 0, and a negative mode
// count, which skips the loop. The desktop mode then stands in as the only entry; the list is
// empty only if that query fails too.
std::vector<Resolution> DisplayModes(SDL_Window* window) {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  std::vector<Resolution> modes;
  SDL_DisplayMode mode{};
  for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
    if (SDL_GetDisplayMode(display, i, &mode) == 0)
      modes.push_back({mode.w, mode.h, mode.refresh_rate});
  }
  if (modes.empty() && SDL_GetDesktopDisplayMode(display, &mode) == 0)
    modes.push_back({mode.w, mode.h, mode.refresh_rate});
  return modes;
}

// Keys are read by their place on the keyboard, not by the letter printed on them: W/A/S/D
// drive from the same four keys on an AZERTY or a Dvorak keyboard. A KeyCode names the key at
// that place on a US keyboard.
KeyCode KeyOf(SDL_Scancode key) {
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDL_SCANCODE_A));
  }
  if (key == SDL_SCANCODE_0) return KeyCode::Alpha0;  // the scancodes run 1 … 9, 0
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (key - SDL_SCANCODE_1));
  }
  if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDL_SCANCODE_F1));
  }
  switch (key) {
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Escape;  // a phone's back button
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

SDL_Scancode ScancodeOf(KeyCode key) {
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    const auto scancode = static_cast<SDL_Scancode>(code);
    if (KeyOf(scancode) == key) return scancode;
  }
  return SDL_SCANCODE_UNKNOWN;
}

// Count marks an axis the game does not map; it is still passed on to Input.
GamepadAxis AxisOf(uint8_t axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxis::RightTrigger;
    default:
      return GamepadAxis::Count;
  }
}

// Buttons are named by their place on the pad, not their label: SDL's A is the bottom one, hence
// South. Those not listed, such as the shoulders, give Count.
GamepadButton ButtonOf(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DPadRight;
    default:
      return GamepadButton::Count;
  }
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::array<SDL_GameController*, 4> pads{};
  glm::vec2 pointScale{1.0f};  // drawable pixels per window point
  glm::ivec2 setSize{0};       // the size the game last gave the window, in points
  glm::ivec2 lastRequest{0};   // the size last asked for through the screen
  bool sizedByPlayer = false;  // resized by hand since the game last sized it
  bool focused = true;         // the window has the keyboard focus
  bool visible = true;         // not minimised; on the web, the page is not hidden

  // The player is away while the window has no focus or cannot be seen (a hidden page on the
  // web): held input is let go, the game hears of it and the sound holds until the player is back.
  void FollowPresence(uint8_t event, Input& input, AudioSystem* audio) {
    const bool wasHere = focused && visible;
    if (event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_FOCUS_GAINED) {
      focused = event == SDL_WINDOWEVENT_FOCUS_GAINED;
    } else if (event == SDL_WINDOWEVENT_HIDDEN || event == SDL_WINDOWEVENT_MINIMIZED) {
      visible = false;
    } else if (event == SDL_WINDOWEVENT_SHOWN || event == SDL_WINDOWEVENT_RESTORED) {
      visible = true;
    }
    const bool here = focused && visible;
    if (here == wasHere) return;
    if (!here) input.FocusLostNow();
    if (audio) audio->setFocusLost(!here);
  }

  // The order matters: pads and context go while their subsystems and the window still exist, and
  // the subsystems are left last.
  ~Impl() {
    for (SDL_GameController* pad : pads) {
      if (pad) SDL_GameControllerClose(pad);
    }
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }

  // Window points from the top-left to drawable pixels from the bottom-left.
  glm::vec2 ToPixels(float x, float y) const {
    // With a scale of 2 and a screen 1440 pixels high, the point (100, 50) becomes (200, 1340).
    return {x * pointScale.x, static_cast<float>(Screen::height()) - y * pointScale.y};
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards, so
  // pointScale plays no part: (0.25, 0.25) on 2560 × 1440 pixels becomes (640, 1080).
  glm::vec2 FingerToPixels(float x, float y) const {
    return {x * static_cast<float>(Screen::width()),
            (1.0f - y) * static_cast<float>(Screen::height())};
  }

  // The index is SDL's device index, valid for opening only; ClosePad gets an instance id instead.
  // When all four slots are taken the pad is ignored.
  void OpenPad(int index) {
    if (!SDL_IsGameController(index)) return;
    for (SDL_GameController*& slot : pads) {
      if (slot) continue;
      slot = SDL_GameControllerOpen(index);
      // SDL sends no motion events until the sensor is switched on, and not every pad has one.
      if (slot && SDL_GameControllerHasSensor(slot, SDL_SENSOR_ACCEL)) {
        SDL_GameControllerSetSensorEnabled(slot, SDL_SENSOR_ACCEL, SDL_TRUE);
      }
      return;
    }
  }

  // Removal events carry the instance id, so each open pad is asked for its own. An id that was
  // never opened matches nothing.
  void ClosePad(SDL_JoystickID id) {
    for (SDL_GameController*& slot : pads) {
      if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == id) {
        SDL_GameControllerClose(slot);
        slot = nullptr;
      }
    }
  }
};

std::unique_ptr<Window> Window::Open(const Options& options) {
  // The mouse acts as a touch on its own; SDL must not add synthetic ones either way.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (kNeedsADisplay && NoDisplayNamed()) {
    Log::Write(kNoDisplay);
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Write(std::string("no window: ") + SDL_GetError());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    Log::Write(kNoDisplay);
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kContextMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kContextProfile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kWindowDepthBits);
  const Uint32 mode = StoredFullScreen() && kOpensInStoredMode ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  const glm::ivec2 size = OpeningSize(options);
  impl->setSize = size;
  impl->window = SDL_CreateWindow(
      options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | mode);
  if (!impl->window) {
    Log::Write(std::string("no window: ") + SDL_GetError());
    return nullptr;
  }
  CarryTheGameIcon(impl->window);
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    Log::Write(std::string("no ").append(kContextName).append(" context: ").append(SDL_GetError()));
    return nullptr;
  }
  PinSystemLibrariesForLeakChecks();
  Screen::SetResolutions(DisplayModes(impl->window));
  std::unique_ptr<Window> window(new Window(std::move(impl)));
  window->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!window->vsync_) SDL_GL_SetSwapInterval(0);
  window->UpdateScreenState();
  return window;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying impl_ needs the complete Impl, which the header only declares.
Window::~Window() = default;

void Window::UpdateScreenState() {
  Screen::SetFullScreenState((SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0);
  int points = 0, pointsHigh = 0, pixels = 0, pixelsHigh = 0;
  SDL_GetWindowSize(impl_->window, &points, &pointsHigh);
  SDL_GL_GetDrawableSize(impl_->window, &pixels, &pixelsHigh);
  Screen::SetDrawableSize(pixels, pixelsHigh);
  impl_->pointScale = {
      static_cast<float>(pixels) / static_cast<float>(std::max(points, 1)),
      static_cast<float>(pixelsHigh) / static_cast<float>(std::max(pointsHigh, 1))};
  Screen::SetPixelsPerPoint(impl_->pointScale.x);
}

std::string Window::KeyLabel(KeyCode key) {
  const SDL_Keycode printed = SDL_GetKeyFromScancode(ScancodeOf(key));
  const char* name = printed == SDLK_UNKNOWN ? "" : SDL_GetKeyName(printed);
  return name && *name ? std::string(name) : std::string(KeyName(key));
}

bool Window::PumpEvents(Input& input, AudioSystem* audio) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          UpdateScreenState();
          if (glm::ivec2(e.window.data1, e.window.data2) != impl_->setSize)
            impl_->sizedByPlayer = true;
        }
        impl_->FollowPresence(e.window.event, input, audio);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && e.key.repeat == 0)
          Screen::setFullScreen(!Screen::fullScreen());
        if (e.key.keysym.scancode == SDL_SCANCODE_F3 && e.key.repeat == 0) DebugOverlay::Toggle();
        input.KeyDown(KeyOf(e.key.keysym.scancode));
        break;
      case SDL_KEYUP:
        input.KeyUp(KeyOf(e.key.keysym.scancode));
        break;
      case SDL_MOUSEMOTION:
        input.MouseMoved(
            impl_->ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                           : e.button.button == SDL_BUTTON_RIGHT  ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : -1;
        input.MouseMoved(
            impl_->ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        input.MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL:
        input.MouseWheel(e.wheel.preciseY);
        break;
      case SDL_FINGERDOWN:
        input.FingerDown(e.tfinger.fingerId, impl_->FingerToPixels(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        input.FingerMoved(e.tfinger.fingerId, impl_->FingerToPixels(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        input.FingerUp(e.tfinger.fingerId, impl_->FingerToPixels(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_CONTROLLERDEVICEADDED:
        impl_->OpenPad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        impl_->ClosePad(e.cdevice.which);
        break;
      case SDL_CONTROLLERAXISMOTION:
        input.SetGamepadAxis(AxisOf(e.caxis.axis), static_cast<float>(e.caxis.value) / 32767.0f);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        input.SetGamepadButton(ButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERSENSORUPDATE:
        if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
          input.SetAcceleration(glm::vec3(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]) /
                                kStandardGravity);
        }
        break;
      default:
        break;
    }
  }
  return open;
}

void Window::ApplyScreenRequest() {
  const Screen::Request request = Screen::TakeRequest();
  // A width of 0 means that no size was asked for.
  if (!request.fullScreen && request.width == 0) return;
  // The mode changes before the size because TakesSize looks at the window's flags: a request to
  // leave full screen and take a size can then do both.
  if (request.fullScreen) SetFullScreen(*request.fullScreen);
  if (request.width > 0 && TakesSize(request.width, request.height)) {
    SDL_SetWindowSize(impl_->window, request.width, request.height);
    impl_->setSize = {request.width, request.height};
    impl_->sizedByPlayer = false;
  }
  // Brings Screen up to date now, without waiting for the size event.
  UpdateScreenState();
}

// A maximised or full-screen window keeps the size the player gave it, and so does one resized
// by hand against the same size asked for again (each visit to the garage asks for its size); a
// new size asked for, say from the settings, still applies.
bool Window::TakesSize(int32_t width, int32_t height) {
  const glm::ivec2 size(width, height);
  // The exchange records every size that gets here, even one refused below. Say 1280 × 720 was
  // asked for and the player drags to 1400 × 800: the same request again is refused, while 1600 ×
  // 900 is accepted.
  const bool askedAgain = size == std::exchange(impl_->lastRequest, size);
  const Uint32 flags = SDL_GetWindowFlags(impl_->window);
  return kTakesSizeRequests && (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0 &&
         !(askedAgain && impl_->sizedByPlayer);
}

// Full screen here is a borderless window at the desktop's resolution, so the display's mode does
// not change. The choice is stored first, and a failure is only logged; ApplyScreenRequest then
// reads the actual mode back.
void Window::SetFullScreen(bool fullScreen) {
  StoreFullScreen(fullScreen);
  if (SDL_SetWindowFullscreen(impl_->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Write(std::string("cannot change the window mode: ") + SDL_GetError());
}

// With a swap interval of 1 this can wait for the display's refresh.
void Window::Present() {
  SDL_GL_SwapWindow(impl_->window);
}
