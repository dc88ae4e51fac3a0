/*
 * Reads and writes three-channel colour palettes as files and computes the built-in ones. Load and
 * Save both work on the path kept by SetPath; Load tells the two file forms apart by the header
 * and hands the tables to a CChannelLookupTables, while Save collects the whole file in memory
 * before it touches the disk. The palette name travels inside the current form and is taken from
 * the file name for the older one. The presets skip files: BuildPresetPalette fills 8-bit tables,
 * and SetPreset puts them into the channels.
 */
#include "dataserver/overlay/PaletteFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"

namespace {
// ORed into a message code, so a silent failure still passes through ReportMessage.
constexpr DWORD kSilent = 0x200000;
constexpr DWORD kMsgBadReadParameters = 0x12000CF6u;  // "Invalid parameters for read color palette."
constexpr DWORD kMsgCannotOpen = 0x13100CA5u;         // "%s\nCan not open file."
constexpr DWORD kMsgCannotRead = 0x13100D88u;         // "%s\nUnable to read from color palette file."
constexpr DWORD kMsgNotPalette = 0x13000D2Au;         // "\"%s\" is not a valid KQV color palette file."
constexpr DWORD kMsgBadWriteParameters = 0x12000CFFu; // "Invalid parameters for write color palette."
constexpr DWORD kMsgCannotWrite = 0x13100D9Bu;        // "%s\nUnable to write to color palette file."
// Three channels of 4096 two-byte entries, 24576 bytes.
constexpr size_t kTablesSize = 3 * 8192;
constexpr size_t kOlderSize = 768;

// The file name without folder and extension.
std::string BaseName(const std::string& path) {
  size_t start = path.find_last_of("\\/");
  start = start == std::string::npos ? 0 : start + 1;
  // The dot counts only after the first character of the file name: "a.b\warm.x.lut" gives
  // "warm.x", "a.b\warm" gives "warm", and ".lut" stays whole.
  const size_t dot = path.find_last_of('.');
  return path.substr(start, dot != std::string::npos && dot > start ? dot - start : std::string::npos);
}
}  // namespace

BOOL CPaletteFile::SetPath(const char* path) {
  m_path = path ? path : "";
  return TRUE;
}

BOOL CPaletteFile::SetName(const char* name) {
  m_name = name ? name : "";
  return TRUE;
}

// The path stays set even when the file turns out not to be a palette.
BOOL CPaletteFile::Open(const char* path) { return SetPath(path) && Load(nullptr, true); }

BOOL CPaletteFile::Load(CChannelLookupTables* target, bool silent) {
  const DWORD quiet = silent ? kSilent : 0;
  if (m_path.empty()) return ReportMessage(kMsgBadReadParameters | quiet), FALSE;
  std::string posix;
  yrel::platform::ToPosixPath(m_path.c_str(), posix);
  std::ifstream in(posix, std::ios::binary);
  if (!in) {
    // The message appends the system's reason, which the stream left in errno.
    yrel::platform::SetLastErrorFromErrno();
    return ReportMessage(kMsgCannotOpen | quiet, m_path.c_str()), FALSE;
  }
  std::vector<BYTE> bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::bad_alloc&) {
    return ReportMessage(kMsgLowOnMemory | quiet), FALSE;
  }
  if (in.bad()) return ReportMessage(kMsgCannotRead | quiet, m_path.c_str()), FALSE;
  const auto notValid = [&] { return ReportMessage(kMsgNotPalette | quiet, m_path.c_str()), FALSE; };
  std::string name;
  // 45 bytes are the header, its zero byte and the name length; fewer could not be read here. A
  // file that has the header but fails the checks below is refused, not retried as the older form.
  if (bytes.size() >= 45 && std::memcmp(bytes.data(), kHeader, kHeaderLength) == 0) {
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 41, 4);
    // Testing length against the size first keeps the unsigned subtraction from wrapping. The rest
    // must hold 40 + 24582 = 46 + 24576 bytes, so a 5-byte name needs a file of at least 24627
    // bytes.
    if (bytes[40] != 0 || length > bytes.size() || bytes.size() - length < kHeaderLength + 24582) return notValid();
    const BYTE* tables = bytes.data() + 46 + length;
    // Copied out because the name length can leave the tables at an odd address, unfit for reading
    // as WORDs.
    WORD curves[3][4096];
    std::memcpy(curves, tables, kTablesSize);
    // All three curves are checked before the target is touched, so an entry out of range changes
    // no channel.
    for (const auto& curve : curves)
      for (WORD v : curve)
        if (v > 4095) return notValid();
    name.assign(reinterpret_cast<const char*>(bytes.data() + 45), length);
    if (target)
      for (int c = 0; c < 3; ++c)
        if (!target->SetCurve(c, curves[c])) return FALSE;
  } else {
    // Without the header, size is the only test; bytes after the first 768 are ignored.
    if (bytes.size() < kOlderSize) return notValid();
    if (target)
      for (int c = 0; c < 3; ++c)
        if (!target->SetCurveFromTable8(c, bytes.data() + 256 * c)) return FALSE;
    name = BaseName(m_path);
  }
  // Reached only on success, so a failed load keeps the earlier name.
  m_name = name;
  return TRUE;
}

BOOL CPaletteFile::Save(CChannelLookupTables* source) {
  if (m_path.empty() || !source) return ReportMessage(kMsgBadWriteParameters), FALSE;
  std::vector<BYTE> bytes;
  try {
    bytes.reserve(46 + m_name.size() + kTablesSize);
    // The extra byte is the terminating zero of the header text, which Load expects at offset 40.
    bytes.insert(bytes.end(), kHeader, kHeader + kHeaderLength + 1);
    const auto length = static_cast<uint32_t>(m_name.size());
    const auto* l = reinterpret_cast<const BYTE*>(&length);
    bytes.insert(bytes.end(), l, l + 4);
    bytes.insert(bytes.end(), m_name.begin(), m_name.end());
    bytes.push_back(0);
    for (int c = 0; c < 3; ++c) {
      WORD table[4096];
      if (!source->GetTable16(c, table, 0)) return FALSE;
      const auto* t = reinterpret_cast<const BYTE*>(table);
      bytes.insert(bytes.end(), t, t + sizeof table);
    }
  } catch (const std::bad_alloc&) {
    return ReportMessage(kMsgLowOnMemory), FALSE;
  }
  // The file must open for reading and writing (made when missing) before
  // the bytes go in whole beside it and replace it.
  HANDLE probe = CreateFileA(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return ReportMessage(kMsgCannotOpen, m_path.c_str()), FALSE;
  // Read before any other call can replace the last error; with OPEN_ALWAYS, ERROR_ALREADY_EXISTS
  // means the file was there before.
  const bool made = GetLastError() != ERROR_ALREADY_EXISTS;
  CloseHandle(probe);
  std::string posix;
  yrel::platform::ToPosixPath(m_path.c_str(), posix);
  if (!yrel::platform::WriteFileAtomically(posix, bytes.data(), bytes.size())) {
    // Removes only the empty file the probe made; a palette that existed before is left in place.
    if (made) DeleteFileA(m_path.c_str());
    return ReportMessage(kMsgCannotWrite, m_path.c_str()), FALSE;
  }
  return TRUE;
}

// ---- presets ----

void BuildPresetPalette(int preset, BYTE red[256], BYTE green[256], BYTE blue[256]) {
  if (preset == 0) {
    for (int i = 0; i < 256; ++i) red[i] = green[i] = blue[i] = static_cast<BYTE>(i);
    // The grey ramp gets marked ends: entry 0 becomes pure blue and entry 255 pure red.
    green[255] = 0;
    blue[0] = 255;
    blue[255] = 0;
  } else if (preset == 1) {
    // Red, green and blue rise one after another. Steps of 3 and 2 alternate, 5 per two entries,
    // so red runs 0, 3, 5, 8 and reaches 255 at entry 102; green starts with 3 at 103 and reaches
    // 255 at 204; blue then climbs by 5 to 255.
    int r = 0, g = 0;
    for (int i = 0; i < 256; ++i) {
      red[i] = static_cast<BYTE>(i <= 102 ? r : 255);
      if (i < 102) r += i % 2 == 0 ? 3 : 2;
      green[i] = static_cast<BYTE>(i <= 102 ? 0 : i <= 204 ? g : 255);
      if (i == 102) g = 3;
      else if (i > 102 && i < 204) g += i % 2 == 0 ? 3 : 2;
      blue[i] = static_cast<BYTE>(i <= 204 ? 0 : 5 * (i - 204));
    }
  } else {
    // Nine colours 32 entries apart, blended linearly. Entry 48 lies halfway between rows 1 and 2
    // and gives (0, 102, 230). Entry 255 uses rows 7 and 8 with f = 31/32, so it ends at red 177,
    // just short of the last row.
    static const int control[9][3] = {{0, 0, 175},   {0, 0, 255},   {0, 205, 205}, {0, 230, 0}, {210, 230, 0},
                                      {250, 240, 0}, {255, 120, 0}, {255, 0, 0},   {175, 0, 0}};
    BYTE* out[3] = {red, green, blue};
    for (int i = 0; i < 256; ++i) {
      const int d = i / 32;
      const double f = i / 32.0 - d;
      for (int k = 0; k < 3; ++k)
        out[k][i] = static_cast<BYTE>(control[d][k] * (1 - f) + control[d + 1][k] * f);
    }
  }
}

namespace {
int SetPreset(CChannelLookupTables* tables, int preset) {
  if (!tables) return 0;
  BYTE rgb[3][256];
  BuildPresetPalette(preset, rgb[0], rgb[1], rgb[2]);
  for (int c = 0; c < 3; ++c)
    if (!tables->SetCurveFromTable8(c, rgb[c])) return 0;
  return 1;
}
}  // namespace

int SetRangeIndicatorPalette(CChannelLookupTables* tables) { return SetPreset(tables, 0); }
int SetGlowScalePalette(CChannelLookupTables* tables) { return SetPreset(tables, 1); }
int SetRainbowPalette(CChannelLookupTables* tables) { return SetPreset(tables, 2); }
