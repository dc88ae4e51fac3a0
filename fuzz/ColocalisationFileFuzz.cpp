// A ".col" colocalisation parameter file: checked whole; a file taken as
// sound gives back its own bytes when written again, and its overlay
// blocks are loaded and turned into the scatter diagram's region mask.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/analysis/ColocalisationParameterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ColocalisationParameters parameters;
  if (!ParseColocalisationParameters(data, size, &parameters)) return 0;
  // Written again it is the same file but for the reserved words (not
  // kept) and a missing last block of a file without image regions.
  std::vector<BYTE> expected(data, data + size);
  std::fill(expected.begin() + ColocalisationParameters::kHeaderSize + 28,
            expected.begin() + ColocalisationParameters::kHeaderSize + 40, 0);
  std::vector<BYTE> again = FormatColocalisationParameters(parameters);
  if (!parameters.imageRegionsPresent && again.size() == expected.size() + 4) again.resize(expected.size());
  if (again != expected) std::abort();
  for (const std::vector<BYTE>* block : {&parameters.scatterRegions, &parameters.imageRegions}) {
    if (block->empty()) continue;
    CVectorOverlay* overlay = new CVectorOverlay;
    if (overlay->LoadFromBuffer(block->data(), block->size(), 1.0, 1.0)) {
      DWORD* mask = nullptr;
      RECT bounds{};
      overlay->MakeRoiMask(&mask, &bounds, RECT{0, 0, 256, 256}, -1, 1.0, FALSE);
      std::free(mask);
    }
    overlay->DropUse();
  }
  return 0;
}
