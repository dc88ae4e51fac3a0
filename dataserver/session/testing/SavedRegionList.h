#pragma once
// A region list file as a user saves it in the program folder's "ROIS"
// folder (header text, description, region block), for clients that load
// it through the session's RoiFiles object. The block is the overlay's own
// serialisation, so a test using this links the overlay (darvo_overlay).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "dataserver/toolbars/tools/RoiListFile.h"
#include "platform/base/PathLayer.h"
#include "platform/com/Bstr.h"

namespace yrel::session::testing {

// The region list folder of the test's program folder (drive C:).
inline std::filesystem::path RegionListFolder() {
  std::string root;
  if (!yrel::platform::ToPosixPath("C:\\", root)) return {};
  return std::filesystem::path(root) / "ROIS";
}

// Writes `file` (a name in the folder) holding one rectangle from (left,
// top) to (right, bottom) in image pixels; false when it cannot.
inline bool SaveRegionList(const char* file, const char* description, double left, double top, double right,
                           double bottom) {
  const std::filesystem::path folder = RegionListFolder();
  std::error_code error;
  if (folder.empty() || (std::filesystem::create_directories(folder, error), error)) return false;
  auto* overlay = new CVectorOverlay;
  const OverlayPoint knots[] = {{left, top}, {right, bottom}};
  overlay->AddElement(kOverlayRectangle, knots, 2);
  int size = 0;
  BYTE* block = overlay->SaveToBuffer(size);
  overlay->DropUse();
  if (!block) return false;
  std::string bytes(kRoiListHeader, kRoiListHeaderLength);
  bytes.push_back('\0');
  const int32_t length = int32_t(std::strlen(description));
  bytes.append(reinterpret_cast<const char*>(&length), 4);
  bytes.append(description);
  bytes.push_back('\0');
  bytes.append(reinterpret_cast<const char*>(block), size_t(size));
  std::free(block);
  std::ofstream out(folder / file, std::ios::binary);
  out << bytes;
  return bool(out.flush());
}

// Loads the list of that description into the session's bleach regions
// through its RoiFiles object, as a macro does: the catalogue reloaded,
// the list found by its name. False when it is not there or not loaded.
inline bool LoadBleachRegionList(IDispatch* session, const std::string& description) {
  CComPtr<IDispatch> files = CallObject(session, darvo::kRoiFiles);
  if (!files || CallLong(files, roifiles::kReload) != -1) return false;
  const LONG count = CallLong(files, roifiles::kGetNumberFiles);
  for (LONG i = 0; i < count; ++i) {
    const CComVariant name = Call(files, roifiles::kGetROIsName, {i});
    if (name.vt == VT_BSTR && yrel::com::BstrToUtf8(name.bstrVal) == description)
      return CallLong(files, roifiles::kLoadBleachROI, {i}) == -1;
  }
  return false;
}

}  // namespace yrel::session::testing
