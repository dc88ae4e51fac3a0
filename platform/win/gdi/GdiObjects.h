#pragma once
// The objects behind GDI handles and the process-wide table that hands them
// out. Internal to GDI.
//
// Ownership: the table holds each object from its creation until
// DeleteObject (stock objects are never deleted); code that works on one
// holds its shared_ptr. Threads: the table has its own lock; an object's
// fields are written only by the thread that draws with it.
#include <memory>
#include <string>

#include "platform/win/gdi/GdiTypes.h"
#include "platform/win/gdi/PixelSurface.h"
#include "platform/win/gdi/RegionShape.h"

namespace yrel::platform::gdi {

struct GdiObject {
  explicit GdiObject(DWORD t) : type(t) {}
  virtual ~GdiObject() = default;
  DWORD type;
  bool stock = false;
  HGDIOBJ handle = nullptr;
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(OBJ_PEN) {}
  LOGPEN log{};
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(OBJ_BRUSH) {}
  LOGBRUSH log{};
  std::shared_ptr<PixelSurface> pattern;  // BS_PATTERN: a copy of the bitmap
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(OBJ_FONT) {}
  LOGFONTA log{};
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  std::shared_ptr<PixelSurface> surface;
  bool dibSection = false;
  BITMAPINFOHEADER header{};  // of a DIB section
  HDC selectedInto = nullptr;
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(OBJ_REGION) {}
  RegionShape shape;
};

// Icons and cursors: a colour bitmap and a mask (1 marks transparent pixels).
struct IconObject : GdiObject {
  IconObject() : GdiObject(0) {}
  std::shared_ptr<PixelSurface> color;
  std::shared_ptr<PixelSurface> mask;
  POINT hotspot{};
  bool shared = false;  // a stock icon or cursor; DestroyIcon keeps it
};

HGDIOBJ InsertObject(std::shared_ptr<GdiObject> object);
void RemoveObject(HGDIOBJ handle);
std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle);

template <typename T>
std::shared_ptr<T> Find(HGDIOBJ handle) {
  return std::dynamic_pointer_cast<T>(FindObject(handle));
}

// A new owning surface in the screen's format (32 bits, top-down).
std::shared_ptr<PixelSurface> ScreenSurface(int width, int height);

}  // namespace yrel::platform::gdi
