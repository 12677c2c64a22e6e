// The picture a pack's author starts a card sheet from: the 9 x 4 grid of
// 71 x 96 cells, each outlined and labelled with its card, and the corner
// pixels the installer's preview cuts off each card shaded. A few colours
// only, and every cell drawn on, so it is itself a sheet packmaker takes
// and packcheck passes.
#pragma once

#include <cstdint>
#include <string>

// Its colours, as 0xRRGGBB: card faces, card backs, outlines and black
// labels, red labels, the cut corners.
constexpr uint32_t kTemplateFace = 0xFFFFFF, kTemplateBack = 0xD8E4F4, kTemplateInk = 0x000000,
                   kTemplateRed = 0xC8102E, kTemplateCut = 0x9A9A9A;

// The template as a PNG file; empty if it could not be encoded.
std::string TemplatePng();
