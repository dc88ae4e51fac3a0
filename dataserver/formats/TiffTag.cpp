#include "dataserver/formats/TiffTag.h"

#include "dataserver/formats/ByteOrder.h"

size_t WriteTiffTag(uint8_t* data, size_t& cursor, uint16_t type, uint16_t tag, uint32_t count, uint32_t value) {
  uint8_t* p = data + cursor;
  PutLe(p, tag);
  PutLe(p + 2, type);
  PutLe(p + 4, count);
  PutLe(p + 8, value);
  cursor += 12;
  return cursor - 4;
}
