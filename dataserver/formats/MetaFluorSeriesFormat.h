#pragma once
// "MetaFluor 3.0 (*.inf)": an export only. Every stored plane of up to four
// chosen channels becomes a single-channel baseline TIFF named from a short
// base name, a channel digit and a plane number, and an information file
// lists the planes with their times and the recording's events. Each file is
// written beside its target and renamed over it when complete; a failure
// leaves the files written before it.
#include <cstdint>

#include "dataserver/formats/ImageFileFormat.h"

class CMetaFluorSeriesFormat : public CImageFileFormat {
 public:
  static constexpr const char* kName = "MetaFluor 3.0 (*.inf)";
  static constexpr int kSlots = 4;

  const char* GetName() const override { return kName; }
  bool CanExport() const override { return true; }
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  bool WritesNumberedFiles(const char* name) const override { return Accepts(name); }
  // Three wavelengths and one ratio (the four slots): the table always
  // exports it as a series and the export dialog offers those choices.
  bool GetRatioChannels(int* channels, int* ratios, const char* name) const override;
  // A thrown message is shown and any other failure reported as low memory:
  // 0, the files written before it kept.
  int ExportSeries(CImageDataStore* source, const char* fileName, const char* formatName,
                   const CExportSettings* settings, CProgressThread* progress) override;

  // "001".."999", then "0AA".."9ZZ"; false from plane 7759 on.
  static bool FormatSeriesNumber(long plane, CSafeString& out);
  // Stored planes of the export: T x Z with several lines, else T.
  static long StoredPlanes(CImageDataStore* store);
  // The channel of each slot (-1 unused) and the slots' mask.
  static int ChannelSlots(CImageDataStore* store, const CExportSettings* settings, int slots[kSlots]);
  static int WriteSeriesTiff(CImageDataStore* store, long plane, int channel, const char* path,
                             CProgressThread* progress);
  static bool WriteInformationFile(CImageDataStore* store, const char* path, int mask);

 private:
  int ExportFiles(CImageDataStore* source, const char* fileName, const CExportSettings* settings,
                  CProgressThread* progress);
};

// Fault place of the series' file names (AllocationFaults.h).
inline constexpr const char* kSeriesFileNameAllocation = "series file name";
