#pragma once
// CVectorOverlay: the vector drawings laid over one image: the ordered list
// of drawing elements (one COverlayElement subclass per kind, owned here),
// the current element, the drawing mode, the defaults new elements take and
// the changed area the owning view redraws. It turns the view's mouse events
// into element creation, selection, knot dragging and moving; draws all
// elements through its CViewMapping; builds region masks; stores itself as
// one byte block; and hands out its automation object (COleVectorOverlay).
//
// Counted (CCountedObject, created with the creator's use); every image
// window, analysis view, print view and region editor owns or shares one,
// and a recording keeps one as its scan regions. One recursive lock guards
// everything; operations marked "no lock" below rely on their caller's
// thread. The delete-all question is asked with the lock released. The
// owner feeds mouse events in window coordinates, keeps the mapping current,
// redraws GetBoundingRect and reads the request flags after each event.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/overlay/CountedObject.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/overlay/OverlayElement.h"

class COleVectorOverlay;
class CViewMapping;
struct IDispatch;

// A copy of what an element is, for callers that read without the lock.
struct OverlayElementInfo {
  int type = kOverlayNone;
  std::vector<OverlayPoint> knots;  // the knots GetKnot gives, in order
  BOOL enabled = TRUE, editable = TRUE, complete = FALSE;
  COLORREF colour = 0;
  int lineWidth = 0;
  int measureFlags = 0;
  int number = 0;
  int rangeFirst = 0, rangeLast = 9998;
  double spotSize = 1.0;
  OverlayPoint labelPosition{0, 0};
  LOGFONTA font{};
  std::string text;
  std::string label;
  OverlayElementParameters parameters;
};

class CVectorOverlay : public CCountedObject, public IDisplayOverlay {
 public:
  // Measurement groups of the kinds (GetMeasureGroup).
  static constexpr int kMeasureGroups = 10;
  // Message codes of the overlay.
  static constexpr DWORD kAskDeleteAll = 0x60000FAAu;  // 4010 "Do you want to delete all drawing elements?"

  CVectorOverlay();
  // Deletes the elements; clients still holding the automation object find it detached.
  ~CVectorOverlay() override;

  LONG AddRef() override { return AddUse(); }
  LONG Release() override { return DropUse(); }

  // ---- the element list ----
  // A new element of the type with n image knots; it does not become current.
  BOOL AddElement(int type, int n, const OverlayPoint* points);
  // The same with window points (mapped by the view mapping).
  BOOL AddElementFromWindowPoints(int type, int n, const POINT* points);
  BOOL AddLine(int x1, int y1, int x2, int y2);
  // A text element at an image (or window) point with the default text font,
  // whose height a positive fontHeight replaces.
  BOOL AddText(const OverlayPoint* point, int fontHeight, const char* text);
  BOOL AddTextAtWindowPoint(const OverlayPoint* point, int fontHeight, const char* text);
  // Appends the element, which the overlay then owns, with the defaults.
  BOOL AttachElement(COverlayElement* element);
  // index >= 0: that element; index < 0: the current one, or all after the
  // user said yes to "Do you want to delete all drawing elements?".
  BOOL RemoveElement(int index) override;
  void RemoveAllElements() override;
  // index < 0 moves every element, stopping at the first that refuses.
  BOOL MoveElement(int index, int dx, int dy);
  int GetElementCount() const override;
  int GetEnabledElementCount() const;                      // no lock
  int GetElementType(int index) const;                     // no lock; 0 for a bad index
  BOOL GetElementKindName(int index, CSafeString& out) const;  // no lock
  void SetDrawingMode(int mode, BOOL cancelFirst) override;
  int GetDrawingMode() override;
  // The current element's position; while an element is being created the last one.
  int GetCurrentElementIndex() override;
  // A bad index cancels drawing.
  void SetCurrentElement(int index);

  // ---- the mouse (window coordinates); after TRUE the owner reads the flags ----
  int OnButtonDown(int x, int y) override;
  int OnButtonUp(int x, int y) override;
  int OnMouseDrag(int x, int y) override;
  int OnMouseMove(int x, int y) override;
  int OnRightButtonDown(int x, int y) override;
  int OnLeftDoubleClick(int x, int y);
  int CancelDrawing() override;

  // ---- drawing and areas ----
  BOOL Draw(HDC hdc) override;
  // The changed area in window coordinates, with room for pens and handles;
  // without an output whether there is one.
  BOOL GetBoundingRect(RECT* out) override;
  void ClearChangedArea();
  BOOL SetViewMapping(const RECT& window, const RECT& image, double zoomX, double zoomY) override;  // no lock
  void SetViewOffset(int x, int y) override;
  // Zoom y / zoom x of the last mapping (1 when zoom x is below 1e-10).
  double GetZoomRatio() const;
  const CViewMapping* GetViewMapping() const { return m_mapping.get(); }

  // ---- defaults and the current element (select mode) ----
  void SetLineWidth(int width, BOOL all) override;
  int GetLineWidth() const override;
  void SetColor(int colour, BOOL all) override;
  int GetColor() const override;
  void SetLabelFontSize(int size, BOOL all) override;
  int GetLabelFontSize() const;
  BOOL SetLabelFontName(const char* name, BOOL all);
  void SetSpotSize(double size, BOOL all);
  double GetSpotSize() const;
  void SetTextFont(const LOGFONTA& font);
  void GetTextFont(LOGFONTA* font) const;
  BOOL SetMeasureMode(BOOL on) override;
  BOOL IsMeasureMode();
  BOOL SetKindMeasureFlags(int type, int bits, BOOL apply);
  int GetKindMeasureFlags(int type) const;
  void SetPixelSize(double x, double y) override;
  void SetKnotHandleSize(int halfSize) override;
  int GetKnotHandleSize() const;
  void SetSelectionTolerance(int pixels);
  int GetSelectionTolerance() const;
  void SetArrowHeadSize(int size) override;
  BOOL SetPalette(const BYTE* red, const BYTE* green, const BYTE* blue, double minimum, double maximum,
                  const char* title);
  BOOL SetText(const char* text);
  BOOL GetText(CSafeString& out) const;
  void SetOverlayEnabled(BOOL on) override;
  int ShowNumbers(BOOL on);  // no lock
  BOOL AreElementNumbersShown() const { return m_showNumbers; }
  // Finishing an element does not ask the view for select mode (command 2432).
  void SetMultiDrawMode(BOOL on);

  // ---- any element by index (a bad index does nothing and answers 0) ----
  int GetElementLineWidth(int index) const;
  void SetElementLineWidth(int index, int width);
  COLORREF GetElementColor(int index) const;
  void SetElementColor(int index, COLORREF colour);
  BOOL GetElementTextFont(int index, LOGFONTA* font) const;
  void SetElementTextFont(int index, const LOGFONTA& font);
  BOOL IsElementEnabled(int index) const;  // no lock; index < 0 asks for any
  void SetElementEnabled(int index, BOOL on);
  BOOL IsElementMeasureMode(int index) const;
  void SetElementMeasureMode(int index, BOOL on);
  BOOL SetElementNumber(int index, int number);       // no lock
  BOOL SetElementEditable(int index, BOOL editable);  // no lock
  BOOL SetElementSpotSize(int index, double size);    // no lock
  double GetElementSpotSize(int index) const;         // no lock; -1.0 for a bad index
  int GetElementRangeFirst(int index) const;          // no lock
  void SetElementRangeFirst(int index, int plane);    // no lock
  int GetElementRangeLast(int index) const;           // no lock
  void SetElementRangeLast(int index, int plane);     // no lock
  // Both ends of the plane range; FALSE for a bad index or first > last.
  BOOL SetElementRange(int index, int first, int last);
  BOOL GetElementCenterSize(int index, double* cx, double* cy, double* width, double* height) const;
  BOOL SetElementCenterSize(int index, double cx, double cy, double width, double height);
  BOOL IsElementCircle(int index) const;
  BOOL GetElementKnot(int index, int knot, OverlayPoint* out) const;
  // A copy of the element; FALSE for a bad index.
  BOOL GetElement(int index, OverlayElementInfo& out) const;

  // ---- the region frame (at most one) ----
  // Replaces it by the frame through two image points (x1, y1, x2, y2), or removes it.
  BOOL SetRegionFrame(const double* points);
  BOOL GetRegionFrame(double* points) const;
  BOOL IsRegionFrameCurrent() const;  // no lock
  BOOL IsCurrentRegion() const;       // no lock
  BOOL HasRegion() const;             // no lock

  // ---- flags and automation ----
  // One of the request flags (OverlayFlag), reset to 0 when asked.
  int ReadFlag(int flag, BOOL reset) override;
  // The automation object, made on first use, with a reference for the
  // caller; null when it cannot be made.
  IDispatch* GetAutomationObject();

  // ---- masks ----
  // The mask of one element (index >= 0) or of the union of all enabled ones
  // in the boundary (rows scaled by yScale); a block from malloc the caller
  // frees. Asking for the union's rectangle again without a mask is cached.
  BOOL MakeRoiMask(DWORD** mask, RECT* rect, const RECT& boundary, int index, double yScale,
                   BOOL outline) const override;
  // The flood fill of the ink mask: from the window point, the region the
  // element outlines enclose is set (or, when set, cleared).
  BOOL FloodFillMask(BYTE* mask, int width, int height, int stride, double yScale, BYTE inside, BYTE outside,
                     POINT seed);
  // ORs `bits` bits of the source row into the destination row from a bit offset.
  static void OrBitRow(DWORD* destination, const DWORD* source, int offset, int bits);

  // ---- the stored block ----
  int GetSaveSize() const;
  BOOL SaveToMemory(BYTE* buffer, size_t size) const;
  // A malloc'ed block the caller frees; none with size -1 when empty, none
  // with size 0 on failure.
  BYTE* SaveToBuffer(int& size) const override;
  // Takes over the block's defaults and replaces the elements by its
  // records, scaled; `size` bytes may be read. A truncated or corrupt block
  // is refused with the reason in `error`; the elements read before stay.
  BOOL LoadFromBuffer(const BYTE* block, size_t size, double sx, double sy, std::string* error = nullptr);
  BOOL LoadFromMemory(const BYTE* block, size_t size, double sx, double sy, std::string* error = nullptr);
  // Makes this overlay a copy of the other; empties it for null or an empty one.
  BOOL CopyFrom(const CVectorOverlay* other);

  // ---- what the image display forwards ----
  // The new index, or -1; the new element becomes current.
  int AddElement(int type, const DisplayOverlayPoint* knots, int count) override;
  int AddText(const DisplayOverlayPoint& position, int height, const char* text) override;
  BOOL EnableCurrentElement(BOOL on) override;
  BOOL IsCurrentElementEnabled() override;
  BOOL SetCurrentElementText(const char* text) override;
  int GetCurrentElementText(char* text, int size) override;
  int GetElementKind(int index) override;
  void SetLabelFont(const LOGFONTA& font) override;
  void GetLabelFont(LOGFONTA* font) override;
  double GetStyleValue() override;
  void SetNumbering(BOOL on) override;
  void SetElementParameters(double value, int first, int second) override;
  OverlayElementParameters GetElementParameters() const;
  void SetOption(int value) override;
  int GetOption() const;
  void ReplaceZoomElement(const DisplayOverlayPoint* corners) override;
  BOOL GetZoomElementOrigin(DisplayOverlayPoint* first) override;
  BOOL LoadFromSaved(const BYTE* block, int size, double scaleX, double scaleY) override;
  BOOL CopyOverlay(IDisplayOverlay* other) override;
  int OnButtonDoubleClick(int x, int y) override;
  void ResetChangedArea() override;
  void SetMultiDraw(BOOL on) override;
  BOOL GetMeasureMode() override;
  BOOL IsOverlayEnabled() const override;
  BOOL DeleteSelectedOrAll() override;
  BOOL SelectElement(int index) override;
  // The current element's position in the list, -1 for none.
  int GetSelectedElement() const;
  void SetPaletteTables(const BYTE* red, const BYTE* green, const BYTE* blue) override;
  // The palette elements' red, green and blue tables (256 bytes each); null before any.
  const BYTE* GetPaletteTables() const { return m_palette.get(); }
  BOOL IsZoomElementCurrent() override { return IsRegionFrameCurrent(); }
  BOOL IsCurrentElementShape() override { return IsCurrentRegion(); }
  BOOL HasShapedElements() override { return HasRegion(); }
  // Value `which` of an element: 0 centre x, 1 centre y, 2 width, 3 height
  // (image pixels), 4 spot size.
  BOOL GetElementValue(int index, int which, double* value) override;
  BOOL FloodFill(BYTE* mask, int width, int height, int stride, double yScale, BYTE inside, BYTE outside,
                 POINT seed) override {
    return FloodFillMask(mask, width, height, stride, yScale, inside, outside, seed);
  }

  // The kinds' measurement groups; -1 for a type without one.
  static int GetMeasureGroup(int type);
  static int CombineMeasureFlags(int bits, BOOL on);

 private:
  // The automation object sets and reads the defaults directly.
  friend class COleVectorOverlay;

  class Lock {
   public:
    void Enter() {
      m_mutex.lock();
      ++m_depth;
    }
    void Leave() {
      --m_depth;
      m_mutex.unlock();
    }
    // Leaves every level the calling thread holds; the count to enter again.
    int LeaveAll() {
      const int depth = m_depth;
      m_depth = 0;
      for (int i = 0; i < depth; ++i) m_mutex.unlock();
      return depth;
    }
    void EnterAgain(int depth) {
      for (int i = 0; i < depth; ++i) m_mutex.lock();
      m_depth = depth;
    }

   private:
    std::recursive_mutex m_mutex;
    int m_depth = 0;
  };
  class Hold {
   public:
    explicit Hold(const CVectorOverlay& o) : m_lock(o.m_lock) { m_lock.Enter(); }
    ~Hold() { m_lock.Leave(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    Lock& m_lock;
  };

  COverlayElement* ElementAt(int index) const;
  int IndexOf(const COverlayElement* element) const;
  COverlayElement* LastElement() const { return m_elements.empty() ? nullptr : m_elements.back(); }
  // The changed area becomes everything, the changed flag is set and the
  // mask cache invalidated.
  void MarkChange();
  void MarkEverything();
  void UniteChangedArea(const RECT& r);
  // The element's update rectangle (whole or around its active knot) united in.
  void UniteUpdateRect(COverlayElement* element, BOOL whole);
  void Invalidate() const { m_cacheValid = FALSE; }
  void DropCurrent();
  void MakeCurrent(COverlayElement* element);
  OverlayPoint ToImage(int x, int y) const;
  BOOL RemoveAt(size_t index);
  // Finishes a click-per-knot element after it said it is done (or was asked).
  void FinishClickElement(COverlayElement* last);
  // Completes an element that its given knots leave unfinished, as the last
  // click or the release of a drag would.
  BOOL CompleteGivenElement(COverlayElement* e, int n, const OverlayPoint* points);
  // Gives the element the overlay's palette.
  BOOL HandPalette(COverlayElement* e) const;
  // Applies a setting to every element (all) or the current one (select mode).
  template <class Apply>
  void ApplyToElements(BOOL all, Apply apply);
  BOOL IsClickMode(int mode) const;
  static bool IsCreatingMode(int mode);
  void Renumber();

  mutable Lock m_lock;
  std::vector<COverlayElement*> m_elements;  // owned
  COverlayElement* m_current = nullptr;
  std::unique_ptr<CViewMapping> m_mapping;
  int m_drawingMode = 0;
  int m_gestureMode = 0;
  int m_grabbedKnot = 0;
  int m_defaultLineWidth = 0;
  int m_redrawMargin = 1;
  int m_defaultLabelFontSize = 0;
  CSafeString m_defaultLabelFontName;
  int m_selectionTolerance = 6;  // window pixels
  int m_knotHandleHalfSize = 3;
  OverlayPoint m_lastPoint{0, 0};  // window coordinates
  RECT m_changedArea{0, 0, 0, 0};  // image coordinates
  COLORREF m_defaultColour = 0;
  int m_captureRequest = 0;
  int m_selectModeRequest = 0;
  int m_textRequest = 0;
  LOGFONTA m_defaultTextFont;
  BOOL m_defaultMeasureMode = FALSE;
  int m_enabled = 1;
  int m_changed = 0;
  int m_listChanged = 0;
  BOOL m_showNumbers = FALSE;
  double m_pixelSize[2] = {1e-6, 1e-6};  // metres
  mutable RECT m_cacheRect{0, 0, 0, 0}, m_cacheBoundary{0, 0, 0, 0};
  mutable int m_cacheIndex = 0;
  mutable double m_cacheYScale = 0;
  mutable BOOL m_cacheOutline = FALSE;
  mutable BOOL m_cacheValid = FALSE;
  int m_viewOffset[2] = {0, 0};
  double m_zoomRatio = 1.0;
  COleVectorOverlay* m_automation = nullptr;  // one reference held
  BOOL m_multiDraw = FALSE;
  std::unique_ptr<BYTE[]> m_palette;  // red, green, blue tables of 256 bytes
  double m_paletteMinimum = 0, m_paletteMaximum = 0;
  CSafeString m_paletteTitle;
  double m_defaultSpotSize = 1.0;
  int m_measureOptions[kMeasureGroups] = {};
  OverlayElementParameters m_parameters;
  int m_option = 0;
};
