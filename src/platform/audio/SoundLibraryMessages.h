#pragma once

// The sound library under SDL writes its own complaints to stderr (ALSA: nine lines when the
// machine has no sound card); this keeps them out, so that the game's one line saying why there
// is no sound is all the player sees. Call before SDL's audio opens; any thread, any number of
// times.
void SilenceSoundLibraryMessages();
