/*
 * Holds the parameter set in memory and moves it between the profile and the calibration file. A
 * single serializer, SerializeCalibration, runs in both directions: the archive's mode decides
 * whether each Exchange helper writes the member or reads and checks it, so the order of calls is
 * the file format. Writing goes from the serializer through CalibrationFileBytes, which adds
 * header and length, to an atomic file write. Reading goes from the file through
 * ParseCalibrationBytes, which serializes into a copy and takes it over at the end. The profile
 * path uses the same ranges, from kValues and the table keys, but does not touch images or
 * overlay.
 */
#include "dataserver/calc/IonConcentrationParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dataserver/calc/ProfileValueTable.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/ScopedFileHandle.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/FileApi.h"
#include "platform/base/PathLayer.h"

namespace {

constexpr DWORD kMsgCannotOpen = 0x13100000u | 3237;   // "%s\nCan not open file."
constexpr DWORD kMsgCannotRead = 0x13100000u | 4385;   // "%s\nUnable to read from calibration file."
constexpr DWORD kMsgNotCalibration = 0x13000000u | 4386;  // "%s\nis not a valid calibration file."
constexpr DWORD kMsgOverlayTooLarge = 0x13000000u | 5106;  // "The calibration regions are too large to be saved in a calibration file."
constexpr size_t kHeaderSize = sizeof(kCalibrationFileHeader);
// The header's 57 bytes with its NUL plus a 4-byte length: the archive bytes start at offset 61.
constexpr size_t kPrefixSize = kHeaderSize + 4;
constexpr LONG kBlockVersion = 0x10000;
// Bounds both sides of a plane, so a plane has at most 2^30 samples and its 2^31 bytes still fit
// the DWORD length in ExchangePlane.
constexpr int kMaxImageSide = 32768;

// Each row gives the profile key, then default, minimum and maximum. The rows are indexed by the
// Value enum, so a new value must be put at the same position in both.
const ProfileValue kValues[] = {
    {"Ratio", 0, 0, 1, 0},           {"Image", 0, 0, 1, 0},          {"Fit", 0, 0, 3, 0},
    {"Background", 0, 0, 1, 0},      {"Unit", 0, 0, 1, 0},           {"FitType", 0, 0, 5, 0},
    {"SingleFmin", 0, 0, 4096, 4},   {"SingleFmax", 255, 0, 4096, 4}, {"SingleKd", 1, 0, 1000, 4},
    {"RatioFmin2", 20, 0, 4096, 4},  {"RatioFmax1", 200, 0, 4096, 4}, {"RatioFmax2", 200, 0, 4096, 4},
    {"RatioRmin", 0.2, 0, 1000, 4},  {"RatioRmax", 4, 0, 1000, 4},   {"RatioKd", 1, 0, 1000, 4},
    {"MinConc", 0.2, 0, 1e6, 4},     {"MaxConc", 3, 0, 1e6, 4},
};
// Catches a missing or surplus row, but not two rows in the wrong order.
static_assert(sizeof kValues / sizeof kValues[0] == CIonConcentrationParameters::kValueCount);

// The profile rows of one table: size, then per line use, concentration and value.
struct TableKeys {
  const char* size;
  const char* use;
  const char* concentration;
  const char* value;
  // Upper limit of a line's value, 4096 for intensities and 1000 for ratios; the profile and the
  // archive both use it.
  double valueMaximum;
};
const TableKeys kSingleKeys{"SingleArraySize", "UseSingle%ld", "ConcSingle%ld", "IntensSingle%ld", 4096};
const TableKeys kRatioKeys{"RatioArraySize", "UseRatio%ld", "ConcRatio%ld", "Ratio%ld", 1000};

std::string Key(const char* format, size_t line) {
  char key[48];
  std::snprintf(key, sizeof key, format, static_cast<long>(line));
  return key;
}

// Replaces the whole table. The size is read first because it decides how many line keys are asked
// for; a line without stored values gets use 0, concentration 1 and value 1.
void ReadTable(const TableKeys& keys, std::vector<IonCalibrationLine>& table) {
  const int size = static_cast<int>(ReadProfileValue(
      CIonConcentrationParameters::kSection, ProfileValue{keys.size, 2, 2, CIonConcentrationParameters::kMaxTableSize, 0}));
  table.assign(static_cast<size_t>(size), IonCalibrationLine{});
  for (size_t i = 0; i < table.size(); ++i) {
    const char* s = CIonConcentrationParameters::kSection;
    // The temporary string from Key lives until the end of the full statement, so the pointer in
    // the row stays valid during the call.
    table[i].use = static_cast<int>(ReadProfileValue(s, ProfileValue{Key(keys.use, i).c_str(), 0, 0, 1, 0}));
    table[i].concentration = ReadProfileValue(s, ProfileValue{Key(keys.concentration, i).c_str(), 1, 0, 1000, 4});
    table[i].value = ReadProfileValue(s, ProfileValue{Key(keys.value, i).c_str(), 1, 0, keys.valueMaximum, 4});
  }
}

// Must use the same keys and ranges as ReadTable. Keys of lines beyond the current size are not
// removed; the stored size keeps ReadTable from reaching them.
int WriteTable(const TableKeys& keys, const std::vector<IonCalibrationLine>& table) {
  const char* s = CIonConcentrationParameters::kSection;
  int ok = WriteProfileValue(s, ProfileValue{keys.size, 2, 2, CIonConcentrationParameters::kMaxTableSize, 0},
                             static_cast<double>(table.size()));
  // The results are combined with &=, so a failed row does not stop the later ones from being
  // written.
  for (size_t i = 0; i < table.size(); ++i) {
    ok &= WriteProfileValue(s, ProfileValue{Key(keys.use, i).c_str(), 0, 0, 1, 0}, table[i].use);
    ok &= WriteProfileValue(s, ProfileValue{Key(keys.concentration, i).c_str(), 1, 0, 1000, 4},
                            table[i].concentration);
    ok &= WriteProfileValue(s, ProfileValue{Key(keys.value, i).c_str(), 1, 0, keys.valueMaximum, 4}, table[i].value);
  }
  return ok;
}

// The range is tested on reading only, and after the value has been stored. A refused value is
// therefore already in the caller's variable, which is why parsing works on a copy of the set.
BOOL ExchangeDouble(CParameterArchive& a, double& value, double minimum, double maximum) {
  if (!a.ExchangeBinaryDouble(value)) return FALSE;
  // A read value must be a number inside its range.
  return a.IsWriting() || (std::isfinite(value) && value >= minimum && value <= maximum);
}

// Bytes of one binary item: tag, size and data.
constexpr size_t kIntItem = 12, kDoubleItem = 16, kBytesItemHeader = 8;

// One table of the given length: per line its use flag, concentration and value.
BOOL ExchangeTable(CParameterArchive& a, std::vector<IonCalibrationLine>& table, int size, double valueMaximum) {
  // One line takes 12 + 2 * 16 = 44 bytes, so a table of 100 lines needs 4400 unread bytes. When
  // writing, size is not used: the table's own length decides.
  if (!a.IsWriting()) {
    // Every line must be in the bytes left before the table is sized for it.
    if (size < CIonConcentrationParameters::kMinTableSize || size > CIonConcentrationParameters::kMaxTableSize ||
        static_cast<size_t>(size) * (kIntItem + 2 * kDoubleItem) > a.GetUnreadSize())
      return FALSE;
    table.assign(static_cast<size_t>(size), IonCalibrationLine{});
  }
  for (IonCalibrationLine& line : table)
    if (!a.ExchangeBinaryInt(line.use) || !ExchangeDouble(a, line.concentration, 0, 1000) ||
        !ExchangeDouble(a, line.value, 0, valueMaximum))
      return FALSE;
  return TRUE;
}

// One plane: its samples per line and lines, then its 16-bit samples. On
// reading, a 12-bit capture is known by a sample above 255.
BOOL ExchangePlane(CParameterArchive& a, IonCalibrationImage& image) {
  // Samples per line come first in the archive and rows second; swapping the two calls would
  // transpose the planes of existing files.
  int second = image.samples, first = image.rows;
  if (!a.ExchangeBinaryInt(second) || !a.ExchangeBinaryInt(first)) return FALSE;
  if (!a.IsWriting()) {
    if (first < 0 || second < 0 || first > kMaxImageSide || second > kMaxImageSide) return FALSE;
    // Both factors are widened before multiplying, so 32768 * 32768 does not overflow an int.
    const size_t count = static_cast<size_t>(first) * static_cast<size_t>(second);
    // The samples must be in the bytes left before anything is allocated for them.
    if (count * 2 + kBytesItemHeader > a.GetUnreadSize()) return FALSE;
    // The shape is stored only after the checks, together with a buffer of the matching size, so
    // that values.size() equals rows * samples.
    image.rows = first, image.samples = second;
    image.values.assign(count, 0);
  } else if (image.values.size() != static_cast<size_t>(first) * static_cast<size_t>(second)) {
    return FALSE;
  }
  // The length is in bytes, two per sample: 512 samples by 2 rows make 2048.
  if (!a.ExchangeBinaryBytes(image.values.data(), static_cast<DWORD>(image.values.size() * 2))) return FALSE;
  if (!a.IsWriting())
    image.is12Bit = std::any_of(image.values.begin(), image.values.end(), [](std::int16_t v) { return v > 255; });
  return TRUE;
}

// The index list (none kept: an empty one) and the planes of one image list.
BOOL ExchangeImageList(CParameterArchive& a, std::vector<IonCalibrationImage>& list) {
  // Writes a count of 0 and an empty bytes item. On reading, a list that is present is read into a
  // throwaway buffer, which moves the archive on to the plane count.
  int indices = 0;
  if (!a.ExchangeBinaryInt(indices)) return FALSE;
  if (!a.IsWriting() && (indices < 0 || static_cast<size_t>(indices) + kBytesItemHeader > a.GetUnreadSize()))
    return FALSE;
  std::vector<BYTE> skipped(static_cast<size_t>(indices));
  if (!a.ExchangeBinaryBytes(skipped.data(), static_cast<DWORD>(skipped.size()))) return FALSE;
  int count = static_cast<int>(list.size());
  if (!a.ExchangeBinaryInt(count)) return FALSE;
  if (!a.IsWriting()) {
    // Each plane takes at least its two sizes and its bytes item's header.
    if (count < 0 || count > CIonConcentrationParameters::kMaxTableSize ||
        static_cast<size_t>(count) * (2 * kIntItem + kBytesItemHeader) > a.GetUnreadSize())
      return FALSE;
    // The old images are dropped here; the loop below then fills the new, empty ones. The check
    // above asks for 2 * 12 + 8 = 32 bytes per plane, so a count of 10 needs at least 320 unread
    // bytes.
    list.assign(static_cast<size_t>(count), IonCalibrationImage{});
  }
  for (IonCalibrationImage& image : list)
    if (!ExchangePlane(a, image)) return FALSE;
  return TRUE;
}

// The limit images of a list as the planes of one image list, and back.
BOOL ExchangeLimitPair(CParameterArchive& a, IonCalibrationImage (&pair)[2]) {
  // The pair goes through a temporary list so that limit images and table images share one archive
  // layout.
  std::vector<IonCalibrationImage> list;
  if (a.IsWriting()) list.assign(std::begin(pair), std::end(pair));
  if (!ExchangeImageList(a, list)) return FALSE;
  // Planes past the second are read but dropped, and a limit without a plane becomes an empty
  // image, for which IsStored is false.
  if (!a.IsWriting())
    for (size_t h = 0; h < 2; ++h) pair[h] = h < list.size() ? list[h] : IonCalibrationImage{};
  return TRUE;
}

// Stores a whole-number setting as an int although m_values holds doubles. Unlike ExchangeDouble,
// it leaves the value untouched when the number read is outside 0 to maximum.
BOOL ExchangeFlag(CParameterArchive& a, double& value, double maximum) {
  int whole = static_cast<int>(value);
  if (!a.ExchangeBinaryInt(whole)) return FALSE;
  if (a.IsWriting()) return TRUE;
  if (whole < 0 || whole > maximum) return FALSE;
  value = whole;
  return TRUE;
}

}  // namespace

CIonConcentrationParameters::CIonConcentrationParameters() {
  for (int i = 0; i < kValueCount; ++i) m_values[i] = kValues[i].defaultValue;
  // As an empty profile gives them: two lines each, not in use.
  m_singleTable.assign(2, IonCalibrationLine{0, 1.0, 1.0});
  m_ratioTable.assign(2, IonCalibrationLine{0, 1.0, 1.0});
}

// Clamps instead of refusing: 5000 for kSingleFmax is stored as 4096.
void CIonConcentrationParameters::Set(Value value, double v) {
  const ProfileValue& row = kValues[value];
  m_values[value] = std::clamp(v, row.minimum, row.maximum);
}

// Shrinking drops the last lines. Lines added by growing have use 1 from the struct's default,
// unlike those of the constructor, which start with use 0. A size of 1 becomes 2.
void CIonConcentrationParameters::SetTableSize(BOOL ratiometric, int size) {
  Table(ratiometric).resize(static_cast<size_t>(std::clamp(size, kMinTableSize, kMaxTableSize)));
}

// Images, overlay, and the background and preview positions are not in the profile and keep their
// present state.
void CIonConcentrationParameters::LoadFromProfile() {
  ReadProfileValues(kSection, kValues, m_values);
  ReadTable(kSingleKeys, m_singleTable);
  ReadTable(kRatioKeys, m_ratioTable);
}

// Nonzero only if every row was written; a failure in one part does not keep the others from being
// tried.
int CIonConcentrationParameters::SaveToProfile() const {
  int ok = WriteProfileValues(kSection, kValues, m_values);
  ok &= WriteTable(kSingleKeys, m_singleTable);
  ok &= WriteTable(kRatioKeys, m_ratioTable);
  return ok;
}

// Reads or writes the blocks IonConcentrationProperties, Overlay and Images in this order. A
// failed read leaves the members partly overwritten, so a caller that must keep the old set has to
// read into a copy, as ParseCalibrationBytes does.
BOOL CIonConcentrationParameters::SerializeCalibration(CParameterArchive& a) {
  auto value = [&](Value v) { return ExchangeDouble(a, m_values[v], kValues[v].minimum, kValues[v].maximum); };
  LONG version = kBlockVersion;
  if (!a.BeginBlock("IonConcentrationProperties", version) || (!a.IsWriting() && (version & 1))) return FALSE;
  // These come first because later steps branch on them: kFit chooses which wavelength limit
  // follows, and kImage, kRatio and kFit decide what the Images block holds.
  for (Value v : {kRatio, kImage, kFit, kBackground, kUnit})
    if (!ExchangeFlag(a, m_values[v], kValues[v].maximum)) return FALSE;
  for (Value v : {kMinConc, kMaxConc, kSingleFmin, kSingleFmax, kSingleKd})
    if (!value(v)) return FALSE;
  // Unmixing keeps the first wavelength's maximum, every other method the second's minimum.
  if (!value(m_values[kFit] == 2 ? kRatioFmax1 : kRatioFmin2)) return FALSE;
  for (Value v : {kRatioFmax2, kRatioRmin, kRatioRmax, kRatioKd})
    if (!value(v)) return FALSE;
  // When writing, these are the present lengths; when reading, the archive overwrites them and
  // ExchangeTable checks them before sizing the tables.
  int sizes[2] = {static_cast<int>(m_singleTable.size()), static_cast<int>(m_ratioTable.size())};
  if (!a.ExchangeBinaryInt(sizes[0]) || !a.ExchangeBinaryInt(sizes[1]) ||
      !ExchangeFlag(a, m_values[kFitType], kValues[kFitType].maximum))
    return FALSE;
  if (!ExchangeTable(a, m_singleTable, sizes[0], kSingleKeys.valueMaximum) ||
      !ExchangeTable(a, m_ratioTable, sizes[1], kRatioKeys.valueMaximum) || !a.EndBlock())
    return FALSE;

  // Set again for each block, because on reading the variable holds the version of the block
  // before. A version read with its lowest bit set is refused.
  version = kBlockVersion;
  if (!a.BeginBlock("Overlay", version) || (!a.IsWriting() && (version & 1))) return FALSE;
  // The flag tells the reader whether a blob follows, so an empty overlay is stored as 0 with no
  // blob.
  int hasOverlay = m_overlay.empty() ? 0 : 1;
  if (!a.ExchangeBinaryInt(hasOverlay)) return FALSE;
  if (a.IsWriting()) {
    // A larger item could not be read back.
    if (m_overlay.size() > CParameterArchive::kMaxBlob) {
      ReportMessage(kMsgOverlayTooLarge);
      return FALSE;
    }
    void* overlay = m_overlay.data();
    DWORD size = static_cast<DWORD>(m_overlay.size());
    if (hasOverlay && !a.ExchangeBinaryBlob(&overlay, &size)) return FALSE;
  } else if (hasOverlay == 1) {
    void* overlay = nullptr;
    DWORD size = 0;
    if (!a.ExchangeBinaryBlob(&overlay, &size)) return FALSE;
    // The archive hands out a buffer of its own, which is copied into the member and then released
    // with free.
    const BYTE* bytes = static_cast<const BYTE*>(overlay);
    m_overlay.assign(bytes, bytes + size);
    std::free(overlay);
  } else if (hasOverlay != 0) {
    return FALSE;
  } else {
    // Without this, the copy used for parsing would keep the overlay of the set it was made from.
    m_overlay.clear();
  }
  if (!a.EndBlock()) return FALSE;

  // The calibration images of the current case, in situ only.
  version = kBlockVersion;
  if (!a.BeginBlock("Images", version) || (!a.IsWriting() && (version & 1))) return FALSE;
  // With kImage 0 the block stays empty, and reading leaves the image lists as they were. The same
  // holds for the lists that the current case does not name.
  if (m_values[kImage] != 0) {
    // Titration (kFit 1) has a list of images for the table lines, other methods a minimum and
    // maximum pair. Ratiometric dyes store the numerator before the denominator; single-wavelength
    // dyes store one list.
    const bool ratio = m_values[kRatio] != 0, titration = m_values[kFit] == 1;
    if (titration) {
      if (!ExchangeImageList(a, m_tableImages[ratio ? kNumerator : kSingle]) ||
          (ratio && !ExchangeImageList(a, m_tableImages[kDenominator])))
        return FALSE;
    } else if (!ExchangeLimitPair(a, m_limitImages[ratio ? kNumerator : kSingle]) ||
               (ratio && !ExchangeLimitPair(a, m_limitImages[kDenominator]))) {
      return FALSE;
    }
  }
  return a.EndBlock();
}

// Lays out header, 4-byte length and archive bytes. An empty string means failure, which cannot be
// mistaken for a result because a real one has at least the header.
std::string CIonConcentrationParameters::CalibrationFileBytes() const {
  CParameterArchive archive;
  archive.StartWriting();
  // Serializing for writing leaves the set as it is.
  if (!const_cast<CIonConcentrationParameters*>(this)->SerializeCalibration(archive)) return {};
  DWORD length = 0;
  BYTE* archived = archive.CopyBuffer(&length);
  if (!archived) return {};
  // The explicit length keeps the terminating NUL, which ParseCalibrationBytes compares as part of
  // the header.
  std::string bytes(kCalibrationFileHeader, kHeaderSize);
  bytes.append(reinterpret_cast<const char*>(&length), 4);
  bytes.append(reinterpret_cast<const char*>(archived), length);
  std::free(archived);
  return bytes;
}

// The size test comes first so that size - kPrefixSize cannot wrap: a 100-byte file may state a
// length of up to 39. Bytes after the stated length are ignored.
BOOL CIonConcentrationParameters::ParseCalibrationBytes(const BYTE* bytes, size_t size) {
  if (!bytes || size < kPrefixSize || std::memcmp(bytes, kCalibrationFileHeader, kHeaderSize) != 0) return FALSE;
  DWORD length = 0;
  std::memcpy(&length, bytes + kHeaderSize, 4);
  // The stated length must fit in what the file holds.
  if (length > size - kPrefixSize) return FALSE;
  CParameterArchive archive;
  if (!archive.SetBuffer(bytes + kPrefixSize, length)) return FALSE;
  archive.StartReading();
  // Read into a copy, taken over only when every block read back.
  CIonConcentrationParameters scratch(*this);
  if (!scratch.SerializeCalibration(archive)) return FALSE;
  *this = std::move(scratch);
  return TRUE;
}

// The bytes are complete in memory before the path is used, so a failure while serializing leaves
// an existing file alone.
bool CIonConcentrationParameters::WriteCalibrationFile(const char* path) const {
  std::string bytes;
  try {
    bytes = CalibrationFileBytes();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  // The serializer reports an oversized overlay itself; testing the same limit here avoids a
  // second message.
  if (bytes.empty()) {
    if (m_overlay.size() <= CParameterArchive::kMaxBlob) ReportOutOfMemory();  // else told why already
    return false;
  }
  std::string posix;
  if (!path || !yrel::platform::ToPosixPath(path, posix) ||
      !yrel::platform::WriteFileAtomically(posix, bytes)) {
    ReportMessage(kMsgCannotOpen, path ? path : "");
    return false;
  }
  return true;
}

// Reads the whole file into memory and then parses it. Failures are reported here, except a null
// path, which returns false without a message.
bool CIonConcentrationParameters::ReadCalibrationFile(const char* path) {
  if (!path) return false;
  CScopedFileHandle file(CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    ReportMessage(kMsgCannotOpen, path);
    return false;
  }
  LARGE_INTEGER size{};
  // The limit keeps the size within the DWORD count of the single ReadFile call below.
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF) {
    ReportMessage(kMsgCannotRead, path);
    return false;
  }
  std::vector<BYTE> bytes;
  try {
    bytes.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  DWORD read = 0;
  // An empty file skips the read and is turned down later by the size test in
  // ParseCalibrationBytes. Fewer bytes than expected count as a read failure.
  if (!bytes.empty() &&
      (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())) {
    ReportMessage(kMsgCannotRead, path);
    return false;
  }
  // A stated length of nothing (or below) is taken for a buffer that could not be had.
  if (bytes.size() >= kPrefixSize && std::memcmp(bytes.data(), kCalibrationFileHeader, kHeaderSize) == 0) {
    // Read as signed, so a stored length of 0x80000000 or more is negative and ends here with the
    // out-of-memory message instead of the one for an invalid file.
    std::int32_t length = 0;
    std::memcpy(&length, bytes.data() + kHeaderSize, 4);
    if (length <= 0) {
      ReportOutOfMemory();
      return false;
    }
  }
  try {
    if (ParseCalibrationBytes(bytes.data(), bytes.size())) return true;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  ReportMessage(kMsgNotCalibration, path);
  return false;
}
