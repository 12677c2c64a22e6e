// The store layer reaching up into the install layer: must not build.
#include "install/pack_names.h"
