// The main window as designed, in 96-dpi pixels: the placement and the
// panel's bounds the window is built from, and where the panel goes when
// the client area changes. The kit's preview draws from the same numbers.
// Portable.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

// Restored placement: the window's top-left corner and its client area.
constexpr int32_t kFormLeft = 181, kFormTop = 116;
constexpr int32_t kFormClientWidth = 688, kFormClientHeight = 453;

// Panel1, the navy-framed panel of the controls; its place holds only until
// the first resize centres it.
constexpr int32_t kPanelLeft = 120, kPanelTop = 96, kPanelWidth = 513, kPanelHeight = 201;
constexpr int32_t kPanelBorderWidth = 6;
// Its outer bevel, inside which the border runs.
constexpr int32_t kPanelBevelWidth = 1;

// The panel's bounds centred in a client area, each difference halved
// toward zero (a client narrower than the panel puts it left of 0).
TRect CentredPanel(int32_t client_width, int32_t client_height, int32_t panel_width, int32_t panel_height);
