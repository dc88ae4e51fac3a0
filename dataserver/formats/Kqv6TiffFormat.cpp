/*
 * Imports, describes and previews KQV 6 TIFF files, whose pixels are 8-bit grey, interleaved RGB
 * or planar RGB. ParseHeader does the checking and reporting for the other methods; import and
 * preview then map the file and fetch pixels through one sampling helper that hides the layout.
 * The header's flags decide whether a series of files becomes planes, time points or, for line
 * scans, one time point per image row. ReadGeometry and ImportImages must agree on that mapping,
 * because the first sizes the store that the second fills.
 */
#include "dataserver/formats/Kqv6TiffFormat.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/foundation/TempFileMapping.h"
#include "dataserver/foundation/WorkerThread.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/SeriesImageKind.h"
#include "dataserver/formats/PreviewBitmap.h"
#include "dataserver/formats/RecognizeByHeader.h"
#include "dataserver/formats/Tiff16Format.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr DWORD kInvalidReadInfo = 3339;      // "Invalid parameter on read tiff info."
constexpr DWORD kNotValidKqvTiff = 3363;      // "%s\nis not a valid KQV TIFF file."
constexpr DWORD kUnableToImportTiff = 3456;   // "%s\nUnable to import this TIFF file."
constexpr DWORD kUnableToRead = 0x13000D86u;  // "%s\nUnable to read from image file."
// String resources from which DescribeFile picks its second line.
constexpr UINT kKindChunky = 4066, kKindPlanar = 4068, kKindNoPalette = 3825, kKindPalette = 3826;

// Keeps the mapping together with the pointer into it, so data is valid as long as this object
// lives. Map must succeed before the other methods are used.
struct MappedKqv6 {
  CTempFileMapping mapping;
  const uint8_t* data = nullptr;
  uint64_t size = 0;
  Kqv6TiffInfo info;
  bool Map(const char* name, BOOL silent) {
    data = static_cast<const uint8_t*>(mapping.Open(name, TRUE, FALSE, FALSE, FALSE, 0, 0, silent));
    size = data ? mapping.GetLength() : 0;
    return data && info.Parse(data, size);
  }
  // Compares with the space left instead of adding offset and length, which could overflow; the
  // first test keeps the subtraction from wrapping.
  bool PixelsInside() const { return info.nDataOffset <= size && info.PixelBytes() <= size - info.nDataOffset; }
  // A colour map takes 1536 bytes: three colours of 256 two-byte entries.
  bool ColorMapInside() const { return info.nColorMapOffset <= size && 1536 <= size - info.nColorMapOffset; }
  // Sample c of pixel (x, y).
  uint8_t Sample(uint32_t x, uint32_t y, int c) const {
    // Nothing is range-checked here, so callers must have tested PixelsInside. For pixel number 10
    // and c = 2, interleaved data is read 32 bytes after the data offset, planar data two whole
    // pictures plus 10 bytes after it, and grey data 10 bytes after it, ignoring c.
    const uint64_t pixels = static_cast<uint64_t>(info.nWidth) * info.nHeight;
    const uint64_t at = static_cast<uint64_t>(y) * info.nWidth + x;
    switch (info.nKind) {
      case Kqv6TiffInfo::eChunky: return data[info.nDataOffset + 3 * at + c];
      case Kqv6TiffInfo::ePlanar: return data[info.nDataOffset + c * pixels + at];
      default: return data[info.nDataOffset + at];
    }
  }
};

// Point scans recorded as time series have no settled layout.
void RefuseUnsettled(const Kqv6TiffInfo& info, const char* name) {
  // Import and geometry stop on this combination, while description and preview do not ask.
  if (info.bPointScan && info.bTimeSeries) throw new CNotSupportedError(kUnableToImportTiff, name);
}

}  // namespace

const char* CKqv6TiffFormat::GetName() const {
  switch (m_row) {
    case eReader: return "KQV 6 - TIFF (*.tif)";
    case ePlanarWriter: return "KQV 6 - TIFF RGB Planar (*.tif)";
    default: return "KQV 6 - TIFF Chunky (*.tif)";
  }
}

bool CKqv6TiffFormat::AppendFilter(CSafeString& filter, bool) const { return AppendEntry(filter, "*.tif"); }

bool CKqv6TiffFormat::GetNameForExportFormat(CSafeString& out, enumExportFormats value) const {
  // The reader row matches no value, so it is not offered as an export format.
  if ((m_row == ePlanarWriter && value == eExportKqv6Planar) || (m_row == eChunkyWriter && value == eExportKqv6Chunky))
    return out.Assign(GetName()) != 0;
  return false;
}

// Returns 1 with info filled, or 0. notThisFormat is set when the file opened but did not parse,
// and is otherwise left untouched, so the caller has to clear it first; this separates a foreign
// file from an unreadable one.
int CKqv6TiffFormat::ParseHeader(const char* fileName, Kqv6TiffInfo* info, BOOL silent, int* notThisFormat) {
  if (!info || !fileName) {
    ReportInternalError(kInvalidReadInfo);
    return 0;
  }
  try {
    CTempFileMapping mapping;
    const auto* data = static_cast<const uint8_t*>(mapping.Open(fileName, TRUE, FALSE, FALSE, FALSE, 0, 0, silent));
    if (!data) return 0;
    if (!info->Parse(data, mapping.GetLength())) {
      if (notThisFormat) *notThisFormat = 1;
      if (!silent) ReportUserInputError(kNotValidKqvTiff, fileName);
      return 0;
    }
    return 1;
  } catch (const std::exception&) {
    ReportMessage(kUnableToRead | (silent ? kMessageSilent : 0), fileName);
    return 0;
  }
}

bool CKqv6TiffFormat::Recognize(const char* fileName, int* recognized) {
  return RecognizeByHeader<Kqv6TiffInfo>(*this, fileName, recognized);
}

// Works out the geometry for the whole series the file belongs to, even if a single file is to be
// imported. A null store asks for the geometry alone.
int CKqv6TiffFormat::ReadGeometry(CImageGeometry& g, CImageDataStore* store, int imageIndex, double voxelSizes[3],
                                  const char* fileName) {
  // A file holds one image, so any later index ends the enumeration without a message.
  if (imageIndex > 0) return 0;
  try {
    Kqv6TiffInfo info;
    // ParseHeader has already reported the failure, so the exception thrown here is the silent
    // kind.
    if (!ParseHeader(fileName, &info, FALSE, nullptr)) throw new CDarvoException();
    RefuseUnsettled(info, fileName);
    if (voxelSizes) voxelSizes[0] = info.dVoxelX, voxelSizes[1] = info.dVoxelY, voxelSizes[2] = info.dVoxelZ;
    const DWORD files = static_cast<DWORD>(CTiff16Format::SeriesOf(fileName).size());
    const int channels = info.Channels();
    if (!g.SetChannelCount(channels)) throw new CLowOnMemoryError();
    for (int c = 0; c < channels; ++c) g.SetChannelDataType(c, kImageType8Bit);
    g.m_nChannels = static_cast<DWORD>(channels);
    g.m_nSamples = info.nWidth;
    g.m_nLines = info.nHeight;
    g.m_nPlanes = 1;
    g.m_nTimePoints = 1;
    if (info.bTimeSeries && info.bLineScan) {
      g.m_nLines = 1;
      // Each row of a line scan is one moment: three files of 512 rows give 1536 time points of
      // one line.
      g.m_nTimePoints = info.nHeight * files;
    } else if (info.bTimeSeries) {
      g.m_nTimePoints = files;
    } else {
      g.m_nPlanes = files;
    }
    if (store) {
      if (info.bTimeSeries) {
        store->SetVoxelSize(info.dVoxelX, info.dVoxelY, 1e-6);
        // In a time series the header's Z step carries the time step scaled by a millionth: 0.5e-6
        // becomes an interval of 0.5, and the Z voxel size gets a fixed value instead.
        store->SetTimeInterval(info.dVoxelZ * 1e6);
        store->SetImageKind(info.bLineScan ? kSeriesKindLineScan : kSeriesKindFrameTimeSeries);
      } else {
        store->SetVoxelSize(info.dVoxelX, info.dVoxelY, info.dVoxelZ);
      }
      if (info.bAnimation) store->SetDataKind(2);
    }
    return 1;
  } catch (CDarvoException* e) {
    e->ShowMessage();
    e->Delete();
    return 0;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
  }
}

bool CKqv6TiffFormat::DescribeFile(CSafeString& out, const char* fileName) {
  Kqv6TiffInfo info;
  if (!ParseHeader(fileName, &info, FALSE, nullptr)) return false;
  // A grey file counts as having a palette when both the entry count and the offset of its colour
  // map are non-zero.
  const UINT kind = info.nKind == Kqv6TiffInfo::eChunky  ? kKindChunky
                    : info.nKind == Kqv6TiffInfo::ePlanar ? kKindPlanar
                    : info.nColorMapCount && info.nColorMapOffset ? kKindPalette
                                                                  : kKindNoPalette;
  CSafeString text, size;
  // Both texts are fetched before out is touched, so a failure leaves it unchanged.
  if (!text.LoadString(kind) || !GetFileSizeText(size, fileName)) return false;
  out.Format("%ld x %ld\n", static_cast<long>(info.nWidth), static_cast<long>(info.nHeight));
  out.Append(text);
  out.Append("\n");
  out.Append(size);
  return true;
}

// Returns 1 when imported, 0 after a failure and -1 when stopped; lines written before a stop or
// failure stay in the store. The two integers are ignored.
int CKqv6TiffFormat::ImportImages(CImageDataStore* store, int, int, const char* fileName,
                                  const CImportSettings* settings, CProgressThread* progress) {
  // Declared outside the try block so that the last handler has a printable name even for a null
  // fileName.
  const char* name = fileName ? fileName : "";
  try {
    if (!store || !fileName) throw new CInternalError(kInvalidReadInfo);
    if (progress) progress->SetProgressShown(TRUE);
    const std::vector<std::string> files =
        settings && settings->m_series ? CTiff16Format::SeriesOf(fileName) : std::vector<std::string>{fileName};
    Kqv6TiffInfo first;
    CImageGeometry g;
    double voxels[3];
    if (!ParseHeader(fileName, &first, FALSE, nullptr)) throw new CDarvoException();
    if (ReadGeometry(g, store, 0, voxels, fileName) != 1) return 0;
    if (!settings || !settings->m_series) {
      // ReadGeometry counted every file of the series; a single import cuts this back to one plane
      // and one file's time points.
      g.m_nPlanes = 1;
      g.m_nTimePoints = first.bTimeSeries && first.bLineScan ? first.nHeight : 1;
    }
    const CImageGeometry now = store->GetGeometry();
    // A store that already has the right shape is reused, not allocated again.
    if (!now.SameAs(g) && !store->AllocateLike(g)) throw new CDarvoException();
    std::vector<uint8_t> row;
    for (size_t f = 0; f < files.size(); ++f) {
      MappedKqv6 m;
      const char* file = files[f].c_str();
      // Map parses the header again but says nothing about a bad one, so this call comes first to
      // give the user the message.
      if (!ParseHeader(file, &m.info, FALSE, nullptr)) throw new CDarvoException();
      if (!m.Map(file, FALSE)) throw new CDarvoException();
      RefuseUnsettled(m.info, file);
      // The store was sized from the first file, so each further file must match it in size,
      // layout and scan flags, or its lines would not fit.
      if (m.info.nWidth != first.nWidth || m.info.nHeight != first.nHeight || m.info.nKind != first.nKind ||
          m.info.bTimeSeries != first.bTimeSeries || m.info.bLineScan != first.bLineScan)
        throw new CNotSupportedError(kUnableToImportTiff, file);
      if (!m.PixelsInside()) throw new CNotSupportedError(kUnableToImportTiff, file);
      // Each file's colour map becomes the store's tables: the last one stays.
      if (m.info.HasColorMap()) {
        if (!m.ColorMapInside()) throw new CNotSupportedError(kUnableToImportTiff, file);
        std::vector<WORD> map(768);
        // Red fills entries 0 to 255, green 256 to 511 and blue 512 to 767; the first green entry
        // is thus read at byte 512 of the map.
        for (int i = 0; i < 768; ++i) map[i] = GetLe<uint16_t>(m.data + m.info.nColorMapOffset + 2 * i);
        CChannelLookupTables* tables = nullptr;
        if (store->GetLookupTables(&tables) && tables) {
          const BOOL ok = tables->SetRgbPalette16(map.data(), map.data() + 256, map.data() + 512);
          // Given back before the result is tested, so the throw below does not keep the tables in
          // use.
          tables->DropUse();
          if (!ok) throw new CLowOnMemoryError();
        }
      }
      const bool lineSeries = m.info.bTimeSeries && m.info.bLineScan;
      // File f is plane f in a stack and time point f in a frame series; for line scans the time
      // is worked out for each row below.
      const int plane = m.info.bTimeSeries ? 0 : static_cast<int>(f);
      const int time = m.info.bTimeSeries && !lineSeries ? static_cast<int>(f) : 0;
      if (progress) progress->SetCurrentPlane(plane), progress->SetCurrentTimePoint(time);
      row.resize(m.info.nWidth);
      for (int c = 0; c < m.info.Channels(); ++c)
        for (uint32_t y = 0; y < m.info.nHeight; ++y) {
          for (uint32_t x = 0; x < m.info.nWidth; ++x) row[x] = m.Sample(x, y, c);
          // With 512 rows per file, row 5 of the third file (f = 2) is time point 1029.
          const int t = lineSeries ? static_cast<int>(f * m.info.nHeight + y) : time;
          const int line = lineSeries ? 0 : static_cast<int>(y);
          if (!store->WriteLine(c, t, plane, line, static_cast<int>(m.info.nWidth), kImageType8Bit, row.data()))
            throw new CDarvoException();
          if (progress && progress->WaitForStopRequest(0)) return -1;
          if (progress) progress->AddSteps(m.info.nWidth);
        }
    }
    return 1;
  } catch (CDarvoException* e) {
    e->ShowMessage();
    e->Delete();
    return 0;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
  } catch (const std::exception&) {
    ReportMessage(kUnableToRead, name);
    return 0;
  }
}

// Returns a bitmap the caller must delete, or null on failure or stop.
HBITMAP CKqv6TiffFormat::CreatePreview(const char* fileName, CWorkerThread* stopSource, int boxWidth, int boxHeight) {
  if (!fileName || boxWidth < 1 || boxHeight < 1) return nullptr;
  Kqv6TiffInfo header;
  if (!ParseHeader(fileName, &header, FALSE, nullptr)) return nullptr;
  HBITMAP bitmap = nullptr;
  try {
    MappedKqv6 m;
    // Opened silently, because ParseHeader has just reported any trouble with the same file.
    if (!m.Map(fileName, TRUE) || !m.PixelsInside()) return nullptr;
    const int64_t w = m.info.nWidth, h = m.info.nHeight;
    const PreviewSize box = FitPreviewBox(w, h, boxWidth, boxHeight);
    const int64_t pw = box.width, ph = box.height;
    const bool rgb = m.info.nKind != Kqv6TiffInfo::eGrey;
    // The colour map's low bytes, when the file has one inside it.
    RGBQUAD colours[256];
    const bool map = !rgb && m.info.HasColorMap() && m.ColorMapInside();
    const uint8_t* c = map ? m.data + m.info.nColorMapOffset : nullptr;
    // RGBQUAD lists blue first, so the thirds of the map are taken backwards: for k = 10 blue is
    // at byte 1044, green at 532 and red at 20.
    for (int k = 0; map && k < 256; ++k) colours[k] = RGBQUAD{c[1024 + 2 * k], c[512 + 2 * k], c[2 * k], 0};
    BYTE* bits = nullptr;
    uint64_t stride = 0;
    bitmap = CreatePreviewSection(box, rgb, map ? colours : nullptr, &bits, &stride);
    if (!bitmap) return nullptr;
    for (int64_t y = 0; y < ph; ++y) {
      // Picks the nearest source row at or above the scaled position, in 64 bits so the product
      // cannot overflow: 1024 rows shown in 100 put source row 1013 in preview row 99.
      const uint32_t sy = static_cast<uint32_t>(std::min(y * h / ph, h - 1));
      // The section is stored bottom row first.
      BYTE* to = bits + static_cast<uint64_t>(ph - 1 - y) * stride;
      for (int64_t x = 0; x < pw; ++x) {
        const uint32_t sx = static_cast<uint32_t>(std::min(x * w / pw, w - 1));
        // Sample counts red, green, blue and the bitmap stores blue, green, red, hence the 2 - c.
        // Grey pixels are copied as indexes into the colour table.
        if (rgb)
          for (int c = 0; c < 3; ++c) to[3 * x + 2 - c] = m.Sample(sx, sy, c);
        else
          to[x] = m.Sample(sx, sy, 0);
      }
      if (stopSource && stopSource->WaitForStopRequest(0)) {
        DeleteObject(bitmap);
        return nullptr;
      }
    }
    return bitmap;
  } catch (...) {
    // bitmap is declared outside the try block so that it can be released here when a later step
    // throws.
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
}
