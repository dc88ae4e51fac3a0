// An RPC library with UuidCreate alone, for the machine identifier's tests:
// its node bytes are 02 00 5E 10 20 30; the result is the number in
// $RENDER3D_UUID_RESULT (0 when unset).
#include <cstdlib>
#include <cstring>

extern "C" long UuidCreate(void* uuid) {
  const unsigned char bytes[16] = {1, 2, 3, 4, 5, 6, 0x47, 8, 0x89, 10, 0x02, 0x00, 0x5E, 0x10, 0x20, 0x30};
  std::memcpy(uuid, bytes, sizeof bytes);
  const char* result = std::getenv("RENDER3D_UUID_RESULT");
  return result ? std::strtol(result, nullptr, 10) : 0;
}
