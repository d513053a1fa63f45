#pragma once

#include <array>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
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

// Fetches the text at `txtFileLink`, keeps it under `storedCopy` when it changed, and reads the
// stored copy into `owner` by `layout`. `complete` tells whether every line of the layout was
// read; a failed request or the body "0" sets `errorYes` instead.
template <class Owner, size_t N>
Routine Read(Owner& owner, const std::array<remote_text::Line<Owner>, N>& layout,
             keys::StringKey storedCopy, bool& complete) {
  complete = false;
  owner.w = WebRequest::Get(owner.txtFileLink);
  co_await owner.w->SendWebRequest();
  owner.LoadingTxtIsDone = true;
  if (Failed(owner, *owner.w)) co_return;
  const std::string& body = owner.w->text();
  if (body != storedCopy.Get()) storedCopy.Set(body);
  const std::string stored = storedCopy.Get();
  if (remote_text::OffersNothing(body)) {
    owner.errorYes = true;
    co_return;
  }
  complete = remote_text::Read<Owner>(layout, stored, owner).complete;
}

// Fetches the picture at `imgLink` into `imglink2`; `loaded` tells whether it arrived.
template <class Owner>
Routine LoadPicture(Owner& owner, bool& loaded) {
  owner.imglink2 = WebRequest::GetTexture(owner.imgLink);
  co_await owner.imglink2->SendWebRequest();
  owner.LoadingImageIsDone = true;
  loaded = !Failed(owner, *owner.imglink2);
}

}  // namespace remote_settings
