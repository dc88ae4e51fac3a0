#pragma once
// The dialog templates of the spectral choice dialogs, kept as resource
// scripts and entered into the window layer's table on first use.
#include "platform/base/WinTypes.h"

inline constexpr UINT kSelectRoiTemplate = 3130;
inline constexpr UINT kComponentCountTemplate = 3144;
inline constexpr UINT kUnmixPropertiesTemplate = 3145;
inline constexpr UINT kSelectBackgroundTemplate = 3147;

// Enters all four templates once; any thread.
void EnsureSpectralChoiceTemplates();
