#pragma once
// IPlotwerk: the automation interface of both diagram classes (data sets,
// graph styles, axes, colours, texts, markers, marker displays and
// annotations), and IPlotwerkWindow, the diagram window class's default
// interface, which adds the window members. Slot order is the member
// list's order; indexed properties take their index first.
#include "platform/com/DispatchInterface.h"

#define PLOTWERK_INDEXED_RW_(M, dispid, name, type) \
  M(PROPGET, dispid, name, (LONG Index, RETVAL type * value)) M(PROPPUT, dispid, name, (LONG Index, type value))

// The members of one data-set table; X at 10..18, Y at 20..28.
#define PLOTWERK_DATA_SET_MEMBERS_(M, base, axis)                                                             \
  YREL_DISP_RW(M, base, DataSetsArraySize##axis, LONG)                                                      \
  M(METHOD, base + 1, SetDataDouble##axis, (LONG Index, LONG Start, LONG ArraySize, DOUBLE * Values))       \
  M(METHOD, base + 2, SetDataLong##axis, (LONG Index, LONG Start, LONG ArraySize, LONG * Values))           \
  M(METHOD, base + 3, SetDataByte##axis, (LONG Index, LONG Start, LONG ArraySize, BYTE * Values))           \
  M(METHOD, base + 4, SetDataEquidistant##axis,                                                             \
    (LONG Index, LONG Start, LONG Size, DOUBLE FirstValue, DOUBLE Distance))                                \
  M(METHOD, base + 5, SetDataCallback##axis, (LONG Index, LONG Start, LONG Size, IUnknown * Callback))      \
  M(METHOD, base + 6, SetDataResolution##axis, (LONG Index, DOUBLE Resolution))                             \
  M(METHOD, base + 7, SetDataMinMax##axis, (LONG Index, DOUBLE Minimum, DOUBLE Maximum))                    \
  PLOTWERK_INDEXED_RW_(M, base + 8, DataSetName##axis, BSTR)

#define IPLOTWERK_MEMBERS(M)                                                    \
  PLOTWERK_DATA_SET_MEMBERS_(M, 10, X)                                          \
  PLOTWERK_DATA_SET_MEMBERS_(M, 20, Y)                                          \
  PLOTWERK_INDEXED_RW_(M, 30, GraphStyle, LONG)                                 \
  PLOTWERK_INDEXED_RW_(M, 31, GraphLineWidth, LONG)                             \
  PLOTWERK_INDEXED_RW_(M, 32, GraphLineColor, LONG)                             \
  PLOTWERK_INDEXED_RW_(M, 33, GraphFillColor, LONG)                             \
  PLOTWERK_INDEXED_RW_(M, 34, GraphConnect, VARIANT_BOOL)                       \
  PLOTWERK_INDEXED_RW_(M, 35, GraphSplineX, VARIANT_BOOL)                       \
  PLOTWERK_INDEXED_RW_(M, 36, GraphSplineY, VARIANT_BOOL)                       \
  M(METHOD, 40, SetScaleUnitFactorX, (LONG Index, DOUBLE Factor))               \
  M(METHOD, 41, SetScaleUnitStringX, (LONG Index, BSTR Unit))                   \
  M(METHOD, 42, SetScaleUnitFactorY, (LONG Index, DOUBLE Factor))               \
  M(METHOD, 43, SetScaleUnitStringY, (LONG Index, BSTR Unit))                   \
  YREL_DISP_RW(M, 44, ScaleAxisNameX, BSTR)                                     \
  YREL_DISP_RW(M, 45, ScaleAxisNameY, BSTR)                                     \
  YREL_DISP_RW(M, 46, ScaleMaximumNumberTicksX, LONG)                           \
  YREL_DISP_RW(M, 47, ScaleMaximumNumberTicksY, LONG)                           \
  YREL_DISP_RW(M, 48, ScaleIntegerScalingX, VARIANT_BOOL)                       \
  YREL_DISP_RW(M, 49, ScaleIntegerScalingY, VARIANT_BOOL)                       \
  YREL_DISP_RW(M, 50, ScaleAutoScaleModeX, LONG)                                \
  YREL_DISP_RW(M, 51, ScaleAutoScaleModeY, LONG)                                \
  YREL_DISP_RW(M, 52, ScaleLogarithmicX, VARIANT_BOOL)                          \
  YREL_DISP_RW(M, 53, ScaleLogarithmicY, VARIANT_BOOL)                          \
  YREL_DISP_RW(M, 54, ScaleStartX, DOUBLE)                                      \
  YREL_DISP_RW(M, 55, ScaleEndX, DOUBLE)                                        \
  YREL_DISP_RW(M, 56, ScaleStartY, DOUBLE)                                      \
  YREL_DISP_RW(M, 57, ScaleEndY, DOUBLE)                                        \
  YREL_DISP_RW(M, 58, ScaleAxisColor, LONG)                                     \
  YREL_DISP_RW(M, 59, ScaleLineWidth, LONG)                                     \
  YREL_DISP_RW(M, 60, ScaleAxisNameTextSize, LONG)                              \
  YREL_DISP_RW(M, 61, ScaleTickTextSize, LONG)                                  \
  YREL_DISP_RW(M, 70, BackgroundColor, LONG)                                    \
  YREL_DISP_RW(M, 71, TextColor, LONG)                                          \
  YREL_DISP_RW(M, 72, GridColor, LONG)                                          \
  YREL_DISP_RW(M, 73, GridLineWidth, LONG)                                      \
  YREL_DISP_RW(M, 74, GraphNameTextSize, LONG)                                  \
  YREL_DISP_RW(M, 75, DrawScaleX, VARIANT_BOOL)                                 \
  YREL_DISP_RW(M, 76, DrawScaleY, VARIANT_BOOL)                                 \
  YREL_DISP_RW(M, 77, EqualResolution, VARIANT_BOOL)                            \
  YREL_DISP_RW(M, 78, MarkerTextSize, LONG)                                     \
  YREL_DISP_RW(M, 79, MarkerGridColor, LONG)                                    \
  YREL_DISP_RW(M, 80, MarkerGridLineWidth, LONG)                                \
  YREL_DISP_RW(M, 81, HeadingText, BSTR)                                        \
  YREL_DISP_RW(M, 82, HeadingTextSize, LONG)                                    \
  YREL_DISP_RW(M, 83, BottomText, BSTR)                                         \
  YREL_DISP_RW(M, 84, BottomTextSize, LONG)                                     \
  YREL_DISP_RW(M, 90, MarkerArraySize, LONG)                                    \
  PLOTWERK_INDEXED_RW_(M, 91, MarkerPosition, LONG)                             \
  PLOTWERK_INDEXED_RW_(M, 92, MarkerEnableVerticalLine, VARIANT_BOOL)           \
  PLOTWERK_INDEXED_RW_(M, 93, MarkerEnableHorizontalLine, VARIANT_BOOL)         \
  PLOTWERK_INDEXED_RW_(M, 94, MarkerFullLength, VARIANT_BOOL)                   \
  PLOTWERK_INDEXED_RW_(M, 95, MarkerLineWidth, LONG)                            \
  PLOTWERK_INDEXED_RW_(M, 96, MarkerColor, LONG)                                \
  PLOTWERK_INDEXED_RW_(M, 97, MarkerDataSetX, LONG)                             \
  PLOTWERK_INDEXED_RW_(M, 98, MarkerDataSetY, LONG)                             \
  YREL_DISP_RW(M, 100, MarkerDisplayArraySize, LONG)                            \
  PLOTWERK_INDEXED_RW_(M, 101, MarkerDisplayName, BSTR)                         \
  PLOTWERK_INDEXED_RW_(M, 102, MarkerDisplayDataArrayAdd, LONG)                 \
  PLOTWERK_INDEXED_RW_(M, 103, MarkerDisplayDataArraySubtract, LONG)            \
  YREL_DISP_RW(M, 110, AnnotationArraySize, LONG)                               \
  PLOTWERK_INDEXED_RW_(M, 111, AnnotationText, BSTR)                            \
  PLOTWERK_INDEXED_RW_(M, 112, AnnotationValueX, DOUBLE)                        \
  PLOTWERK_INDEXED_RW_(M, 113, AnnotationColor, LONG)                           \
  PLOTWERK_INDEXED_RW_(M, 114, AnnotationLineWidth, LONG)                       \
  M(METHOD, 120, Rescale, ())                                                   \
  M(METHOD, 140, BeginMultiPropertyModification, ())                            \
  M(METHOD, 141, EndMultiPropertyModification, ())

YREL_DUAL_INTERFACE(IPlotwerk, IDispatch, IPLOTWERK_MEMBERS, 0x0C1B77FF, 0x5911, 0x4C6C, 0x9F, 0x97, 0xFD, 0xDF, 0x44,
                    0xC0, 0xE1, 0xB4);

// Window handles and device contexts travel as the platform's 32-bit ids.
#define IPLOTWERKWINDOW_MEMBERS(M)                                                                            \
  M(METHOD, 1, Create, (LONG ParentWindowHandle))                                                             \
  M(METHOD, 2, GetWindowHandle, (RETVAL LONG * Handle))                                                       \
  M(METHOD, 3, Move, (LONG Left, LONG Top, LONG Width, LONG Height))                                          \
  M(METHOD, 4, Show, (BOOL Show))                                                                             \
  M(METHOD, 5, CalculateRequiredSize,                                                                         \
    (LONG * Width, LONG * Height, DOUBLE TextFactor, DOUBLE LineFactor, DOUBLE MarkerTextFactor))             \
  M(METHOD, 6, DrawToDevice,                                                                                  \
    (LONG Destination, LONG Left, LONG Top, LONG Width, LONG Height, DOUBLE TextFactor, DOUBLE LineFactor,    \
     DOUBLE MarkerTextFactor, BOOL Fill))

YREL_DUAL_INTERFACE(IPlotwerkWindow, IPlotwerk, IPLOTWERKWINDOW_MEMBERS, 0x2E58D4AA, 0xA100, 0x49C3, 0x8A, 0x5F, 0xB8,
                    0x54, 0x15, 0x90, 0x77, 0x9F);

// The diagram control class's default interface: IPlotwerk, nothing added.
#define IPLOTWERKCONTROL_MEMBERS(M)
YREL_DUAL_INTERFACE(IPlotwerkControl, IPlotwerk, IPLOTWERKCONTROL_MEMBERS, 0xEFF13F9C, 0xF30D, 0x4BF5, 0x8D, 0x88,
                    0x4D, 0x79, 0x6B, 0x22, 0xFC, 0x8C);
