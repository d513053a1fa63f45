#pragma once

// Sanitizer builds check for leaks at exit. GL drivers and the device library that SDL loads
// itself are unloaded before that, and what they keep can then no longer be told apart from our
// own leaks; pinning them keeps them loaded to the end. Does nothing in other builds.
void PinSystemLibrariesForLeakChecks();
