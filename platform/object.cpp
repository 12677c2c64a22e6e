/*
 * Walks the Parent chain comparing addresses, not names, and starts at the class itself, so a
 * class inherits from itself.
 */
#include "platform/object.h"

bool TClass::InheritsFrom(const TClass* ancestor) const {
  if (!ancestor) return false;
  for (const TClass* c = this; c; c = c->Parent)
    if (c == ancestor) return true;
  return false;
}
