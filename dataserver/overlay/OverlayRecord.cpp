/*
 * Converts a font between LOGFONTA and its fixed 116-byte stored form, with the face name going
 * from UTF-8 to UTF-16 and back. WriteFont and ReadFont must agree on each offset, as the bytes
 * carry no field names.
 */
#include "dataserver/overlay/OverlayRecord.h"

#include <cstring>
#include <string>

#include "dataserver/overlay/OverlayBytes.h"
#include "platform/com/Utf16.h"

namespace overlay_record {
namespace {
using namespace overlay_bytes;
constexpr size_t kFaceUnits = 32;
// Five integers take 20 bytes and the eight byte members 32 more, so the face starts at 52; its 64
// bytes end at 116.
constexpr int kFaceOffset = 52;
}  // namespace

void WriteFont(const LOGFONTA& f, BYTE* at) {
  // The bounded length copes with a face that fills its array without a terminator.
  const size_t length = strnlen(f.lfFaceName, sizeof f.lfFaceName);
  std::u16string face = yrel::com::Utf8ToUtf16(std::string(f.lfFaceName, length));
  if (face.empty()) face = u"Arial";
  PutInt(at + 0, f.lfHeight);
  PutInt(at + 4, f.lfWidth);
  PutInt(at + 8, f.lfEscapement);
  PutInt(at + 12, f.lfOrientation);
  PutInt(at + 16, f.lfWeight);
  const BYTE bytes[8] = {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet,
                         f.lfOutPrecision, f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily};
  for (int i = 0; i < 8; ++i) PutInt(at + 20 + 4 * i, bytes[i]);
  const size_t units = face.size() < kFaceUnits - 1 ? face.size() : kFaceUnits - 1;
  // All 32 units are written, zeros after the name, so the last is a terminator and no old bytes
  // remain in the record.
  for (size_t i = 0; i < kFaceUnits; ++i) PutUnit(at + kFaceOffset + 2 * i, i < units ? face[i] : 0);
}

bool ReadFont(const BYTE* at, LOGFONTA* f) {
  std::u16string face;
  for (size_t i = 0; i < kFaceUnits - 1; ++i) {
    const char16_t unit = GetUnit(at + kFaceOffset + 2 * i);
    if (unit == 0) break;
    face.push_back(unit);
  }
  // Leaves before anything is stored, so the caller's font is untouched on failure.
  if (face.empty()) return false;
  std::string text = yrel::com::Utf16ToUtf8(face);
  // At most 31 bytes, not ending inside a character.
  if (text.size() > sizeof f->lfFaceName - 1) {
    // If byte 31 continues a character, the cut moves back to that character's first byte and
    // drops it whole: a two-byte character at 30 and 31 leaves 30 bytes.
    size_t end = sizeof f->lfFaceName - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
  }
  f->lfHeight = GetInt(at + 0);
  f->lfWidth = GetInt(at + 4);
  f->lfEscapement = GetInt(at + 8);
  f->lfOrientation = GetInt(at + 12);
  f->lfWeight = GetInt(at + 16);
  BYTE* bytes[8] = {&f->lfItalic, &f->lfUnderline, &f->lfStrikeOut, &f->lfCharSet,
                    &f->lfOutPrecision, &f->lfClipPrecision, &f->lfQuality, &f->lfPitchAndFamily};
  for (int i = 0; i < 8; ++i) *bytes[i] = static_cast<BYTE>(GetInt(at + 20 + 4 * i));
  std::memset(f->lfFaceName, 0, sizeof f->lfFaceName);
  std::memcpy(f->lfFaceName, text.data(), text.size());
  return true;
}

}  // namespace overlay_record
