#pragma once
// The tests' own insertable objects, served in process by the library
// yrel_sample_object (registered with its DllRegisterServer):
// - "Sample Document" (Yrel.SampleDocument): an active document (IOleDocument
//   and its one view), inside-out, that prints itself (IPrint), drawn and
//   printed in green;
// - "Sample Shape" (Yrel.SampleShape): a plain in-place object, outside-in,
//   drawn in red, a control (IOleControl) that logs the ambient changes it
//   is told of.
// Both are active in place as a window with an edit field holding their
// text, which they keep in the stream "Text" of their storage, tell their
// container of each change of it (IAdviseSink::OnViewChange) and merge a
// "&Sample" popup into their container's menu while their user interface
// is shown. ISampleObject gives a test the log of what the container asked.
#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"
#include "platform/win/gdi/GdiTypes.h"

DEFINE_GUID(CLSID_SampleDocument, 0x6A1E3D10, 0x5B2C, 0x4C77, 0x9E, 0x21, 0x3F, 0x0A, 0x7B, 0x5C, 0x9D, 0x01);
DEFINE_GUID(CLSID_SampleShape, 0x6A1E3D11, 0x5B2C, 0x4C77, 0x9E, 0x21, 0x3F, 0x0A, 0x7B, 0x5C, 0x9D, 0x01);

inline constexpr const char* kSampleDocumentName = "Sample Document";
inline constexpr const char* kSampleShapeName = "Sample Shape";
inline constexpr COLORREF kSampleDocumentColor = RGB(0, 160, 0);
inline constexpr COLORREF kSampleShapeColor = RGB(200, 0, 0);
inline constexpr const char* kSampleWindowClass = "YrelSampleObject";

struct ISampleObject : IUnknown {
  // What the container asked, one entry a line ("DoVerb -1", "UIActivate", ...).
  STDMETHOD(GetLog)(BSTR* log) PURE;
  // The object's text (as its edit field holds it while active).
  STDMETHOD(GetText)(BSTR* text) PURE;

 protected:
  ~ISampleObject() = default;
};
YREL_DECLARE_IID(ISampleObject, 0x6A1E3D1F, 0x5B2C, 0x4C77, 0x9E, 0x21, 0x3F, 0x0A, 0x7B, 0x5C, 0x9D, 0x01);
