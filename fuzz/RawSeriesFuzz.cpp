// A raw series file read through its format, and the same bytes read as
// the set's information text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/RawSeriesFormat.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SetImageMessageSink({[](DWORD) {}, {}, {}}), true);
  (void)quiet;
  // The copy adds the terminating zero that the raw input lacks. A zero byte inside the input ends
  // the text early, as c_str carries no length.
  const std::string text(reinterpret_cast<const char*>(data), size);
  CRawSeriesFormat::Series series;
  int channels = 0;
  // Parsed before the file is written, so this step does not depend on the disk.
  CRawSeriesFormat::ReadInfoFile(text.c_str(), series, channels);
  const std::string path = fuzz::InputFile(".raw");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  CRawSeriesFormat format;
  CImageDataStore* store = new CImageDataStore;
  CImportSettings settings;
  settings.m_series = true;
  // Import follows directly, with no recognition or geometry call first.
  format.ImportImages(store, 0, 0, path.c_str(), &settings, nullptr);
  store->Release();
  return 0;
}
