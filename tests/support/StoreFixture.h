#pragma once

#include "platform/engine/Prefs.h"
#include "support/TempDir.h"

// A fresh preferences store in a temporary folder, current for the lifetime of the object.
struct TemporaryStore {
  TempDir folder;
  Prefs prefs{folder.path()};

  TemporaryStore() { Prefs::SetCurrent(&prefs); }
  ~TemporaryStore() { Prefs::SetCurrent(nullptr); }
};
