#pragma once
// SHA-256 of a byte string, as 32 bytes; for the access code's stored hash.
#include <array>
#include <cstdint>
#include <string_view>

namespace yrel::setarn {

std::array<uint8_t, 32> Sha256(std::string_view data);

}  // namespace yrel::setarn
