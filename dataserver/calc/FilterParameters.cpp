/*
 * Keeps a filter's settings and answers, coefficient by coefficient, what the filter uses in the
 * current mode. Settings arrive from the profile or from a kernel text file, and both loaders put
 * the coefficients into the centred block of the 7 x 7 user matrix. GetCoefficient picks the table
 * for the mode, and the window, non-zero and scaling queries are built on it. A kernel from a file
 * is first read into one set and then copied by SetFileKernel into the named slot of another,
 * where the user kernel stays untouched.
 */
#include "dataserver/calc/FilterParameters.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "platform/base/AllocationFaults.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"

namespace {

constexpr DWORD kMsgCannotOpen = 0x13100000u | 3237;     // "%s\nCan not open file."
constexpr DWORD kMsgCannotRead = 0x13100000u | 3463;     // "%s\nUnable to read from filter kernel file."
constexpr DWORD kMsgCannotInterpret = 0x13000000u | 3277;  // "Can not interprete all informations ..."
constexpr DWORD kMsgCannotWrite = 0x13100000u | 3482;    // "%s\nUnable to write to filter kernel file."

const int kLowpass3[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
const int kLowpass5[25] = {2, 3, 4, 3, 2, 3, 4, 5, 4, 3, 4, 5, 6, 5, 4, 3, 4, 5, 4, 3, 2, 3, 4, 3, 2};
const int kLowpass7[49] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 3, 3, 3, 2, 1, 1, 2, 3, 4,
                           3, 2, 1, 1, 2, 3, 3, 3, 2, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Stored "Mode" value <-> the set's mode.
int ModeFromStored(long stored) {
  // The stored numbers are not the enum's: 0 means user defined here, while the enum's 0 is the
  // median. A change must be made in StoredMode as well, or saved modes come back as others.
  switch (stored) {
    case 0: return CFilterParameters::kUserDefined;
    case 2: return CFilterParameters::kSharpness;
    case 3: return CFilterParameters::kMedian;
    default: return CFilterParameters::kLowpass;
  }
}
int StoredMode(int mode) {
  switch (mode) {
    case CFilterParameters::kUserDefined: return 0;
    case CFilterParameters::kSharpness: return 2;
    case CFilterParameters::kMedian: return 3;
    // The box mean has no stored number of its own and would be written as lowpass.
    default: return 1;
  }
}

// Rounds up, so 1 becomes 3, 4 becomes 5 and 6 becomes 7.
int OddSize(int size) { return size <= 3 ? 3 : size <= 5 ? 5 : 7; }

int Report(DWORD code, bool silent, const std::string& path) {
  return ReportMessage(code | (silent ? kMessageSilent : 0u), path.c_str());
}

// Where the first line starting with key starts; npos without one. A key
// inside a comment or a name is not one.
size_t FindKey(const std::string& text, const char* key) {
  // Goes on after a match in the middle of a line. The key is compared as a prefix, so a longer
  // word that begins with it at a line start matches too.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
    if (at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n') return at;
  return std::string::npos;
}

// The number after the key; false when the key is missing or no number follows.
bool FindNumber(const std::string& text, const char* key, long& value) {
  const size_t at = FindKey(text, key);
  if (at == std::string::npos) return false;
  // Without a number sscanf leaves value as it was, so callers set it beforehand or test the
  // result.
  return std::sscanf(text.c_str() + at + std::strlen(key), "%ld", &value) == 1;
}

// The text after key up to the line end; false without a line end.
bool FindLine(const std::string& text, const char* key, std::string& value, size_t limit) {
  const size_t at = FindKey(text, key);
  if (at == std::string::npos) return false;
  size_t start = at + std::strlen(key);
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  const size_t end = text.find_first_of("\r\n", start);
  // A last line without a line end does not count, and value then keeps its old content.
  if (end == std::string::npos) return false;
  value = text.substr(start, std::min(end - start, limit));
  return true;
}

}  // namespace

CFilterParameters::CFilterParameters() { LoadFromProfile(); }

void CFilterParameters::LoadFromProfile() {
  char key[32];
  for (int row = 0; row < kGrid; ++row)
    for (int column = 0; column < kGrid; ++column) {
      std::snprintf(key, sizeof key, "Coeff_%d_%d", row, column);
      // Cells are stored row by row: row 2, column 3 is index 2 * 7 + 3 = 17.
      m_user[row * kGrid + column] = static_cast<int>(GetProfileLong(kSection, key, 0, -999, 999));
    }
  m_named = Kernel{};
  // The profile rounds an even size down, a kernel file rounds it up.
  const int size = static_cast<int>(GetProfileLong(kSection, "KernelSizeX", 3, 3, 7));
  // Only one size is stored, so a loaded kernel is square; a stored 4 gives 3 and a 6 gives 5.
  m_sizeX = m_sizeY = size % 2 ? size : size - 1;
  m_factor = static_cast<int>(GetProfileLong(kSection, "Factor", 1, -10000, 10000));
  m_divisor = static_cast<int>(GetProfileLong(kSection, "Divisor", 1, -10000, 10000));
  m_offset = static_cast<int>(GetProfileLong(kSection, "Offset", 0, -10000, 10000));
  m_subtract = static_cast<int>(GetProfileLong(kSection, "Subtract", 0, 0, 1));
  m_sharpnessDivisor = static_cast<int>(GetProfileLong(kSection, "SharpnessDivisor", 1, 1, 78));
  m_mode = ModeFromStored(GetProfileLong(kSection, "Mode", 1, 0, 3));
  m_name.clear();
  m_comment.clear();
  m_path.clear();
}

// Each write is attempted even after one has failed, so a result of 0 can still leave some keys
// updated.
int CFilterParameters::SaveToProfile() const {
  int ok = 1;
  char key[32];
  for (int row = 0; row < kGrid; ++row)
    for (int column = 0; column < kGrid; ++column) {
      std::snprintf(key, sizeof key, "Coeff_%d_%d", row, column);
      ok &= WriteProfileLong(kSection, key, m_user[row * kGrid + column]) ? 1 : 0;
    }
  ok &= WriteProfileLong(kSection, "KernelSizeX", m_sizeX) ? 1 : 0;
  ok &= WriteProfileLong(kSection, "Factor", m_factor) ? 1 : 0;
  ok &= WriteProfileLong(kSection, "Divisor", m_divisor) ? 1 : 0;
  ok &= WriteProfileLong(kSection, "Offset", m_offset) ? 1 : 0;
  ok &= WriteProfileLong(kSection, "Subtract", m_subtract) ? 1 : 0;
  ok &= WriteProfileLong(kSection, "SharpnessDivisor", m_sharpnessDivisor) ? 1 : 0;
  // A named kernel has no stored number. The key keeps its earlier value, so the next load returns
  // to the mode saved before.
  if (m_mode != kNamedKernel) ok &= WriteProfileLong(kSection, "Mode", StoredMode(m_mode)) ? 1 : 0;
  return ok;
}

bool CFilterParameters::InsideKernel(int size, int row, int column) {
  // A size of 3 starts at (7 - 3) / 2 = 2 and covers rows and columns 2 to 4.
  const int first = (kGrid - size) / 2;
  return row >= first && row < first + size && column >= first && column < first + size;
}

// Takes matrix coordinates and shifts them to the table's own. For lowpass of size 5, row 1 and
// column 3 become r = 0 and c = 2, which is entry 2 of the table, a 4.
int CFilterParameters::BuiltInCoefficient(int mode, int size, int row, int column) {
  if (size != 3 && size != 5 && size != 7) return 0;
  if (row < 0 || row >= kGrid || column < 0 || column >= kGrid || !InsideKernel(size, row, column)) return 0;
  const int first = (kGrid - size) / 2;
  const int r = row - first, c = column - first;
  if (mode == kLowpass) {
    const int* table = size == 3 ? kLowpass3 : size == 5 ? kLowpass5 : kLowpass7;
    return table[r * size + c];
  }
  if (mode == kSharpness) {
    // The neighbours sum to -48 at each size (8 * -6, 24 * -2, 48 * -1), so with the centre's 49
    // the table sums to 1.
    if (row == 3 && column == 3) return 49;
    return size == 3 ? -6 : size == 5 ? -2 : -1;
  }
  return 0;
}

// The member is public and may hold a value outside the profile's range, so the bonus is limited
// again to 0..77.
int CFilterParameters::SharpnessBonus() const {
  if (m_sharpnessDivisor <= 1) return 0;
  if (m_sharpnessDivisor > 78) return 77;
  return m_sharpnessDivisor - 1;
}

// Row and column are matrix coordinates, not window ones. The user and named kernels are returned
// as stored even outside their window; the walks below limit themselves to it. A built-in table
// needs a square size and gives 0 otherwise.
int CFilterParameters::GetCoefficient(int row, int column) const {
  if (row < 0 || row >= kGrid || column < 0 || column >= kGrid) return 0;
  switch (m_mode) {
    case kLowpass:
      return m_sizeX == m_sizeY ? BuiltInCoefficient(kLowpass, m_sizeX, row, column) : 0;
    case kSharpness: {
      const int value = m_sizeX == m_sizeY ? BuiltInCoefficient(kSharpness, m_sizeX, row, column) : 0;
      return row == 3 && column == 3 ? value + SharpnessBonus() : value;
    }
    case kUserDefined: return m_user[row * kGrid + column];
    case kNamedKernel: return m_named.coefficients[row * kGrid + column];
    default: return 0;
  }
}

int CFilterParameters::WindowWidth() const { return m_mode == kNamedKernel ? m_named.size : m_sizeX; }
int CFilterParameters::WindowHeight() const { return m_mode == kNamedKernel ? m_named.size : m_sizeY; }

// Walks the window in row-major order and lowers k only at non-zero coefficients. With the 3 x 3
// lowpass and k = 1, the cell (0, 0) uses up one and the next gives x = 1, y = 0. The coordinates
// are relative to the window.
bool CFilterParameters::FindNonZero(int k, int& x, int& y) const {
  x = y = 0;
  if (k < 0) return false;
  // The clamp keeps top and left from going negative and the walk inside the matrix, whatever the
  // public size members hold.
  const int w = std::clamp(WindowWidth(), 1, kGrid), h = std::clamp(WindowHeight(), 1, kGrid);
  const int top = (kGrid - h) / 2, left = (kGrid - w) / 2;
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column)
      if (GetCoefficient(top + row, left + column) != 0 && k-- == 0) {
        x = column, y = row;
        return true;
      }
  return false;
}

int CFilterParameters::CountNonZero() const {
  const int w = std::clamp(WindowWidth(), 1, kGrid), h = std::clamp(WindowHeight(), 1, kGrid);
  const int top = (kGrid - h) / 2, left = (kGrid - w) / 2;
  int count = 0;
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column) count += GetCoefficient(top + row, left + column) != 0;
  // For an empty kernel the one reported entry reads as value 0 at x = 0, y = 0 through the
  // getters below.
  return count ? count : 1;
}

// Each call walks the window again from its start, as do the x and y getters, so fetch the entries
// once before a pixel loop.
int CFilterParameters::GetNonZeroValue(int k) const {
  int x = 0, y = 0;
  if (!FindNonZero(k, x, y)) return 0;
  // FindNonZero gives window coordinates, so the window's origin is added to get back to the
  // matrix.
  return GetCoefficient((kGrid - std::clamp(WindowHeight(), 1, kGrid)) / 2 + y,
                        (kGrid - std::clamp(WindowWidth(), 1, kGrid)) / 2 + x);
}
int CFilterParameters::GetNonZeroX(int k) const {
  int x = 0, y = 0;
  FindNonZero(k, x, y);
  return x;
}
int CFilterParameters::GetNonZeroY(int k) const {
  int x = 0, y = 0;
  FindNonZero(k, x, y);
  return y;
}

double CFilterParameters::GetNormalisation() const {
  if (m_mode != kLowpass && m_mode != kSharpness && m_mode != kUserDefined && m_mode != kNamedKernel) return 1.0;
  const Scaling s = GetShownScaling();
  // The cast comes before the division; in integers, 1 / 16 would be 0.
  return s.divisor ? static_cast<double>(s.factor) / s.divisor : s.factor;
}

CFilterParameters::Scaling CFilterParameters::GetShownScaling() const {
  switch (m_mode) {
    case kLowpass:
    case kSharpness: {
      // The bonus is already in the centre coefficient and is added here a second time. With a
      // sharpness divisor of 5 the bonus is 4, the coefficients sum to 1 + 4 = 5 and the shown
      // divisor is 9.
      int sum = m_mode == kSharpness ? SharpnessBonus() : 0;
      for (int row = 0; row < kGrid; ++row)
        for (int column = 0; column < kGrid; ++column) sum += GetCoefficient(row, column);
      return {1, sum ? sum : 1, 0};
    }
    case kNamedKernel: return {m_named.factor, m_named.divisor, m_named.offset};
    // The median and the box mean also come here and show the set's own values, though
    // GetNormalisation gives 1.0 for them.
    default: return {m_factor, m_divisor, m_offset};
  }
}

// Takes the other set's user matrix, where ReadKernelFile puts its coefficients, and not its named
// slot. The name, comment and path are not copied.
bool CFilterParameters::SetFileKernel(const CFilterParameters* kernel) {
  if (!kernel) return false;
  m_named.size = kernel->m_sizeX;
  m_named.factor = kernel->m_factor;
  m_named.divisor = kernel->m_divisor;
  m_named.offset = kernel->m_offset;
  m_named.subtract = kernel->m_subtract;
  std::copy(std::begin(kernel->m_user), std::end(kernel->m_user), m_named.coefficients);
  m_mode = kNamedKernel;
  return true;
}

bool CFilterParameters::ReadKernelFile(const std::string& path, bool silent) {
  // Callers set the last error, where there is one, before calling this. The size is reset even
  // when the message is silent.
  auto fail = [&](DWORD code) {
    m_sizeX = m_sizeY = 3;
    Report(code, silent, path);
    return false;
  };
  std::string posix;
  if (!yrel::platform::ToPosixPath(path.c_str(), posix)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return fail(kMsgCannotOpen);
  }
  const int fd = open(posix.c_str(), O_RDONLY);
  if (fd < 0) {
    yrel::platform::SetLastErrorFromErrno();
    return fail(kMsgCannotOpen);
  }
  std::string text;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0;
  if (ok) {
    try {
      yrel::platform::CheckAllocation("FilterKernelFile");
      text.resize(static_cast<size_t>(info.st_size));
    } catch (const std::bad_alloc&) {
      close(fd);
      return fail(kMsgLowOnMemory);
    }
    size_t done = 0;
    // A read may return fewer bytes than asked for, so the loop goes on until the size from fstat
    // is reached. An interrupted read is repeated.
    while (ok && done < text.size()) {
      const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (got == 0) errno = EIO;  // shorter than its size
        ok = false;
      } else {
        done += static_cast<size_t>(got);
      }
    }
  }
  if (!ok) {
    // errno is saved before close, which may change it.
    yrel::platform::SetLastErrorFromErrno();
    close(fd);
    return fail(kMsgCannotRead);
  }
  close(fd);
  // Reading stops at the zero byte that ends the text.
  if (const size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);

  long w = 0, h = 0;
  const bool hasW = FindNumber(text, "xsize", w), hasH = FindNumber(text, "ysize", h);
  // Limiting comes before the comparison, so 9 by 8 passes as 7 by 7, while 3 by 5 is refused.
  w = std::clamp(w, 1L, 7L);
  h = std::clamp(h, 1L, 7L);
  if (!hasW || !hasH || w != h) return fail(kMsgCannotInterpret);
  // From here on the set is changed. A failure further down leaves the values read so far, with
  // the size set to 3.
  m_factor = 1;
  m_divisor = 1;
  m_offset = 0;
  m_subtract = 0;
  m_name.clear();
  m_comment.clear();
  m_path.clear();
  // Both texts are optional; a missing line leaves the member empty.
  FindLine(text, "name", m_name, 99);
  FindLine(text, "comment", m_comment, 99);
  long value = 0;
  if (FindNumber(text, "div", value)) m_divisor = static_cast<int>(std::clamp(value, -1000L, 1000L));
  if (FindNumber(text, "norm", value)) m_factor = static_cast<int>(std::clamp(value, -1000L, 1000L));
  if (FindNumber(text, "offset", value)) m_offset = static_cast<int>(std::clamp(value, -1000L, 1000L));
  if (FindNumber(text, "abs", value)) m_subtract = std::clamp(value, 0L, 1L) != 0 ? 1 : 0;

  std::fill(std::begin(m_user), std::end(m_user), 0);
  size_t at = FindKey(text, "coefficients");
  if (at == std::string::npos) return fail(kMsgCannotInterpret);
  const int size = static_cast<int>(w);
  const int first = (kGrid - size) / 2;
  for (int row = 0; row < size; ++row) {
    // Moves to the next line end and then past empty lines to the row's first character. The rest
    // of the key's line and numbers beyond the row's size are skipped this way.
    at = text.find_first_of("\r\n", at);
    if (at == std::string::npos) return fail(kMsgCannotInterpret);
    at = text.find_first_not_of("\r\n", at);
    if (at == std::string::npos) return fail(kMsgCannotInterpret);
    const char* cursor = text.c_str() + at;
    for (int column = 0; column < size; ++column) {
      char* end = nullptr;
      // strtol skips line breaks as well as blanks, so a row may be spread over several lines.
      // Text that is not a number ends the reading.
      const long number = std::strtol(cursor, &end, 10);
      if (end == cursor) return fail(kMsgCannotInterpret);
      m_user[(first + row) * kGrid + first + column] = static_cast<int>(std::clamp(number, -999L, 999L));
      cursor = end;
    }
    at = static_cast<size_t>(cursor - text.c_str());
  }
  // The block was placed with the file's size, and the rounded size starts at the same cell. A 4 x
  // 4 kernel begins at (7 - 4) / 2 = 1, as a 5 x 5 does, and its fifth row and column stay 0.
  m_sizeX = m_sizeY = OddSize(size);
  m_path = path.substr(0, 259);
  return true;
}

// Writes the user matrix whatever the mode is. The name and comment are appended directly because
// the line buffer holds only 127 characters.
std::string CFilterParameters::KernelFileText() const {
  char line[128];
  std::string text;
  auto add = [&](const char* format, auto value) {
    std::snprintf(line, sizeof line, format, value);
    text += line;
  };
  text += "name        " + m_name + "\r\n";
  text += "comment     " + m_comment + "\r\n";
  add("xsize       %ld\r\n", static_cast<long>(m_sizeX));
  add("ysize       %ld\r\n", static_cast<long>(m_sizeY));
  add("div         %ld\r\n", static_cast<long>(m_divisor));
  add("norm        %ld\r\n", static_cast<long>(m_factor));
  add("offset      %ld\r\n", static_cast<long>(m_offset));
  add("abs         %ld\r\n", static_cast<long>(m_subtract));
  text += "coefficients";
  const int first = (kGrid - m_sizeY) / 2, left = (kGrid - m_sizeX) / 2;
  for (int row = 0; row < m_sizeY; ++row) {
    // Each row needs a line of its own, since ReadKernelFile moves to the next line end before
    // each row.
    text += "\r\n            ";
    for (int column = 0; column < m_sizeX; ++column)
      add("%5ld ", static_cast<long>(m_user[(first + row) * kGrid + left + column]));
  }
  text += "\r\n";
  text.push_back('\0');
  return text;
}

bool CFilterParameters::WriteKernelFile(const std::string& path, bool silent) {
  auto fail = [&](DWORD code) {
    m_sizeX = m_sizeY = 3;
    Report(code, silent, path);
    return false;
  };
  std::string text;
  try {
    yrel::platform::CheckAllocation("FilterKernelFile");
    // The text is complete before the disk is touched, so running out of memory leaves an existing
    // file as it was.
    text = KernelFileText();
  } catch (const std::bad_alloc&) {
    return fail(kMsgLowOnMemory);
  }
  std::string posix;
  if (!yrel::platform::ToPosixPath(path.c_str(), posix)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return fail(kMsgCannotOpen);
  }
  // Checked apart from the write so that a file that cannot be opened gets its own message.
  if (!yrel::platform::CanOpenForReplacement(posix)) {
    yrel::platform::SetLastErrorFromErrno();
    return fail(kMsgCannotOpen);
  }
  if (!yrel::platform::WriteFileAtomically(posix, text)) {
    yrel::platform::SetLastErrorFromErrno();
    return fail(kMsgCannotWrite);
  }
  return true;
}
