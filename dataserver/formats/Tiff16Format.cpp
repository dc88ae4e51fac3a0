/*
 * Answers for the TIFF rows which names they carry, whether a file fits and what geometry it has.
 * ParseHeader is the gate: ReadGeometry and DescribeFile go on only once it has accepted the file.
 * It maps the file for the length of the call and leaves just the parsed header with the caller.
 * SeriesOf then finds the numbered successors, whose number becomes the plane count.
 */
#include "dataserver/formats/Tiff16Format.h"

#include <new>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/formats/BitmapFileFormat.h"
#include "dataserver/formats/RecognizeByHeader.h"
#include "dataserver/formats/Tiff16File.h"
#include "dataserver/formats/Tiff16Messages.h"
#include "dataserver/image/ImageGeometry.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"

using namespace tiff16_messages;

const char* CTiff16Format::GetName() const {
  return m_row == eTwelveBit ? "TIFF 12-bit (*.tif)" : "TIFF 16-bit (*.tif)";
}

bool CTiff16Format::AppendFilter(CSafeString& filter, bool) const { return AppendEntry(filter, "*.tif"); }

bool CTiff16Format::GetNameForExportFormat(CSafeString& out, enumExportFormats value) const {
  const enumExportFormats own = m_row == eTwelveBit ? eExportTiff12Bit : eExportTiff16Bit;
  // The hidden row matches no export format, although its own value would come out as the 16-bit
  // one.
  if (m_row == eSixteenBitHidden || value != own) return false;
  out.Assign(GetName());
  return true;
}

int CTiff16Format::ParseHeader(const char* fileName, Tiff16Info* info, BOOL silent, int* notThisFormat) {
  if (!info || !fileName) {
    ReportInternalError(kInvalidReadInfo);
    return 0;
  }
  try {
    Tiff16File file;
    if (!file.Map(fileName, silent)) return 0;
    // Parsing alone is not enough: the row positions come from the file, so they must also lie
    // inside the mapping before samples are read through them.
    if (!info->Parse(file.data, file.size) || !info->AllRowsInside(file.data, file.size)) {
      if (notThisFormat) *notThisFormat = 1;
      if (!silent) ReportUserInputError(kNotValid16BitTiff, fileName);
      return 0;
    }
    return 1;
  } catch (const std::exception&) {
    // The silent flag is combined with the message number, so the call is made in either case.
    ReportMessage(kUnableToRead | (silent ? kMessageSilent : 0), fileName);
    return 0;
  }
}

bool CTiff16Format::Recognize(const char* fileName, int* recognized) {
  return RecognizeByHeader<Tiff16Info>(*this, fileName, recognized);
}

std::vector<std::string> CTiff16Format::SeriesOf(const char* fileName) {
  std::vector<std::string> files{fileName ? fileName : ""};
  std::string next;
  // The series ends at the first gap: with numbers 1, 2 and 4 present, starting at 1 gives two
  // files. The limit bounds the search at 100000 names.
  while (files.size() < 100000 && CBitmapFileFormat::NextNumberedName(files.back(), next)) {
    HANDLE file = CreateFileA(next.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
      const DWORD error = GetLastError();
      // Only a missing file or path ends the series. Any other error, such as a sharing violation,
      // is thrown, so that a locked file does not pass for the end and cut planes off; callers
      // must catch it.
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) break;
      throw new CSystemResourcesError(kCannotOpenFile, next.c_str());
    }
    CloseHandle(file);
    files.push_back(next);
  }
  return files;
}

int CTiff16Format::ReadGeometry(CImageGeometry& geometry, CImageDataStore*, int imageIndex, double[3],
                                const char* fileName) {
  // A file counts as one image, so any later index ends here with 0 and no message.
  if (imageIndex > 0) return 0;
  try {
    Tiff16Info info;
    if (!ParseHeader(fileName, &info, FALSE, nullptr)) throw new CDarvoException();
    const int channels = info.Samples();
    if (!geometry.SetChannelCount(channels)) throw new CLowOnMemoryError();
    for (int c = 0; c < channels; ++c) geometry.SetChannelDataType(c, kImageType12Bit);
    geometry.m_nChannels = static_cast<DWORD>(channels);
    geometry.m_nSamples = info.nWidth;
    geometry.m_nLines = info.nHeight;
    geometry.m_nTimePoints = 1;
    // The successors are opened but not parsed here, so width, height and channels rest on the
    // first file alone.
    geometry.m_nPlanes = static_cast<DWORD>(SeriesOf(fileName).size());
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

bool CTiff16Format::DescribeFile(CSafeString& out, const char* fileName) {
  Tiff16Info info;
  if (!ParseHeader(fileName, &info, FALSE, nullptr)) return false;
  // The sample layout matters only for RGB; for the rest, a colour map decides between the two
  // palette texts.
  const UINT kind = info.bRgb ? (info.bChunky ? kKindRgbChunky : kKindRgbPlanar)
                              : (info.nColorMap ? kKindPalette : kKindNoPalette);
  CSafeString text, size;
  // Both texts are fetched before the output is touched, so a failure leaves the caller's string
  // as it was.
  if (!text.LoadString(kind) || !GetFileSizeText(size, fileName)) return false;
  out.Format("%ld x %ld\n", static_cast<long>(info.nWidth), static_cast<long>(info.nHeight));
  out.Append(text);
  out.Append("\n");
  out.Append(size);
  return true;
}
