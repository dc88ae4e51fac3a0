/*
 * Exports a recording as one TIFF file per stored plane and used channel slot, followed by a text
 * file that lists the planes and the recorded events by time. ExportSeries guards ExportFiles
 * against exceptions. ExportFiles asks ChannelSlots which channel goes into which slot, then calls
 * WriteSeriesTiff plane by plane and finally WriteInformationFile, which needs the slot mask.
 * FormatSeriesNumber supplies the number both for the file names and for the lines of the text
 * file, so the two agree. Results are 1 for success, 0 for failure and -1 for a cancel.
 */
#include "dataserver/formats/MetaFluorSeriesFormat.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/dialogs/MessageDialog.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ReplacementMapping.h"
#include "dataserver/formats/TiffTag.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/PathName.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/base/AllocationFaults.h"
#include "platform/base/ErrorMode.h"
#include "platform/base/FileApi.h"
#include "platform/com/OleDate.h"

namespace {

constexpr DWORD kMsgNoPixelData = 0x02000D41u;       // 3393
constexpr DWORD kMsgCannotCreateFolder = 0x03000C99u;  // 3225
constexpr DWORD kMsgNameTooLong = 0x05000F41u;       // 3905
constexpr DWORD kMsgInvalidTiffParameter = 0x02000D0Eu;  // 3342
constexpr DWORD kMsgInvalidInfoParameter = 0x02000D0Du;  // 3341
constexpr DWORD kMsgCannotWrite = 0x03000D99u;       // 3481 "%s\nUnable to write to image file."
constexpr DWORD kMsgDiskFull = 0x03000D5Bu;          // 3419 "%s\nOut of disk space."
constexpr UINT kStrOverwrite = 3831, kStrSoftware = 3881;
// Data types as the geometry and ReadLine use them; the twelve-bit type takes two bytes per pixel.
constexpr int kTwelveBits = 2, kEightBits = 1;
// Must equal the number of entry calls in WriteSeriesTiff, because both the file size and the
// directory's count word come from it.
constexpr int kEntries = 15;

// True for folders as well as files; ExportFiles uses it for both. A path whose attributes cannot
// be read counts as missing.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The overwrite question: 1 write, 0 cancel; yesToAll is set on that answer.
int AskOverwrite(const std::string& path, bool& yesToAll) {
  if (yesToAll || !Exists(path)) return 1;
  CSafeString text;
  // Without the question text nothing can be asked, which counts as a cancel.
  if (!LoadModuleString(kStrOverwrite, text)) return 0;
  CSafeString question;
  question.Format(text, path.c_str());
  CMessageDialog box;
  const int answer = box.Show(question, kStyleYesYesToAllNo);
  if (answer == kIdYesToAll) yesToAll = true;
  return answer == IDYES || answer == kIdYesToAll ? 1 : 0;
}

bool HasSeveralLines(CImageDataStore* store) { return store->GetGeometry().m_nLines > 1; }

// Writes the low byte first whatever the byte order of the machine, as the "II" header of the TIFF
// promises.
void Put16(uint8_t* p, uint16_t v) { p[0] = v & 0xFF, p[1] = v >> 8; }
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// For import it succeeds without adding an entry.
bool CMetaFluorSeriesFormat::AppendFilter(CSafeString& filter, bool forExport) const {
  return !forExport || AppendEntry(filter, "*.inf");
}

// One slot, number 0, is set aside for a ratio; the others hold plain channels. Either pointer may
// be null.
bool CMetaFluorSeriesFormat::GetRatioChannels(int* channels, int* ratios, const char* name) const {
  if (!Accepts(name)) return false;
  if (channels) *channels = kSlots - 1;
  if (ratios) *ratios = 1;
  return true;
}

// Makes a three-character number that starts at 1: plane 0 is "001", plane 998 is "999". After
// that comes a digit with two letters: plane 999 is "0AA", 1000 is "0AB", 1025 is "0BA" and 1675
// is "1AA". The last is "9ZZ" for plane 7758; a higher plane fails, which stops an export after
// the earlier files have been written.
bool CMetaFluorSeriesFormat::FormatSeriesNumber(long plane, CSafeString& out) {
  if (plane < 0) return false;
  if (plane + 1 < 1000) return out.Format("%03ld", plane + 1) != 0;
  const long m = plane - 999;
  if (m / 676 > 9) return false;
  return out.Format("%c%c%c", static_cast<char>('0' + m / 676), static_cast<char>('A' + (m % 676) / 26),
                    static_cast<char>('A' + m % 26)) != 0;
}

// With several lines, each plane of each time point is an image. With a single line, a time point
// is one image whose rows are the planes, so 10 time points of 5 planes give 50 images or 10.
// WriteSeriesTiff splits the plane number by the same rule and must stay in step.
long CMetaFluorSeriesFormat::StoredPlanes(CImageDataStore* store) {
  const CImageGeometry& g = store->GetGeometry();
  return HasSeveralLines(store) ? static_cast<long>(g.m_nTimePoints) * static_cast<long>(g.m_nPlanes)
                                : static_cast<long>(g.m_nTimePoints);
}

// Fills slot 0 from the second list and the other slots from the first; -1 marks an unused slot,
// and channels beyond the slots are dropped. Lists in the settings take precedence over the
// channel names, even when only one of them is filled. Example: channels "Ch1" and "R1" give
// slots[0] = 1 and slots[1] = 0, and the mask is 8 | 1 = 9.
int CMetaFluorSeriesFormat::ChannelSlots(CImageDataStore* store, const CExportSettings* settings, int slots[kSlots]) {
  std::vector<int> first, second;
  if (settings && (!settings->m_firstChannels.empty() || !settings->m_secondChannels.empty())) {
    first = settings->m_firstChannels;
    second = settings->m_secondChannels;
  } else {
    // Ratio numerators ("R...", "?a...") go to the second list.
    CChannelColorTable* colors = nullptr;
    store->GetChannelColorTable(&colors);
    const int channels = static_cast<int>(store->GetGeometry().m_nChannels);
    for (int c = 0; c < channels; ++c) {
      CSafeString name;
      if (colors) colors->GetChannelName(name, c);
      const char* n = name;
      const bool ratio = n && (n[0] == 'R' || (n[0] && n[1] == 'a'));
      std::vector<int>& list = ratio ? second : first;
      if (list.size() < 8) list.push_back(c);
    }
    if (colors) colors->DropUse();
  }
  slots[0] = second.empty() ? -1 : second[0];
  for (int k = 1; k < kSlots; ++k) slots[k] = k - 1 < static_cast<int>(first.size()) ? first[k - 1] : -1;
  int mask = 0;
  if (slots[0] >= 0) mask |= 8;
  for (int k = 1; k < kSlots; ++k)
    if (slots[k] >= 0) mask |= 1 << (k - 1);
  return mask;
}

// Exceptions from ExportFiles end here as result 0. A CDarvoException arrives by pointer, and this
// handler has to delete it; anything else is reported as lack of memory.
int CMetaFluorSeriesFormat::ExportSeries(CImageDataStore* source, const char* fileName, const char*,
                                         const CExportSettings* settings, CProgressThread* progress) {
  try {
    return ExportFiles(source, fileName, settings, progress);
  } catch (CDarvoException* e) {
    e->ShowMessage();
    e->Delete();
    return 0;
  } catch (...) {
    ReportOutOfMemory();
    return 0;
  }
}

int CMetaFluorSeriesFormat::ExportFiles(CImageDataStore* source, const char* fileName,
                                        const CExportSettings* settings, CProgressThread* progress) {
  if (!source) {
    ReportMessage(kMsgNoPixelData);
    return 0;
  }
  int slots[kSlots];
  const int mask = ChannelSlots(source, settings, slots);
  const CImageGeometry& g = source->GetGeometry();
  int used = 0;
  for (int k = 0; k < kSlots; ++k) used += slots[k] >= 0;
  // Counted in pixels, since WriteSeriesTiff adds the width after each row. Starting with a double
  // keeps the product from overflowing an integer, and an empty recording gets scale 0 instead of
  // a division by zero.
  const double total = double(used) * g.m_nTimePoints * g.m_nPlanes * g.m_nLines * g.m_nSamples;
  if (progress) progress->SetScale(total > 0 ? 1.0 / total : 0.0, TRUE);

  CPathName parts;
  if (!fileName || !parts.SetPath(fileName) || !parts.Split()) {
    ReportMessage(kMsgOutOfMemory);
    return 0;
  }
  const std::string folder = std::string(static_cast<const char*>(parts.m_drive)) + static_cast<const char*>(parts.m_dir);
  if (!folder.empty() && !Exists(folder) && !CreateDirectoryPath(folder.c_str(), TRUE)) {
    ReportMessage(kMsgCannotCreateFolder, folder.c_str());
    return 0;
  }
  std::string base = static_cast<const char*>(parts.m_name);
  const std::string extension = static_cast<const char*>(parts.m_ext);  // with its dot
  const bool endsInD = !base.empty() && (base.back() == 'd' || base.back() == 'D');
  // Keeps the file names to eight characters before the dot: up to seven remain after a final "d"
  // is removed, and a slot digit or the "d" is added again below.
  const long limit = endsInD ? 8 : 7;
  if (static_cast<long>(base.size()) > limit) {
    ReportMessage(kMsgNameTooLong, base.c_str(), limit);
    return 0;
  }
  if (endsInD) base.pop_back();

  // Declared outside the loops, so one "yes to all" covers the remaining images and the
  // information file.
  bool yesToAll = false;
  const long planes = StoredPlanes(source);
  for (long j = 0; j < planes; ++j) {
    CSafeString number;
    if (!FormatSeriesNumber(j, number)) {
      ReportMessage(kMsgNoPixelData);
      return 0;
    }
    for (int k = 0; k < kSlots; ++k) {
      if (slots[k] < 0) continue;
      yrel::platform::CheckAllocation(kSeriesFileNameAllocation);
      // For base "cell" and plane 0, slot 0 becomes "cell001.tif" and slot 1 becomes "cell1.001",
      // with the number as extension. Slot 0 uses at most five characters of the base to leave
      // room for the three of the number.
      const std::string name = k == 0 ? base.substr(0, 5) + static_cast<const char*>(number) + ".tif"
                                      : base + std::to_string(k) + "." + static_cast<const char*>(number);
      const std::string path = folder + name;
      // A cancel leaves the files written so far in place.
      if (!AskOverwrite(path, yesToAll)) return -1;
      const int written = WriteSeriesTiff(source, j, slots[k], path.c_str(), progress);
      if (written != 1) return written;
    }
  }
  const std::string info = folder + base + "d" + extension;
  // "cell.inf" is written as "celld.inf", a name the caller did not give, so the question is
  // asked. A name that already ended in "d" is not asked about here.
  if (!endsInD && !AskOverwrite(info, yesToAll)) return -1;
  return WriteInformationFile(source, info.c_str(), mask) ? 1 : 0;
}

int CMetaFluorSeriesFormat::WriteSeriesTiff(CImageDataStore* store, long plane, int channel, const char* path,
                                            CProgressThread* progress) {
  COleRecording* recording = nullptr;
  CImageGeometry geometry;
  if (store) geometry = store->GetGeometry();
  const CImageGeometry* g = &geometry;
  if (!store || !path || !store->HasData() || channel < 0 || channel >= static_cast<int>(g->m_nChannels) ||
      g->m_nSamples == 0 || g->m_nLines == 0 || plane < 0 || plane >= StoredPlanes(store) ||
      !store->GetRecording(&recording) || !recording) {
    ReportMessage(kMsgInvalidTiffParameter);
    return 0;
  }
  const bool several = HasSeveralLines(store);
  const uint32_t width = g->m_nSamples;
  // For one-line recordings the planes become the rows of the image.
  const uint32_t height = several ? g->m_nLines : g->m_nPlanes;
  // Every type other than 8-bit is read as twelve-bit and stored in 16-bit words.
  const int type = g->GetChannelDataType(channel) == kEightBits ? kEightBits : kTwelveBits;
  const uint32_t bytes = type == kEightBits ? 1 : 2;
  // Aims at 8192 pixels per strip, with at least one row and no more than the image has. A 512 x
  // 512 image of two-byte pixels gets 16 rows per strip, 32 strips and 16384 bytes in each.
  const uint32_t rows = std::clamp<uint32_t>(8192 / width, 1, height);
  const uint32_t strips = (height + rows - 1) / rows;
  const uint64_t stripSize = uint64_t(rows) * width * bytes;
  const uint64_t pixels = uint64_t(height) * width * bytes;

  CSafeString description(recording->GetDescription());
  const double date = recording->GetStartScanTime();
  // Description and date are fetched before this, as the recording must not be used after its
  // release.
  recording->Release();
  SYSTEMTIME when{};
  // A recording without a start time, or with one that cannot be converted, is refused.
  if (date == 0 || !VariantTimeToSystemTime(date, &when)) {
    ReportMessage(kMsgInvalidTiffParameter);
    return 0;
  }
  char dateText[32];
  std::snprintf(dateText, sizeof dateText, "%04u:%02u:%02u %02u:%02u:%02u", when.wYear, when.wMonth, when.wDay,
                when.wHour, when.wMinute, when.wSecond);
  CSafeString software;
  LoadModuleString(kStrSoftware, software);
  const std::string descriptionText = description.IsEmpty() ? "" : static_cast<const char*>(description);
  const std::string softwareText = static_cast<const char*>(software);
  // The count stored for a text is its length plus 2, so up to two characters fit the 4-byte value
  // field of the directory entry and need no space of their own.
  const bool descriptionInline = descriptionText.size() <= 2;

  // Layout: header, pixels, strip arrays, texts, resolutions, directory.
  uint64_t cursor = 8 + pixels;
  // A single strip needs no arrays, because its offset and byte count fit in the directory
  // entries; 0 stands for "no array". With 32 strips after 524288 pixel bytes the counts start at
  // 524296 and the offsets 128 bytes later, at 524424.
  const uint64_t countsAt = strips >= 2 ? cursor : 0;
  if (strips >= 2) cursor += 4ull * strips;
  const uint64_t offsetsAt = strips >= 2 ? cursor : 0;
  if (strips >= 2) cursor += 4ull * strips;
  const uint64_t descriptionAt = cursor;
  if (!descriptionInline) cursor += descriptionText.size() + 2;
  const uint64_t resolutionAt = cursor;
  cursor += 16;
  const uint64_t softwareAt = cursor;
  cursor += softwareText.size() + 2;
  const uint64_t dateAt = cursor;
  cursor += std::strlen(dateText) + 2;
  const uint64_t directoryAt = cursor;
  // The directory is a 2-byte count, 12 bytes per entry and a 4-byte link to a next directory. The
  // full size must be known here, before the mapping is created.
  const uint64_t size = directoryAt + 2 + 12ull * kEntries + 4;
  CReplacementMapping file;
  uint8_t* data = CreateTiffFileMapping(file, path, size);
  if (!data) return 0;
  data[0] = 'I', data[1] = 'I';
  Put16(data + 2, 42);
  Put32(data + 4, static_cast<uint32_t>(directoryAt));
  // With 5 planes per time point, plane 12 is time point 2, z 2. With one line the number is the
  // time point itself, and the row index below selects the plane.
  const long time = several ? plane / static_cast<long>(g->m_nPlanes) : plane;
  const long z = several ? plane % static_cast<long>(g->m_nPlanes) : 0;
  for (uint32_t i = 0; i < height; ++i) {
    uint8_t* row = data + 8 + uint64_t(i) * width * bytes;
    const int ok = several ? store->ReadLine(channel, static_cast<int>(time), static_cast<int>(z), static_cast<int>(i),
                                             static_cast<int>(width), type, row)
                           : store->ReadLine(channel, static_cast<int>(time), static_cast<int>(i), 0,
                                             static_cast<int>(width), type, row);
    if (!ok) return 0;
    if (type == kTwelveBits) {
      // The words as little-endian bytes.
      for (uint32_t x = 0; x < width; ++x) {
        uint16_t v;
        std::memcpy(&v, row + 2 * x, 2);
        Put16(row + 2 * x, v);
      }
    }
    if (progress) {
      // A stop request is looked for after each row; the return comes before Commit.
      if (progress->WaitForStopRequest(0)) return -1;
      progress->AddProgress(width);
    }
  }
  if (strips >= 2) {
    for (uint32_t k = 0; k < strips; ++k) {
      uint64_t count = stripSize;
      // The last strip may be shorter: 500 rows of 512 two-byte pixels leave 4 rows, 4096 bytes,
      // for strip 32. A remainder of 0 means that it is full.
      if (k == strips - 1 && pixels % stripSize) count = pixels % stripSize;
      Put32(data + countsAt + 4ull * k, static_cast<uint32_t>(count));
      Put32(data + offsetsAt + 4ull * k, static_cast<uint32_t>(8 + k * stripSize));
    }
  }
  if (!descriptionInline) std::memcpy(data + descriptionAt, descriptionText.c_str(), descriptionText.size());
  // Two fractions of 72/1 for horizontal and vertical resolution; unit 2 in tag 296 makes them per
  // inch.
  Put32(data + resolutionAt, 72), Put32(data + resolutionAt + 4, 1);
  Put32(data + resolutionAt + 8, 72), Put32(data + resolutionAt + 12, 1);
  std::memcpy(data + softwareAt, softwareText.c_str(), softwareText.size());
  std::memcpy(data + dateAt, dateText, std::strlen(dateText));

  size_t at = directoryAt;
  Put16(data + at, kEntries);
  at += 2;
  // Returns the position of the entry's value field, which the short values and the inline
  // description are written to afterwards. TIFF wants the tags in ascending order, so a new entry
  // must go in at its place.
  auto entry = [&](uint16_t type16, uint16_t tag, uint32_t count, uint32_t value) {
    return WriteTiffTag(data, at, type16, tag, count, value);
  };
  const uint32_t onlyStripCount = static_cast<uint32_t>(pixels);
  entry(kTiffLong, 254, 1, 0);
  entry(kTiffLong, 256, 1, width);
  entry(kTiffLong, 257, 1, height);
  const size_t bitsAt = entry(kTiffShort, 258, 1, 0);
  Put16(data + bitsAt, type == kEightBits ? 8 : 16);
  const size_t compressionAt = entry(kTiffShort, 259, 1, 0);
  Put16(data + compressionAt, 1);
  const size_t photometricAt = entry(kTiffShort, 262, 1, 0);
  Put16(data + photometricAt, 1);
  const size_t descriptionValue =
      entry(2, 270, static_cast<uint32_t>(descriptionText.size() + 2), static_cast<uint32_t>(descriptionAt));
  // The entry was first written with a file offset as its value; that is cleared before the
  // characters replace it.
  if (descriptionInline) {
    std::memset(data + descriptionValue, 0, 4);
    std::memcpy(data + descriptionValue, descriptionText.c_str(), descriptionText.size());
  }
  entry(kTiffLong, 273, strips, strips >= 2 ? static_cast<uint32_t>(offsetsAt) : 8u);
  entry(kTiffLong, 278, 1, rows);
  entry(kTiffLong, 279, strips, strips >= 2 ? static_cast<uint32_t>(countsAt) : onlyStripCount);
  entry(5, 282, 1, static_cast<uint32_t>(resolutionAt));
  entry(5, 283, 1, static_cast<uint32_t>(resolutionAt + 8));
  const size_t unitAt = entry(kTiffShort, 296, 1, 0);
  Put16(data + unitAt, 2);
  entry(2, 305, static_cast<uint32_t>(softwareText.size() + 2), static_cast<uint32_t>(softwareAt));
  entry(2, 306, static_cast<uint32_t>(std::strlen(dateText) + 2), static_cast<uint32_t>(dateAt));
  // No further directory follows.
  Put32(data + at, 0);
  if (!file.Commit()) {
    // The message depends on the space left: only when no free bytes are reported is the disk
    // called full.
    ReportMessage(GetDiskFreeBytes(path) > 0 ? kMsgCannotWrite : kMsgDiskFull, path);
    return 0;
  }
  return 1;
}

bool CMetaFluorSeriesFormat::WriteInformationFile(CImageDataStore* store, const char* path, int mask) {
  if (!store || !path) {
    ReportMessage(kMsgInvalidInfoParameter);
    return false;
  }
  std::string text = "*V3\r\n";
  CRecordingTimeLine* line = store->GetTimeLine();
  // Without a time line the count is 0, so writeEvent never runs and line is not used.
  const int events = line ? line->GetEventCount() : 0;
  int next = 0;
  char buffer[512];
  auto writeEvent = [&](int index) {
    CSafeString description;
    line->GetEventDescription(description, index);
    // Times are multiplied by 100 and cut to whole numbers: 1.239 becomes 123.
    std::snprintf(buffer, sizeof buffer, "*  p %7ld  %s\r\n", static_cast<long>(line->GetEventTimeRaw(index) * 100),
                  description.IsEmpty() ? "" : static_cast<const char*>(description));
    text += buffer;
  };
  const bool several = HasSeveralLines(store);
  const long planes = StoredPlanes(store);
  // The slot mask as a lower-case letter: 1 gives 'a', 9 gives 'i'. It is the same on each image
  // line.
  const char letter = static_cast<char>(96 + mask);
  for (long j = 0; j < planes; ++j) {
    const long time = several ? j / static_cast<long>(store->GetGeometry().m_nPlanes) : j;
    // Events no later than this image are written ahead of its line, the rest after the last
    // image. The index only moves forward, so an event listed behind a later one waits for it.
    // Planes of the same time point share one time.
    const double t = store->GetTimeOfPoint(static_cast<int>(time));
    while (next < events && line->GetEventTimeRaw(next) <= t) writeEvent(next++);
    CSafeString number;
    if (!FormatSeriesNumber(j, number)) {
      ReportMessage(kMsgOutOfMemory);
      return false;
    }
    std::snprintf(buffer, sizeof buffer, "%s%c %7ld\r\n", static_cast<const char*>(number), letter,
                  static_cast<long>(t * 100));
    text += buffer;
  }
  while (next < events) writeEvent(next++);
  // The text is complete before this point, because the mapping is created with its final size.
  CReplacementMapping file;
  uint8_t* data = file.Create(path, text.size());
  if (!data) return false;
  std::memcpy(data, text.data(), text.size());
  return file.Commit();
}
