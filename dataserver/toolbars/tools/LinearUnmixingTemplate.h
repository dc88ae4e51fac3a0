#pragma once
// The dialog template of the linear unmixing dialog ("Linear Unmixing",
// 3097): the source group of the calculation dialogs, eight reference
// channel rows, the spectrum area, the options and the file buttons.
namespace linear_unmixing {

inline constexpr unsigned kTemplate = 3097;
inline constexpr int kChannels = 8;
inline constexpr int kEnableCheck[kChannels] = {2762, 2763, 2764, 2765, 2766, 2767, 2768, 2769};
inline constexpr int kColorButton[kChannels] = {2770, 2771, 2772, 2773, 2778, 2779, 2780, 2781};
inline constexpr int kDyeButton[kChannels] = {2774, 2775, 2776, 2777, 2782, 2783, 2784, 2785};
inline constexpr int kDiagramArea = 2786;
inline constexpr int kAutoscale = 10069;
inline constexpr int kResiduals = 10070;
inline constexpr int kMultiChannel = 10071;
inline constexpr int kIgnoreOverexposed = 10072;
inline constexpr int kIgnoreUnderexposed = 10073;
inline constexpr int kAdvanced = 10074;
inline constexpr int kAskBackground = 10075;
inline constexpr int kDyeCountEdit = 10076;
inline constexpr int kDyeCountSpin = 10077;
inline constexpr int kInformation = 10078;
inline constexpr int kDyeCountLabel = 10079;
inline constexpr int kLoadFromImage = 4;
inline constexpr int kWriteToDatabase = 5;
inline constexpr int kLoad = 6;
inline constexpr int kSave = 7;
inline constexpr int kColorChosen = 2751;
inline constexpr int kDyeChosen = 2752;

// Registers the template once; false when it does not parse.
bool RegisterTemplate();

}  // namespace linear_unmixing
