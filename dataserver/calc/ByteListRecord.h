#pragma once
// CByteListRecord: the mask of a histogram extraction (image operation 24):
// one byte per pixel of a plane (lines x samples, planes x samples for a
// source of one line), non-zero marking the pixels to clear. A plain value
// filled by the histogram view.
#include <vector>

#include "platform/base/WinTypes.h"

struct CByteListRecord {
  std::vector<BYTE> bytes;
};
