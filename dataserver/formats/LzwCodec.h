#pragma once
// LZW code streams of 8-bit characters: 9- to 12-bit codes packed most
// significant bit first, 256 Clear, 257 EndOfInformation, the width growing
// one code early. The native image files compress channel planes with it and
// the packed database resources expand with it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dataserver/formats/LzwEncoderTables.h"

// The length of the code stream written to `out`, or 0 when it does not fit
// into `capacity` bytes. The tables must be prepared; they are clean again on
// return either way.
size_t LzwEncode(CLzwEncoderTables& tables, const uint8_t* src, size_t length, uint8_t* out, size_t capacity);

// Expands `length` bytes of codes into at most `capacity` bytes. FALSE for a
// code the table cannot have yet, a string that does not fit, or more codes
// after a full output. `produced` (when given) receives the bytes written;
// a stream that ends early succeeds with fewer bytes, so callers that need a
// whole plane compare it.
BOOL LzwDecode(const uint8_t* codes, size_t length, uint8_t* out, size_t capacity, size_t* produced = nullptr);

// The same over every byte of the input, as the packed resources are
// written: TRUE when the end code was read or the input is used up; FALSE
// for an invalid code or a string that does not fit (a clear after a full
// output is taken, as it writes nothing). A stream whose next free code
// reaches 4095 without a clear goes on with 13-bit codes.
BOOL ExpandLzw(const uint8_t* codes, size_t length, uint8_t* out, size_t capacity, size_t* produced = nullptr);

// A packed resource: a 4-byte little-endian expanded size, then one code
// stream. FALSE, with `out` empty, when the block is short, the stream is
// corrupt or it does not expand to exactly the stated size.
BOOL LzwExpand(const uint8_t* block, size_t length, std::vector<uint8_t>& out);
