#pragma once
// The format-table row of a movie format: movies are recognised, described,
// previewed and imported as recordings, one time point per frame, and
// recordings and window renderings are written as uncompressed movies. The
// row holds its name, pattern and export value only; every call works on a
// movie object of its own, which parses, reads and writes the file.
#include "dataserver/formats/ImageFileFormat.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageGeometry.h"

template <class Movie>
class CMovieFileFormat : public CImageFileFormat {
 public:
  CMovieFileFormat(const char* name, const char* pattern, enumExportFormats value)
      : m_name(name), m_pattern(pattern), m_value(value) {}

  const char* GetName() const override { return m_name; }
  bool CanImport() const override { return true; }
  bool CanExport() const override { return true; }
  bool GetNameForExportFormat(CSafeString& out, enumExportFormats value) const override {
    return value == m_value && out.Assign(GetName()) != 0;
  }
  bool AppendFilter(CSafeString& filter, bool) const override { return AppendEntry(filter, m_pattern); }
  bool IsMovieFormat(const char* name) const override { return Accepts(name); }
  bool WritesNumberedFiles(const char*) const override { return false; }

  // Image 0 only: channels 1 or 3, the frames as time points, one plane,
  // the largest frame.
  int ReadGeometry(CImageGeometry& g, CImageDataStore*, int imageIndex, double[3], const char* fileName) override {
    if (imageIndex > 0) return 0;
    Movie movie;
    uint32_t width = 0, height = 0, frames = 0, channels = 0;
    if (!movie.ParseFile(fileName) || !movie.GetFrameExtent(width, height, frames, channels)) return 0;
    if (!width || !height || !frames || !channels || !g.SetChannelCount(static_cast<int>(channels))) return 0;
    for (uint32_t c = 0; c < channels; ++c) g.SetChannelDataType(static_cast<int>(c), kImageType8Bit);
    g.m_nChannels = channels;
    g.m_nTimePoints = frames;
    g.m_nPlanes = 1;
    g.m_nLines = height;
    g.m_nSamples = width;
    return 1;
  }
  bool Recognize(const char* fileName, int* recognized) override {
    if (!recognized) {
      ReportInternalError(kInvalidReadInfo);
      return false;
    }
    Movie movie;
    *recognized = movie.ParseFile(fileName) ? 1 : 0;
    return true;
  }
  int ImportImages(CImageDataStore* store, int, int, const char* fileName, const CImportSettings*,
                   CProgressThread* progress) override {
    Movie movie;
    return movie.ImportFile(store, fileName, progress);
  }
  HBITMAP CreatePreview(const char* fileName, CWorkerThread*, int width, int height) override {
    Movie movie;
    return movie.CreatePreviewFromFile(fileName, width, height);
  }
  // "width x height x frames\n\n" and the size text.
  bool DescribeFile(CSafeString& out, const char* fileName) override {
    CImageGeometry g;
    CSafeString size;
    if (ReadGeometry(g, nullptr, 0, nullptr, fileName) != 1 || !GetFileSizeText(size, fileName)) return false;
    out.Format("%ld x %ld x %ld\n\n", static_cast<long>(g.m_nSamples), static_cast<long>(g.m_nLines),
               static_cast<long>(g.m_nTimePoints));
    out.Append(size);
    return true;
  }
  int ExportSeries(CImageDataStore* store, const char* fileName, const char*, const CExportSettings* settings,
                   CProgressThread* progress) override {
    Movie movie;
    return movie.WriteSeriesFile(fileName, store, settings, progress);
  }
  int ExportImage(CImageDataStore* store, const char* fileName, const char*, const CExportSettings* settings,
                  CProgressThread* progress) override {
    Movie movie;
    return movie.WriteImageFile(fileName, store, settings, progress);
  }
  int ExportWindowImages(CImageDataStore* store, const char* fileName, const char*, const CExportSettings* settings,
                         CProgressThread* progress) override {
    Movie movie;
    return movie.WriteWindowImagesFile(fileName, store, settings, progress);
  }

 private:
  static constexpr DWORD kInvalidReadInfo = 3339;  // "Invalid parameter on read tiff info."
  const char* m_name;
  const char* m_pattern;
  enumExportFormats m_value;
};
