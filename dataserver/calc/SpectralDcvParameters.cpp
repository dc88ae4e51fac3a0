/*
 * Keeps a set of options and eight reference channel slots, and moves it between memory, the
 * profile and a parameter archive. The options are loaded on construction and written back by
 * their own setters, while the slots reach the profile only through SaveToProfile and come back
 * through LoadDyes. Archive traffic runs through Serialize, which picks Write or Read by the
 * archive's direction; the file and binary entry points prepare an archive in text or binary form
 * around it. Write and Read are two halves of one format, so a change to one needs its match in
 * the other.
 */
#include "dataserver/calc/SpectralDcvParameters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/TempFileMapping.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"

namespace {

constexpr DWORD kMsgUnmixingCannotRead = 4426;   // "\"%s\"\nUnable to read from property file."
constexpr DWORD kMsgUnmixingCannotWrite = 4427;  // "\"%s\"\nUnable to write to property file."
// The file mapping's own report of a file it cannot create: "%s\nCan not
// open file." and the system's text.
constexpr DWORD kMsgCannotOpenFile = 0x13100CA5u;

// Passes a BOOL through the archive as a LONG of 0 or 1. When the exchange fails the flag keeps
// its value, so a caller that ignores the result treats the key as optional.
BOOL ExchangeFlag(CParameterArchive& archive, const char* name, BOOL& flag) {
  LONG value = flag ? 1 : 0;
  if (!archive.ExchangeLong(name, value)) return FALSE;
  flag = value ? TRUE : FALSE;
  return TRUE;
}

// Rows a table may claim: each row of `columns` values takes at least two
// bytes per value in the text form and eight in the binary form, so a count
// beyond what the archive's bytes could hold is refused before allocating.
bool RowsFit(const CParameterArchive& archive, LONG rows, int columns) {
  // The sign is tested before the cast, and the product is formed in 64 bits: 2147483647 rows of
  // two columns would need 8589934588 bytes, more than 32 bits can hold. The factor 2 is the
  // smaller need of the two forms, so the test never refuses a table that is really there; 100
  // rows of two columns ask for 400 bytes.
  return rows >= 0 && static_cast<unsigned long long>(rows) * 2u * static_cast<unsigned>(columns) <= archive.GetSize();
}

// A spectrum in one profile line: "%.9lf " per value.
std::string FormatValues(const std::vector<double>& values) {
  std::string text;
  char number[64];
  for (double v : values) {
    // Nine decimals hold a wavelength in metres to the whole nanometre: 5.2e-7 is written as
    // "0.000000520 ". The blank after the last value does no harm on reading, because ParseValues
    // stops when no number follows a separator.
    std::snprintf(number, sizeof number, "%.9lf ", v);
    text += number;
  }
  return text;
}

// A number list: the first number (blanks before it skipped), then each
// number behind the next comma, semicolon or blank; the list ends, keeping
// the numbers so far, where no separator follows or the next does not parse.
bool ParseValues(const char* text, std::vector<double>& out) {
  out.clear();
  if (!text) return true;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  // Text that does not start with a number gives an empty list and still counts as success, as
  // does a null pointer.
  if (end == text) return true;
  for (;;) {
    // The list is cut here with its first 4096 values kept. LoadDyes does not look at the result,
    // so it goes on with the shortened list.
    if (out.size() >= 4096) return false;
    out.push_back(v);
    // The search skips whatever stands between a number and the next separator, so "1.5nm; 2"
    // gives 1.5 and 2. Two commas in a row end the list: "1,,2" gives 1 alone, because no number
    // starts at the second comma.
    const char* separator = std::strpbrk(end, ",; ");
    if (!separator) break;
    const char* next = separator + 1;
    v = std::strtod(next, &end);
    if (end == next) break;
  }
  return true;
}

// A dye slot's profile keys are numbered from 1.
long ProfileNumber(int slot) { return static_cast<long>(slot) + 1; }

}  // namespace

CSpectralDcvParameters::CSpectralDcvParameters() {
  // The other five slots keep the white of SpectralDcvChannel. LoadDyes later passes these colours
  // as the defaults for its colour keys, so they must be set before it runs.
  m_channels[0].color = RGB(255, 0, 0);
  m_channels[1].color = RGB(0, 255, 0);
  m_channels[2].color = RGB(0, 0, 255);
  // The options as the profile has them; the dye slots only on request.
  LoadOptions();
}

void CSpectralDcvParameters::LoadFromProfile() {
  LoadOptions();
  LoadDyes();
}

void CSpectralDcvParameters::LoadOptions() {
  // The numbers after each key are the default, the lowest and the highest value. The limits -1 to
  // 1000 and 2 to 8 appear again in the setters and in Read; change them together.
  m_background = GetProfileLong(kSection, "Background", 0, -1, 1000);
  m_autoscale = GetProfileLong(kSection, "Autoscale", 0, 0, 1);
  m_residuals = GetProfileLong(kSection, "Residuals", 0, 0, 1);
  m_ignoreNeg = GetProfileLong(kSection, "IgnoreNeg", 0, 0, 1);
  m_askForBackground = GetProfileLong(kSection, "AskForBackground", 0, 0, 1);
  m_ace = GetProfileLong(kSection, "ACE", 0, 0, 1);
  m_aceNumberChannels = GetProfileLong(kSection, "ACENumberChannels", 2, 2, 8);
  m_maskOver = GetProfileLong(kSection, "MaskOverexposured", 1, 0, 1);
  m_maskUnder = GetProfileLong(kSection, "MaskUnderexposured", 1, 0, 1);
}

void CSpectralDcvParameters::LoadDyes() {
  for (int i = 0; i < kMaxChannels; ++i) {
    SpectralDcvChannel& channel = m_channels[static_cast<size_t>(i)];
    CSafeString key, text;
    const long number = ProfileNumber(i);
    key.Format("Color%ld", number);
    // Colour, enabled flag and dye name pass the slot's present value as the default, so what the
    // slot already holds stands in for a missing key. The two number lists pass an empty text
    // instead, which ParseValues turns into an empty list.
    channel.color = static_cast<COLORREF>(GetProfileLong(kSection, key, static_cast<long>(channel.color), 0, 0xFFFFFF));
    key.Format("Enabled%ld", number);
    channel.enabled = GetProfileLong(kSection, key, channel.enabled, 0, 1) ? TRUE : FALSE;
    key.Format("Dye%ld", number);
    if (GetProfileStringValue(text, kSection, key, channel.dye)) channel.dye = text;
    key.Format("Intensity%ld", number);
    if (GetProfileStringValue(text, kSection, key, "")) ParseValues(text, channel.intensities);
    key.Format("Wavelength%ld", number);
    if (GetProfileStringValue(text, kSection, key, "")) ParseValues(text, channel.wavelengths);
  }
}

// Writes all eight slots, disabled ones too, so the entries of a slot switched off since the last
// save are replaced as well. Beam splitter, objective and excitation have no profile key here and
// are stored only through the archive.
void CSpectralDcvParameters::SaveToProfile() const {
  for (int i = 0; i < kMaxChannels; ++i) {
    const SpectralDcvChannel& channel = m_channels[static_cast<size_t>(i)];
    CSafeString key;
    const long number = ProfileNumber(i);
    key.Format("Color%ld", number);
    WriteProfileLong(kSection, key, static_cast<long>(channel.color));
    key.Format("Enabled%ld", number);
    WriteProfileLong(kSection, key, channel.enabled ? 1 : 0);
    key.Format("Dye%ld", number);
    WriteProfileStringValue(kSection, key, channel.dye);
    key.Format("Intensity%ld", number);
    WriteProfileStringValue(kSection, key, FormatValues(channel.intensities).c_str());
    key.Format("Wavelength%ld", number);
    WriteProfileStringValue(kSection, key, FormatValues(channel.wavelengths).c_str());
  }
}

BOOL CSpectralDcvParameters::ReadBinary(const BYTE* bytes, size_t size) {
  // The upper limit keeps the cast to DWORD below from cutting the size.
  if (!bytes || size == 0 || size > 0x7FFFFFFFu) return FALSE;
  CParameterArchive archive;
  archive.SetTextForm(FALSE);
  archive.StartReading();
  if (!archive.SetBuffer(bytes, static_cast<DWORD>(size))) return FALSE;
  return Serialize(archive);
}

void CSpectralDcvParameters::SetBackground(LONG channel) {
  // The member is set first and then written, so the profile receives the clamped number: 2000 is
  // kept and stored as 1000.
  m_background = std::clamp<LONG>(channel, -1, 1000);
  WriteProfileLong(kSection, "Background", m_background);
}
void CSpectralDcvParameters::SetAutoscale(BOOL on) {
  // Any non-zero BOOL becomes 1, which fits the 0 to 1 range that LoadOptions asks for; the other
  // flag setters do the same.
  m_autoscale = on ? TRUE : FALSE;
  WriteProfileLong(kSection, "Autoscale", m_autoscale);
}
void CSpectralDcvParameters::SetResiduals(BOOL on) {
  m_residuals = on ? TRUE : FALSE;
  WriteProfileLong(kSection, "Residuals", m_residuals);
}
void CSpectralDcvParameters::SetIgnoreNeg(BOOL on) {
  m_ignoreNeg = on ? TRUE : FALSE;
  WriteProfileLong(kSection, "IgnoreNeg", m_ignoreNeg);
}
void CSpectralDcvParameters::SetAskForBackground(BOOL on) {
  m_askForBackground = on ? TRUE : FALSE;
  WriteProfileLong(kSection, "AskForBackground", m_askForBackground);
}
void CSpectralDcvParameters::SetAce(BOOL on) {
  m_ace = on ? TRUE : FALSE;
  WriteProfileLong(kSection, "ACE", m_ace);
}
void CSpectralDcvParameters::SetAceNumberChannels(LONG count) {
  m_aceNumberChannels = std::clamp<LONG>(count, 2, 8);
  WriteProfileLong(kSection, "ACENumberChannels", m_aceNumberChannels);
}
void CSpectralDcvParameters::SetMaskOverexposured(BOOL on) {
  // GetExposureMasks hands this flag out as ignoreUnderexposed and its counterpart below as
  // ignoreOverexposed. Swapping the keys here would reverse the meaning of settings already
  // stored.
  m_maskOver = on ? TRUE : FALSE;
  WriteProfileLong(kSection, "MaskOverexposured", m_maskOver);
}
void CSpectralDcvParameters::SetMaskUnderexposured(BOOL on) {
  m_maskUnder = on ? TRUE : FALSE;
  WriteProfileLong(kSection, "MaskUnderexposured", m_maskUnder);
}

SpectralDcvChannel* CSpectralDcvParameters::Channel(int index) {
  return index >= 0 && index < kMaxChannels ? &m_channels[static_cast<size_t>(index)] : nullptr;
}

const SpectralDcvChannel* CSpectralDcvParameters::Channel(int index) const {
  return index >= 0 && index < kMaxChannels ? &m_channels[static_cast<size_t>(index)] : nullptr;
}

COLORREF CSpectralDcvParameters::GetColor(int slot) const {
  if (slot < 0) return 0;
  if (slot < kMaxChannels) return m_channels[static_cast<size_t>(slot)].color;
  return RGB(255, 255, 255);
}

void CSpectralDcvParameters::SetColor(int slot, COLORREF rgb) {
  if (SpectralDcvChannel* c = Channel(slot)) c->color = rgb;
}

BOOL CSpectralDcvParameters::SetColorFilled(int slot, COLORREF rgb) {
  // Every slot below has its colour already: the slots are a fixed table.
  if (!Channel(slot)) return FALSE;
  SetColor(slot, rgb);
  return TRUE;
}

BOOL CSpectralDcvParameters::GetEnabled(int slot) const {
  const SpectralDcvChannel* c = Channel(slot);
  return c && c->enabled ? TRUE : FALSE;
}

void CSpectralDcvParameters::SetEnabled(int slot, BOOL on) {
  if (SpectralDcvChannel* c = Channel(slot)) c->enabled = on ? TRUE : FALSE;
}

BOOL CSpectralDcvParameters::HasSpectrum(int slot) const {
  const SpectralDcvChannel* c = Channel(slot);
  // A disabled slot counts as having no spectrum even when both lists are filled.
  return c && !c->intensities.empty() && !c->wavelengths.empty() && c->enabled ? TRUE : FALSE;
}

int CSpectralDcvParameters::GetComponentCount() const {
  // With extraction on, the slots are not looked at. Otherwise, if slots 0, 1 and 2 have spectra
  // and a background dye is asked for in slot 1, the count is 2.
  if (m_ace) return static_cast<int>(m_aceNumberChannels);
  int count = 0;
  for (int s = 0; s < kMaxChannels; ++s)
    if (IsComponentSlot(s)) ++count;
  return count;
}

std::vector<BYTE> CSpectralDcvParameters::BinaryBlock() {
  CParameterArchive archive;
  archive.SetTextForm(FALSE);
  archive.StartWriting();
  if (!Serialize(archive)) return {};
  DWORD length = 0;
  // CopyBuffer hands over a block that the caller has to release with std::free. The exception is
  // caught below so that the release is reached when the vector cannot be filled; the result is
  // then empty, as on the other failures.
  BYTE* bytes = archive.CopyBuffer(&length);
  if (!bytes) return {};
  std::vector<BYTE> block;
  try {
    block.assign(bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    block.clear();
  }
  std::free(bytes);
  return block;
}

// Write announces this number as "NumberChannels" and skips slots by the same flag, so the count
// agrees with the channel blocks that follow it.
int CSpectralDcvParameters::GetEnabledCount() const {
  return static_cast<int>(std::count_if(m_channels.begin(), m_channels.end(),
                                        [](const SpectralDcvChannel& c) { return c.enabled != FALSE; }));
}

BOOL CSpectralDcvParameters::Serialize(CParameterArchive& archive) {
  if (archive.IsWriting()) return Write(archive);
  // Reading fills a copy, kept only when the whole set was read.
  CSpectralDcvParameters scratch(*this);
  if (!scratch.Read(archive)) return FALSE;
  return CopyFrom(scratch);
}

BOOL CSpectralDcvParameters::CopyFrom(const CSpectralDcvParameters& other) {
  if (&other == this) return TRUE;
  m_background = other.m_background;
  m_autoscale = other.m_autoscale;
  m_residuals = other.m_residuals;
  m_ignoreNeg = other.m_ignoreNeg;
  m_askForBackground = other.m_askForBackground;
  m_ace = other.m_ace;
  m_maskOver = other.m_maskOver;
  m_maskUnder = other.m_maskUnder;
  m_aceNumberChannels = other.m_aceNumberChannels;
  // The options above are plain values whose copying cannot fail; the slots own lists that may
  // need memory.
  try {
    for (int slot = 0; slot < kMaxChannels; ++slot) m_channels[slot] = other.m_channels[slot];
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CSpectralDcvParameters::Write(CParameterArchive& archive) {
  double version = 1.0;
  archive.ExchangeDouble(kFileHeader, version, 3, 1.0, nullptr);  // optional
  LONG blockVersion = kVersion;
  // Values joined in these conditions are required and end the exchange when they fail. Those
  // exchanged in statements of their own are optional, and their results are ignored; Read draws
  // the same line.
  if (!archive.BeginBlock("Flags", blockVersion) || !ExchangeFlag(archive, "Autoscale", m_autoscale) ||
      !ExchangeFlag(archive, "Residuals", m_residuals) || !ExchangeFlag(archive, "IgnoreNegative", m_ignoreNeg))
    return FALSE;
  ExchangeFlag(archive, "AskForBackground", m_askForBackground);
  archive.ExchangeLong("Background", m_background);
  ExchangeFlag(archive, "Ace", m_ace);
  archive.ExchangeLong("AceNumberChannels", m_aceNumberChannels);
  ExchangeFlag(archive, "MaskOverexposured", m_maskOver);
  ExchangeFlag(archive, "MaskUnderexposured", m_maskUnder);
  // Set again before each block, so that every block starts from kVersion whatever the call before
  // left in the variable.
  blockVersion = kVersion;
  LONG count = GetEnabledCount();
  if (!archive.EndBlock() || !archive.BeginBlock("Channels", blockVersion) ||
      !archive.ExchangeLong("NumberChannels", count))
    return FALSE;
  LONG number = 0;
  for (SpectralDcvChannel& channel : m_channels) {
    // Disabled slots are left out and the rest are numbered without gaps. With only slots 0 and 3
    // enabled, the blocks are Channel1 and Channel2, and Read puts them into slots 0 and 1.
    if (!channel.enabled) continue;
    CSafeString name;
    blockVersion = kVersion;
    if (!name.Format("Channel%ld", static_cast<long>(++number)) || !archive.BeginBlock(name, blockVersion)) return FALSE;
    ULONG color = channel.color;
    // Both columns of the table share one row count, so the longer list is trimmed to the shorter:
    // 12 intensities and 10 wavelengths leave 10 of each. This alters the set itself, which is one
    // reason why saving is not const.
    LONG rows = static_cast<LONG>(std::min(channel.intensities.size(), channel.wavelengths.size()));
    channel.intensities.resize(static_cast<size_t>(rows));
    channel.wavelengths.resize(static_cast<size_t>(rows));
    LONG excitations = static_cast<LONG>(channel.excitation.size());
    // The key spellings, "IntensityWavelengtArray" and "ExcitaionArray" among them, belong to the
    // format. Correcting them on one side only would stop Read from finding what Write stored.
    if (!archive.ExchangeULong("Color", color) || !archive.ExchangeString("Dye", channel.dye) ||
        !archive.ExchangeString("MainBeamSplitter", channel.beamSplitter) ||
        !archive.ExchangeString("Objective", channel.objective) || !archive.ExchangeLong("ArraySize", rows) ||
        !archive.ExchangeTable("IntensityWavelengtArray", 2, rows, channel.intensities.data(), 5, 1.0,
                               channel.wavelengths.data(), 2, 1e9) ||
        !archive.ExchangeLong("ExcitaionArraySize", excitations) ||
        !archive.ExchangeTable("ExcitaionArray", 1, excitations, channel.excitation.data(), 2, 1e9) ||
        !archive.EndBlock())
      return FALSE;
  }
  return archive.EndBlock();
}

BOOL CSpectralDcvParameters::Read(CParameterArchive& archive) {
  double version = 1.0;
  archive.ExchangeDouble(kFileHeader, version, 3, 1.0, nullptr);  // not required, not checked
  LONG blockVersion = kVersion;
  if (!archive.BeginBlock("Flags", blockVersion) || !ExchangeFlag(archive, "Autoscale", m_autoscale) ||
      !ExchangeFlag(archive, "Residuals", m_residuals) || !ExchangeFlag(archive, "IgnoreNegative", m_ignoreNeg))
    return FALSE;
  ExchangeFlag(archive, "AskForBackground", m_askForBackground);
  LONG value = m_background;
  // Goes through a local variable, so the member changes only when the key was read, and then
  // within its limits: 5000 becomes 1000.
  if (archive.ExchangeLong("Background", value)) m_background = std::clamp<LONG>(value, -1, 1000);
  ExchangeFlag(archive, "Ace", m_ace);
  value = m_aceNumberChannels;
  if (archive.ExchangeLong("AceNumberChannels", value)) m_aceNumberChannels = std::clamp<LONG>(value, 2, 8);
  ExchangeFlag(archive, "MaskOverexposured", m_maskOver);
  ExchangeFlag(archive, "MaskUnderexposured", m_maskUnder);
  blockVersion = kVersion;
  LONG count = 0;
  // The count is used below as an index into the eight slots, so a larger or negative one is
  // refused before any slot is touched.
  if (!archive.EndBlock() || !archive.BeginBlock("Channels", blockVersion) ||
      !archive.ExchangeLong("NumberChannels", count) || count < 0 || count > kMaxChannels)
    return FALSE;
  // Slots past the count are only switched off; their colours, names and lists stay as they were.
  for (int i = 0; i < kMaxChannels; ++i) m_channels[static_cast<size_t>(i)].enabled = i < count ? TRUE : FALSE;
  for (LONG k = 1; k <= count; ++k) {
    SpectralDcvChannel& channel = m_channels[static_cast<size_t>(k - 1)];
    CSafeString name;
    blockVersion = kVersion;
    if (!name.Format("Channel%ld", static_cast<long>(k)) || !archive.BeginBlock(name, blockVersion)) return FALSE;
    ULONG color = channel.color;
    LONG rows = 0, excitations = 0;
    // The row count comes from the archive, so RowsFit has to pass before the lists are sized by
    // it.
    if (!archive.ExchangeULong("Color", color) || !archive.ExchangeString("Dye", channel.dye) ||
        !archive.ExchangeString("MainBeamSplitter", channel.beamSplitter) ||
        !archive.ExchangeString("Objective", channel.objective) || !archive.ExchangeLong("ArraySize", rows) ||
        !RowsFit(archive, rows, 2))
      return FALSE;
    channel.color = static_cast<COLORREF>(color);
    // The lists get their full length first, because ExchangeTable is given bare pointers and
    // cannot grow them.
    channel.intensities.assign(static_cast<size_t>(rows), 0.0);
    channel.wavelengths.assign(static_cast<size_t>(rows), 0.0);
    if (!archive.ExchangeTable("IntensityWavelengtArray", 2, rows, channel.intensities.data(), 5, 1.0,
                               channel.wavelengths.data(), 2, 1e9) ||
        !archive.ExchangeLong("ExcitaionArraySize", excitations) || !RowsFit(archive, excitations, 1))
      return FALSE;
    // Sized after its own RowsFit test, for the same reason as the two lists above.
    channel.excitation.assign(static_cast<size_t>(excitations), 0.0);
    if (!archive.ExchangeTable("ExcitaionArray", 1, excitations, channel.excitation.data(), 2, 1e9) ||
        !archive.EndBlock())
      return FALSE;
  }
  return archive.EndBlock();
}

BOOL CSpectralDcvParameters::LoadFromFile(const char* path) {
  if (!path) return FALSE;
  CTempFileMapping file;
  const void* bytes = file.Open(path, TRUE, FALSE, FALSE, FALSE, 0, 0, FALSE);
  if (!bytes) return FALSE;  // reported by the mapping
  // Checked before the length is narrowed to DWORD for SetBuffer.
  if (file.GetLength() > 0x7FFFFFFFu) {
    ReportSystemResourcesError(kMsgUnmixingCannotRead, path);
    return FALSE;
  }
  CParameterArchive archive;
  archive.SetTextForm(TRUE);
  archive.StartReading();
  if (!archive.SetBuffer(bytes, static_cast<DWORD>(file.GetLength()))) {
    ReportOutOfMemory();
    return FALSE;
  }
  // The mapping is closed before the text is parsed, which holds only as long as SetBuffer keeps a
  // copy of its own.
  file.Close();
  // Only this call can change the set, and it does so after a complete read; the returns above
  // leave it as it was.
  if (!Serialize(archive)) {
    ReportSystemResourcesError(kMsgUnmixingCannotRead, path);
    return FALSE;
  }
  return TRUE;
}

BOOL CSpectralDcvParameters::SaveToFile(const char* path) {
  if (!path) return FALSE;
  CParameterArchive archive;
  archive.SetTextForm(TRUE);
  archive.StartWriting();
  // The whole text is made in memory first, so a failed exchange returns before the file is
  // touched.
  if (!Serialize(archive)) {
    ReportSystemResourcesError(kMsgUnmixingCannotWrite, path);
    return FALSE;
  }
  DWORD length = 0;
  BYTE* text = archive.CopyBuffer(&length);
  if (!text) {
    ReportOutOfMemory();
    return FALSE;
  }
  // The text form's copy ends with the zero byte the file keeps after its
  // last line.
  std::string posix;
  // The path is converted first, and nothing is written when that fails. The text is released on
  // both outcomes before the result is judged.
  const bool saved = yrel::platform::ToPosixPath(path, posix) && yrel::platform::WriteFileAtomically(posix, text, length);
  std::free(text);
  if (!saved) {
    yrel::platform::SetLastErrorFromErrno();
    ReportMessage(kMsgCannotOpenFile, path);
    return FALSE;
  }
  return TRUE;
}
