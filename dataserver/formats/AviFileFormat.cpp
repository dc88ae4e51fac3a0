/*
 * Adapts AVI movies to the common image format interface and leaves parsing, decoding and writing
 * to CAviFile. Each operation on a movie builds its own local CAviFile, so no parsed state passes
 * from one call to the next and a file is parsed again for each question about it. ReadGeometry
 * maps the movie to a single plane whose time points are the frames, and DescribeFile builds its
 * text on that result.
 */
#include "dataserver/formats/AviFileFormat.h"

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/formats/AviFile.h"
#include "dataserver/image/ImageGeometry.h"

namespace {
constexpr DWORD kInvalidReadInfo = 3339;  // "Invalid parameter on read tiff info."
}  // namespace

bool CAviFileFormat::AppendFilter(CSafeString& filter, bool) const { return AppendEntry(filter, "*.avi"); }

bool CAviFileFormat::GetNameForExportFormat(CSafeString& out, enumExportFormats value) const {
  // False both for another export format and when the name can't be assigned.
  return value == eExportAvi && out.Assign(GetName()) != 0;
}

int CAviFileFormat::ReadGeometry(CImageGeometry& g, CImageDataStore*, int imageIndex, double[3],
                                 const char* fileName) {
  // A movie counts as one image, so an index above 0 ends the enumeration.
  if (imageIndex > 0) return 0;
  CAviFile movie;
  uint32_t width = 0, height = 0, frames = 0;
  bool colour = false;
  if (!movie.ParseFile(fileName) || !movie.GetExtent(width, height, frames, colour)) return 0;
  // Colour movies become three 8-bit channels, others a single one.
  const int channels = colour ? 3 : 1;
  if (!g.SetChannelCount(channels)) return 0;
  for (int c = 0; c < channels; ++c) g.SetChannelDataType(c, kImageType8Bit);
  g.m_nChannels = static_cast<DWORD>(channels);
  g.m_nTimePoints = frames;
  g.m_nPlanes = 1;
  g.m_nLines = height;
  g.m_nSamples = width;
  return 1;
}

// The return value tells whether the question could be answered, not the answer. A file that isn't
// a usable AVI gives true with *recognized set to 0; false is returned only without a place for
// the result.
bool CAviFileFormat::Recognize(const char* fileName, int* recognized) {
  if (!recognized) {
    ReportInternalError(kInvalidReadInfo);
    return false;
  }
  CAviFile movie;
  *recognized = movie.ParseFile(fileName) ? 1 : 0;
  return true;
}

int CAviFileFormat::ImportImages(CImageDataStore* store, int, int, const char* fileName, const CImportSettings*,
                                 CProgressThread* progress) {
  CAviFile movie;
  return movie.Import(store, fileName, progress);
}

HBITMAP CAviFileFormat::CreatePreview(const char* fileName, CWorkerThread*, int width, int height) {
  CAviFile movie;
  return movie.CreatePreview(fileName, width, height);
}

bool CAviFileFormat::DescribeFile(CSafeString& out, const char* fileName) {
  CImageGeometry g;
  CSafeString size;
  // The null store and null array are fine because ReadGeometry uses neither. The output is
  // written only after both the geometry and the size text are available, so a failure leaves it
  // unchanged.
  if (ReadGeometry(g, nullptr, 0, nullptr, fileName) != 1 || !GetFileSizeText(size, fileName)) return false;
  out.Format("%ld x %ld x %ld\n\n", static_cast<long>(g.m_nSamples), static_cast<long>(g.m_nLines),
             static_cast<long>(g.m_nTimePoints));
  out.Append(size);
  return true;
}

int CAviFileFormat::ExportSeries(CImageDataStore* store, const char* fileName, const char*,
                                 const CExportSettings* settings, CProgressThread* progress) {
  CAviFile movie;
  return movie.WriteSeries(fileName, store, settings, progress);
}

int CAviFileFormat::ExportImage(CImageDataStore* store, const char* fileName, const char*,
                                const CExportSettings* settings, CProgressThread* progress) {
  CAviFile movie;
  return movie.WriteImage(fileName, store, settings, progress);
}

int CAviFileFormat::ExportWindowImages(CImageDataStore* store, const char* fileName, const char*,
                                       const CExportSettings* settings, CProgressThread* progress) {
  CAviFile movie;
  return movie.WriteWindowImages(fileName, store, settings, progress);
}
