#pragma once
// Structured-storage image files (".qfb") of another imaging program, read
// only: an "Image" storage with a header stream, pixel sizes in a "Scaling"
// storage and the pixels in "Item(n)" storages (or in the header stream of a
// single image), an optional "Tags" stream. Unreadable files fail silently.
#include <cstdint>
#include <string>

#include "dataserver/formats/ImageFileFormat.h"

struct IStorage;
class CQfbStreamReader;

struct QfbImageInfo {
  int32_t width = 0, height = 0, planes = 0, timePoints = 1, channels = 1, bitsPerSample = 0;
  int32_t significantBits = -1;
  bool channelsAsItems = false;
  bool itemCoordinates = false;
  int32_t dataType = 0;
  int32_t pixelType = 0;
  double voxel[3] = {1e-7, 1e-7, 4e-7};
};

// The 24-byte header after a pixel block's marker.
struct QfbBlockHeader {
  int32_t width = 0, height = 0, unused1 = 0, unused2 = 0, pixelType = 0, bits = 0;
};

class CQfbImageFormat : public CImageFileFormat {
 public:
  static constexpr const char* kName = "Structured-storage image (*.qfb)";
  static constexpr uint32_t kPixelMarker = 0x10002000u;

  const char* GetName() const override { return kName; }
  bool CanImport() const override { return true; }
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  bool Recognize(const char* fileName, int* recognized) override;
  int ReadGeometry(CImageGeometry& geometry, CImageDataStore* store, int imageIndex, double voxelSizes[3],
                   const char* fileName) override;
  int ImportImages(CImageDataStore* destination, int a, int b, const char* fileName, const CImportSettings* settings,
                   CProgressThread* progress) override;
  HBITMAP CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height) override;
  bool DescribeFile(CSafeString& out, const char* fileName) override;

  // notRecognised (may be null) stays true until the header version is accepted.
  static bool ReadHeader(const char* fileName, QfbImageInfo& info, bool* notRecognised);
  // Leaves the reader at the first pixel row; the coordinates (may be null)
  // come from the item's coordinate value.
  static bool FindPixelBlock(CQfbStreamReader& reader, QfbBlockHeader* header, int* channel, int* plane, int* time);
  // The number of items an import reads.
  static int ItemCount(const QfbImageInfo& info);
};
