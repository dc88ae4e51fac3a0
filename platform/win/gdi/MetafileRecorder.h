#pragma once
// The drawing calls made on a metafile device context, kept as records that
// replay into any device context and serialise to bytes. Internal to GDI.
//
// Ownership: the recording device context owns its recorder; closing it
// moves the records into the metafile object. Threads: the recording thread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/gdi/GdiTypes.h"

namespace yrel::platform::gdi {

enum class MetaOp : uint16_t {
  SelectPen = 1, SelectBrush, SelectFont, TextColor, BkColor, BkMode, Rop2, PolyFillMode, TextAlign,
  StretchMode, ViewportOrg, WindowOrg, MoveTo, LineTo, Polyline, Polygon, Rectangle, RoundRect, Ellipse,
  Arc, SetPixel, FillRect, FrameRect, InvertRect, PatBlt, Bits, Text, ClipRect, ClipNone, SaveDC,
  RestoreDC, FloodFill, PolyPolygon,
};

struct MetaRecord {
  MetaOp op;
  std::vector<int32_t> ints;
  std::string bytes;  // text, a logical font, or pixels
};

class MetafileRecorder {
 public:
  void Add(MetaOp op, std::vector<int32_t> ints, std::string bytes = {}) {
    records.push_back(MetaRecord{op, std::move(ints), std::move(bytes)});
  }
  RECT frame{};  // the picture's extent as given at creation (device pixels; empty: from the drawing)
  std::string description;
  std::string fileName;
  std::vector<MetaRecord> records;
};

}  // namespace yrel::platform::gdi
