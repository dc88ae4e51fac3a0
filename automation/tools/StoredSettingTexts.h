#pragma once
// The messages of the stored configurations.
namespace kqv::texts {

inline constexpr const char kNoName[] = "No name spezified.";
inline constexpr const char kOverwrite[] = "Overwrite this Configuration :\n";
inline constexpr const char kDeleteError[] = "Error during delete key :\n";
inline constexpr const char kCreateError[] = "Error during create key :\n";
inline constexpr const char kWriteError[] = "Error during write key, the stored configuration is kept :\n";
inline constexpr const char kMustExist[] = "Configuration to load must exist :\n";
inline constexpr const char kDeleteQuestion[] = "Delete this Configuration:\n";
inline constexpr const char kMaxChannels[] = "Can't add all new channels.\nMaximum number of active channels reached!";
inline constexpr const char kMaxChannelsPerTrack[] =
    "Can't add all new channels.\nMaximum number of active channels per track reached!";

}  // namespace kqv::texts

namespace kqv {
// A stored sample time below the least one (s) loads as the default one (s).
inline constexpr double kLeastSampleTime = 6.9e-7;
inline constexpr double kDefaultSampleTime = 4.48e-6;
}  // namespace kqv
