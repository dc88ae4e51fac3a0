/*
 * Chooses the format object that handles a file or a format name and forwards the operation to it.
 * Operations first call Build, which replaces the whole list from kRows, then search it in table
 * order and take the first match, so the order of the rows decides between formats that accept the
 * same input. The list owns the objects, and a format pointer lasts only until the next Build. The
 * const name queries do not rebuild; they search the list as it stands.
 */
#include "dataserver/formats/ImageFormatRegistry.h"

#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/formats/AttofluorExperimentFormat.h"
#include "dataserver/formats/AviFileFormat.h"
#include "dataserver/formats/BmpFileFormat.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/GifFileFormat.h"
#include "dataserver/formats/JpegFileFormat.h"
#include "dataserver/formats/Kqv6TiffFormat.h"
#include "dataserver/formats/LeadToolsImageFormat.h"
#include "dataserver/formats/LeiExperimentFormat.h"
#include "dataserver/formats/MetaFluorSeriesFormat.h"
#include "dataserver/formats/QfbImageFormat.h"
#include "dataserver/formats/NativeImageFormat.h"
#include "dataserver/formats/QuickTimeFormat.h"
#include "dataserver/formats/RawSeriesFormat.h"
#include "dataserver/formats/Tiff16Format.h"
#include "dataserver/formats/TiffFileFormat.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"

namespace {

constexpr DWORD kMsgNoExportFilter = 0x08000D39u;  // "%s\nNo export filter for this format."
constexpr DWORD kMsgNoImportFilter = 0x08000D3Du;  // "%s\nNo import filter for this format."
constexpr DWORD kMsgCannotOpenFile = 0x03100CA5u;  // "%s\nCan not open file." and the system text
constexpr DWORD kMsgNoPicture = 0x08000000u | 5460;  // "%s\nThe file opens, but ... not a picture ..."
constexpr DWORD kMsgNoPixelData = 0x02000D41u;     // "No pixel data for file export."

struct FormatRow {
  // A captureless lambda converts to this plain function pointer, so the table itself constructs
  // no format; Build does so row by row.
  CImageFileFormat* (*make)();
  // Rows marked true enter the list only when m_movies is set.
  bool movie;
};

// The table in list order. The rows of the native format, the KQV 6 and
// 12/16-bit TIFF layouts, the ratio exports, the imaging-kit adapter, the
// unnamed readers, the movie formats and the structured-storage import take
// their places here as they are built.
const FormatRow kRows[] = {
    {[]() -> CImageFileFormat* { return new CNativeImageFormat; }, false},  // 1
    {[]() -> CImageFileFormat* { return new CKqv6TiffFormat(CKqv6TiffFormat::ePlanarWriter); }, false},  // 2
    {[]() -> CImageFileFormat* { return new CKqv6TiffFormat(CKqv6TiffFormat::eChunkyWriter); }, false},  // 3
    {[]() -> CImageFileFormat* { return new CLeiExperimentFormat; }, false},  // 4
    {[]() -> CImageFileFormat* { return new CTiff16Format(CTiff16Format::eTwelveBit); }, false},   // 5
    {[]() -> CImageFileFormat* { return new CTiff16Format(CTiff16Format::eSixteenBit); }, false},  // 6
    // A second 16-bit handler that neither recognises nor exports; it
    // answers name questions only.
    {[]() -> CImageFileFormat* { return new CTiff16Format(CTiff16Format::eSixteenBitHidden); }, false},
    {[]() -> CImageFileFormat* { return new CKqv6TiffFormat(CKqv6TiffFormat::eReader); }, false},  // 7
    {[]() -> CImageFileFormat* { return new CAttofluorExperimentFormat; }, false},  // 8
    {[]() -> CImageFileFormat* { return new CMetaFluorSeriesFormat; }, false},  // 9
    {[]() -> CImageFileFormat* { return new CLeadToolsImageFormat; }, false},  // 10
    {[]() -> CImageFileFormat* { return new CTiffFileFormat(false); }, false},                      // 11
    {[]() -> CImageFileFormat* { return new CTiffFileFormat(true); }, false},                       // 12
    {[]() -> CImageFileFormat* { return new CBmpFileFormat; }, false},                              // 13
    {[]() -> CImageFileFormat* { return new CGifFileFormat; }, false},                              // 14
    {[]() -> CImageFileFormat* { return new CJpegFileFormat(CJpegFileFormat::eInterchange); }, false},         // 15
    {[]() -> CImageFileFormat* { return new CJpegFileFormat(CJpegFileFormat::eBest); }, false},                // 16
    {[]() -> CImageFileFormat* { return new CJpegFileFormat(CJpegFileFormat::eMedium); }, false},              // 17
    {[]() -> CImageFileFormat* { return new CJpegFileFormat(CJpegFileFormat::eHighestCompression); }, false},  // 18
    {[]() -> CImageFileFormat* { return new CRawSeriesFormat; }, false},  // 19
    {[]() -> CImageFileFormat* { return new CAviFileFormat; }, true},  // 20
    {[]() -> CImageFileFormat* { return new CQuickTimeFormat; }, true},  // 21
    {[]() -> CImageFileFormat* { return new CQfbImageFormat; }, false},  // 22
};

}  // namespace

bool CImageFormatRegistry::Build() {
  // Destroys the formats of the previous operation, so no pointer from an earlier search may be
  // used after this.
  m_formats.clear();
  for (const FormatRow& row : kRows) {
    if (row.movie && !m_movies) continue;
    try {
      m_formats.emplace_back(row.make());
    } catch (const std::bad_alloc&) {
      ReportMessage(kMsgOutOfMemory);
      // The list then holds just the rows made before memory ran out; the operations here give up
      // on false instead of searching it.
      return false;
    }
  }
  return true;
}

// Asks the importing formats in table order whether they recognise the file. If none does, the
// file is opened once merely to choose the message that explains why.
CImageFileFormat* CImageFormatRegistry::FindImportFormat(const char* fileName, bool silent) {
  for (const auto& format : m_formats) {
    if (!format->CanImport()) continue;
    int recognized = 0;
    // Recognize must both return true and set the flag; either one alone does not select the
    // format.
    if (format->Recognize(fileName, &recognized) && recognized) return format.get();
  }
  // Silent does not skip the report: the flag is combined with the message number and passed on to
  // ReportMessage.
  const DWORD quiet = silent ? kMessageSilent : 0;
  // Sharing is for reading only, so a file that another program holds open for writing fails here
  // with a sharing violation.
  HANDLE file = fileName ? CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr)
                         : INVALID_HANDLE_VALUE;
  // Taken right after the open, before another call can replace the thread's last error.
  const DWORD error = GetLastError();
  if (file != INVALID_HANDLE_VALUE && file != nullptr) {
    // The file opened: its content is what no format takes.
    CloseHandle(file);
    ReportMessage(kMsgNoPicture | quiet, fileName);
  } else if (error == ERROR_SHARING_VIOLATION) {
    ReportMessage(kMsgCannotOpenFile | quiet, fileName);
  } else {
    // Other failures to open, such as a missing file or denied access, are reported as a missing
    // import filter.
    ReportMessage(kMsgNoImportFilter | quiet, fileName ? fileName : "");
  }
  return nullptr;
}

CImageFileFormat* CImageFormatRegistry::FindExportFormat(const char* formatName) {
  for (const auto& format : m_formats) {
    int is = 0;
    // With the base IsFormat a null name matches every format, so the first exporting format that
    // keeps it is taken.
    if (format->CanExport() && format->IsFormat(formatName, &is) && is) return format.get();
  }
  ReportMessage(kMsgNoExportFilter, formatName ? formatName : "");
  return nullptr;
}

int CImageFormatRegistry::ReadGeometry(CImageGeometry& geometry, CImageDataStore* store, int imageIndex,
                                       double voxelSizes[3], const char* fileName, bool silent) {
  if (!Build()) return 0;
  CImageFileFormat* format = FindImportFormat(fileName, silent);
  if (!format) return 0;
  // One micrometre per axis, in metres, stands for any size the format does not set. The values
  // are written only once a format has been found.
  for (int i = 0; i < 3; ++i) voxelSizes[i] = 1e-6;
  return format->ReadGeometry(geometry, store, imageIndex, voxelSizes, fileName);
}

int CImageFormatRegistry::ImportImages(CImageDataStore* store, int a, int b, const char* fileName,
                                       const CImportSettings* settings, CProgressThread* progress) {
  // A null store gives 0 without a message of its own, unlike in Export.
  if (!Build() || !store) return 0;
  CImageFileFormat* format = FindImportFormat(fileName, false);
  if (!format) return 0;
  const int result = format->ImportImages(store, a, b, fileName, settings, progress);
  // A cancelled import (-1) is reported as 1, so the caller cannot tell it from a finished one;
  // everything else becomes 0.
  return result == 1 || result == -1 ? 1 : 0;
}

// Picks one of the format's three export methods from the settings and returns its result
// unchanged, so here a -1 for a cancelled export does reach the caller.
int CImageFormatRegistry::Export(CImageDataStore* store, const char* fileName, const char* formatName,
                                 const CExportSettings* settings, CProgressThread* progress) {
  if (!Build()) return 0;
  CImageFileFormat* format = FindExportFormat(formatName);
  if (!format) return 0;
  // Checked after the format search, so an unknown format name is reported first even when there
  // is no store either.
  if (!store) {
    ReportMessage(kMsgNoPixelData);
    return 0;
  }
  int channels = 0, ratios = 0;
  // Formats with ratio channels take the series path whatever kind the settings ask for. The two
  // numbers are not used here; only the yes or no counts.
  if (format->GetRatioChannels(&channels, &ratios, formatName))
    return format->ExportSeries(store, fileName, formatName, settings, progress);
  // Without settings the kind is eRawDataSingle.
  const int kind = settings ? settings->m_series : CExportSettings::eRawDataSingle;
  // This is a range test on enumerator values, so a kind inserted between these two would also go
  // to ExportWindowImages.
  if (kind >= CExportSettings::eGallery && kind <= CExportSettings::eFullResolutionSeries)
    return format->ExportWindowImages(store, fileName, formatName, settings, progress);
  if (kind == CExportSettings::eRawDataSeries) return format->ExportSeries(store, fileName, formatName, settings, progress);
  return format->ExportImage(store, fileName, formatName, settings, progress);
}

// Joins the entries of all formats that can work in the asked direction. If Build fails, `out` is
// left empty.
bool CImageFormatRegistry::BuildFilter(CSafeString& out, bool forExport) {
  out.Empty();
  if (!Build()) return false;
  for (const auto& format : m_formats)
    if (forExport ? format->CanExport() : format->CanImport()) format->AppendFilter(out, forExport);
  // Closes the list with a second bar: one entry "A|*.a|" ends up as "A|*.a||".
  out.Append("|");
  return true;
}

// Searches silently, so an unrecognised file gives a null bitmap with its message marked silent.
// Null can also mean that the format found makes no preview.
HBITMAP CImageFormatRegistry::CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height) {
  if (!Build()) return nullptr;
  CImageFileFormat* format = FindImportFormat(fileName, true);
  return format ? format->CreatePreview(fileName, stopSource, width, height) : nullptr;
}

bool CImageFormatRegistry::DescribeFile(CSafeString& out, const char* fileName) {
  if (!Build()) return false;
  CImageFileFormat* format = FindImportFormat(fileName, true);
  // False covers both an unrecognised file and a format without a description.
  return format && format->DescribeFile(out, fileName);
}

// The first format that answers for the value supplies the name. CanExport is not consulted, so a
// row that does not export could answer too.
bool CImageFormatRegistry::GetNameForExportFormat(CSafeString& out, enumExportFormats value) {
  if (!Build()) return false;
  for (const auto& format : m_formats)
    if (format->GetNameForExportFormat(out, value)) return true;
  return false;
}

bool CImageFormatRegistry::IsFolderFormat(const char* name) const {
  for (const auto& format : m_formats)
    if (format->IsFolderFormat(name)) return true;
  return false;
}

// Export puts this question to the one format it has chosen; here the whole list is asked, and the
// first format that says yes fills the outputs.
bool CImageFormatRegistry::GetRatioChannels(int* channels, int* ratios, const char* name) const {
  for (const auto& format : m_formats)
    if (format->GetRatioChannels(channels, ratios, name)) return true;
  return false;
}

bool CImageFormatRegistry::IsMovieFormat(const char* name) const {
  for (const auto& format : m_formats)
    if (format->IsMovieFormat(name)) return true;
  return false;
}

// A format that keeps the base method answers yes for its own name, so a name is refused only if
// no format in the list claims it.
bool CImageFormatRegistry::WritesNumberedFiles(const char* name) const {
  for (const auto& format : m_formats)
    if (format->WritesNumberedFiles(name)) return true;
  return false;
}
