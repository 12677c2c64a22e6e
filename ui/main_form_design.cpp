/*
 * Places a panel of a given size in the middle of a client area.
 */
#include "ui/main_form_design.h"

#include "platform/int32_wrap.h"

TRect CentredPanel(int32_t client_width, int32_t client_height, int32_t panel_width, int32_t panel_height) {
  // A client 688 wide and a panel of 513 give 87, leaving 88 on the right.
  const int32_t left = WrapSub(client_width, panel_width) / 2;
  const int32_t top = WrapSub(client_height, panel_height) / 2;
  return TRect{left, top, WrapAdd(left, panel_width), WrapAdd(top, panel_height)};
}
