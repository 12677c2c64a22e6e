// Where the preview puts each card face of the sheet. Portable.
#pragma once

#include <array>
#include <cstdint>

#include "platform/geometry.h"

constexpr int kSheetColumns = 9;  // 8 faces and a back per row
constexpr int kSheetRows = 4;
constexpr int kFaceColumns = 8;

struct CardLayout {
  int32_t CellWidth = 0;
  int32_t CellHeight = 0;
  int32_t GapX = 0;
  int32_t MarginX = 0;
  int32_t GapY = 0;
  int32_t MarginY = 0;
};

// Worked out afresh for each paint from the box's and the sheet's sizes.
CardLayout ComputeCardLayout(int32_t box_width, int32_t box_height, int32_t sheet_width,
                             int32_t sheet_height);

// Where the card of the given row and column goes in the box.
TRect CardDestination(const CardLayout& layout, int32_t row, int32_t column);
// The card's cell on the sheet.
TRect CardSource(const CardLayout& layout, int32_t row, int32_t column);

// The cell with its corners cut diagonally: 2 pixels at the top, 3 at the bottom.
std::array<TPoint, 8> CardRegionPoints(const TRect& r);
