#pragma once
// The word types of the link interfaces: every argument is one pointer-sized
// word (values and pointers alike) and every answer one word, 0 meaning "not
// available" (null, FALSE).
#include "platform/base/WinTypes.h"

using LinkWord = LONG_PTR;
using LinkResult = LONG_PTR;

// The default body of a link operation: the same operation of the route's
// delegate (GetPrimaryDelegate or GetSecondaryDelegate), or 0 without one.
#define YREL_LINK_OPERATION(name, route, params, args) \
  virtual LinkResult name params {                     \
    auto* delegate = route();                          \
    return delegate ? delegate->name args : 0;         \
  }
