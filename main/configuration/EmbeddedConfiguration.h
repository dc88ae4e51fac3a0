#pragma once
// The configurations packed into the program's own resources: a 4-byte
// expanded length and one LZW code stream, expanded into the loader's
// memory stream.
// Threads: any; the resources are read-only.
#include <string>
#include <vector>

#include "platform/com/Storage.h"

inline constexpr const char* kRawConfigurationType = "RawConfigurationFile";
inline constexpr const char* kRawStartupType = "RawStartupFile";

// Writes the expanded bytes at the stream's position with one Write.
// E_INVALIDARG for no such resource, E_OUTOFMEMORY when it cannot be loaded
// or the buffer made, E_UNEXPECTED when it does not expand to its stated
// length (nothing is written then).
HRESULT LoadEmbeddedConfiguration(IStream* stream, const char* name, const char* type);
// The names of the type's resources in resource order (none when the
// program has none of the type); false when they cannot be listed.
bool EnumerateEmbeddedConfigurations(const char* type, std::vector<std::string>& names);
