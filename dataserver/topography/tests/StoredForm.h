#pragma once
// Round trips through a parameter archive for the tests: the bytes an
// object's Serialize writes, and Serialize reading the first bytes of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "dataserver/foundation/ParameterArchive.h"

template <class Stored>
std::vector<BYTE> StoredBytes(Stored& object) {
  CParameterArchive archive;
  archive.StartWriting();
  EXPECT_TRUE(object.Serialize(archive));
  DWORD length = 0;
  BYTE* bytes = archive.CopyBuffer(&length);
  std::vector<BYTE> copy(bytes, bytes + length);
  std::free(bytes);
  return copy;
}

template <class Stored>
auto ReadStored(Stored& object, const std::vector<BYTE>& bytes, size_t length) {
  CParameterArchive archive;
  archive.SetBuffer(bytes.data(), static_cast<DWORD>(length));
  archive.StartReading();
  return object.Serialize(archive);
}
