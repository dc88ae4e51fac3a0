#pragma once
// The messages of the stored configurations: the host's string table
// holds the five shown by every kind of stored setting; the constants are
// what shows when the table lacks one.
#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"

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

inline CString NoName() { return KqvLoadString(IDS_CONFIG_NO_NAME, kNoName); }
inline CString Overwrite() { return KqvLoadString(IDS_CONFIG_OVERWRITE, kOverwrite); }
inline CString DeleteError() { return KqvLoadString(IDS_CONFIG_DELETE_ERROR, kDeleteError); }
inline CString CreateError() { return KqvLoadString(IDS_CONFIG_CREATE_ERROR, kCreateError); }
inline CString MustExist() { return KqvLoadString(IDS_CONFIG_MUST_EXIST, kMustExist); }

}  // namespace kqv::texts

namespace kqv {
// A stored sample time below the least one (s) loads as the default one (s).
inline constexpr double kLeastSampleTime = 6.9e-7;
inline constexpr double kDefaultSampleTime = 4.48e-6;
}  // namespace kqv
