#pragma once
// SHA-256 of a byte string, as 32 bytes; for stored hashes of secrets.
#include <array>
#include <cstdint>
#include <string_view>

namespace yrel::platform {

std::array<uint8_t, 32> Sha256(std::string_view data);

}  // namespace yrel::platform
