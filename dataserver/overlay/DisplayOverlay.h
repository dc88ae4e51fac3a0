#pragma once
// The vector overlay as the image display and the views use it. Overlays
// live in their own library, which the display library builds on, so the
// display reaches them through this interface; the overlay library installs
// the factory that makes new ones and the document library the look-up of a
// store's overlays.
//
// Counted: created with one use (the creator's); each holder adds one and
// drops it, the last drop deletes the overlay. The defaults of the drawing
// and editing operations answer neutrally.
#include "platform/base/WinTypes.h"
#include "platform/win/gdi/GdiTypes.h"

class CImageDataStore;

// Element types of the overlay the display adds itself.
constexpr int kRectangleElement = 10;
constexpr int kLineElement = 11;

// The overlay's request flags (ReadFlag): shown; the gesture continues and
// the mouse should stay captured; an element was finished and the view
// switches to select mode; a text element was double-clicked and the view
// switches to text mode; something visible changed; the element list or
// the selection changed.
enum OverlayFlag : int {
  kOverlayFlagEnabled = 0,
  kOverlayFlagCaptureRequest = 1,
  kOverlayFlagSelectRequest = 2,
  kOverlayFlagTextRequest = 3,
  kOverlayFlagChanged = 4,
  kOverlayFlagListChanged = 5,
  kOverlayFlagCount = 6,
};

struct DisplayOverlayPoint {
  double x;  // image pixels
  double y;
};

class IDisplayOverlay {
 public:
  virtual LONG AddRef() = 0;
  virtual LONG Release() = 0;

  // Where the image lies in the window and at what zoom; Draw uses it.
  virtual BOOL SetViewMapping(const RECT& window, const RECT& image, double zoomX, double zoomY) = 0;
  // Where the image begins in the overlay's own coordinates: added to the
  // image rectangle of every later mapping.
  virtual void SetViewOffset(int, int) {}
  virtual BOOL Draw(HDC) { return FALSE; }

  virtual int GetElementCount() const = 0;
  // The new element's index, or -1.
  virtual int AddElement(int type, const DisplayOverlayPoint* knots, int count) = 0;
  // A text element at an image point; a positive height replaces the font's.
  virtual int AddText(const DisplayOverlayPoint& position, int height, const char* text) = 0;
  // Index -1 removes the current element (or all after asking).
  virtual BOOL RemoveElement(int index) = 0;
  virtual void RemoveAllElements() = 0;
  virtual int GetCurrentElementIndex() = 0;
  virtual int GetElementKind(int index) = 0;
  virtual BOOL EnableCurrentElement(BOOL on) = 0;
  virtual BOOL IsCurrentElementEnabled() = 0;
  virtual BOOL SetCurrentElementText(const char* text) = 0;
  // Copies the text with its terminating 0 into `size` bytes; its length, or 0.
  virtual int GetCurrentElementText(char* text, int size) = 0;

  virtual void SetDrawingMode(int type, BOOL cancel) = 0;
  virtual int GetDrawingMode() = 0;
  virtual void SetColor(int colour, BOOL all) = 0;
  virtual int GetColor() const = 0;
  virtual void SetLineWidth(int width, BOOL all) = 0;
  virtual int GetLineWidth() const = 0;
  virtual void SetLabelFontSize(int size, BOOL all) = 0;
  // The font of new text elements.
  virtual void SetLabelFont(const LOGFONTA& font) = 0;
  virtual void GetLabelFont(LOGFONTA* font) = 0;
  // Whether new elements (or the current one in select mode) are measured.
  virtual double GetStyleValue() = 0;
  virtual void SetNumbering(BOOL on) = 0;
  // A real value and two integers kept by the overlay and given to every element.
  virtual void SetElementParameters(double value, int first, int second) = 0;
  // The overlay's option value.
  virtual void SetOption(int value) = 0;
  // Half the side of the knot handles (device units), of the overlay and of
  // every element; an overlay without handles ignores it.
  virtual void SetKnotHandleSize(int) {}
  // The arrow-head size of every element (overlay units).
  virtual void SetArrowHeadSize(int) {}

  // The zoom rectangle: the overlay's region frame, replaced by one spanning
  // the two corners or removed with null; the getter gives its first point.
  virtual void ReplaceZoomElement(const DisplayOverlayPoint* corners) = 0;
  virtual BOOL GetZoomElementOrigin(DisplayOverlayPoint* first) = 0;
  virtual BOOL IsZoomElementCurrent() { return FALSE; }
  // Whether the current element, or any element, is a region.
  virtual BOOL IsCurrentElementShape() { return FALSE; }
  virtual BOOL HasShapedElements() { return FALSE; }
  // Value `which` of element `index` (0 centre x, 1 centre y, 2 width, 3 height, 4 spot size).
  virtual BOOL GetElementValue(int, int, double*) { return FALSE; }

  virtual BOOL MakeRoiMask(DWORD** mask, RECT* bounds, const RECT& boundary, int index, double rowScale,
                           BOOL outline) const = 0;
  // Fills the region of an 8-bit ink mask that the element outlines enclose
  // around a window point: sets it, or clears it when it is set.
  virtual BOOL FloodFill(BYTE*, int, int, int, double, BYTE, BYTE, POINT) { return FALSE; }

  // Serialised elements (a malloc'ed block, size -1 and null when empty).
  virtual BYTE* SaveToBuffer(int& size) const = 0;
  virtual BOOL LoadFromSaved(const BYTE* block, int size, double scaleX, double scaleY) = 0;
  // Makes this overlay a copy of the other; empties it for null.
  virtual BOOL CopyOverlay(IDisplayOverlay* other) = 0;

  // Mouse editing in window coordinates (the view mapping's); nonzero when
  // the owner should read the flags. The defaults are an overlay that cannot
  // be edited.
  virtual int OnButtonDown(int, int) { return 0; }
  virtual int OnRightButtonDown(int, int) { return 0; }
  virtual int OnButtonDoubleClick(int, int) { return 0; }
  virtual int OnButtonUp(int, int) { return 0; }
  virtual int OnMouseDrag(int, int) { return 0; }
  virtual int OnMouseMove(int, int) { return 0; }
  virtual int CheckScaleBarHit(int, int) { return 0; }
  // Drops the selection and an unfinished element.
  virtual int CancelDrawing() { return 0; }
  // The area changed since the last reset, in window coordinates; FALSE when none.
  virtual BOOL GetBoundingRect(RECT*) { return FALSE; }
  virtual void ResetChangedArea() {}
  // Request flags (OverlayFlag): the value, reset to 0 when asked.
  virtual int ReadFlag(int, BOOL) { return 0; }
  // Stays in the drawing mode after an element is finished.
  virtual void SetMultiDraw(BOOL) {}
  virtual BOOL SetMeasureMode(BOOL) { return FALSE; }
  virtual BOOL GetMeasureMode() { return FALSE; }
  virtual void SetOverlayEnabled(BOOL) {}
  virtual BOOL IsOverlayEnabled() const { return TRUE; }
  // Pixel size in metres, for the measurement labels.
  virtual void SetPixelSize(double, double) {}
  // The current element goes, or every element after asking when none is.
  virtual BOOL DeleteSelectedOrAll() { return FALSE; }
  // Makes an element current (-1: none).
  virtual BOOL SelectElement(int) { return FALSE; }
  // The 256-entry tables the palette elements show.
  virtual void SetPaletteTables(const BYTE*, const BYTE*, const BYTE*) {}

 protected:
  virtual ~IDisplayOverlay() = default;
};

// Holds one use of an overlay.
class DisplayOverlayRef {
 public:
  DisplayOverlayRef() = default;
  // Takes over a use the caller already holds.
  static DisplayOverlayRef Adopt(IDisplayOverlay* overlay) {
    DisplayOverlayRef r;
    r.m_overlay = overlay;
    return r;
  }
  DisplayOverlayRef(const DisplayOverlayRef& other) : m_overlay(other.m_overlay) {
    if (m_overlay) m_overlay->AddRef();
  }
  DisplayOverlayRef& operator=(const DisplayOverlayRef& other) {
    if (other.m_overlay) other.m_overlay->AddRef();
    Reset();
    m_overlay = other.m_overlay;
    return *this;
  }
  ~DisplayOverlayRef() { Reset(); }
  void Reset() {
    if (m_overlay) m_overlay->Release();
    m_overlay = nullptr;
  }
  IDisplayOverlay* Get() const { return m_overlay; }
  IDisplayOverlay* operator->() const { return m_overlay; }
  explicit operator bool() const { return m_overlay != nullptr; }

 private:
  IDisplayOverlay* m_overlay = nullptr;
};

// A new empty overlay with one use, or null when no factory is installed.
using DisplayOverlayFactory = IDisplayOverlay* (*)();
DisplayOverlayFactory SetDisplayOverlayFactory(DisplayOverlayFactory factory);
IDisplayOverlay* CreateDisplayOverlay();

// Overlay n (1 to 5) of a store with one use, or null.
using StoreOverlayLookup = IDisplayOverlay* (*)(CImageDataStore* store, int n);
StoreOverlayLookup SetStoreOverlayLookup(StoreOverlayLookup lookup);
IDisplayOverlay* LookupStoreOverlay(CImageDataStore* store, int n);
