#pragma once
// The binary version block that VerQueryValue (platform/base/VersionInfo.h)
// reads: "YRV1", its size, the fixed file information, the translations and
// the text values, all little-endian, each text padded to 4 bytes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace yrel::resources {

struct VersionBlock {
  uint32_t fixed[13] = {};  // VS_FIXEDFILEINFO, signature and structure version set by Bytes()
  std::vector<uint32_t> translations;                        // language | code page << 16
  std::vector<std::pair<std::string, std::string>> values;  // "StringFileInfo\<lang>\<name>", text

  std::string Bytes() const;
};

}  // namespace yrel::resources
