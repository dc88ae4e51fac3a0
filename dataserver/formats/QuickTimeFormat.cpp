/*
 * Connects the format interface to CQuickTimeMovie, which does the parsing, decoding and writing.
 * Each call that needs the file builds its own movie object on the stack, so nothing carries over
 * from one call to the next. ReadGeometry turns the parsed frame table into an image geometry, and
 * DescribeFile builds its text on that. Import and export pass the movie's result codes on
 * unchanged.
 */
#include "dataserver/formats/QuickTimeFormat.h"

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/formats/QuickTimeMovie.h"
#include "dataserver/image/ImageGeometry.h"

namespace {

constexpr DWORD kInvalidReadInfo = 3339;  // "Invalid parameter on read tiff info."

}  // namespace

bool CQuickTimeFormat::AppendFilter(CSafeString& filter, bool) const { return AppendEntry(filter, "*.mov"); }

// A movie counts as one image, so an index above 0 yields 0. A 320 x 240 colour movie of 50 frames
// gives 3 channels, 50 time points, 1 plane, 240 lines and 320 samples.
int CQuickTimeFormat::ReadGeometry(CImageGeometry& g, CImageDataStore*, int imageIndex, double[3],
                                   const char* fileName) {
  if (imageIndex > 0) return 0;
  CQuickTimeMovie movie;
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

// The return value only says that the question was answered; the answer is in *recognized, 0 for a
// file that does not parse.
bool CQuickTimeFormat::Recognize(const char* fileName, int* recognized) {
  if (!recognized) {
    ReportInternalError(kInvalidReadInfo);
    return false;
  }
  CQuickTimeMovie movie;
  *recognized = movie.ParseFile(fileName);
  return true;
}

int CQuickTimeFormat::ImportImages(CImageDataStore* store, int, int, const char* fileName, const CImportSettings*,
                                   CProgressThread* progress) {
  CQuickTimeMovie movie;
  return movie.ImportFile(store, fileName, progress);
}

HBITMAP CQuickTimeFormat::CreatePreview(const char* fileName, CWorkerThread*, int width, int height) {
  CQuickTimeMovie movie;
  return movie.CreatePreviewFromFile(fileName, width, height);
}

bool CQuickTimeFormat::DescribeFile(CSafeString& out, const char* fileName) {
  CImageGeometry g;
  CSafeString size;
  // The text is written only once both the geometry and the file size are known, so a failure here
  // leaves out as it was.
  if (ReadGeometry(g, nullptr, 0, nullptr, fileName) != 1 || !GetFileSizeText(size, fileName)) return false;
  out.Format("%ld x %ld x %ld\n\n", static_cast<long>(g.m_nSamples), static_cast<long>(g.m_nLines),
             static_cast<long>(g.m_nTimePoints));
  out.Append(size);
  return true;
}

bool CQuickTimeFormat::GetNameForExportFormat(CSafeString& out, enumExportFormats value) const {
  return value == eExportMov && out.Assign(GetName()) != 0;
}

int CQuickTimeFormat::ExportSeries(CImageDataStore* store, const char* fileName, const char*,
                                   const CExportSettings* settings, CProgressThread* progress) {
  CQuickTimeMovie movie;
  return movie.WriteSeriesFile(fileName, store, settings, progress);
}

int CQuickTimeFormat::ExportImage(CImageDataStore* store, const char* fileName, const char*,
                                  const CExportSettings* settings, CProgressThread* progress) {
  CQuickTimeMovie movie;
  return movie.WriteImageFile(fileName, store, settings, progress);
}

int CQuickTimeFormat::ExportWindowImages(CImageDataStore* store, const char* fileName, const char*,
                                         const CExportSettings* settings, CProgressThread* progress) {
  CQuickTimeMovie movie;
  return movie.WriteWindowImagesFile(fileName, store, settings, progress);
}
