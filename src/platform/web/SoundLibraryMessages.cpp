// A page's sound goes through the browser's Web Audio, which writes nothing of its own.
#include "platform/audio/SoundLibraryMessages.h"

void SilenceSoundLibraryMessages() {}
