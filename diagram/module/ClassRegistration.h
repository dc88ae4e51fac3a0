#pragma once
// The registry entries of the library's four classes, in object-map order
// (registration, unregistration and class-object lookup run in this order),
// and each class's UpdateRegistry over the own registry writer.
#include "platform/com/Guid.h"

struct PlotwerkClassEntry {
  const CLSID* clsid;
  const char* progId;  // also the description
  bool control;        // a control class: toolbox bitmap, misc status, insertable
  DWORD toolboxBitmap;
};

constexpr int kPlotwerkClassCount = 4;
extern const PlotwerkClassEntry kPlotwerkClasses[kPlotwerkClassCount];

// registering: writes the class's keys; else removes them (ProgID version
// 3.2). The writer's result.
HRESULT UpdateClassRegistry(const PlotwerkClassEntry& entry, BOOL registering);
