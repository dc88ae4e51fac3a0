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

// A double argument travels as two words: the low and the high 32 bits.
#include <cstdint>
#include <cstring>

inline double DoubleOfLinkWords(LinkWord low, LinkWord high) {
  const uint64_t bits = (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low);
  double value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

inline void LinkWordsOfDouble(double value, LinkWord* low, LinkWord* high) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  *low = static_cast<LinkWord>(bits & 0xFFFFFFFFu);
  *high = static_cast<LinkWord>(bits >> 32);
}
