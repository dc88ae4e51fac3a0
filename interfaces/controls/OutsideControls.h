#pragma once
// The outside dialog control library: the class identifiers dialog templates
// create its controls by, the members their clients call and the events
// they send. Stock members: Click -600, MouseDown/MouseMove/MouseUp -605,
// -606, -607 (short button, short shift, long x, long y; left button 1),
// Enabled -514, Caption -518.
#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"

DEFINE_GUID(CLSID_OutsideSlider, 0xFD7002D3, 0x7FA7, 0x11D0, 0xA3, 0x02, 0x00, 0x20, 0xAF, 0x39, 0x42, 0x43);
DEFINE_GUID(CLSID_OutsidePushButton, 0x8DF506D6, 0xB711, 0x11D0, 0xA3, 0x79, 0x00, 0x20, 0xAF, 0x39, 0x42, 0x43);
DEFINE_GUID(CLSID_OutsideOptionButton, 0x8DF506DA, 0xB711, 0x11D0, 0xA3, 0x79, 0x00, 0x20, 0xAF, 0x39, 0x42, 0x43);
DEFINE_GUID(CLSID_OutsideRadioButton, 0xFD014923, 0x4728, 0x11D0, 0xA2, 0x68, 0x00, 0x20, 0xAF, 0x39, 0x42, 0x43);
DEFINE_GUID(CLSID_OutsideTable, 0x3484B1AC, 0xCD77, 0x11D2, 0x8B, 0xB9, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);
DEFINE_GUID(CLSID_OutsideLabel, 0xA43ED4E6, 0x18AC, 0x11D1, 0xA9, 0x81, 0x00, 0x20, 0xAF, 0x39, 0x42, 0x43);
DEFINE_GUID(CLSID_OutsideCamera, 0x3BCC1CA9, 0xB9C4, 0x11D2, 0x8B, 0x8A, 0x00, 0xC0, 0x4F, 0xA9, 0xE9, 0x53);
DEFINE_GUID(CLSID_OutsideFrame, 0x3E7754D3, 0x40A2, 0x11D0, 0xA2, 0x54, 0x00, 0x20, 0xAF, 0x39, 0x42, 0x43);
// The one event interface every kind sends on.
DEFINE_GUID(IID_OutsideControlEvents, 0x5C1E9A40, 0x2B7D, 0x4F36, 0x8E, 0x51, 0x0D, 0x94, 0x6A, 0x3C, 0x27, 0xB8);

namespace outside {
inline constexpr DISPID kClick = -600, kMouseDown = -605, kMouseMove = -606, kMouseUp = -607;
inline constexpr DISPID kEnabled = -514, kCaption = -518;
// Slider: the value (11, and 0 as its default member), range and step;
// events 1 while it moves and 2 when it is let go.
inline constexpr DISPID kSliderValue = 11, kSliderDefault = 0, kSliderMinimum = 14, kSliderMaximum = 12,
                        kSliderIncrement = 13;
inline constexpr DISPID kSliderChanging = 1, kSliderChanged = 2;
// Option and radio buttons: shown pressed.
inline constexpr DISPID kButtonValue = 8;
// Table (rows and columns from 0).
inline constexpr DISPID kTableColumns = 7, kTableCurrentCell = 8, kTableSelectRow = 9, kTableCellFlags = 10,
                        kTableColumnFlags = 35, kTableRowFlags = 43, kTableHeading = 15, kTableWriteRow = 27,
                        kTableDeleteRow = 28, kTableDeleteAll = 41, kTableWriteCell = 29, kTableReadCell = 31,
                        kTableSelectedRow = 32, kTableRowCount = 34, kTableCellKind = 37, kTableAddChoice = 38;
// Camera view: the picture size (out width, out height in pixels), start
// in a mode (3: continuously), let the camera go, take it back; events: the
// view asks for a client rectangle (left, top, right, bottom), asks to be
// closed, or failed (the reason in the thread's COM error information).
inline constexpr DISPID kCameraSize = 1, kCameraStart = 3, kCameraRelease = 4, kCameraTake = 5;
inline constexpr DISPID kCameraResize = 2, kCameraClose = 3, kCameraFailure = 4;
}  // namespace outside
