#pragma once
// The stored cursor pictures, one per cursor type, as rows of text from the
// top: '#' black, 'o' white, '.' transparent. StoredCursorImage gives one in
// the serialised image form (palette black, silver, white; silver is the
// transparent colour).
#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

constexpr int kCursorTypes = 14;

struct CursorPicture {
  int width;
  int height;
  const char* const* rows;
};

extern const CursorPicture kCursorPictures[kCursorTypes];

// The compressed serialised image of a cursor type (0..13).
HRESULT StoredCursorImage(int type, std::vector<uint8_t>* bytes);
