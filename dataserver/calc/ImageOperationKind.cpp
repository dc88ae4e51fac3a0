/*
 * Holds the fixed texts of each operation in one constant table and looks them up by kind. The
 * message code helpers in the header combine ids from the row found here with a category, so the
 * ids must stay clear of the category's high bits.
 */
#include "dataserver/calc/ImageOperationKind.h"

namespace {

// Title, progress, invalid-parameter and can-not-start string ids.
constexpr UINT kCalculating = 4034, kImageCopy = 4035, kExtracting = 4038, kRendering = 4044;
// Shared by several rows: the ratio id, for example, serves both eOpRatio and eOpIonConcentration.
constexpr UINT kInvalidArithmetic = 3291, kInvalidCalculation = 3292, kInvalidCopy = 3294, kInvalidRatio = 3313,
               kInvalidRenderSeries = 3321;
constexpr UINT kCannotStart = 3445, kCannotStartCopy = 3446;

// The position of a row is its enum value, so rows and enum must change together. A row forgotten
// at the end would still compile, with zero ids and a null suffix.
const ImageOperationTexts kKinds[eOpKindCount] = {
    {3808, 4036, 3298, 3454, " -> Depth code"},
    {4053, 4042, 3312, 3460, " -> Projection"},
    {4189, 4045, 3324, 3479, " -> Stereo"},
    {4055, 4043, kInvalidRatio, 3478, " -> Ratio"},
    {3701, kCalculating, kInvalidArithmetic, kCannotStart, " -> Add"},
    {4190, kCalculating, kInvalidArithmetic, kCannotStart, " -> Subtract"},
    {3911, kCalculating, kInvalidArithmetic, kCannotStart, " -> Multiply"},
    {3812, kCalculating, kInvalidArithmetic, kCannotStart, " -> Divide"},
    {0, kImageCopy, kInvalidCopy, kCannotStartCopy, " -> Copy"},
    {0, kImageCopy, kInvalidCopy, kCannotStartCopy, nullptr},
    {0, 4037, 3300, 3448, " -> Duplicate"},
    {0, 4046, 3325, 3476, " -> Contrast+Brightness"},
    {3841, 4039, 3302, kCannotStart, " -> Filter"},
    {4024, 4041, 3310, kCannotStart, " -> Channel Shift"},
    {3870, 4040, 3307, kCannotStart, " -> Interpolate C&B"},
    {0, kExtracting, 3303, kCannotStart, " -> Extract Slices"},
    {0, kExtracting, 3323, kCannotStart, " -> Extract Channels"},
    {0, kExtracting, 3297, kCannotStart, " -> Extract Regions"},
    {0, kRendering, kInvalidRenderSeries, kCannotStart, " -> 3D Reconstruction"},
    {0, kRendering, kInvalidRenderSeries, kCannotStart, " -> Topography series "},
    {0, kCalculating, kInvalidCalculation, kCannotStart, " -> Topography"},
    {0, kCalculating, kInvalidCalculation, kCannotStart, nullptr},
    {0, kCalculating, 3308, kCannotStart, " -> Linear Unmixing"},
    {0, kCalculating, 4278, kCannotStart, " -> Coloc. Extract"},
    {0, kCalculating, 4439, kCannotStart, nullptr},
    {0, kCalculating, kInvalidRatio, kCannotStart, " -> Ion Concentration"},
    {0, kCalculating, kInvalidCalculation, kCannotStart, nullptr},
};
const ImageOperationTexts kDefaultRow = {0, kCalculating, kInvalidCalculation, kCannotStart, nullptr};

}  // namespace

// Any int is accepted: -1 and 27 both give the default row. The reference points to static data
// and stays valid. For eOpAdd the row's invalid-parameter id 3291 becomes the code 0x15000CDB.
const ImageOperationTexts& TextsOfOperation(int kind) {
  return kind >= 0 && kind < eOpKindCount ? kKinds[kind] : kDefaultRow;
}
