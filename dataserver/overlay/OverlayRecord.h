#pragma once
// The stored record of one drawing element inside an overlay block: a common
// header (the current 204-byte form, written and read, and the old 196-byte
// form, read only), the knots and the kind's own fields. Little-endian 32-bit
// integers and IEEE doubles; face names and texts as UTF-16.
//
// Each storable kind is one entry of the kind table in OverlayRecord.cpp
// (drawing type, current and old record tag, record form), so a new kind is
// one more entry there. Stateless; any thread.
#include <cstddef>
#include <string>

#include "dataserver/overlay/OverlayElement.h"

namespace overlay_record {

constexpr size_t kHeaderSize = 204;
constexpr size_t kOldHeaderSize = 196;
constexpr int kFirstTag = 1;
constexpr int kLastTag = 32;

// Bytes of the element's record; 0 for a kind that has no stored form.
size_t RecordSize(const COverlayElement& element);

// Writes the element's record into `size` bytes at `record`. False when it
// does not fit, the kind has no stored form or a face name is empty.
bool Write(const COverlayElement& element, BYTE* record, size_t size);

// Reads a record whose stored size is `size` (already checked to lie within
// the block), scaling coordinates by sx and sy. On refusal `error` says why
// and `out` is unspecified.
bool Read(const BYTE* record, size_t size, double sx, double sy, COverlayElement& out, std::string& error);

// The font members shared by the block header and the record header: five
// integers, eight byte members one per 4-byte word, the face as 32 UTF-16
// units. 116 bytes. False for an empty face.
constexpr size_t kFontSize = 116;
bool WriteFont(const OverlayFont& font, BYTE* at);
bool ReadFont(const BYTE* at, OverlayFont& font);

}  // namespace overlay_record
