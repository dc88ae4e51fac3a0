#pragma once
// Names of the entry points COpenGlLibrary binds, group by group, in the
// order of its table.
#include <cstddef>

inline constexpr std::size_t kOpenGlCoreCount = 336;
inline constexpr std::size_t kOpenGlExtensionCount = 30;
inline constexpr std::size_t kGluCount = 51;
inline constexpr std::size_t kGluOptionalCount = 7;
inline constexpr std::size_t kWglCount = 7;
inline constexpr std::size_t kWindowSystemCount = 5;

extern const char* const kOpenGlCoreNames[kOpenGlCoreCount];
// Each extension entry takes the first of its (up to) two names the driver knows.
extern const char* const kOpenGlExtensionNames[kOpenGlExtensionCount][2];
extern const char* const kGluNames[kGluCount];
// GLU entries a driver may lack; Load succeeds without them.
extern const char* const kGluOptionalNames[kGluOptionalCount];
extern const char* const kWglNames[kWglCount];
extern const char* const kWindowSystemNames[kWindowSystemCount];
