// stb_image_write's code, to memory only, for the sheet template. Built on
// its own, warnings and sanitizers off: it is not our code.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
