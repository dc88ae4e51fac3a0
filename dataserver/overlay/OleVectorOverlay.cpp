/*
 * Gives automation clients a COM object that passes their calls to a CVectorOverlay and translates
 * between the two sides: drawing modes to element types, VARIANT_BOOL to BOOL, BSTR to UTF-8 and
 * SAFEARRAYs to knots. A call gets the overlay through Overlay(), which reports an error and gives
 * null once DetachOverlay has cut the link; the call then answers with a neutral value. Refused
 * and detached calls still return S_OK, so a client must look at the result argument and not only
 * at the HRESULT. Default settings are read and written directly in the overlay under a Hold,
 * while single elements go through the overlay's own methods.
 */
#include "dataserver/overlay/OleVectorOverlay.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "interfaces/dataserver/RegionMask.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"

IMPLEMENT_DYNCREATE(COleVectorOverlay, CCmdTarget)

BEGIN_DISPATCH_MAP(COleVectorOverlay, CCmdTarget)
  DISP_INTERFACE(IOleVectorOverlay)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleVectorOverlay, CCmdTarget)
  INTERFACE_PART(COleVectorOverlay, IID_IOleVectorOverlay, IOleVectorOverlay)
END_INTERFACE_MAP()

namespace {

constexpr DWORD kMsgNoOverlayAccess = 0x00000D31u;  // 3377 "No access to overlay data!"
// The face array of a LOGFONTA has 32 bytes; the last one stays free for the terminating 0.
constexpr size_t kFaceNameBytes = 31;

// enumOverlayDrawingMode value i and the overlay's type of it.
constexpr int kInternalTypes[] = {0, 1, 11, 14, 10, 8, 9, 3, 2, 5, 4, 7, 6, 12, 16};

// VARIANT_TRUE is -1, not 1, so a BOOL cannot simply be cast for an automation client.
VARIANT_BOOL Bool(BOOL value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// The face becomes at most the first 31 bytes of the name, not ending
// inside a character.
void SetFace(LOGFONTA& font, BSTR name) {
  std::string face = yrel::com::BstrToUtf8(name);
  if (face.size() > kFaceNameBytes) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until the first
    // dropped byte starts one. With a three-byte character at bytes 30 to 32, byte 31 is a
    // continuation and byte 30 is not: end becomes 30 and the whole character goes.
    size_t end = kFaceNameBytes;
    while (end > 0 && (static_cast<unsigned char>(face[end]) & 0xC0) == 0x80) --end;
    face.resize(end);
  }
  // Clearing the whole array first supplies the terminator, since the copy below brings none, and
  // removes the rest of a longer earlier name.
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  std::memcpy(font.lfFaceName, face.data(), face.size());
}

BSTR NewText(const std::string& text) { return yrel::com::BstrFromUtf8(text.c_str()); }

// The gate for NumberAt and VariantNumber: both treat whatever they do not list as an unsigned
// 32-bit value, which is right only for VT_UI4. A type added here needs a case in both of them.
bool IsNumberType(VARTYPE vt) {
  switch (vt) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: return true;
    default: return false;
  }
}

double NumberAt(const void* data, VARTYPE vt, LONG i) {
  switch (vt) {
    case VT_I2: return static_cast<const SHORT*>(data)[i];
    case VT_I4: return static_cast<const LONG*>(data)[i];
    case VT_R4: return static_cast<const float*>(data)[i];
    case VT_R8: return static_cast<const double*>(data)[i];
    // The sign of plain char depends on the compiler; signed char makes the byte 0xFF read as -1
    // everywhere.
    case VT_I1: return static_cast<const signed char*>(data)[i];
    case VT_UI1: return static_cast<const BYTE*>(data)[i];
    case VT_UI2: return static_cast<const USHORT*>(data)[i];
    default: return static_cast<const ULONG*>(data)[i];
  }
}

double VariantNumber(const VARIANT& v) {
  switch (V_VT(&v)) {
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_R4: return v.fltVal;
    case VT_R8: return v.dblVal;
    case VT_I1: return v.cVal;
    case VT_UI1: return v.bVal;
    case VT_UI2: return v.uiVal;
    default: return v.ulVal;
  }
}

}  // namespace

COleVectorOverlay::COleVectorOverlay(CVectorOverlay* overlay) : m_pOverlay(overlay) {
  // Without this call CCmdTarget offers no IDispatch. The application lock that follows keeps the
  // process from ending while a client still holds the object; the destructor gives it back, so
  // the two must stay paired.
  EnableAutomation();
  AfxOleLockApp();
}

COleVectorOverlay::~COleVectorOverlay() { AfxOleUnlockApp(); }

// Cuts the link and drops one use of this object. Clients may hold further uses, and their later
// calls then find a null overlay instead of one that is gone. The release must come last: it can
// delete this object, after which no member may be touched.
void COleVectorOverlay::DetachOverlay() {
  m_pOverlay = nullptr;
  InternalRelease();
}

CVectorOverlay* COleVectorOverlay::Overlay() {
  // Reports on every call made after the detachment, so a method should ask once and keep the
  // pointer, as the methods below do.
  if (!m_pOverlay) ReportInternalError(kMsgNoOverlayAccess);
  return m_pOverlay;
}

// The mode is the index into the table: mode 4 gives type 10. A mode outside it, such as -1 or 15,
// gives 0, the same as mode 0, so callers that add elements must refuse 0 themselves.
int COleVectorOverlay::InternalType(LONG mode) {
  return mode >= 0 && mode < static_cast<LONG>(std::size(kInternalTypes)) ? kInternalTypes[mode] : 0;
}

// The reverse search of the same table: type 10 is found at index 4. It starts at 1 because entry
// 0 means no mode; type 0 and types missing from the table, such as 13, both end as
// eDrawingModeNone. The table's values must stay distinct, or the first match would hide the later
// one.
LONG COleVectorOverlay::DrawingMode(int internalType) {
  for (LONG mode = 1; mode < static_cast<LONG>(std::size(kInternalTypes)); ++mode)
    if (kInternalTypes[mode] == internalType) return mode;
  return eDrawingModeNone;
}

// Reads the first `count` numbers of a one-dimensional, zero-based array, either of one numeric
// type or of VARIANTs that each hold a number. Strings, empty entries and other types make the
// whole read fail, and `out` is then left as it was. A longer array is accepted and its tail
// ignored.
BOOL COleVectorOverlay::ReadCoordinates(const VARIANT& argument, LONG count, std::vector<double>* out) {
  const VARIANT* holder = &argument;
  // Script clients often pass a variable as a reference to a VARIANT; one such level is unwrapped.
  // An array that is itself passed by reference is refused by the next test.
  if (V_VT(holder) == (VT_BYREF | VT_VARIANT) && holder->pvarVal) holder = holder->pvarVal;
  if (!(V_VT(holder) & VT_ARRAY) || (V_VT(holder) & VT_BYREF) || !holder->parray || count < 0) return FALSE;
  SAFEARRAY* array = holder->parray;
  const VARTYPE type = static_cast<VARTYPE>(V_VT(holder) & ~VT_ARRAY);
  LONG lower = 0, upper = -1;
  // The upper bound is inclusive: three values need an upper bound of at least 2. The start values
  // 0 and -1 describe an empty array, which is enough for a count of 0. The lower bound must be 0
  // because the loop indexes the raw data from its start.
  if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(array, 1, &upper)) || lower != 0 || upper < count - 1)
    return FALSE;
  if (!IsNumberType(type) && type != VT_VARIANT) return FALSE;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) return FALSE;
  std::vector<double> values(static_cast<size_t>(count));
  BOOL read = TRUE;
  for (LONG i = 0; i < count && read; ++i) {
    if (type != VT_VARIANT) {
      values[static_cast<size_t>(i)] = NumberAt(data, type, i);
      continue;
    }
    const VARIANT& entry = static_cast<const VARIANT*>(data)[i];
    // In a VARIANT array each entry carries its own type, so it is checked one by one; the first
    // entry that is no number ends the loop.
    read = IsNumberType(V_VT(&entry));
    if (read) values[static_cast<size_t>(i)] = VariantNumber(entry);
  }
  // The access above locks the array, so a failed entry ends the loop instead of returning from
  // it: the unlock has to run either way.
  SafeArrayUnaccessData(array);
  if (read && out) *out = std::move(values);
  return read;
}

STDMETHODIMP COleVectorOverlay::GetNumberDrawingElements(LONG* count) {
  if (!count) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  *count = overlay ? overlay->GetElementCount() : 0;
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetIndexOfCurrentDrawingElement(LONG* index) {
  if (!index) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  *index = overlay ? overlay->GetCurrentElementIndex() : 0;
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetCurrentDrawingElement(LONG Index, VARIANT_BOOL* done) {
  if (!done) return E_POINTER;
  *done = VARIANT_FALSE;
  // The result says that an overlay was there to receive the call, not that Index names an
  // element.
  if (CVectorOverlay* overlay = Overlay()) {
    overlay->SetCurrentElement(Index);
    *done = VARIANT_TRUE;
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::RemoveAllDrawingElements() {
  if (CVectorOverlay* overlay = Overlay()) overlay->RemoveAllElements();
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetDrawingMode(LONG* mode) {
  if (!mode) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  *mode = overlay ? DrawingMode(overlay->GetDrawingMode()) : eDrawingModeNone;
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetDrawingMode(LONG Mode) {
  // A mode the table does not know reaches the overlay as type 0, as if the client had asked for
  // mode 0. The TRUE is the overlay's cancel argument.
  if (CVectorOverlay* overlay = Overlay()) overlay->SetDrawingMode(InternalType(Mode), TRUE);
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::ShowNumbers(VARIANT_BOOL Show) {
  // Comparing with VARIANT_FALSE instead of VARIANT_TRUE lets a client that passes 1 rather than
  // -1 switch the numbers on as well.
  if (CVectorOverlay* overlay = Overlay()) overlay->ShowNumbers(Show != VARIANT_FALSE);
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetOverlayEnabled(VARIANT_BOOL Enabled) {
  if (CVectorOverlay* overlay = Overlay()) overlay->SetOverlayEnabled(Enabled != VARIANT_FALSE);
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::IsOverlayEnabled(VARIANT_BOOL* enabled) {
  if (!enabled) return E_POINTER;
  // ReadFlag can reset the flag it reads; the FALSE keeps this a pure query that leaves the
  // overlay enabled.
  CVectorOverlay* overlay = Overlay();
  *enabled = Bool(overlay && overlay->ReadFlag(kOverlayFlagEnabled, FALSE));
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetLineWidth(LONG* width) {
  if (!width) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  if (overlay) {
    // The default settings are plain fields of the overlay, so their direct readers and writers
    // here take a Hold for the duration of the access. New code that touches such a field needs
    // one too.
    CVectorOverlay::Hold hold(*overlay);
    *width = overlay->m_defaultLineWidth;
  } else {
    *width = 0;
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetLineWidth(LONG LineWidth) {
  // The default only: no element changes and nothing is redrawn.
  if (CVectorOverlay* overlay = Overlay()) {
    CVectorOverlay::Hold hold(*overlay);
    overlay->m_defaultLineWidth = LineWidth;
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetColor(LONG* color) {
  if (!color) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  if (overlay) {
    CVectorOverlay::Hold hold(*overlay);
    *color = static_cast<LONG>(overlay->m_defaultColour);
  } else {
    *color = 0;
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetColor(LONG Color) {
  if (CVectorOverlay* overlay = Overlay()) {
    CVectorOverlay::Hold hold(*overlay);
    overlay->m_defaultColour = static_cast<COLORREF>(Color);
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetFontName(BSTR* name) {
  if (!name) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  std::string face;
  if (overlay) {
    // The name is copied within the Hold and converted to a BSTR only after it ends. A detached
    // object gives an empty string rather than null, because null is answered as E_OUTOFMEMORY.
    CVectorOverlay::Hold hold(*overlay);
    face = overlay->m_defaultTextFont.lfFaceName;
  }
  *name = NewText(face);
  return *name ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP COleVectorOverlay::SetFontName(BSTR FontName) {
  if (CVectorOverlay* overlay = Overlay()) {
    CVectorOverlay::Hold hold(*overlay);
    SetFace(overlay->m_defaultTextFont, FontName);
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetFontSize(LONG* size) {
  if (!size) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  if (overlay) {
    CVectorOverlay::Hold hold(*overlay);
    *size = overlay->m_defaultTextFont.lfHeight;
  } else {
    *size = 0;
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetFontSize(LONG Size) {
  if (CVectorOverlay* overlay = Overlay()) {
    CVectorOverlay::Hold hold(*overlay);
    overlay->m_defaultTextFont.lfHeight = Size;
    // Width 0 lets the font mapper choose the width that suits the new height; a width left from
    // an earlier font would stretch or squeeze the letters.
    overlay->m_defaultTextFont.lfWidth = 0;
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::IsMeasureMode(VARIANT_BOOL* on) {
  if (!on) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  BOOL value = FALSE;
  if (overlay) {
    CVectorOverlay::Hold hold(*overlay);
    value = overlay->m_defaultMeasureMode;
  }
  *on = Bool(value);
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetMeasureMode(VARIANT_BOOL Set) {
  if (CVectorOverlay* overlay = Overlay()) {
    CVectorOverlay::Hold hold(*overlay);
    overlay->m_defaultMeasureMode = Set != VARIANT_FALSE;
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::AddTextDrawingElement(LONG Left, LONG Top, BSTR Text, VARIANT_BOOL* added) {
  if (!added) return E_POINTER;
  *added = VARIANT_FALSE;
  if (CVectorOverlay* overlay = Overlay()) {
    // The converted text is a temporary that lives until the whole statement below ends, so its
    // pointer is valid during AddText but must not be stored.
    const OverlayPoint at{static_cast<double>(Left), static_cast<double>(Top)};
    *added = Bool(overlay->AddText(&at, 0, yrel::com::BstrToUtf8(Text).c_str()));
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::AddDrawingElement(LONG Type, LONG NumberKnots, VARIANT CoordinatesX,
                                                  VARIANT CoordinatesY, VARIANT_BOOL* added) {
  if (!added) return E_POINTER;
  *added = VARIANT_FALSE;
  CVectorOverlay* overlay = Overlay();
  std::vector<double> x, y;
  // Both arrays must deliver the full number of knots; if either fails, nothing is added and the
  // client sees only VARIANT_FALSE.
  if (!overlay || !ReadCoordinates(CoordinatesX, NumberKnots, &x) || !ReadCoordinates(CoordinatesY, NumberKnots, &y))
    return S_OK;
  // Texts have a member of their own: the model refuses the text type here.
  const int type = InternalType(Type);
  if (type == 0 || type == kOverlaySelect) return S_OK;
  // ReadCoordinates has already refused a negative count, so the cast cannot produce a huge size,
  // and x and y both hold exactly this many values.
  std::vector<OverlayPoint> knots(static_cast<size_t>(NumberKnots));
  for (size_t i = 0; i < knots.size(); ++i) knots[i] = OverlayPoint{x[i], y[i]};
  *added = Bool(overlay->AddElement(type, NumberKnots, knots.data()));
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::AddSimpleDrawingElement(LONG Type, LONG X1, LONG Y1, LONG X2, LONG Y2,
                                                        VARIANT_BOOL* added) {
  if (!added) return E_POINTER;
  *added = VARIANT_FALSE;
  CVectorOverlay* overlay = Overlay();
  if (!overlay) return S_OK;
  // Only modes that two points can describe pass here; all others leave VARIANT_FALSE and need
  // AddDrawingElement or AddTextDrawingElement. The test uses the client's mode numbers, before
  // InternalType translates them.
  switch (Type) {
    case eDrawingModeLine: case eDrawingModeScaleBar: case eDrawingModeRectangle: case eDrawingModeCircle:
    case eDrawingModeOpenPolyLine: case eDrawingModeOpenBezier: case eDrawingModeOpenArrow:
    case eDrawingModeClosedArrow: case eDrawingModePalette: break;
    default: return S_OK;
  }
  const OverlayPoint knots[2] = {{static_cast<double>(X1), static_cast<double>(Y1)},
                                 {static_cast<double>(X2), static_cast<double>(Y2)}};
  *added = Bool(overlay->AddElement(InternalType(Type), 2, knots));
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetKnot(LONG Index, LONG Knot, LONG* CoorinateX, LONG* CoorinateY,
                                        VARIANT_BOOL* found) {
  if (!found) return E_POINTER;
  *found = VARIANT_FALSE;
  CVectorOverlay* overlay = Overlay();
  OverlayPoint knot{};
  // The coordinates stay untouched when the knot does not exist, so a client must test the result
  // before using them. Either coordinate pointer may be null.
  if (!overlay || !overlay->GetElementKnot(Index, Knot, &knot)) return S_OK;
  // Rounded to the nearest whole pixel (-0.7 gives -1).
  if (CoorinateX) *CoorinateX = TruncToLong(std::floor(knot.x + 0.5));
  // Halves go up: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut towards zero and shift
  // negative positions differently from positive ones.
  if (CoorinateY) *CoorinateY = TruncToLong(std::floor(knot.y + 0.5));
  *found = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetDrawingElemetType(LONG Index, LONG* type) {
  if (!type) return E_POINTER;
  // The element's type comes back as a drawing mode; a type without a mode gives eDrawingModeNone,
  // just as a detached overlay does.
  CVectorOverlay* overlay = Overlay();
  *type = overlay ? DrawingMode(overlay->GetElementKind(Index)) : eDrawingModeNone;
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::RemoveDrawingElement(LONG Index) {
  // Index goes through unchanged, and the overlay interface gives -1 a meaning of its own: the
  // current element, or all elements after asking.
  if (CVectorOverlay* overlay = Overlay()) overlay->RemoveElement(Index);
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::MoveDrawingElement(LONG Index, LONG OffsetX, LONG OffsetY, VARIANT_BOOL* moved) {
  if (!moved) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  *moved = Bool(overlay && overlay->MoveElement(Index, OffsetX, OffsetY));
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetElementEnabled(LONG Index, VARIANT_BOOL Set) {
  if (CVectorOverlay* overlay = Overlay()) overlay->SetElementEnabled(Index, Set != VARIANT_FALSE);
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::IsElementEnabled(LONG Index, VARIANT_BOOL* enabled) {
  if (!enabled) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  *enabled = Bool(overlay && overlay->IsElementEnabled(Index));
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetElementLineWidth(LONG Index, LONG* width) {
  if (!width) return E_POINTER;
  // Settings of a single element go through the overlay's methods, so no Hold is taken here,
  // unlike for the defaults.
  CVectorOverlay* overlay = Overlay();
  *width = overlay ? overlay->GetElementLineWidth(Index) : 0;
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetElementLineWidth(LONG Index, LONG LineWidth) {
  if (CVectorOverlay* overlay = Overlay()) overlay->SetElementLineWidth(Index, LineWidth);
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetElementColor(LONG Index, LONG* color) {
  if (!color) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  *color = overlay ? static_cast<LONG>(overlay->GetElementColor(Index)) : 0;
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetElementColor(LONG Index, LONG Color) {
  if (CVectorOverlay* overlay = Overlay()) overlay->SetElementColor(Index, static_cast<COLORREF>(Color));
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetElementFontName(LONG Index, BSTR* name) {
  if (!name) return E_POINTER;
  LOGFONTA font{};
  CVectorOverlay* overlay = Overlay();
  // The face is read with a bounded length, as a name that fills all 32 bytes would have no
  // terminator to stop at.
  const bool found = overlay && overlay->GetElementTextFont(Index, &font);
  *name = NewText(found ? std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)) : std::string());
  return *name ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP COleVectorOverlay::SetElementFontName(LONG Index, BSTR FontName) {
  LOGFONTA font{};
  // The font is replaced as a whole, so it is read first and only the face changes; height, weight
  // and the rest survive. An index without a text font changes nothing.
  if (CVectorOverlay* overlay = Overlay(); overlay && overlay->GetElementTextFont(Index, &font)) {
    SetFace(font, FontName);
    overlay->SetElementTextFont(Index, font);
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::GetElementFontSize(LONG Index, LONG* size) {
  if (!size) return E_POINTER;
  LOGFONTA font{};
  CVectorOverlay* overlay = Overlay();
  *size = overlay && overlay->GetElementTextFont(Index, &font) ? font.lfHeight : 0;
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetElementFontSize(LONG Index, LONG Size) {
  LOGFONTA font{};
  if (CVectorOverlay* overlay = Overlay(); overlay && overlay->GetElementTextFont(Index, &font)) {
    font.lfHeight = Size;
    overlay->SetElementTextFont(Index, font);
  }
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::IsElementMeasureMode(LONG Index, VARIANT_BOOL* on) {
  if (!on) return E_POINTER;
  CVectorOverlay* overlay = Overlay();
  *on = Bool(overlay && overlay->IsElementMeasureMode(Index));
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::SetElementMeasureMode(LONG Index, VARIANT_BOOL Set) {
  if (CVectorOverlay* overlay = Overlay()) overlay->SetElementMeasureMode(Index, Set != VARIANT_FALSE);
  return S_OK;
}

STDMETHODIMP COleVectorOverlay::MakeRoiMask(LONG* RoiLeft, LONG* RoiTop, LONG* RoiRight, LONG* RoiBottom,
                                            LONG BoundaryLeft, LONG BoundaryTop, LONG BoundaryRight,
                                            LONG BoundaryBottom, VARIANT_BOOL IncludeOutline, VARIANT* Mask) {
  // The -1 takes the place of an element index, so both members share one path for the bounds and
  // the unpacking of the mask.
  return OneElementRoiMask(-1, RoiLeft, RoiTop, RoiRight, RoiBottom, BoundaryLeft, BoundaryTop, BoundaryRight,
                           BoundaryBottom, IncludeOutline, Mask);
}

STDMETHODIMP COleVectorOverlay::OneElementRoiMask(LONG Index, LONG* RoiLeft, LONG* RoiTop, LONG* RoiRight,
                                                  LONG* RoiBottom, LONG BoundaryLeft, LONG BoundaryTop,
                                                  LONG BoundaryRight, LONG BoundaryBottom, VARIANT_BOOL IncludeOutline,
                                                  VARIANT* Mask) {
  if (!Mask) return E_POINTER;
  // Mask is purely an output and may hold garbage on entry, so it is initialised, not cleared:
  // VariantClear would try to free whatever it seems to contain. It stays VT_EMPTY unless a mask
  // is delivered at the end.
  VariantInit(Mask);
  CVectorOverlay* overlay = Overlay();
  if (!overlay) return S_OK;
  DWORD* bits = nullptr;
  RECT bounds{0, 0, 0, 0};
  const RECT boundary{BoundaryLeft, BoundaryTop, BoundaryRight, BoundaryBottom};
  const BOOL made = overlay->MakeRoiMask(&bits, &bounds, boundary, Index, overlay->GetZoomRatio(),
                                         IncludeOutline != VARIANT_FALSE);
  // The bounds are handed out even when no mask was made; they start as zeros. With a detached
  // overlay the method has already returned and these outputs are not written.
  if (RoiLeft) *RoiLeft = bounds.left;
  if (RoiTop) *RoiTop = bounds.top;
  if (RoiRight) *RoiRight = bounds.right;
  if (RoiBottom) *RoiBottom = bounds.bottom;
  // Right and bottom lie just outside the region: left 10 and right 50 make a width of 40.
  const LONG width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (made && bits && width > 0 && height > 0) {
    SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(width) * static_cast<ULONG>(height));
    void* data = nullptr;
    if (bytes && SUCCEEDED(SafeArrayAccessData(bytes, &data))) {
      auto* out = static_cast<BYTE*>(data);
      // The source packs 32 pixels to a word, lowest bit first, and starts each row on a new word;
      // the result has one byte, 0 or 1, per pixel without row padding. With a width of 40 and two
      // words per row, pixel 37 of row 2 is bit 5 of word 2 * 2 + 1 = 5 and lands in byte 2 * 40 +
      // 37 = 117.
      const size_t words = RegionMaskRowWords(width);
      for (LONG row = 0; row < height; ++row)
        for (LONG x = 0; x < width; ++x)
          *out++ = (bits[static_cast<size_t>(row) * words + static_cast<size_t>(x / 32)] >> (x % 32)) & 1u;
      // The array must be unlocked before it is handed over, as a locked one cannot be destroyed.
      // From here on it belongs to the client, who frees it by clearing Mask.
      SafeArrayUnaccessData(bytes);
      V_VT(Mask) = VT_ARRAY | VT_UI1;
      Mask->parray = bytes;
    } else if (bytes) {
      // Reached when the array exists but its data could not be accessed; Mask never received it,
      // so it has to be destroyed here.
      SafeArrayDestroy(bytes);
    }
  }
  // The mask words come from the C heap and belong to this method, hence free and not delete. All
  // paths after MakeRoiMask meet here, and a null pointer is allowed.
  std::free(bits);
  return S_OK;
}
