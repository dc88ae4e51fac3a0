/*
 * Keeps a project file's header as one byte array and reads or writes its fields in place by
 * offset. Reset fills the whole array with random bytes and then lays the fields over them, so the
 * order matters. The public getters and setters go through Long, SetLong, Text and SetText, which
 * trust the offsets and sizes given to them.
 */
#include "automation/host/ProjectHeader.h"

#include <cstring>
#include <mutex>
#include <random>

#include "platform/com/OleDate.h"
#include "platform/com/Utf16.h"

namespace {

// One generator for the library (no thread-local state: libraries loaded at
// run time have little room for it).
void Randomize(BYTE* bytes, size_t count) {
  static std::mutex lock;
  static std::minstd_rand generator{std::random_device{}()};
  std::lock_guard<std::mutex> guard(lock);
  std::uniform_int_distribution<int> byte(0, 255);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<BYTE>(byte(generator));
}

}  // namespace

void CKqvProjectHeader::Reset() {
  Randomize(bytes_.data(), kSize);
  // Copies four letters and the ending zero; bytes 5 and 6, before the version at 7, stay random.
  std::memcpy(bytes_.data(), "VBA6", 5);
  SetVersion(kCurrentVersion);
  SetAuthor("");
  SetCreated("");
  SetText(kReservedText, 100, "");
  SetRevision(0);
  SetModified("");
  SetModifiedAuthor("");
  ClearReservedTexts();
  SetLong(kReserved3, 0);
  SetLong(kReserved4, 0);
}

void CKqvProjectHeader::ClearReservedTexts() {
  // One zero at the start is enough to make a zero-ended text read as empty.
  bytes_[kReserved1] = 0;
  bytes_[kReserved2] = 0;
}

std::string CKqvProjectHeader::MomentText(const SYSTEMTIME& moment) {
  DATE date = 0;
  SystemTimeToVariantTime(&moment, &date);
  std::string text = yrel::com::Utf16ToUtf8(yrel::com::DateToText(date));
  // The system's conversion leaves the time out at midnight.
  if (moment.wHour == 0 && moment.wMinute == 0 && moment.wSecond == 0) text += " 12:00:00 AM";
  return text;
}

// Covers bytes 277 to 2042 and stops just before kReserved3 at 2043.
void CKqvProjectHeader::RefillFiller() { Randomize(bytes_.data() + kFiller, kFillerSize); }

LONG CKqvProjectHeader::Long(size_t offset) const {
  // Built byte by byte because offsets such as 7 are unaligned; 3 is stored as 03 00 00 00.
  const DWORD value = static_cast<DWORD>(bytes_[offset]) | static_cast<DWORD>(bytes_[offset + 1]) << 8 |
                      static_cast<DWORD>(bytes_[offset + 2]) << 16 | static_cast<DWORD>(bytes_[offset + 3]) << 24;
  return static_cast<LONG>(value);
}

void CKqvProjectHeader::SetLong(size_t offset, LONG value) {
  const DWORD bits = static_cast<DWORD>(value);
  for (size_t i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<BYTE>(bits >> (8 * i));
}

std::string CKqvProjectHeader::Text(size_t offset, size_t size) const {
  const char* begin = reinterpret_cast<const char*>(bytes_.data() + offset);
  return std::string(begin, strnlen(begin, size));
}

void CKqvProjectHeader::SetText(size_t offset, size_t size, const std::string& text) {
  // Leaves room for the zero: a 25-byte author in the 20-byte field keeps 19 bytes. Bytes after
  // the zero keep their old content. The size must be at least 1.
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(bytes_.data() + offset, text.data(), length);
  bytes_[offset + length] = 0;
}
