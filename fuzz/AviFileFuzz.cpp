// An AVI movie read through its format: recognition, geometry, import,
// preview and description.
#include <cstddef>
#include <cstdint>

#include "dataserver/formats/AviFileFormat.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMessages.h"
#include "fuzz/FuzzInput.h"
#include "platform/win/gdi/WinGdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SetImageMessageSink({[](DWORD) {}, {}, {}}), true);
  (void)quiet;
  const std::string path = fuzz::InputFile(".avi");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  CAviFileFormat format;
  int recognized = 0;
  if (!format.Recognize(path.c_str(), &recognized) || !recognized) return 0;
  CImageGeometry geometry;
  if (format.ReadGeometry(geometry, nullptr, 0, nullptr, path.c_str()) != 1) return 0;
  if (static_cast<uint64_t>(geometry.m_nSamples) * geometry.m_nLines * geometry.m_nTimePoints > (1u << 22)) return 0;
  CImageDataStore* store = new CImageDataStore;
  format.ImportImages(store, 0, 0, path.c_str(), nullptr, nullptr);
  store->Release();
  if (HBITMAP preview = format.CreatePreview(path.c_str(), nullptr, 64, 64)) DeleteObject(preview);
  CSafeString description;
  format.DescribeFile(description, path.c_str());
  return 0;
}
