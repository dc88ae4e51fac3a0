/*
 * Presents native image files through the calls of an image format: filter, recognition, geometry,
 * import, preview and description. Each one that touches a file's images goes through m_file and
 * translates its result. Recognising, previewing and describing are silent, so trying out a
 * foreign file raises no message; the pixel read of an import does report.
 */
#include "dataserver/formats/NativeImageFormat.h"

#include "dataserver/foundation/MessageReporter.h"

namespace {

constexpr DWORD kInvalidTiffInfoParameter = 0x12000D0Bu;  // "Invalid parameter on read tiff info."
constexpr UINT kChannelWord = 3857;                        // "channel"
constexpr UINT kChannelsWord = 3858;                       // "channels"

}  // namespace

bool CNativeImageFormat::AppendFilter(CSafeString& filter, bool) const { return AppendEntry(filter, "*.kqv"); }

int CNativeImageFormat::ReadGeometry(CImageGeometry& geometry, CImageDataStore* store, int imageIndex,
                                     double voxelSizes[3], const char* fileName) {
  if (!m_file.ReadImageInfo(geometry, voxelSizes, fileName, imageIndex, TRUE)) return 0;
  if (store && !m_file.ReadAttributes(store, fileName, TRUE, 0, TRUE)) return 0;
  return 1;
}

// The return value says whether the question could be asked, the answer is in *recognized: a
// foreign file gives true with 0. A file counts as recognised when its image information can be
// read.
bool CNativeImageFormat::Recognize(const char* fileName, int* recognized) {
  if (!recognized) {
    ReportMessage(kInvalidTiffInfoParameter);
    return false;
  }
  CImageGeometry scratch;
  *recognized = ReadGeometry(scratch, nullptr, 0, nullptr, fileName) == 1;
  return true;
}

int CNativeImageFormat::ImportImages(CImageDataStore* destination, int, int, const char* fileName,
                                     const CImportSettings*, CProgressThread* progress) {
  // The result is not tested: the pixel read below decides whether the import succeeded.
  m_file.ReadAttributes(destination, fileName, FALSE, 0, TRUE);
  const int result = m_file.ReadImages(fileName, destination, nullptr, nullptr, progress, FALSE);
  return result == -1 ? -1 : result == 1 ? 1 : 0;
}

HBITMAP CNativeImageFormat::CreatePreview(const char* fileName, CWorkerThread*, int width, int height) {
  // The indices of -1 ask for the middle time point and section; without a cancel event the
  // preview runs to its end.
  return m_file.GetPreviewBitmap(fileName, -1, -1, 0, 0, width, height, nullptr, TRUE);
}

// Builds the text piece by piece, so out may be partly filled when this returns false. 512 x 512
// samples with 20 planes, one time point and two channels begin "512 x 512 x 20", followed by "2
// channels" on the next line.
bool CNativeImageFormat::DescribeFile(CSafeString& out, const char* fileName) {
  CImageGeometry g;
  double voxel[3] = {0, 0, 0};
  if (!m_file.ReadImageInfo(g, voxel, fileName, 0, TRUE)) return false;
  CSafeString part;
  out.Format("%ld x %ld", static_cast<long>(g.m_nSamples), static_cast<long>(g.m_nLines));
  if (g.m_nPlanes > 1) {
    part.Format(" x %ld", static_cast<long>(g.m_nPlanes));
    out.Append(part);
  }
  if (g.m_nTimePoints >= 2) {
    part.Format(" x %ld", static_cast<long>(g.m_nTimePoints));
    out.Append(part);
  }
  CSafeString word;
  if (!word.LoadString(g.m_nChannels == 1 ? kChannelWord : kChannelsWord)) return false;
  part.Format("\n%ld ", static_cast<long>(g.m_nChannels));
  out.Append(part);
  out.Append(word);
  out.Append("\n");
  // Voxel sizes come in metres: 512 samples of 1e-7 m give 51.20 µm. A single plane shows two
  // decimals, a stack one decimal and its depth. The bytes C2 B5 are the micro sign in UTF-8.
  const double um = 1e6;
  if (g.m_nPlanes == 1)
    part.Format("%.2lf \xC2\xB5m x %.2lf \xC2\xB5m\n", g.m_nSamples * voxel[0] * um, g.m_nLines * voxel[1] * um);
  else
    part.Format("%.1lf \xC2\xB5m x %.1lf \xC2\xB5m x %.1lf \xC2\xB5m\n", g.m_nSamples * voxel[0] * um,
                g.m_nLines * voxel[1] * um, g.m_nPlanes * voxel[2] * um);
  out.Append(part);
  if (!GetFileSizeText(part, fileName)) return false;
  out.Append(part);
  return true;
}
