// A vector overlay block, loaded, saved again and turned into region masks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dataserver/overlay/VectorOverlay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CVectorOverlay* overlay = new CVectorOverlay;
  if (overlay->LoadFromBuffer(data, size, 1.0, 1.0)) {
    int saved = 0;
    std::free(overlay->SaveToBuffer(saved));
    const RECT image{0, 0, 512, 512};
    for (int index = -1; index < overlay->GetElementCount() && index < 8; ++index) {
      DWORD* mask = nullptr;
      RECT bounds{};
      overlay->MakeRoiMask(&mask, &bounds, image, index, 1.0, index % 2 ? TRUE : FALSE);
      std::free(mask);
    }
  }
  overlay->DropUse();
  return 0;
}
