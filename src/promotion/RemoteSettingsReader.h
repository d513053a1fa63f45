#pragma once

#include <array>
#include <chrono>
#include <future>
#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/net/RemoteAddress.h"
#include "platform/net/ShippedCopy.h"
#include "platform/net/WebRequest.h"
#include "promotion/RemoteText.h"
#include "state/SavedKeys.h"

// What the game manager and the promotion loader do alike with the remote text and the picture.
// `Owner` is the record holding the request fields and flags (`txtFileLink`, `w`, `imgLink`,
// `imglink2`, `LoadingTxtIsDone`, `LoadingImageIsDone`, `errorYes`).
namespace remote_settings {

// Sets `failed` and logs when the request did not get a good answer.
template <class Owner>
bool Failed(Owner& owner, const WebRequest& request) {
  if (!request.isNetworkError() && !request.isHttpError()) return false;
  Log::Write("Error .. " + request.error());
  owner.errorYes = true;
  return true;
}

// Fetches the text at `txtFileLink` (a file under the build's remote address, or a full address;
// the game's shipped copy of the file when the build has no address), keeps it under `storedCopy`
// when it changed, and reads the stored copy into `owner` by `layout`. `complete` tells whether
// every line of the layout was read; a failed request or the body "0" sets `errorYes` instead.
template <class Owner, size_t N>
Routine Read(Owner& owner, const std::array<remote_text::Line<Owner>, N>& layout,
             keys::StringKey storedCopy, bool& complete) {
  complete = false;
  std::optional<std::string> text;
  if (const std::optional<std::string> address = remote_address::Resolve(owner.txtFileLink)) {
    owner.w = WebRequest::Get(*address);
    co_await owner.w->SendWebRequest();
    owner.LoadingTxtIsDone = true;
    if (Failed(owner, *owner.w)) co_return;
    text = owner.w->text();
  } else {
    // Remote settings are off in this build: the copy the game ships is read as if fetched, so
    // the game runs with its shipped settings; without one the scene's values stay.
    std::future<std::optional<std::string>> reading = shipped_copy::ReadText(owner.txtFileLink);
    co_await WaitUntil{[&reading] {
      return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }};
    text = reading.get();
    if (!text) co_return;
    owner.LoadingTxtIsDone = true;
  }
  const std::string body(remote_text::WithoutByteOrderMark(*text));
  if (body != storedCopy.Get()) storedCopy.Set(body);
  const std::string stored = storedCopy.Get();
  if (remote_text::OffersNothing(body)) {
    owner.errorYes = true;
    co_return;
  }
  complete = remote_text::Read<Owner>(layout, stored, owner).complete;
}

// Fetches the picture at `imgLink` (resolved like `txtFileLink`) into `imglink2`; `loaded` tells
// whether it arrived.
template <class Owner>
Routine LoadPicture(Owner& owner, bool& loaded) {
  loaded = false;
  const std::optional<std::string> address = remote_address::Resolve(owner.imgLink);
  if (!address) co_return;
  owner.imglink2 = WebRequest::GetTexture(*address);
  co_await owner.imglink2->SendWebRequest();
  owner.LoadingImageIsDone = true;
  loaded = !Failed(owner, *owner.imglink2);
}

}  // namespace remote_settings
