#pragma once
// Small helpers the beam-path group's files share.
#include <string>

#include "uiroot/framework/CommandText.h"

namespace frontis::beampath {

inline bool In(LONG id, LONG first, LONG last) { return id >= first && id <= last; }

// The object's Acquire; false when it cannot be read.
template <class I>
bool Acquired(I* object) {
  VARIANT_BOOL acquire = VARIANT_FALSE;
  return object && SUCCEEDED(object->get_Acquire(&acquire)) && acquire;
}

inline std::string Narrow(BSTR text) {
  std::string out;
  BstrToText(text, out);
  return out;
}

// An empty name or a single blank: no device.
inline bool Blank(BSTR text) {
  const UINT length = text ? SysStringLen(text) : 0;
  return length == 0 || (length == 1 && text[0] == u' ');
}

}  // namespace frontis::beampath
