#pragma once
// CAnnotation: a tick at an X value along the X axis with a text that the
// window shows under the pointer.
#include "dataserver/foundation/SafeString.h"

struct CAnnotation {
  double ValueX = 0.0;
  LONG Color = 0;
  LONG LineWidth = 1;
  CSafeString Text;
};
