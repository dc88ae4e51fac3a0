#pragma once
// The stored form shared by the overlay block and its element records:
// little-endian 32-bit integers and IEEE doubles at fixed offsets, text
// fonts as five integers, eight byte members one per 4-byte word and the
// face as 32 UTF-16 units. Stateless; any thread.
#include <cstddef>

#include "platform/win/gdi/GdiTypes.h"

namespace overlay_record {

constexpr int kHeaderSize = 204;     // the common header of a record, current form
constexpr int kOldHeaderSize = 196;  // the old form, knots at 196 + 4
constexpr int kKnotsOffset = 208;    // knot count at 204
constexpr int kFirstTag = 1;
constexpr int kLastTag = 32;
constexpr int kFontSize = 116;
constexpr int kRecordFontOffset = 48;
constexpr int kOldRecordFontOffset = 40;

// Writes a font; an empty face is stored as "Arial", so that no font stops
// an overlay from being saved. At most 31 characters of the face are kept.
void WriteFont(const LOGFONTA& font, BYTE* at);
// FALSE for a stored font without a face.
bool ReadFont(const BYTE* at, LOGFONTA* font);

}  // namespace overlay_record
