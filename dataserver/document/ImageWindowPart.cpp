#include "dataserver/document/ImageWindowPart.h"

#include <new>

namespace {
CImageWindowPart::Factory& InstalledFactory() {
  static CImageWindowPart::Factory factory;
  return factory;
}
}  // namespace

void CImageWindowPart::SetFactory(Factory factory) { InstalledFactory() = std::move(factory); }

std::unique_ptr<CImageWindowPart> CImageWindowPart::Make(CRecordingViewManager& manager) {
  const Factory& factory = InstalledFactory();
  return factory ? factory(manager) : nullptr;
}
