#pragma once
// The 27 image operations of the calculation engine and the fixed texts of
// each: the result-name title, the progress text, the "invalid parameter"
// and "can not start" messages (string ids, so a translated string table
// changes them) and the suffix the result's processing summary gets.
#include <cstdint>

#include "platform/base/WinTypes.h"

enum ImageOperationKind : std::int32_t {
  eOpDepthCode = 0,
  eOpProjection = 1,
  eOpStereoImages = 2,
  eOpRatio = 3,
  eOpAdd = 4,
  eOpSubtract = 5,
  eOpMultiply = 6,
  eOpDivide = 7,
  eOpCopy = 8,
  eOpCopySubregion = 9,
  eOpDuplicate = 10,
  eOpWriteContrastBrightness = 11,
  eOpFilter = 12,
  eOpPlaneShift = 13,
  eOpInterpolateContrastBrightness = 14,
  eOpExtractSlices = 15,
  eOpExtractChannels = 16,
  eOpExtractRegions = 17,
  eOp3dReconstruction = 18,
  eOpTopographySeries = 19,
  eOpTopography = 20,
  eOpDeconvolution = 21,
  eOpLinearUnmixing = 22,
  eOpColocalizationExtract = 23,
  eOpHistogramExtract = 24,
  eOpIonConcentration = 25,
  eOpImportBitmap = 26,
  eOpKindCount = 27,
};

struct ImageOperationTexts {
  UINT title;          // 0: none
  UINT progress;
  UINT invalidParameter;
  UINT cannotStart;
  const char* suffix;  // null: none
};

// The texts of a kind; kinds outside 0..26 get the default row.
const ImageOperationTexts& TextsOfOperation(int kind);
// The message codes of a kind's texts as the engine reports them.
inline DWORD InvalidParameterCode(int kind, DWORD category = 0x15000000u) {
  return category | TextsOfOperation(kind).invalidParameter;
}
// With systemError the system's text of the last error is appended (a
// thread that could not be made); without, the kind cannot run at all.
inline DWORD CannotStartCode(int kind, bool systemError = true) {
  return (systemError ? 0x13100000u : 0x13000000u) | TextsOfOperation(kind).cannotStart;
}
