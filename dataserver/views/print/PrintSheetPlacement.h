#pragma once
// Where print sheet windows open: the settings sections of their centres.
namespace print_placement {
inline constexpr const char* kFirstSection = "FirstPrintDocument";      // written when a sheet frame moves
inline constexpr const char* kLastSection = "MROpenedPrintDocument";    // written when a sheet opens
inline constexpr const char* kCenterX = "WindowCenterX";
inline constexpr const char* kCenterY = "WindowCenterY";
}  // namespace print_placement
