/*
 * Holds a link back until the player agrees to open it. The static entry finds the scene's
 * component, which keeps the link in link_ and shows the panel naming its host; the two button
 * handlers then open or drop it, and either answer leaves link_ empty.
 */
#include "promotion/LinkConfirmation.h"

#include <optional>
#include <utility>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/net/Browser.h"

namespace {

const ComponentRegistration<LinkConfirmation> registration(
    "LinkConfirmation",
    "Before a link opens in the browser, tells the player where it leads and asks: Open or Cancel.",
    [](auto& type) {
      type.Field("panel", &LinkConfirmation::panel, "The question, a modal panel.")
          .Field("destination", &LinkConfirmation::destination,
                 "Tells the link's host (\"This opens example.org in your browser.\").")
          .Operation("Open", &LinkConfirmation::Open, "Opens the link asked about.")
          .Operation("Cancel", &LinkConfirmation::Cancel,
                     "Closes the question without opening the link.");
    });

}  // namespace

void LinkConfirmation::Ask(std::string url) {
  LinkConfirmation* asking = Engine::Get().FindObjectOfType<LinkConfirmation>();
  if (!asking) {
    browser::OpenUrl(url);
    return;
  }
  asking->Offer(std::move(url));
}

void LinkConfirmation::Offer(std::string url) {
  const std::optional<std::string> host = browser::Destination(url);
  if (!host) {
    browser::OpenUrl(url);  // refuses it, with the log line that says why
    return;
  }
  // A link offered before the last one is answered replaces it, so Open follows the host shown
  // last.
  link_ = std::move(url);
  SetText(destination, "This opens " + *host + " in your browser.");
  Show(panel, true);
}

void LinkConfirmation::Open() {
  Show(panel, false);
  // The exchange empties link_ before the browser is called, so a second press of Open finds
  // nothing to open.
  if (!link_.empty()) browser::OpenUrl(std::exchange(link_, {}));
}

void LinkConfirmation::Cancel() {
  Show(panel, false);
  link_.clear();
}
