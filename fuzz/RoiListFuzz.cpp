// Region list files (".rls"): the layout check, then the region block loaded
// into an overlay as the RoiFiles object loads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/tools/RoiListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RoiListLayout layout;
  if (!CheckRoiListBytes(data, size, layout)) return 0;
  const std::string description(reinterpret_cast<const char*>(data) + 40, layout.descriptionLength);
  CVectorOverlay* overlay = new CVectorOverlay;
  overlay->LoadFromBuffer(data + layout.blockOffset, layout.blockSize, 1.0, 1.0);
  overlay->DropUse();
  return 0;
}
