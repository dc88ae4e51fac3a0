#pragma once
// One fixed sequence of parameter-archive exchanges: the seed writer writes
// with it, the fuzz target reads arbitrary bytes with it.
#include "dataserver/foundation/ParameterArchive.h"

namespace fuzz {

inline void ExchangeSequence(CParameterArchive& archive) {
  LONG number = 7, version = 2;
  ULONG count = 3;
  double value = 2.5;
  CSafeString text;
  text.Assign("Zelle", 5);
  double column[3] = {1, 2, 3};
  archive.ExchangeLong("Number", number);
  archive.ExchangeULong("Count", count);
  archive.ExchangeDouble("Value", value, 3, 1.0, "um");
  archive.ExchangeString("Text", text);
  if (archive.BeginBlock("Block", version)) {
    archive.ExchangeTable("Table", 1, 3, column, 2, 1.0);
    archive.ExchangeLong("Inner", number);
    archive.EndBlock();
  }
  if (!archive.IsTextForm()) {
    int whole = 4;
    BYTE bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    void* blob = nullptr;
    DWORD blobSize = 0;
    archive.ExchangeBinaryInt(whole);
    archive.ExchangeBinaryDouble(value);
    archive.ExchangeBinaryString(text);
    archive.ExchangeBinaryBytes(bytes, sizeof bytes);
    archive.ExchangeBinaryBlob(&blob, &blobSize);
    std::free(blob);
  }
}

}  // namespace fuzz
