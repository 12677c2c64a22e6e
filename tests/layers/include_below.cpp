// The install layer including the store layer it builds on: builds, so the
// other probes fail for their includes alone.
#include "store/reg_store_win.h"
