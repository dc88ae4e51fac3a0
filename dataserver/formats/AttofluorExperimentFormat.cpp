/*
 * Turns a recording into a numbered folder of TIFF images and two text logs. ExportSeries drives
 * the work: it reads the settings into up to four sets of three channels, finds and creates the
 * folder, then sends one image after another through WriteTiff while collecting a log line for
 * each. The logs are written last, so their presence means that the images before them succeeded.
 * WriteTiff and WriteExperimentLog take what they need from the store and share no state with
 * ExportSeries. Results pass upwards unchanged: 1 for written, 0 for failed, -1 for cancelled.
 */
#include "dataserver/formats/AttofluorExperimentFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ReplacementMapping.h"
#include "dataserver/formats/TiffTag.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/PathName.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/base/ErrorMode.h"
#include "platform/base/FileApi.h"
#include "platform/com/OleDate.h"

namespace {

constexpr DWORD kMsgNoPixelData = kCategoryInternal | 3393;
constexpr DWORD kMsgNoFolder = kCategorySystemResources | 3234;  // "Can not find directory for experimenatl data!"
constexpr DWORD kMsgInvalidTiffParameter = kCategoryInternal | 3342;
constexpr DWORD kMsgInvalidLogParameter = kCategoryInternal | 3341;
constexpr UINT kStrSoftware = 5206;  // "QXF 1.81 MAR-93"
// Seven nines under an eight-digit format, so a folder name keeps a fixed width and starts with a
// zero.
constexpr long kMaxFolders = 9999999;
// Must equal the number of entries WriteTiff emits; the fixed 191 in its file size also depends on
// it.
constexpr uint16_t kEntries = 14;
constexpr uint16_t kTiffAscii = 2;
constexpr uint32_t kDotsPerInch = 300;

// Low byte first, to match the "II" mark at the start of the TIFF; Put32 does the same.
void Put16(uint8_t* p, uint16_t v) { p[0] = v & 0xFF, p[1] = v >> 8; }
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// True for a file as well as a folder of that name. A query that fails for another reason also
// counts as absent.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The recording of the store (a reference the caller releases), or null.
COleRecording* RecordingOf(CImageDataStore* store) {
  COleRecording* recording = nullptr;
  return store && store->GetRecording(&recording) ? recording : nullptr;
}

// The time of the recording's first sample as "%a %b %d %H:%M:%S %Y"
// (English names, as the experiment program reads them); a fixed buffer,
// so nothing is allocated before the logs' texts are built.
struct StartText {
  explicit StartText(COleRecording* recording);
  char text[64] = {};
};

StartText::StartText(COleRecording* recording) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const double date = recording->GetSample0Date();
  SYSTEMTIME when{};
  // When the date can't be converted the text stays empty, and the logs carry a bare ":" in its
  // place.
  if (!VariantTimeToSystemTime(date, &when)) return;
  // SYSTEMTIME counts months from 1, so March gives (3 + 11) % 12 = 2, the index of "Mar". Both
  // remainders keep the index inside its table whatever the fields hold.
  std::snprintf(text, sizeof text, "%s %s %02u %02u:%02u:%02u %u", kDays[when.wDayOfWeek % 7],
                kMonths[(when.wMonth + 11) % 12], when.wDay, when.wHour, when.wMinute, when.wSecond, when.wYear);
}

// Commits only after the whole text is in the mapping. An empty text is refused before a file is
// created.
bool WriteText(const char* path, const std::string& text) {
  if (text.empty()) return false;
  CReplacementMapping file;
  uint8_t* data = file.Create(path, text.size());
  if (!data) return false;
  std::memcpy(data, text.data(), text.size());
  return file.Commit();
}

// Rows of the exported image. A frame of 2 or more lines uses its lines; a single-line recording
// stacks its planes instead, so 1 line in 40 planes gives 40 rows. WriteTiff must choose its
// ReadLine arguments by the same test.
int Lines(const CImageGeometry& g) { return static_cast<int>(g.m_nLines >= 2 ? g.m_nLines : g.m_nPlanes); }

}  // namespace

// For an import the filter is left as it was and the call still succeeds, since this format only
// exports.
bool CAttofluorExperimentFormat::AppendFilter(CSafeString& filter, bool forExport) const {
  return !forExport || AppendEntry(filter, "\\");
}

bool CAttofluorExperimentFormat::GetRatioChannels(int* channels, int* ratios, const char* name) const {
  if (!Accepts(name)) return false;
  if (channels) *channels = kChannelSelections;
  if (ratios) *ratios = kRatioSelections;
  return true;
}

// Tries 00000001, 00000002 and so on beside the export path until a name is free. With C:\data\run
// and an existing 00000001 the result is C:\data\00000002\. Nothing is created here; ExportSeries
// does that. The trailing backslash lets callers append a file name directly.
std::string CAttofluorExperimentFormat::FindExperimentFolder(const char* exportPath) {
  CPathName parts;
  if (!exportPath || !parts.SetPath(exportPath) || !parts.Split()) return std::string();
  const std::string base = std::string(static_cast<const char*>(parts.m_drive)) + static_cast<const char*>(parts.m_dir);
  char number[16];
  for (long counter = 1; counter <= kMaxFolders; ++counter) {
    std::snprintf(number, sizeof number, "%08ld\\", counter);
    if (!Exists(base + number)) return base + number;
  }
  return std::string();
}

// Lays the file out as an 8-byte header, the pixels, the strip tables, two resolutions, the
// software text and last the directory. All positions are computed before the mapping is created,
// because its size is fixed from then on. Returns 0 when failed and reported, -1 when cancelled.
int CAttofluorExperimentFormat::WriteTiff(CImageDataStore* store, int timeIndex, int channel, const char* path,
                                          CProgressThread* progress) {
  const CImageGeometry g = store ? store->GetGeometry() : CImageGeometry();
  const uint32_t W = g.m_nSamples, H = static_cast<uint32_t>(Lines(g));
  if (!store || !path || channel < 0 || channel >= static_cast<int>(g.m_nChannels) || timeIndex < 0 ||
      timeIndex >= static_cast<int>(g.m_nTimePoints) || W == 0 || H == 0) {
    ReportMessage(kMsgInvalidTiffParameter);
    return 0;
  }
  const bool several = g.m_nLines >= 2;
  // Strips hold about 8 KB of whole rows. With W = 512 and H = 500 that is 16 rows a strip and
  // (500 + 15) / 16 = 32 strips. The lower bound keeps one row when W exceeds 8192; the upper
  // bound makes a single strip exactly the image.
  const uint32_t rows = std::clamp<uint32_t>(8192 / W, 1, H);
  const uint32_t strips = (H + rows - 1) / rows;
  const uint64_t stripBytes = static_cast<uint64_t>(rows) * W, pixels = static_cast<uint64_t>(W) * H;
  CSafeString software;
  LoadModuleString(kStrSoftware, software);
  const size_t n = static_cast<size_t>(software.GetLength());
  const uint64_t tables = 8 + pixels;
  // A table needs room only with 2 or more strips, 4 bytes for the length and 4 for the offset of
  // each. A single strip has both values stored in the directory entries themselves.
  const uint64_t resolutions = tables + (strips >= 2 ? 8ull * strips : 0);
  // 191 is 16 bytes of resolutions, 1 byte ending the software text, 2 for the entry count, 14
  // entries of 12 bytes and 4 for the link to a next directory. Adding an entry means adding 12
  // here.
  const uint64_t size = resolutions + 191 + n;
  CReplacementMapping file;
  uint8_t* data = CreateTiffFileMapping(file, path, size);
  if (!data) return 0;
  data[0] = 'I', data[1] = 'I';
  Put16(data + 2, 42);
  for (uint32_t r = 0; r < H; ++r) {
    uint8_t* row = data + 8 + static_cast<uint64_t>(r) * W;
    const BOOL read = several ? store->ReadLine(channel, timeIndex, 0, static_cast<int>(r), static_cast<int>(W),
                                                kImageType8Bit, row)
                              : store->ReadLine(channel, timeIndex, static_cast<int>(r), 0, static_cast<int>(W),
                                                kImageType8Bit, row);
    if (!read) {
      ReportMessage(TiffWriteFailure(path), path);
      return 0;
    }
    // The zero wait only polls for a stop. Returning here skips the commit, so the unfinished
    // image doesn't replace its target.
    if (progress && progress->WaitForStopRequest(0)) return -1;
    // Progress is counted in samples, the unit of the scale set by ExportSeries.
    if (progress) progress->AddProgress(W);
  }
  if (strips >= 2)
    for (uint32_t j = 0; j < strips; ++j) {
      // A remainder means that the last strip is short. For 512 x 500 the remainder is 256000 %
      // 8192 = 2048 bytes, or 4 rows; a remainder of 0 means that the last strip is full.
      const uint64_t last = pixels % stripBytes;
      Put32(data + tables + 4ull * j, static_cast<uint32_t>(j == strips - 1 && last ? last : stripBytes));
      // The offsets follow the lengths, so their table starts 4 * strips bytes further on. Strip
      // data begins right after the 8-byte header.
      Put32(data + tables + 4ull * strips + 4ull * j, static_cast<uint32_t>(8 + j * stripBytes));
    }
  Put32(data + resolutions, kDotsPerInch), Put32(data + resolutions + 4, 1);
  Put32(data + resolutions + 8, kDotsPerInch), Put32(data + resolutions + 12, 1);
  std::memcpy(data + resolutions + 16, static_cast<const char*>(software), n);
  const uint64_t directory = resolutions + 17 + n;
  Put32(data + 4, static_cast<uint32_t>(directory));
  size_t at = static_cast<size_t>(directory);
  Put16(data + at, kEntries);
  at += 2;
  auto entry = [&](uint16_t type, uint16_t tag, uint32_t count, uint32_t value) {
    return WriteTiffTag(data, at, type, tag, count, value);
  };
  // A 16-bit value belongs in the first two bytes of the 4-byte value field, so the entry is
  // written with 0 and the value is placed at the field position that WriteTiffTag returns.
  auto shortEntry = [&](uint16_t tag, uint16_t value) {
    const size_t field = entry(kTiffShort, tag, 1, 0);
    Put16(data + field, value);
  };
  // TIFF requires the entries in ascending tag order; a new one has to go in its sorted place.
  entry(kTiffLong, 254, 1, 0);
  entry(kTiffLong, 256, 1, W);
  entry(kTiffLong, 257, 1, H);
  shortEntry(258, 8);
  shortEntry(259, 1);
  shortEntry(262, 1);
  entry(kTiffLong, 273, strips, strips >= 2 ? static_cast<uint32_t>(tables + 4ull * strips) : 8u);
  shortEntry(277, 1);
  entry(kTiffLong, 278, 1, rows);
  entry(kTiffLong, 279, strips, strips >= 2 ? static_cast<uint32_t>(tables) : static_cast<uint32_t>(stripBytes));
  entry(kTiffRational, 282, 1, static_cast<uint32_t>(resolutions));
  entry(kTiffRational, 283, 1, static_cast<uint32_t>(resolutions + 8));
  shortEntry(296, 2);
  entry(kTiffAscii, 305, static_cast<uint32_t>(n + 1), static_cast<uint32_t>(resolutions + 16));
  // A zero link marks this directory as the last one, so the file holds a single image.
  Put32(data + at, 0);
  if (!file.Commit()) {
    ReportMessage(TiffWriteFailure(path), path);
    return 0;
  }
  return 1;
}

int CAttofluorExperimentFormat::WriteExperimentLog(CImageDataStore* store, const char* path) {
  if (!store || !path) {
    ReportMessage(kMsgInvalidLogParameter);
    return 0;
  }
  COleRecording* recording = RecordingOf(store);
  if (!recording) {
    ReportMessage(kMsgNoPixelData);
    return 0;
  }
  const StartText start(recording);
  // Only the start time is needed from the recording, so the reference is given back before
  // anything can throw.
  recording->Release();
  try {
    std::string text = ":EXPERIMENTAL LOG\r\n:(" + std::string(path) + ")\r\n:" + start.text + "\r\n\r\n";
    CRecordingTimeLine* line = store->GetTimeLine();
    const int events = line ? line->GetEventCount() : 0;
    const int times = static_cast<int>(store->GetGeometry().m_nTimePoints);
    char buffer[600];
    for (int e = 0; e < events; ++e) {
      const double time = line->GetEventTime(e);
      // Finds the first time point at or after the event, counted from 0 and held at the last
      // point. With points at 0, 2 and 4 seconds, an event at 2.5 gets index 2, and so does one at
      // 9. Without time points the index stays 0.
      int index = 0;
      while (index < times - 1 && store->GetTimeOfPoint(index) < time) ++index;
      CSafeString description;
      line->GetEventDescription(description, e);
      std::snprintf(buffer, sizeof buffer, "%12.2lf sec. : %6ld : %s \r\n", time, static_cast<long>(index),
                    description.IsEmpty() ? "" : static_cast<const char*>(description));
      text += buffer;
    }
    if (!WriteText(path, text)) return ReportOutOfMemory();
    return 1;
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
}

int CAttofluorExperimentFormat::ExportSeries(CImageDataStore* store, const char* fileName, const char*,
                                             const CExportSettings* settings, CProgressThread* progress) {
  COleRecording* recording = RecordingOf(store);
  if (!recording) {
    ReportMessage(kMsgNoPixelData);
    return 0;
  }
  const StartText start(recording);
  recording->Release();
  try {
    // Set s: numerator s - 1 and denominator 4 + s - 1 of the channel
    // selections, ratio s - 1 of the ratio selections; negative for none.
    const CExportSettings defaults;
    const CExportSettings& s = settings ? *settings : defaults;
    // Lists shorter than expected are allowed: a missing position reads as -1, the same as no
    // selection.
    auto pick = [](const std::vector<int>& list, size_t i) { return i < list.size() ? list[i] : -1; };
    int selection[kSets][3];
    int images = 0;
    for (int set = 0; set < kSets; ++set) {
      selection[set][0] = pick(s.m_firstChannels, static_cast<size_t>(set));
      selection[set][1] = pick(s.m_firstChannels, static_cast<size_t>(kSets + set));
      selection[set][2] = pick(s.m_secondChannels, static_cast<size_t>(set));
      for (int k = 0; k < 3; ++k) images += selection[set][k] >= 0;
    }
    const CImageGeometry g = store->GetGeometry();
    const int W = static_cast<int>(g.m_nSamples), H = Lines(g), T = static_cast<int>(g.m_nTimePoints);
    if (progress) {
      // The product is formed in double because it can exceed 32 bits for long recordings. It is 0
      // when nothing is selected, which the next line must not divide by.
      const double total = static_cast<double>(images) * T * g.m_nPlanes * g.m_nLines * g.m_nSamples;
      progress->SetScale(total > 0 ? 1.0 / total : 0.0, TRUE);
    }
    const std::string folder = FindExperimentFolder(fileName);
    if (folder.empty() || !CreateDirectoryPath(folder.c_str(), TRUE)) {
      ReportMessage(kMsgNoFolder);
      return 0;
    }
    // The file name can't be null here: FindExperimentFolder returns an empty folder for a null
    // path, which has already ended the export.
    std::string log = ":IMAGE LOG\r\n:(" + std::string(fileName) + ")\r\n:" + start.text + "\r\n\r\n";
    static const char kLetters[3] = {'n', 'd', 'r'};
    char name[32], line[700];
    for (int k = 0; k < T; ++k)
      for (int set = 0; set < kSets; ++set)
        for (int kind = 0; kind < 3; ++kind) {
          const int channel = selection[set][kind];
          if (channel < 0) continue;
          // Set, kind and time point form the name, with set and time counted from 1. The
          // denominator of the second set at k = 11 becomes 2d000012.tif.
          std::snprintf(name, sizeof name, "%1ld%c%06ld.tif", static_cast<long>(set + 1), kLetters[kind],
                        static_cast<long>(k + 1));
          const std::string path = folder + name;
          std::snprintf(line, sizeof line, "%6ld : %10.2lf sec : %6ld : %s : ? : ?nm : ?nm :   0 :   0 : %3ld : %3ld\r\n",
                        static_cast<long>(k + 1), store->GetTimeOfPoint(k), static_cast<long>(k + 1), path.c_str(),
                        static_cast<long>(W), static_cast<long>(H));
          log += line;
          const int written = WriteTiff(store, k, channel, path.c_str(), progress);
          // A failure or cancel ends the export at once, before either log is written.
          if (written != 1) return written;
        }
    if (!WriteText((folder + "imagelog.txt").c_str(), log)) return ReportOutOfMemory();
    return WriteExperimentLog(store, (folder + "experlog.txt").c_str());
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
}
