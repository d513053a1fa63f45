/*
 * Opens and closes a help panel whose texts and picture are chosen afresh at each opening. Open
 * looks at the other modal panels first, works out the control scheme from the InputSystem on the
 * same object and the saved control type, fills the panel, shows it and pauses the engine sound if
 * needed. Close undoes the pause only if this panel made it, which heldTheSound_ remembers.
 */
#include "level/HowToPark.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "level/InputSystem.h"
#include "menu/ModalPanels.h"
#include "platform/engine/ComponentRegistry.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<HowToPark> registration(
    "HowToPark",
    "The \"How to park\" panel: the bay's rule, the controls of the scheme in use and the cameras; "
    "game time stands still while it is open.",
    [](auto& type) {
      using H = HowToPark;
      type.Field("panel", &H::panel, "The panel shown while open.")
          .Field("controlsText", &H::controlsText, "Tells the controls of the scheme in use.")
          .Field("camerasText", &H::camerasText, "Tells how to switch cameras.")
          .Field("keysPicture", &H::keysPicture, "Illustration of the keys and pad controls.")
          .Field("wheelPicture", &H::wheelPicture, "Illustration of the on-screen steering wheel.")
          .Field("arrowsPicture", &H::arrowsPicture, "Illustration of the on-screen arrow buttons.")
          .Field("tiltPicture", &H::tiltPicture, "Illustration of tilt steering.")
          .Field("engineSound", &H::engineSound,
                 "The engine sound held while the panel is open during a drive.")
          .Operation("Open", &H::Open, "Opens the panel.")
          .Operation("Close", &H::Close, "Closes the panel.");
    });

constexpr const char* kKeys =
    "Drive: Up or W (pad: right trigger)\n"
    "Brake: Down, S or Space (pad: left trigger or A)\n"
    "Steer: Left and Right, or A and D (pad: left stick)\n"
    "Reverse gear: R, and R again to drive on (pad: X)\n"
    "Refuel: F (pad: Back)\n"
    "Pause: Escape (pad: Start)";
// What the on-screen controls share whichever way they steer.
constexpr const char* kPedals =
    "Drive: hold the green pedal\n"
    "Brake: hold the red pedal\n"
    "Reverse gear: push the gear lever up to R, down to D to drive on\n"
    "Pause: the pause button at the top right";
// The steering lines end in a line break because Joined puts nothing between its parts and kPedals
// follows directly.
constexpr const char* kWheelSteer = "Steer: turn the steering wheel with one finger\n";
constexpr const char* kArrowsSteer = "Steer: hold the < and > buttons\n";
constexpr const char* kTiltSteer = "Steer: tilt the phone like a steering wheel\n";
// Starts in mid-sentence and ends with a space: ShowScheme puts the key or button before it and
// the scheme's own advice after it.
constexpr const char* kViews =
    "switches the view: behind the car, from above, from the driver's seat, and around the "
    "car. ";
constexpr const char* kKeysCameras =
    "In the view around the car, drag with the mouse to turn it and use the wheel to zoom. The "
    "view you choose stays for the next levels.";
constexpr const char* kTouchCameras =
    "In the view around the car, drag on open ground to turn it and pinch to zoom. The view you "
    "choose stays for the next levels.";

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined.append(part);
  return joined;
}

}  // namespace

void HowToPark::Open() {
  // Opening twice must not decide about the sound a second time.
  if (open()) return;
  // Opened from the pause, finish or failure screen the engine is already quiet.
  ModalPanels* panels = ModalPanels::Current();
  // Read before the panel is shown, since this panel is a modal one itself and could otherwise be
  // counted. With no ModalPanels at all the player is taken to be driving.
  const bool overDriving = !panels || panels->Open().empty();
  const Scheme scheme = SchemeInUse();
  ShowScheme(scheme);
  Show(panel, true);
  if (overDriving) HoldEngineSound(true);
}

void HowToPark::Close() {
  Show(panel, false);
  // HoldEngineSound clears the flag, so a second Close does not start the sound again.
  if (heldTheSound_) HoldEngineSound(false);
}

HowToPark::Scheme HowToPark::SchemeInUse() const {
  const InputSystem* input = sceneObject().GetComponent<InputSystem>();
  // The saved type matters only for the on-screen controls; keyboard play, or an object without an
  // InputSystem, gets the keys help.
  if (!input || input->controllType == InputType::Keyboard) return Scheme::Keys;
  // The codes are those InputSystem saves: 1 for arrows, 3 for tilt, 0 for the wheel. Another
  // value also reads as the wheel.
  switch (keys::ControlType.Get()) {
    case 1:
      return Scheme::Arrows;
    case 3:
      return Scheme::Tilt;
    default:
      return Scheme::Wheel;
  }
}

void HowToPark::ShowScheme(Scheme scheme) {
  // All four pictures are set each time, so one left visible by an earlier opening under another
  // scheme is hidden.
  Show(keysPicture, scheme == Scheme::Keys);
  Show(wheelPicture, scheme == Scheme::Wheel);
  Show(arrowsPicture, scheme == Scheme::Arrows);
  Show(tiltPicture, scheme == Scheme::Tilt);
  // The keys scheme also falls through to the wheel line here, but its text is kKeys and leaves
  // this value unused.
  const char* steer = scheme == Scheme::Arrows ? kArrowsSteer
                      : scheme == Scheme::Tilt ? kTiltSteer
                                               : kWheelSteer;
  if (Text* controls = controlsText.get()) {
    controls->setText(scheme == Scheme::Keys ? Joined({kKeys}) : Joined({steer, kPedals}));
  }
  if (Text* cameras = camerasText.get()) {
    cameras->setText(scheme == Scheme::Keys
                         ? Joined({"C (pad: Y) ", kViews, kKeysCameras})
                         : Joined({"The camera button at the top right ", kViews, kTouchCameras}));
  }
}

void HowToPark::HoldEngineSound(bool held) {
  // Set before the null check, so the flag follows the panel even where no sound is assigned.
  heldTheSound_ = held;
  AudioSource* sound = engineSound.get();
  if (!sound) return;
  if (held) {
    sound->Pause();
  } else {
    sound->Play();
  }
}
