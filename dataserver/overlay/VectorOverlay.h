#pragma once
// A vector overlay of an image: a list of drawing elements with the settings
// new elements take, and the region masks made from its closed elements.
// Counted (CCountedObject, created with the creator's use); every operation
// runs under the overlay's recursive lock, so a mask sees one element list.
// The image painter draws it and the views edit it with the mouse through
// IDisplayOverlay (VectorOverlayDrawing.cpp, VectorOverlayEditing.cpp).
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/overlay/CountedObject.h"
#include "dataserver/overlay/OverlayElement.h"

class COleVectorOverlay;
struct IDispatch;

class CVectorOverlay : public CCountedObject, public IDisplayOverlay {
 public:
  CVectorOverlay();
  // Clients still holding the automation object find it detached.
  ~CVectorOverlay() override;

  // The overlay's automation object, made on first use, with a reference
  // for the caller; null when it cannot be made.
  IDispatch* GetAutomationObject();

  LONG AddRef() override { return AddUse(); }
  LONG Release() override { return DropUse(); }
  // Kept for drawing, which the views do.
  void SetViewMapping(const RECT& window, const RECT& image, double zoomX, double zoomY) override;

  // Settings of new elements; bAll also applies them to every element.
  void SetColor(int colour, BOOL bAll) override;
  void SetLineWidth(int width, BOOL bAll) override;
  void SetLabelFontSize(int size, BOOL bAll) override;
  // Default value of new elements (also given to the current element in select mode).
  void SetElementValue(double value);
  // Value given to new elements of one drawing type.
  void SetTypeValue(int type, double value, BOOL bAll);
  // Numbers the elements from 1, or 0 for all when off.
  void ShowElementNumbers(BOOL bShow);
  void SetDrawingMode(int type) { SetDrawingMode(type, FALSE); }
  void SetDrawingMode(int type, BOOL cancel) override;
  int GetDrawingMode() override;

  int GetColor() const override;
  int GetLineWidth() const override;
  int GetLabelFontSize() const;
  double GetElementValue() const;
  double GetTypeValue(int type) const;
  BOOL AreElementNumbersShown() const;

  // Appends an element with the current settings; its index, or -1.
  int AddElement(int type, const OverlayPoint* knots, int count) override;
  // Index -1 removes the current (last) element.
  BOOL RemoveElement(int index) override;
  void RemoveAllElements() override;
  int GetElementCount() const override;
  int GetEnabledElementCount() const;
  // A negative index asks whether any element is enabled.
  BOOL IsElementEnabled(int index) const;
  BOOL EnableElement(int index, BOOL enable);
  // A copy of the element; FALSE for a bad index.
  BOOL GetElement(int index, COverlayElement& out) const;
  int GetElementRangeFirst(int index) const;
  int GetElementRangeLast(int index) const;
  BOOL SetElementRange(int index, int first, int last);

  // The mask of one element (index >= 0) or of the union of all enabled ones,
  // clipped to the boundary; the mask is a C heap block the caller frees.
  BOOL MakeRoiMask(DWORD** mask, RECT* bounds, const RECT& boundary, int index, double rowScale,
                   BOOL outline) const override;
  // The element's box: centre, width and height in image pixels (a circle's
  // box is its diameter square); outputs may be null. FALSE for a bad index
  // or an element without knots.
  BOOL GetElementCenterSize(int index, double* cx, double* cy, double* width, double* height) const;
  // Moves and scales the element's knots into the new box; a circle takes
  // the width as its diameter.
  BOOL SetElementCenterSize(int index, double cx, double cy, double width, double height);
  // Whether the element keeps its width equal to its height (a circle).
  BOOL HasEqualSides(int index) const;
  // "Rectangle", "Bezier", "Polyline", "Ellipse", "Circle", ...; FALSE for a bad index.
  BOOL GetElementTypeName(std::string& name, int index) const;
  // Nothing for a bad index.
  void SetElementColor(int index, int colour);
  // Whether an element was added since the flag was last reset.
  BOOL ReadElementCompleted(BOOL reset);
  // The overlay's flags: shown (starts 1) and element completed (starts 0).
  enum Flag : int { kFlagEnabled = kOverlayFlagEnabled, kFlagElementCompleted = kOverlayFlagElementCompleted };
  // One flag (OverlayFlag), reset to 0 when asked; 0 for an unknown flag.
  // Capture wanted and drawing are never reset: they follow the editor.
  int ReadFlag(int flag, BOOL reset) override;
  // The cross-hair spot size (image pixels) of new regions; with bAll the
  // size every region drawn so far is measured with.
  void SetSpotSize(double size, BOOL bAll);
  double GetSpotSize() const;
  // Makes this overlay a copy of the other; empties it when other is null.
  BOOL CopyFrom(const CVectorOverlay* other);

  // A text element at an image point with the default text font, whose
  // height a positive fontHeight replaces. Its index, or -1.
  int AddText(const OverlayPoint* point, int fontHeight, const char* text);
  void SetTextFont(const OverlayFont& font);
  OverlayFont GetTextFont() const;
  void SetOverlayEnabled(BOOL on) override;
  BOOL IsOverlayEnabled() const override;
  void SetMeasureMode(BOOL on) override;
  BOOL GetMeasureMode() const override;
  void SetSelectionTolerance(int pixels);
  int GetSelectionTolerance() const;
  void SetKnotHandleSize(int halfSize);
  int GetKnotHandleSize() const;
  // Option bits of measurement groups 0..9; the block keeps their low byte.
  static constexpr int kMeasureGroups = 10;
  void SetGroupMeasureOptions(int group, int bits);
  int GetGroupMeasureOptions(int group) const;

  // The stored block: a 196-byte header with the defaults, one record per
  // element in list order, a 4-byte 0. Its size: 0 when empty, else 200 plus
  // the records.
  int GetSaveSize() const;
  // Writes the block into `size` bytes; FALSE when empty, too small, or an
  // element or font cannot be stored.
  BOOL SaveToMemory(BYTE* buffer, size_t size) const;
  // A malloc'ed block the caller frees; none with size -1 when empty, none
  // with size 0 on failure.
  BYTE* SaveToBuffer(int& size) const override;
  // Takes over the block's defaults and replaces the elements by its records,
  // knots and label positions scaled by sx and sy. `size` bytes may be read;
  // a truncated or corrupt block is refused with the reason in `error`, and
  // the elements read before the fault stay.
  BOOL LoadFromBuffer(const BYTE* block, size_t size, double sx, double sy, std::string* error = nullptr);
  BOOL LoadFromSaved(const BYTE* block, int size, double sx, double sy) override;
  BOOL CopyOverlay(IDisplayOverlay* other) override;

  // The current element is the selected one, else the last one.
  int GetCurrentElementIndex() override;
  // Makes the element current; a bad index leaves none chosen (the last
  // one is current again). A new element becomes current.
  void SetCurrentElement(int index);
  // Moves the element's knots and label by whole pixels; a negative index
  // moves every element (TRUE also when there is none). FALSE for a bad index.
  BOOL MoveElement(int index, int dx, int dy);
  BOOL GetElementKnot(int index, int knot, OverlayPoint* out) const;
  // Plain element settings; getters answer 0 (an empty font) and setters
  // do nothing for a bad index.
  int GetElementLineWidth(int index) const;
  void SetElementLineWidth(int index, int width);
  BOOL GetElementTextFont(int index, OverlayFont* out) const;
  void SetElementTextFont(int index, const OverlayFont& font);
  // Whether the element shows its measurement (measure flags not 0).
  BOOL IsElementMeasureMode(int index) const;
  void SetElementMeasureMode(int index, BOOL on);
  // Zoom y / zoom x of the last view mapping (1 when zoom x is below
  // 1e-10): the row scale of region masks.
  double GetZoomRatio() const;
  int GetElementKind(int index) override;
  BOOL EnableCurrentElement(BOOL on) override;
  BOOL IsCurrentElementEnabled() override;
  BOOL SetCurrentElementText(const char* text) override;
  int GetCurrentElementText(char* text, int size) override;
  int AddText(const DisplayOverlayPoint& position, int height, const char* text) override;
  // The label font is the font of new text elements.
  void SetLabelFont(const LOGFONTA& font) override;
  void GetLabelFont(LOGFONTA* font) override;
  // The default value of new elements, or the current element's in select mode.
  double GetStyleValue() override;
  void SetNumbering(BOOL on) override { ShowElementNumbers(on); }
  void SetElementParameters(double value, int first, int second) override;
  void SetOption(int value) override;
  int GetOption() const;
  // The zoom rectangle is kept beside the elements; it is neither stored nor masked.
  void ReplaceZoomElement(const DisplayOverlayPoint* corners) override;
  BOOL GetZoomElementOrigin(DisplayOverlayPoint* first) override;

  // ---- drawing (image pixels mapped by SetViewMapping) ----
  void Draw(HDC hdc) override;

  // ---- mouse editing (window coordinates) ----
  // Selection mode: a press selects the topmost element within the hit
  // tolerance (a knot handle of the selected one first) and a drag moves
  // it or its knot. Two-corner kinds (arrows, ellipse, circle, rectangle,
  // line, scale bar, palette) and free shapes follow a drag; poly-lines
  // take a knot per press and end with a double click. A finished element
  // goes back to selection mode unless multi-draw is on.
  int OnButtonDown(int x, int y) override;
  int OnRightButtonDown(int x, int y) override;
  int OnButtonDoubleClick(int x, int y) override;
  int OnButtonUp(int x, int y) override;
  int OnMouseDrag(int x, int y) override;
  int OnMouseMove(int x, int y) override;
  int CancelDrawing() override;
  BOOL GetBoundingRect(RECT* out) override;
  void ResetChangedArea() override;
  void SetMultiDraw(BOOL on) override;
  void SetPixelSize(double x, double y) override;
  BOOL DeleteSelectedOrAll() override;
  BOOL SelectElement(int index) override;
  int GetSelectedElement() const;
  void SetPaletteTables(const BYTE* red, const BYTE* green, const BYTE* blue) override;
  // The element being drawn (not yet in the list); FALSE when none.
  BOOL GetPendingElement(COverlayElement& out) const;
  // The measurement label of an element: length of open kinds, area of
  // closed ones, in micrometres from the pixel size; empty for text.
  std::string MeasureText(const COverlayElement& element) const;

 private:
  void Renumber();
  // The element an index names, or null.
  COverlayElement* ElementAt(int index);
  const COverlayElement* ElementAt(int index) const;
  // Window point to image pixels and back, by the view mapping.
  OverlayPoint ToImage(int x, int y) const;
  POINT ToWindow(const OverlayPoint& p) const;
  double WindowToImageScale() const;
  // Grows the changed area (image pixels) by an element's extent.
  void MarkChanged(const COverlayElement& element);
  void FinishPending();
  void DrawElement(HDC hdc, const COverlayElement& element, bool selected) const;
  int HitElement(const OverlayPoint& p) const;
  int HitKnot(int index, const OverlayPoint& p) const;

  // The editor's state, under m_lock.
  enum class Drag { kNone, kMove, kKnot, kCorner, kFreeShape };
  struct Editing {
    COverlayElement pending;
    bool hasPending = false;
    Drag drag = Drag::kNone;
    int selected = -1;
    int knot = -1;
    OverlayPoint last{0, 0};
    bool moved = false;
    bool multiDraw = false;
    bool selectRequest = false, textRequest = false, modified = false;
    bool hasChanged = false;
    double changed[4] = {};  // left, top, right, bottom (image pixels)
    double pixelSize[2] = {0, 0};  // metres
    BYTE palette[3][256] = {};
    bool hasPalette = false;
  } m_edit;
  mutable std::recursive_mutex m_lock;
  COleVectorOverlay* m_automation = nullptr;  // one reference held
  std::vector<COverlayElement> m_elements;
  int m_mode = kOverlayNone;
  int m_colour = 255;
  int m_lineWidth = 1;
  int m_labelFontSize = 20;
  double m_value = 0.0;
  double m_typeValues[kOverlayTypeCount] = {};
  bool m_numbers = false;
  bool m_enabled = true;
  bool m_measureMode = false;
  int m_handleHalfSize = 3;  // image pixels
  int m_tolerance = 6;       // window pixels
  OverlayFont m_font;
  int m_groupOptions[kMeasureGroups] = {};
  RECT m_viewWindow{}, m_viewImage{};
  double m_viewZoom[2] = {1.0, 1.0};
  int m_option = 0;
  COverlayElement::Parameters m_parameters;
  bool m_hasZoomElement = false;
  bool m_elementCompleted = false;
  double m_spotSize = 5.0;
  DisplayOverlayPoint m_zoomCorners[2] = {};
};
