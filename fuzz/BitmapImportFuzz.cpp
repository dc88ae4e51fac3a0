// The packed bitmap an image calculation imports (operation 26): its headers
// checked against its length, then imported into a store of its geometry.
#include <cstddef>
#include <cstdint>

#include "dataserver/calc/kernels/ExtractionKernels.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/image/ImageMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SetImageMessageSink({[](DWORD) {}, {}, {}}), true);
  (void)quiet;
  PackedBitmapLayout layout;
  CImageGeometry geometry;
  if (!ReadPackedBitmapLayout(data, size, layout) || !BitmapImportGeometry(geometry, data, size)) return 0;
  if (static_cast<uint64_t>(layout.width) * static_cast<uint64_t>(layout.height) > (1u << 22)) return 0;
  calctest::TestStore store;
  int changed = 0;
  if (!store->Reallocate(geometry, changed)) return 0;
  calctest::KernelJob job(eOpImportBitmap);
  BitmapImportKernel(data, size, &job, store);
  return 0;
}
