#pragma once
// "Attofluor 6.0": an export only. A recording becomes a new numbered
// experiment folder beside the chosen path holding, per time point and
// selected set, 8-bit TIFF images of a numerator, a denominator and a ratio
// channel, an image log and an experiment log. Every file is written beside
// its target and renamed over it when complete; a failure or a cancel
// leaves the files written before it.
#include <string>

#include "dataserver/formats/ImageFileFormat.h"

class CAttofluorExperimentFormat : public CImageFileFormat {
 public:
  static constexpr const char* kName = "Attofluor 6.0";
  static constexpr int kChannelSelections = 8;  // four numerators, then four denominators
  static constexpr int kRatioSelections = 4;
  static constexpr int kSets = 4;

  const char* GetName() const override { return kName; }
  bool CanExport() const override { return true; }
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  bool IsFolderFormat(const char* name) const override { return Accepts(name); }
  bool GetRatioChannels(int* channels, int* ratios, const char* name) const override;
  // The export of every mode: 1 all written, -1 cancelled, 0 failed (reported).
  int ExportSeries(CImageDataStore* source, const char* fileName, const char* formatName,
                   const CExportSettings* settings, CProgressThread* progress) override;

  // The first free "<folder>NNNNNNNN\" below the export path's folder; empty when none.
  static std::string FindExperimentFolder(const char* exportPath);
  // One image: line r of plane 0, or line 0 of plane r with fewer than 2 lines.
  static int WriteTiff(CImageDataStore* store, int timeIndex, int channel, const char* path,
                       CProgressThread* progress);
  static int WriteExperimentLog(CImageDataStore* store, const char* path);
};
