/*
 * Reads a file into a temporary store, draws its curves and hands the bitmap to the caller,
 * polling the cancel event between the steps.
 */
#include "dataserver/formats/NativePlotPreview.h"

#include <new>

#include "dataserver/formats/NativeImageCodec.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

bool Signalled(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}  // namespace

HBITMAP DrawFilePlotPreview(const char* fileName, const RECT& rect, HANDLE cancelEvent, BOOL silent) {
  if (Signalled(cancelEvent)) return nullptr;
  CImageDataStore* store = new (std::nothrow) CImageDataStore;
  if (!store) return nullptr;
  // With the scan information: whether the recording uses its regions
  // decides which region curves are drawn.
  CNativeImageCodec attributes;
  CNativeImageReader reader;
  HBITMAP bitmap = nullptr;
  // The attributes go into the store before the samples, and the short-circuit chain stops at the
  // first failure or cancel.
  if (attributes.ReadAttributes(store, fileName, TRUE, 0, silent) && !Signalled(cancelEvent) &&
      reader.ReadImageData(fileName, store, nullptr, 0, silent) == 1 && !Signalled(cancelEvent)) {
    bitmap = DrawPlotPreview(rect, *store);
    // A cancel during drawing still yields null, so the finished bitmap must be deleted here or
    // its handle would leak.
    if (bitmap && Signalled(cancelEvent)) {
      DeleteObject(bitmap);
      bitmap = nullptr;
    }
  }
  store->Release();
  return bitmap;
}
