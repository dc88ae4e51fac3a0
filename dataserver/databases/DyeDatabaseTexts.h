#pragma once
// Texts of the dye database windows that the data server's string table
// does not carry yet: a string id is looked up there first, then here.
#include "dataserver/core/SafeString.h"

inline constexpr UINT kTextSpline = 1766;                // "Spline"
inline constexpr UINT kTextCannotRenameFolder = 3471;    // with the old and the new path
inline constexpr UINT kTextWavelengthTitle = 3827;       // "Emission wavelength"
inline constexpr UINT kTextIntensityTitle = 3861;        // "Intensity"
inline constexpr UINT kTextNanometres = 4227;            // "nm"
inline constexpr UINT kTextDeleteWarning = 4401;         // with the description of what goes

// FALSE when there is no such text or memory runs out.
BOOL LoadDyeText(CSafeString& out, UINT id);
