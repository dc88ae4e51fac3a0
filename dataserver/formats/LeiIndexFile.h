#pragma once
// The binary index file ("lei") of another imaging program's experiment:
// a list of series, each with its dimensions, pixel sizes, channels, time
// stamps and the names of its TIFF image files. Every read is bounded by
// the file; a listed name that is not a plain file name fails the series.
#include <cstdint>
#include <string>
#include <vector>

#include "dataserver/formats/NativeFileSource.h"

struct LeiSeriesInfo {
  bool notFound = false, rgb = false, spectral = false;
  int32_t x = 1, y = 1, z = 1, t = 1, channels = 1;
  double xSize = 1e-6, ySize = 1e-6, zSize = 1e-6;  // metres
  double spectralRange = 0, spectralStart = 0;
  std::vector<std::string> files;  // time point, plane, channel (fastest)
  std::vector<double> stamps;      // days
  // The list entry of (time point, plane, channel).
  size_t Entry(int time, int plane, int channel) const {
    return (static_cast<size_t>(time) * z + plane) * channels + channel;
  }
};

class CLeiIndexFile {
 public:
  // The index beside an image file: its name with extension "lei",
  // shortened by one character at a time until one opens.
  static bool FindIndexFile(const std::string& imageFile, std::string& indexFile);
  // The first series (of at most 10000) that lists the image's name.
  static bool FindSeries(const std::string& indexFile, const std::string& imageFile, LeiSeriesInfo& info);
  static bool ReadSeries(const std::string& indexFile, int index, LeiSeriesInfo& info);
  // Reads a series from an open file; false on any structural fault.
  static bool ReadSeries(CNativeFileSource& file, int index, LeiSeriesInfo& info);
  // The offsets of the listed series (at most 10000); false without the
  // header.
  static bool SeriesOffsets(CNativeFileSource& file, std::vector<uint32_t>& offsets);
  static bool ReadSeriesAt(CNativeFileSource& file, uint32_t offset, LeiSeriesInfo& info);
  // A name without separators, "..", drive or absolute path.
  static bool IsPlainName(const std::string& name);
};
