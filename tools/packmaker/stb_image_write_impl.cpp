// stb_image_write's code, to memory only, for the preview and the sheet
// template. Built as stb_image's is: not our code, so neither its warnings
// nor the sanitizers are ours to mind.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
