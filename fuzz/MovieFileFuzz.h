/*
 * Passes the input through three gates, namely recognition, a readable geometry and a size limit.
 * Only a file that gets past them all is imported, previewed and described.
 */
#pragma once
// A movie file read through its format row: recognition, geometry, import,
// preview and description. Each movie format's target runs it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMessages.h"
#include "fuzz/FuzzInput.h"
#include "platform/win/gdi/WinGdi.h"

template <class Format>
int FuzzMovieFile(const uint8_t* data, size_t size, const char* extension) {
  // The static initialiser runs once per process, on the first input, and puts in a message
  // callback that does nothing.
  static const bool quiet = (SetImageMessageSink({[](DWORD) {}, {}, {}}), true);
  (void)quiet;
  const std::string path = fuzz::InputFile(extension);
  if (!fuzz::WriteInput(path, data, size)) return 0;
  Format format;
  int recognized = 0;
  if (!format.Recognize(path.c_str(), &recognized) || !recognized) return 0;
  CImageGeometry geometry;
  if (format.ReadGeometry(geometry, nullptr, 0, nullptr, path.c_str()) != 1) return 0;
  // The cast makes the whole product 64-bit. 2048 samples by 2048 lines by 1 time point gives
  // 4194304, exactly the limit, and still passes.
  if (static_cast<uint64_t>(geometry.m_nSamples) * geometry.m_nLines * geometry.m_nTimePoints > (1u << 22)) return 0;
  CImageDataStore* store = new CImageDataStore;
  format.ImportImages(store, 0, 0, path.c_str(), nullptr, nullptr);
  store->Release();
  if (HBITMAP preview = format.CreatePreview(path.c_str(), nullptr, 64, 64)) DeleteObject(preview);
  CSafeString description;
  format.DescribeFile(description, path.c_str());
  return 0;
}
