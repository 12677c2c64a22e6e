// What the installer's window shows of a pack, drawn without running it:
// the corner gradient, the 32 card faces where the window puts them, cut at
// the corners and outlined as it does, and the panel of controls as a plain
// frame where it lies. From the same layout, gradient steps and outline the
// window paints from; only the pixels are set here instead of by GDI.
#pragma once

#include <cstdint>
#include <string>

#include "tools/packmaker/rgb_picture.h"
#include "ui/main_form_design.h"

// The window's client area; by default the one it is designed at.
struct PreviewSize {
  int32_t width = kFormClientWidth;
  int32_t height = kFormClientHeight;
};

constexpr int32_t kLargestPreviewSide = 4096;

// WIDTHxHEIGHT, each 1 to kLargestPreviewSide; what is wrong, empty when
// nothing.
std::string ParsePreviewSize(const std::string& text, PreviewSize* size);

// sheet: the card sheet resource (packcheck's CheckCardSheet format). What
// is wrong with it, empty when the preview is drawn.
std::string DrawPreview(const std::string& sheet, const PreviewSize& size, RgbPicture* picture);
