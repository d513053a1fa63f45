// The picture decoder and the font rasteriser: the desktop links Debian's compiled libstb, the
// browser build compiles the same headers here.
#define STB_IMAGE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_truetype.h>
