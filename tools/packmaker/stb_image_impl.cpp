// stb_image's code, PNG and BMP only, from memory only. Built on its own
// (warnings and sanitizers off: it is not our code; its locals start zeroed
// so a bad palette index reads no stack garbage).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_THREAD_LOCALS
#define STBI_MAX_DIMENSIONS 65536
#include <stb/stb_image.h>
