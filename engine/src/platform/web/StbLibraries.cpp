// The stb libraries' code for the browser build (the desktop links Debian's compiled libstb): images,
// PNG writing, TrueType text and Vorbis decoding. Their own code is not held to the engine's warnings.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#include <stb_vorbis.h>
#pragma clang diagnostic pop
