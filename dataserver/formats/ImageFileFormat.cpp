/*
 * Supplies the behaviour a format has when it overrides nothing: it recognises no file, imports
 * nothing and answers every export with a message and 0. Name questions go through IsFormat, which
 * compares with GetName, so a format with a single name need only supply that. The filter helpers
 * build the name and pattern pairs of a file dialog list.
 */
#include "dataserver/formats/ImageFileFormat.h"

#include <cstring>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"

namespace {

// "%s\nNo export filter for this format.": a kind of export the format does
// not write says so rather than ending as if it had written.
int NoExportFilter(const char* formatName) {
  ReportMessage(0x08000D39u, formatName ? formatName : "");
  return 0;
}

}  // namespace

bool CImageFileFormat::GetFileSizeText(CSafeString& out, const char* fileName) const {
  const DWORD size = fileName ? GetFileSizeLow(fileName) : 0;
  // 0xFFFFFFFF is treated as a failed size query, so it gives no text, like an empty file.
  if (size == 0 || size == 0xFFFFFFFFu) return false;
  if (size < 1024) {
    out.Format("%ld Bytes", static_cast<long>(size));
  } else if (size < 1048576) {
    // The units are binary: 1023 gives "1023 Bytes", 1536 gives "1.500 kByte" and 1048576 gives
    // "1.000 MByte".
    out.Format("%.3lf kByte", size / 1024.0);
  } else {
    out.Format("%.3lf MByte", size / 1048576.0);
  }
  return true;
}

// Leaves the geometry and the voxel sizes untouched, so values preset by the caller survive.
int CImageFileFormat::ReadGeometry(CImageGeometry&, CImageDataStore*, int, double[3], const char*) { return 0; }

bool CImageFileFormat::Recognize(const char*, int*) { return false; }

bool CImageFileFormat::IsFormat(const char* name, int* isThis) const {
  // The answer is in *isThis, not in the return value; callers have to test both. A null name
  // matches here whatever the format is called.
  if (isThis) *isThis = name == nullptr || std::strcmp(name, GetName()) == 0;
  return true;
}

int CImageFileFormat::ImportImages(CImageDataStore*, int, int, const char*, const CImportSettings*,
                                   CProgressThread*) {
  return 0;
}

int CImageFileFormat::ExportSeries(CImageDataStore*, const char*, const char* formatName, const CExportSettings*,
                                   CProgressThread*) {
  return NoExportFilter(formatName);
}

int CImageFileFormat::ExportImage(CImageDataStore*, const char*, const char* formatName, const CExportSettings*,
                                  CProgressThread*) {
  return NoExportFilter(formatName);
}

int CImageFileFormat::ExportWindowImages(CImageDataStore*, const char*, const char* formatName, const CExportSettings*,
                                         CProgressThread*) {
  return NoExportFilter(formatName);
}

HBITMAP CImageFileFormat::CreatePreview(const char*, CWorkerThread*, int, int) { return nullptr; }

bool CImageFileFormat::DescribeFile(CSafeString&, const char*) { return false; }

bool CImageFileFormat::IsFolderFormat(const char*) const { return false; }

bool CImageFileFormat::GetRatioChannels(int*, int*, const char*) const { return false; }

bool CImageFileFormat::IsMovieFormat(const char*) const { return false; }

// Unlike the neighbouring defaults this one says yes for the format's own name, so a format that
// writes a single file has to override it.
bool CImageFileFormat::WritesNumberedFiles(const char* name) const { return Accepts(name); }

bool CImageFileFormat::GetNameForExportFormat(CSafeString&, enumExportFormats) const { return false; }

bool CImageFileFormat::AppendEntry(CSafeString& filter, const char* pattern) const {
  return AppendNamedEntry(filter, GetName(), pattern);
}

bool CImageFileFormat::AppendNamedEntry(CSafeString& filter, const char* name, const char* pattern) {
  CSafeString entry;
  entry.Format("%s|%s|", name, pattern);
  // A length of 2 means that name and pattern are both empty, leaving just "||". The result is
  // true whether or not anything was added.
  if (entry.GetLength() > 2 && filter.Find(entry) < 0) filter.Append(entry);
  return true;
}
