#pragma once
// CKqvProjectHeader: the 2051-byte head of a macro project file's stream
// "Contents", held in memory exactly as in the file: the signature, the
// format version, author and creation, revision, the last save's date and
// user, the item storage value and random filler. Integers are 32-bit
// little-endian at unaligned offsets; texts are zero-ended within their
// fields (written truncated, read up to the first zero or the field's end).
//
// Owner: the project document. Threads: the host's main thread.
#include <array>
#include <string>

#include "platform/base/WinTypes.h"
#include "platform/base/SystemTime.h"

class CKqvProjectHeader {
 public:
  static constexpr size_t kSize = 2051;
  static constexpr LONG kCurrentVersion = 3;
  static constexpr LONG kOlderVersion = 2;

  CKqvProjectHeader() { Reset(); }
  // Random bytes, then the signature, version 3, empty texts, revision 0 and the reserved fields.
  void Reset();

  LONG GetVersion() const { return Long(kVersion); }
  void SetVersion(LONG version) { SetLong(kVersion, version); }
  std::string GetAuthor() const { return Text(kAuthor, 20); }
  void SetAuthor(const std::string& text) { SetText(kAuthor, 20, text); }
  std::string GetCreated() const { return Text(kCreated, 50); }
  void SetCreated(const std::string& text) { SetText(kCreated, 50, text); }
  LONG GetRevision() const { return Long(kRevision); }
  void SetRevision(LONG revision) { SetLong(kRevision, revision); }
  std::string GetModified() const { return Text(kModified, 50); }
  void SetModified(const std::string& text) { SetText(kModified, 50, text); }
  std::string GetModifiedAuthor() const { return Text(kModifiedAuthor, 20); }
  void SetModifiedAuthor(const std::string& text) { SetText(kModifiedAuthor, 20, text); }
  LONG GetItemStorageValue() const { return Long(kItemStorage); }
  void SetItemStorageValue(LONG value) { SetLong(kItemStorage, value); }
  // The two reserved 9-byte fields emptied (a version 1 file has other bytes there).
  void ClearReservedTexts();
  // New random bytes in the filler after the item storage value.
  void RefillFiller();
  // A moment as the created and modified fields hold it: its date and its time, midnight included.
  static std::string MomentText(const SYSTEMTIME& moment);

  BYTE* Bytes() { return bytes_.data(); }
  const BYTE* Bytes() const { return bytes_.data(); }

  // Offsets of the fields.
  static constexpr size_t kVersion = 7, kAuthor = 11, kCreated = 31, kReservedText = 81, kRevision = 181,
                          kModified = 185, kModifiedAuthor = 235, kReserved1 = 255, kReserved2 = 264,
                          kItemStorage = 273, kFiller = 277, kFillerSize = 1766, kReserved3 = 2043,
                          kReserved4 = 2047;

 private:
  LONG Long(size_t offset) const;
  void SetLong(size_t offset, LONG value);
  std::string Text(size_t offset, size_t size) const;
  void SetText(size_t offset, size_t size, const std::string& text);

  std::array<BYTE, kSize> bytes_{};
};
