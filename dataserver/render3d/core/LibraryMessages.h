#pragma once
// The 3D library's message codes: 0x00150001 to 0x00150029 name texts
// (captions, tool tips, report lines, unit names), 0x80150001 to 0x80150013
// are its own failure codes. Both tables are registered with the error
// registry and the string table when the library's module starts, so that
// RecordError(code) records the text and LoadTableString(code) finds it.
// Texts may hold the inserts "%1" and "%2"; "\n" is a line break.
#include "dataserver/foundation/ErrorMessageTable.h"

extern const ErrorMessageEntry kRenderLibraryTexts[];
extern const ErrorMessageEntry kRenderLibraryFailures[];

// Texts.
constexpr LONG kTextRendering = 0x00150001;
constexpr LONG kTextTriangulating = 0x00150002;
constexpr LONG kTextNotSupported = 0x00150003;
constexpr LONG kTextHardwareVertexProcessing = 0x00150004;
constexpr LONG kTextMixedVertexProcessing = 0x00150005;
constexpr LONG kTextSoftwareVertexProcessing = 0x00150006;
constexpr LONG kTextReferenceRasterizer = 0x00150007;
constexpr LONG kTextNoOpenGl = 0x00150008;
constexpr LONG kTextNoDirect3d = 0x00150009;
constexpr LONG kTextAxisX = 0x0015000A;
constexpr LONG kTextAxisY = 0x0015000B;
constexpr LONG kTextAxisZ = 0x0015000C;
constexpr LONG kTextMicrometres = 0x0015000D;
constexpr LONG kTextMillimetres = 0x0015000E;
constexpr LONG kTextRendererNotResponding = 0x0015000F;
constexpr LONG kTextWaitingSeconds = 0x00150010;  // %1 seconds
constexpr LONG kTipRotateHorizontal = 0x00150011;
constexpr LONG kTipRotateVertical = 0x00150012;
constexpr LONG kTipRotatePerpendicular = 0x00150013;
constexpr LONG kTipSize = 0x00150014;
constexpr LONG kTipFrame = 0x00150015;
constexpr LONG kTipAxes = 0x00150016;
constexpr LONG kTipScaledAxes = 0x00150017;
constexpr LONG kTipTopView = 0x00150018;
constexpr LONG kTipAnimation = 0x00150019;
constexpr LONG kTextBoardMemory = 0x0015001A;     // %1 MByte
constexpr LONG kTextTextureSizeRange = 0x0015001B;  // %1 - %2
constexpr LONG kTextSquareTextures = 0x0015001C;
constexpr LONG kTextPaletteTextures = 0x0015001D;
constexpr LONG kTextIntensityAlphaTextures = 0x0015001E;
constexpr LONG kTextRgbaTextures = 0x0015001F;
constexpr LONG kTextBgraTextures = 0x00150020;
constexpr LONG kTextYes = 0x00150021;
constexpr LONG kTextNo = 0x00150022;
constexpr LONG kTextAbortRendering = 0x00150023;
constexpr LONG kTextTerminateRenderer = 0x00150024;
constexpr LONG kTextRenderToBitmap = 0x00150025;
constexpr LONG kTextAbort = 0x00150026;
constexpr LONG kTipZoomMode = 0x00150027;
constexpr LONG kTipRotateMode = 0x00150028;
constexpr LONG kTipShiftMode = 0x00150029;

// Failures.
constexpr HRESULT kErrNoTextureFormat = static_cast<HRESULT>(0x80150001);
constexpr HRESULT kErrNoOpenGlLibrary = static_cast<HRESULT>(0x80150002);
constexpr HRESULT kErrNoGdiLibrary = static_cast<HRESULT>(0x80150003);
constexpr HRESULT kErrOpenGlEntryMissing = static_cast<HRESULT>(0x80150004);  // %1 entry, %2 library
constexpr HRESULT kErrEntryMissing = static_cast<HRESULT>(0x80150005);        // %1 entry, %2 library
constexpr HRESULT kErrNoPixelFormat = static_cast<HRESULT>(0x80150006);
constexpr HRESULT kErrOpenGlUnknown = static_cast<HRESULT>(0x80150007);  // %1 the code
constexpr HRESULT kErrOpenGlOutOfMemory = static_cast<HRESULT>(0x80150008);
constexpr HRESULT kErrOpenGlInvalidValue = static_cast<HRESULT>(0x80150009);
constexpr HRESULT kErrOpenGlInvalidOperation = static_cast<HRESULT>(0x8015000A);
constexpr HRESULT kErrExtensionMissing = static_cast<HRESULT>(0x8015000B);
constexpr HRESULT kErrRendererTerminated = static_cast<HRESULT>(0x8015000C);
constexpr HRESULT kErrNoRenderWindow = static_cast<HRESULT>(0x8015000D);
constexpr HRESULT kErrBitmapEmpty = static_cast<HRESULT>(0x8015000E);
constexpr HRESULT kErrDirect3d = static_cast<HRESULT>(0x8015000F);  // %1 the library's description
constexpr HRESULT kErrNoDirect3dDevice = static_cast<HRESULT>(0x80150010);
constexpr HRESULT kErrDirect3dResolution = static_cast<HRESULT>(0x80150011);
constexpr HRESULT kErrDirect3dTextures = static_cast<HRESULT>(0x80150012);
constexpr HRESULT kErrBackBufferFormat = static_cast<HRESULT>(0x80150013);
