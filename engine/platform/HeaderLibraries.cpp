// The web build's copies of the libraries that the desktop links from Debian compiled (libstb,
// libtinygltf): their implementations, compiled once here from the same headers.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>
// Last: without STB_VORBIS_HEADER_ONLY the header carries the decoder itself, and its one-letter
// macros (L, C, R) would break any header after it.
#include <stb_vorbis.h>
