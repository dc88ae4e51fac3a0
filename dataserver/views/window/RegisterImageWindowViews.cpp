/*
 * Installs a factory that makes a CImageWindowManager per view manager, or null when memory runs
 * out.
 */
#include "dataserver/views/window/RegisterImageWindowViews.h"

#include <new>

#include "dataserver/views/window/ImageWindowManager.h"

void RegisterImageWindowViews() {
  CImageWindowPart::SetFactory([](CRecordingViewManager& manager) {
    return std::unique_ptr<CImageWindowPart>(new (std::nothrow) CImageWindowManager(manager));
  });
}
