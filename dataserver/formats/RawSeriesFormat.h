#pragma once
// The unnamed row of image series that another acquisition program stores
// as small raw files: one per plane, time point and channel, each with a
// 6-byte header (bits per sample, width, height), named prefix_NNN with a
// hexadecimal extension per group ("2", "3", ...), with an optional "tim"
// file of pixel sizes and time stamps. Opening one file recognises the
// set. Import only; no name, so no filter entry. Stateless; one thread.
//
// Group j holds time point j / channels and channel j % channels; the
// number within a group is the plane. Every file of the set must keep the
// size rule (width x bytes per sample x height + 6) and one or two bytes
// per sample, else the import fails with 3455.
#include <string>
#include <vector>

#include "dataserver/formats/ImageFileFormat.h"

class CRawSeriesFormat : public CImageFileFormat {
 public:
  struct Series {
    int planes = 0, timePoints = 0, channels = 0;  // q, r, s
    int width = 0, height = 0, bits = 0;
    double voxel[3] = {1e-6, 1e-6, 1e-6};  // metres
    std::vector<double> stamps;            // seconds, one per time point there are files for
    size_t stampLines = 0;                 // time lines of the information file
    std::vector<std::string> files;        // by group, then by number
    // The list entry of (time point, plane, channel).
    size_t Entry(int t, int z, int c) const {
      return (static_cast<size_t>(t) * channels + c) * planes + z;
    }
    // The time point and plane of the opened file, else the middle ones.
    void FindOpenedImage(const char* fileName, int& time, int& plane) const;
  };

  const char* GetName() const override { return ""; }
  bool CanImport() const override { return true; }
  bool AppendFilter(CSafeString&, bool) const override { return true; }
  bool Recognize(const char* fileName, int* recognized) override;
  int ReadGeometry(CImageGeometry& geometry, CImageDataStore* store, int imageIndex, double voxelSizes[3],
                   const char* fileName) override;
  int ImportImages(CImageDataStore* destination, int a, int b, const char* fileName, const CImportSettings* settings,
                   CProgressThread* progress) override;
  bool DescribeFile(CSafeString& out, const char* fileName) override;
  // The opened file's image (up to three channels: red, green, blue) fitted
  // into the box; null when the set is not recognised, a file cannot be
  // read or the stop source asks to stop.
  HBITMAP CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height) override;

  // FALSE (with *notThisFormat for a first file whose header does not fit)
  // when the set is not recognised.
  static BOOL BuildFileList(const char* fileName, Series& series, int* notThisFormat);
  // 1 read, 0 failed (3455 for a file breaking the rules), -1 stopped.
  static int ReadRawFile(CImageDataStore& store, const char* fileName, int plane, int time, int channel,
                         CProgressThread* progress);
  static void ReadInfoFile(const char* text, Series& series, int& channelLines);
};
