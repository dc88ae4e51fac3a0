/*
 * Turns the name of one opened file into a complete series by probing the disk for its siblings,
 * then loads their pixels into an image store. BuildFileList does the groundwork, and Recognize,
 * ReadGeometry and ImportImages run it afresh because nothing is kept between calls. Its file list
 * is ordered so that Series::Entry can find an image by time point, plane and channel. Only the
 * first file's header is checked at that stage; ReadRawFile checks the others as it loads them.
 * Import returns 1 when done, 0 on failure and -1 when stopped.
 */
#include "dataserver/formats/RawSeriesFormat.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/SeriesImageKind.h"
#include "dataserver/formats/NativeFileSource.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "platform/base/FileApi.h"

namespace {

constexpr DWORD kUnableToImport = 3455;  // "%s\nUnable to import from this file."
// The singular and plural words that follow the channel count in DescribeFile.
constexpr UINT kChannelWord = 3857, kChannelsWord = 3858;

// A directory with a matching name doesn't count as a file of the series.
bool Exists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct Header {
  int bits = 0, width = 0, height = 0;
  uint64_t fileSize = 0;
  // Rounds up to whole bytes: 8 bits take 1 byte and 12 bits take 2, while 0 bits give 0 and fail
  // Valid.
  int Bytes() const { return (bits + 7) / 8; }
  // The size rule and one or two bytes per sample.
  bool Valid() const {
    // The first factor is widened to 64 bits so that the product can't overflow. A 512 x 512 image
    // of 12 bits must have 512 * 2 * 512 + 6 = 524294 bytes.
    return (Bytes() == 1 || Bytes() == 2) && width > 0 && height > 0 &&
           fileSize == static_cast<uint64_t>(width) * Bytes() * height + 6;
  }
};

// Only reads the fields; callers must test Valid themselves. The file stays open, and ReadRawFile
// goes on to read pixels from it. Byte 0 is ignored.
bool ReadHeader(CNativeFileSource& file, const std::string& path, Header& h) {
  uint8_t b[6];
  if (!file.Open(path.c_str()) || !file.Read(0, b, 6)) return false;
  h.bits = b[1];
  h.width = GetLe<uint16_t>(b + 2);
  h.height = GetLe<uint16_t>(b + 4);
  h.fileSize = file.Size();
  return true;
}

// Extensions start at 2, have no padding and use lower case: group 0 is "2", group 8 is "a" and
// group 14 is "10".
std::string Hex(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", n);
  return text;
}

// Skips blanks and line feeds before a number is read.
const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
  return p;
}

// The next carriage-return line, or null at the end.
const char* NextLine(const char* p) {
  // After a final carriage return the result points at the terminating zero, not null, so loops
  // must test both. In text with CR LF endings the line feed stays at the start of the next line,
  // where SkipBlanks passes it.
  const char* cr = std::strchr(p, '\r');
  return cr ? cr + 1 : nullptr;
}

}  // namespace

// Text must end in a zero byte. Stamps are appended to s, and channelLines tells the caller how
// many channels were described.
void CRawSeriesFormat::ReadInfoFile(const char* text, Series& s, int& channelLines) {
  channelLines = 0;
  // The two numbers after the first "um" are the pixel width and height in micrometres, stored as
  // metres. Unless both can be read, the defaults stay; the plane distance is never taken from
  // this file.
  if (const char* um = std::strstr(text, "um")) {
    double x = 0, y = 0;
    if (std::sscanf(um + 2, "%lf %lf", &x, &y) == 2) s.voxel[0] = x * 1e-6, s.voxel[1] = y * 1e-6;
  }
  const char* line = text;
  // Three lines precede the channel lines. A shorter text leaves line null, and both loops are
  // skipped.
  for (int skip = 0; skip < 3 && line; ++skip) line = NextLine(line);
  // Channel lines: a letter above 'H'.
  while (line && *line) {
    double value = 0;
    long number = 0;
    char letter = 0;
    // The loop stops without moving on, so the line that ends the channel list is read again below
    // as the first time line.
    if (std::sscanf(SkipBlanks(line), "%lf %ld %c", &value, &number, &letter) != 3 || letter <= 'H') break;
    ++channelLines;
    line = NextLine(line);
  }
  // Groups: a time line (letter not above 'H'), then one line per channel.
  while (line && *line) {
    double value = 0;
    long number = 0;
    char letter = 0;
    if (std::sscanf(SkipBlanks(line), "%lf %ld %c", &value, &number, &letter) != 3 || letter > 'H') break;
    s.stamps.push_back(value);
    line = NextLine(line);
    // The channel lines inside a group are skipped unread. With two channels, a stamp is therefore
    // taken from every third line.
    for (int c = 0; c < channelLines && line; ++c) line = NextLine(line);
  }
}

void CRawSeriesFormat::Series::FindOpenedImage(const char* fileName, int& time, int& plane) const {
  // The middle image stands in when the opened name isn't in the list, for instance when the
  // information file itself was opened. With 5 time points that is index 2.
  time = timePoints / 2, plane = planes / 2;
  for (int t = 0; t < timePoints; ++t)
    for (int z = 0; z < planes; ++z)
      for (int c = 0; c < channels; ++c)
        if (strcasecmp(files[Entry(t, z, c)].c_str(), fileName) == 0) {
          time = t, plane = z;
          return;
        }
}

// Works in stages: split the name, count the planes, count the complete groups, read the
// information file, reconcile the counts, list the files, then check the first header. Series is
// reset at the start, so nothing from an earlier call survives.
BOOL CRawSeriesFormat::BuildFileList(const char* fileName, Series& s, int* notThisFormat) {
  s = Series();
  if (!fileName || !*fileName) return FALSE;
  const std::string path = fileName;
  const size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = path.substr(folder.size());
  const size_t dot = name.find_last_of('.');
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (dot != std::string::npos) name.resize(dot);
  const size_t cut = name.find('_');
  // "cell_004.3" gives the prefix "cell". A name without an underscore, or with one as its first
  // character, is used whole. The folder keeps its slash, so plain joining is enough.
  const std::string prefix = folder + (cut != std::string::npos && cut > 0 ? name.substr(0, cut) : name);
  auto numbered = [&](int n, const std::string& ext) {
    char number[16];
    std::snprintf(number, sizeof number, "_%03d", n);
    return prefix + number + (ext.empty() ? "" : "." + ext);
  };
  // Counts numbers upwards from _000 and stops at the first gap, so files behind a missing number
  // are left out.
  auto count = [&](const std::string& ext) {
    int q = 0;
    while (q < 1000 && Exists(numbered(q, ext))) ++q;
    return q;
  };
  int q = count(extension);
  // The opened file's extension may have no numbered files, as with "tim"; the first group then
  // supplies the plane count. If q stays 0, the set has unnumbered names such as prefix.2.
  if (q == 0) q = count("2");
  int groups = 0;
  // A group counts only when it has all q planes, and the first incomplete one ends the search.
  // Every listed group thus has the same number of files, which Entry depends on.
  for (;; ++groups) {
    const std::string ext = Hex(groups + 2);
    bool all = true;
    if (q == 0) all = Exists(prefix + "." + ext);
    for (int n = 0; n < q && all; ++n) all = Exists(numbered(n, ext));
    if (!all || groups >= 4096) break;
  }
  int channels = 0;
  if (groups > 0) {
    CNativeFileSource info;
    std::vector<uint8_t> bytes;
    const std::string tim = prefix + ".tim";
    // The information file is optional: if it is missing, unreadable or 16 MiB or larger, default
    // pixel sizes and no stamps are used.
    if (Exists(tim) && info.Open(tim.c_str()) && info.Size() < (16u << 20) &&
        info.ReadBlock(0, static_cast<size_t>(info.Size()), bytes)) {
      // ReadInfoFile uses C string functions, which need this terminator.
      bytes.push_back(0);
      ReadInfoFile(reinterpret_cast<const char*>(bytes.data()), s, channels);
    }
  }
  // Remembers the count before stamps are trimmed, because ReadGeometry decides from it whether
  // the set is timed.
  s.stampLines = s.stamps.size();
  int r = !s.stamps.empty() ? static_cast<int>(s.stamps.size()) : (channels < 1 ? groups : groups / channels);
  if (channels < 1) channels = 1;
  // The files on disk overrule the information file: 4 stamps with 2 channels need 8 groups, so
  // with 6 groups r drops to 3 and the last stamp is cut.
  if (groups < channels * r) r = groups / channels;
  // One stamp per time point there are files for.
  if (s.stamps.size() > static_cast<size_t>(std::max(r, 0))) s.stamps.resize(static_cast<size_t>(std::max(r, 0)));
  // Without a complete group, or with fewer groups than channels, the opened file is treated as a
  // single image.
  if (r < 1) {
    s.planes = s.timePoints = s.channels = 1;
    s.stamps.clear();
    s.files.push_back(path);
  } else {
    s.timePoints = r, s.channels = channels, s.planes = q == 0 ? 1 : q;
    // Groups run outside and numbers inside, matching Entry: with 2 channels and 5 planes, time
    // point 1, plane 2, channel 1 is (1 * 2 + 1) * 5 + 2 = 17. Surplus groups that don't fill a
    // time point are left out.
    for (int j = 0; j < r * channels; ++j) {
      const std::string ext = Hex(j + 2);
      if (q == 0) s.files.push_back(prefix + "." + ext);
      for (int n = 0; n < q; ++n) s.files.push_back(numbered(n, ext));
    }
  }
  CNativeFileSource first;
  Header h;
  // Both branches above add at least one file, so front() exists. Valid alone would accept 16
  // bits; the extra test limits the first file to 15.
  if (!ReadHeader(first, s.files.front(), h) || h.bits >= 16 || !h.Valid()) {
    if (notThisFormat) *notThisFormat = 1;
    return FALSE;
  }
  s.width = h.width, s.height = h.height, s.bits = h.bits;
  return TRUE;
}

// The return value is true even for a foreign file; the verdict is in *recognized.
bool CRawSeriesFormat::Recognize(const char* fileName, int* recognized) {
  Series s;
  int other = 0;
  if (recognized) *recognized = BuildFileList(fileName, s, &other) ? 1 : 0;
  return true;
}

// Fills the caller's geometry and accepts only image index 0. With a store it also passes on time
// stamps and the image kind; DescribeFile passes null to avoid those effects.
int CRawSeriesFormat::ReadGeometry(CImageGeometry& g, CImageDataStore* store, int imageIndex, double voxelSizes[3],
                                   const char* fileName) {
  Series s;
  if (imageIndex != 0 || !BuildFileList(fileName, s, nullptr)) return 0;
  // One-byte samples stay 8-bit, while 9 to 15 bits are treated as 12-bit data, to which
  // ReadRawFile scales them.
  const int type = (s.bits + 7) / 8 < 2 ? kImageType8Bit : kImageType12Bit;
  if (!g.SetChannelCount(s.channels)) return 0;
  for (int c = 0; c < s.channels; ++c) g.SetChannelDataType(c, type);
  g.m_nChannels = static_cast<DWORD>(s.channels);
  g.m_nPlanes = static_cast<DWORD>(s.planes);
  g.m_nTimePoints = static_cast<DWORD>(s.timePoints);
  g.m_nLines = static_cast<DWORD>(s.height);
  g.m_nSamples = static_cast<DWORD>(s.width);
  if (voxelSizes) voxelSizes[0] = s.voxel[0], voxelSizes[1] = s.voxel[1], voxelSizes[2] = s.voxel[2];
  // A timed set gives its kind even when its files hold a single time point.
  if (store && s.stampLines > 1) {
    // A single stamp left after trimming is not stored, though the kind below is still worked out.
    if (CRecordingTimeLine* line = s.stamps.size() > 1 ? store->GetTimeLine() : nullptr) {
      line->AllocateTimeStamps(static_cast<int>(s.stamps.size()));
      line->SetStamps(0, static_cast<int>(s.stamps.size()), s.stamps.data());
    }
    const int kind = SeriesImageKind(s.timePoints, s.planes, s.height);
    if (kind >= 0) store->SetImageKind(kind);
  }
  return 1;
}

// Plane, time and channel say where the image goes in the store, not where it came from. A refused
// file is reported to the user; a failed WriteLine returns 0 without a message from here.
int CRawSeriesFormat::ReadRawFile(CImageDataStore& store, const char* fileName, int plane, int time, int channel,
                                  CProgressThread* progress) {
  CNativeFileSource file;
  Header h;
  const CImageGeometry g = store.GetGeometry();
  auto refuse = [&]() {
    ReportUserInputError(kUnableToImport, fileName ? fileName : "");
    return 0;
  };
  if (!fileName || !ReadHeader(file, fileName, h) || !h.Valid()) return refuse();
  // The store was sized from the first file, so a later file with other dimensions is refused
  // before any of its lines are written.
  if (static_cast<DWORD>(h.width) != g.m_nSamples || static_cast<DWORD>(h.height) != g.m_nLines) return refuse();
  const int bytes = h.Bytes();
  const int type = bytes == 1 ? kImageType8Bit : kImageType12Bit;
  // Also refuses a set that mixes one-byte and two-byte files within the store's layout.
  if (g.GetChannelDataType(channel) != type) return refuse();
  std::vector<uint8_t> row;
  std::vector<uint16_t> words(static_cast<size_t>(h.width));
  for (int y = 0; y < h.height; ++y) {
    // Pixels follow the 6-byte header without row padding: at width 512 and 2 bytes, row 3 starts
    // at 6 + 3 * 1024 = 3078.
    if (!file.ReadBlock(6 + static_cast<uint64_t>(y) * h.width * bytes, static_cast<size_t>(h.width) * bytes, row))
      return refuse();
    BOOL ok;
    if (bytes == 1) {
      ok = store.WriteLine(channel, time, plane, y, h.width, kImageType8Bit, row.data());
    } else {
      for (int x = 0; x < h.width; ++x) {
        const uint16_t v = GetLe<uint16_t>(row.data() + 2 * x);
        // Brings samples to the 12-bit range: a 10-bit 1023 shifts left by 2 to 4092, a 14-bit
        // 16383 shifts right by 2 to 4095, and 12-bit values are unchanged.
        words[x] = static_cast<uint16_t>(h.bits < 12 ? v << (12 - h.bits) : v >> (h.bits - 12));
      }
      ok = store.WriteLine(channel, time, plane, y, h.width, kImageType12Bit, words.data());
    }
    if (!ok) return 0;
    if (progress) {
      // Progress counts lines, so ImportImages scales by the total number of lines. On a stop, the
      // lines written so far remain in the store.
      progress->AddProgress(1.0);
      if (progress->WaitForStopRequest(0)) return -1;
    }
  }
  return 1;
}

int CRawSeriesFormat::ImportImages(CImageDataStore* store, int, int, const char* fileName,
                                   const CImportSettings* settings, CProgressThread* progress) {
  Series s;
  if (!store || !BuildFileList(fileName, s, nullptr)) return 0;
  if (s.channels <= 0 || s.timePoints <= 0 || s.planes <= 0 || s.height <= 0) return 0;
  const bool series = settings && settings->m_series;
  CImageGeometry g;
  double voxels[3];
  if (ReadGeometry(g, store, 0, voxels, fileName) != 1) return 0;
  // A single-image import keeps all channels but only one plane and one time point. Missing
  // settings mean the same.
  if (!series) g.m_nPlanes = g.m_nTimePoints = 1;
  // A store that already has this geometry is reused without a new allocation.
  if (!store->GetGeometry().SameAs(g) && !store->AllocateLike(g)) return 0;
  store->SetVoxelSize(voxels[0], voxels[1], voxels[2]);
  if (series) {
    if (progress) {
      progress->SetProgressShown(TRUE);
      progress->SetScale(1.0 / (static_cast<double>(s.channels) * s.timePoints * s.planes * s.height), TRUE);
    }
    for (int t = 0; t < s.timePoints; ++t)
      for (int z = 0; z < s.planes; ++z)
        for (int c = 0; c < s.channels; ++c) {
          const int result = ReadRawFile(*store, s.files[s.Entry(t, z, c)].c_str(), z, t, c, progress);
          if (result != 1) return result;
          if (progress) progress->SetCurrentPlane(z), progress->SetCurrentTimePoint(t);
        }
    return 1;
  }
  int time = 0, plane = 0;
  // The opened image decides which files are read, yet they go to plane 0 and time point 0, the
  // only ones allocated.
  s.FindOpenedImage(fileName, time, plane);
  if (progress) progress->SetScale(1.0 / (static_cast<double>(s.channels) * s.height), TRUE);
  for (int c = 0; c < s.channels; ++c) {
    const int result = ReadRawFile(*store, s.files[s.Entry(time, plane, c)].c_str(), 0, 0, c, progress);
    if (result != 1) return result;
  }
  return 1;
}

bool CRawSeriesFormat::DescribeFile(CSafeString& out, const char* fileName) {
  CImageGeometry g;
  double voxel[3] = {1e-6, 1e-6, 1e-6};
  if (ReadGeometry(g, nullptr, 0, voxel, fileName) != 1) return false;
  CSafeString part, word, size;
  // The description is given up entirely if either the channel word or the file size text can't be
  // had.
  if (!word.LoadString(g.m_nChannels == 1 ? kChannelWord : kChannelsWord) || !GetFileSizeText(size, fileName))
    return false;
  out.Format("%ld x %ld", static_cast<long>(g.m_nSamples), static_cast<long>(g.m_nLines));
  // Dimensions of 1 are left out: 20 planes and one time point of 512 x 512 read "512 x 512 x 20".
  if (g.m_nPlanes > 1) part.Format(" x %ld", static_cast<long>(g.m_nPlanes)), out.Append(part);
  if (g.m_nTimePoints >= 2) part.Format(" x %ld", static_cast<long>(g.m_nTimePoints)), out.Append(part);
  part.Format("\n%ld ", static_cast<long>(g.m_nChannels));
  out.Append(part);
  out.Append(word);
  out.Append("\n");
  const double um = 1e6;
  // A single plane shows width and height with two decimals; a stack adds its depth and uses one.
  // At the default spacing of 1e-6 metres, 20 planes read as 20.0. The escaped bytes are the micro
  // sign in UTF-8.
  if (g.m_nPlanes == 1)
    part.Format("%.2lf \xC2\xB5m x %.2lf \xC2\xB5m\n", g.m_nSamples * voxel[0] * um, g.m_nLines * voxel[1] * um);
  else
    part.Format("%.1lf \xC2\xB5m x %.1lf \xC2\xB5m x %.1lf \xC2\xB5m\n", g.m_nSamples * voxel[0] * um,
                g.m_nLines * voxel[1] * um, g.m_nPlanes * voxel[2] * um);
  out.Append(part);
  out.Append(size);
  return true;
}
