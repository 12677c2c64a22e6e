// The ui layer reaching the store layer through the install layer, which
// uses it privately: must not build.
#include "store/reg_store_win.h"
