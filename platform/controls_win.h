// Windows and controls: a form, panels, labels, bevels, images, buttons,
// edit fields and a paint box, built from layout data.
#pragma once

#include "platform/form_win.h"
#include "platform/graphic_controls_win.h"
#include "platform/window_win.h"
#include "platform/windowed_controls_win.h"
