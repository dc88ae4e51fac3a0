#pragma once
// COverlayElement: the base of every drawing element of a vector overlay
// (lines, scale bars, arrows, rectangles, palettes, range markers, the region
// frame, ellipses, circles, angles, poly-lines, curves, texts, cross hairs).
// It holds what all kinds share (pen, colour, label, number, enable and edit
// flags, plane range, pixel size, spot size, text font) and the operations
// through which the overlay draws, edits, hit-tests, measures, rasterises
// and stores any kind; each kind derives from it and keeps its own knots.
//
// Knots, label positions and bounds are image coordinates (doubles, image
// pixels, y down); mouse points and drawing are window coordinates. A
// missing mapping means the identity. Every conversion to an integer
// truncates towards zero.
//
// Owned by its overlay (CVectorOverlay), which creates it by kind, drives it
// under its lock and deletes it.
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/overlay/OverlayMath.h"
#include "platform/win/gdi/WinGdi.h"

class CViewMapping;

// The internal drawing types: the overlay's drawing modes and its elements' types.
enum OverlayDrawingType : int {
  kOverlayNone = 0,
  kOverlaySelect = 1,
  kOverlayClosedPolyLine = 2,
  kOverlayOpenPolyLine = 3,
  kOverlayClosedBezier = 4,
  kOverlayOpenBezier = 5,
  kOverlayClosedArrow = 6,
  kOverlayOpenArrow = 7,
  kOverlayEllipse = 8,
  kOverlayCircle = 9,
  kOverlayRectangle = 10,
  kOverlayLine = 11,
  kOverlayText = 12,
  kOverlayFloodFill = 13,  // a mode of the ink mask, never an element
  kOverlayScaleBar = 14,
  kOverlayRegionFrame = 15,
  kOverlayPalette = 16,
  kOverlayArrowPolyLine = 17,
  kOverlayArrowBezier = 18,
  kOverlayAngle = 19,
  kOverlayThreePointCircle = 20,
  kOverlayHorizontalRange = 21,
  kOverlayVerticalRange = 22,
  kOverlayCrossHair = 23,
  kOverlayTypeCount = 24,
};

// How an element receives its knots.
enum OverlayCreationStyle : int {
  kCreateByDrag = 1,       // two knots by one drag
  kCreateByClicks = 2,     // one knot per click, finished by the creator
  kCreateAtPoint = 3,      // a single point (text)
  kCreateRegionFrame = 4,  // the overlay's one region frame
  kCreateHorizontalRange = 30,
  kCreateVerticalRange = 31,
};

// String numbers of the kinds' names.
enum OverlayKindName : int {
  kKindAngle = 3814, kKindArrow = 3815, kKindBezier = 3816, kKindCircle = 3817, kKindEllipse = 3818,
  kKindLine = 3819, kKindPolyline = 3820, kKindRectangle = 3821, kKindText = 3822, kKindCrossHair = 4255,
};

// Message codes the elements report.
constexpr DWORD kMsgCannotMoveKnot = 0x00000CBFu;  // 3263 "Can not move the knot for the drawing element."
constexpr DWORD kMsgCannotSetKnot = 0x00000CC0u;   // 3264 "Can not set knot for the drawing element."
constexpr DWORD kMsgElementLowOnMemory = 0x00000D1Du;  // 3357 "System is low on memory."

// The parameters a view gives every element of an overlay at once.
struct OverlayElementParameters {
  double value = 0.0;
  int first = 0, second = 0;
};

// The font of new text elements: height 20, weight 400, pitch and family
// 0x22, "Arial".
LOGFONTA DefaultOverlayTextFont();

class COverlayElement {
 public:
  COverlayElement(int creationStyle, int kindName);
  virtual ~COverlayElement();
  COverlayElement(const COverlayElement&) = delete;
  COverlayElement& operator=(const COverlayElement&) = delete;

  // ---- the operations of every kind ----
  // Draws the number or measurement label at the label position.
  virtual BOOL DrawLabel(HDC hdc, const CViewMapping* mapping);
  // Region kinds draw their closed outline with the selected one-pixel pen,
  // each point p at (p.x * sx + ox, p.y * sy + oy), and give a seed on the
  // drawn outline. FALSE for kinds without area.
  virtual BOOL RasterOutline(HDC hdc, double sx, double sy, double ox, double oy, int* seedX, int* seedY,
                             const RECT& bounds) const;
  // The box of the area in image pixels, outline included; -100000 or
  // 100000 on a side mean unbounded. FALSE for kinds without area.
  virtual BOOL GetMaskRect(RECT* rect) const;
  // Square image pixels by rasterising the outline.
  virtual BOOL ComputeAreaByRaster(double* area) const;
  virtual void SetActiveKnot(int knot);
  // Rebuilds the label text from the measure flags, knots and pixel size.
  virtual BOOL UpdateLabel();
  virtual BOOL AddKnots(const OverlayPoint* points, int count);
  // With a point: the next knot. Without: the creator asks the element to
  // finish with the knots it has.
  virtual BOOL AddKnot(const OverlayPoint* point, int* finished) = 0;
  // Knot numbers are 1-based; 0 is the last knot.
  virtual BOOL SetKnot(int knot, const OverlayPoint& point) = 0;
  // All knots and the label; while the label is grabbed only the label.
  virtual BOOL Move(double dx, double dy) = 0;
  // The knot (1-based) whose window position lies within the hit tolerance
  // of the window point, the nearest of several; 0 and a distance of 1e20
  // for none.
  virtual int HitKnot(const OverlayPoint& point, const CViewMapping* mapping, double* distance) = 0;
  // Window pixels from the point to the drawn element (or its label).
  virtual double HitTest(const OverlayPoint& point, const CViewMapping* mapping) = 0;
  // The image rectangle drawing may touch: the whole element, or at least
  // the part around the active knot.
  virtual void GetUpdateRect(RECT* rect, BOOL whole) = 0;
  virtual BOOL GetKnot(int index, OverlayPoint* out) const;
  virtual BOOL Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) = 0;
  // Bytes of the stored record.
  virtual int GetRecordSize() const;
  // The common header; FALSE below 204 bytes.
  virtual BOOL Serialize(BYTE* record, int size) const;
  // The old form of the common header; kinds read their whole record.
  // `size` bytes of the record may be read.
  virtual BOOL Deserialize(const BYTE* record, int size, double sx, double sy);
  // The current form of the common header.
  virtual BOOL ReadHeader(const BYTE* record, int size, double sx, double sy);
  virtual BOOL GetCenterSize(double* cx, double* cy, double* width, double* height) const;
  virtual BOOL SetCenterSize(double cx, double cy, double width, double height);
  virtual BOOL IsRegion() const;
  virtual BOOL IsCircle() const;
  // The overlay's palette (tables of 256 bytes or none) and value range.
  virtual BOOL SetPalette(const BYTE* red, const BYTE* green, const BYTE* blue, double minimum, double maximum,
                          const char* title);
  virtual void SetArrowHeadSize(int size);
  virtual void SetSpotSize(double size);
  virtual double GetSpotSize() const;

  // ---- shared pieces ----
  BOOL DrawSegment(HDC hdc, const OverlayPoint& from, const OverlayPoint& to) const;
  BOOL DrawPolyline(HDC hdc, const OverlayPoint* points, int count) const;
  BOOL DrawEllipse(HDC hdc, const OverlayPoint& corner1, const OverlayPoint& corner2) const;
  BOOL DrawBezier(HDC hdc, const OverlayPoint* points, int count) const;
  BOOL DrawKnotHandle(HDC hdc, const OverlayPoint& point) const;
  // Non-zero flags clear the number and rebuild the label.
  BOOL SetMeasureFlags(int flags);
  // A positive number shows as " n " in the label.
  BOOL SetNumber(int number);
  double HitTestLabel(const OverlayPoint& point, const CViewMapping* mapping, double distance);
  BOOL GetKindName(CSafeString& out) const;
  void SetPixelSize(double x, double y);
  void SetScreenScale(double x, double y) { m_screenScale[0] = x, m_screenScale[1] = y; }
  int GetRangeFirst() const { return m_rangeFirst; }
  void SetRangeFirst(int plane) { m_rangeFirst = plane; }
  int GetRangeLast() const { return m_rangeLast; }
  void SetRangeLast(int plane) { m_rangeLast = plane; }
  // The 1-bit mask of the area inside the boundary (Region masks): a block
  // from malloc the caller frees, handed over when mask is given.
  BOOL MakeMask(DWORD** mask, RECT* rect, const RECT& boundary, double yScale, BOOL outline) const;

  // ---- plain members ----
  int GetCreationStyle() const { return m_creationStyle; }
  int GetType() const { return m_type; }
  void SetType(int type) { m_type = type; }
  int GetLineWidth() const { return m_lineWidth; }
  void SetLineWidth(int width) { m_lineWidth = width; }
  int GetMeasureFlags() const { return m_measureFlags; }
  COLORREF GetColor() const { return m_colour; }
  void SetColor(COLORREF colour) { m_colour = colour; }
  BOOL IsComplete() const { return m_complete; }
  BOOL IsEnabled() const { return m_enabled; }
  void SetEnabled(BOOL on) { m_enabled = on ? TRUE : FALSE; }
  BOOL IsEditable() const { return m_editable; }
  void SetEditable(BOOL on) { m_editable = on ? TRUE : FALSE; }
  int GetNumber() const { return m_number; }
  BOOL IsNumberShown() const { return m_numberShown; }
  int GetActiveKnot() const { return m_activeKnot; }
  void SetKnotHandleSize(int halfSize) { m_knotHandleHalfSize = halfSize; }
  int GetKnotHandleSize() const { return m_knotHandleHalfSize; }
  void SetHitTolerance(int pixels) { m_hitTolerance = pixels; }
  int GetHitTolerance() const { return m_hitTolerance; }
  const LOGFONTA& GetTextFont() const { return m_textFont; }
  void SetTextFont(const LOGFONTA& font) { m_textFont = font; }
  const CSafeString& GetText() const { return m_text; }
  BOOL SetText(const char* text) { return m_text.Assign(text ? text : ""); }
  const CSafeString& GetLabelText() const { return m_labelText; }
  const OverlayPoint& GetLabelPosition() const { return m_labelPosition; }
  const RECT& GetLabelRect() const { return m_labelRect; }
  BOOL IsLabelGrabbed() const { return m_labelGrabbed; }
  int GetLabelFontSize() const { return m_labelFontSize; }
  void SetLabelFontSize(int size) { m_labelFontSize = size; }
  BOOL SetLabelFontName(const char* name) { return m_labelFontName.Assign(name ? name : ""); }
  const CSafeString& GetLabelFontName() const { return m_labelFontName; }
  int GetArrowHeadSize() const { return m_arrowHeadSize; }
  const double* GetPixelSize() const { return m_pixelSize; }
  const OverlayElementParameters& GetParameters() const { return m_parameters; }
  void SetParameters(const OverlayElementParameters& p) { m_parameters = p; }
  // A number no other element of the process has had, so that an element
  // made at a freed one's address is not taken for it.
  unsigned long long GetSerial() const { return m_serial; }
  // Why the last record read failed (a short English phrase), or null.
  const char* GetReadFault() const { return m_readFault; }

 protected:
  // Whether every knot GetKnot gives is a finite number (a mask of any other
  // is refused).
  BOOL HasFiniteKnots() const;
  // Writes the common header, then the tag, the record size, the knot count
  // and the knots.
  BOOL SerializeWithKnots(BYTE* record, int size, int tag, const OverlayPoint* knots, int count) const;
  // Reads a record of the old tag (old header, integer knots) or of the
  // current tag (current header, double knots), scaled. With a negative
  // capacity the knots go to the growable array, sized to the stored count;
  // else at most `capacity` go to `knots`.
  BOOL DeserializeWithKnots(const BYTE* record, int size, int oldTag, int tag, double sx, double sy, int capacity,
                            OverlayPoint* knots, int* count, std::vector<OverlayPoint>* growable);
  // Reports 3263 or 3264 as an internal error and returns FALSE.
  static BOOL RefuseKnotMove();
  static BOOL RefuseKnot();
  // Measure flags set or a number shown: the label may lie anywhere.
  bool LabelShown() const { return m_measureFlags != 0 || m_numberShown; }
  // The separator between the measurements of a label.
  BOOL AppendLabelSeparator();
  // The label font: its name or "MS Sans Serif", its size or 10 (the size
  // of zoom 1), at least 1.
  int LabelFontSize(const CViewMapping* mapping) const;
  const char* LabelFontFace() const;
  // The extent (0, 0, width, height) of a single-line text in the named
  // font; a metafile context is measured on the screen's.
  static BOOL MeasureText(HDC hdc, const char* text, const char* face, int size, RECT* out);
  // A single line at the rectangle, in the colour, transparent.
  static BOOL PaintText(HDC hdc, const char* text, const char* face, int size, RECT* rect, COLORREF colour,
                       UINT extraFormat = 0);
  // The first knot added also places the label.
  void PlaceLabel(const OverlayPoint& p) { m_labelPosition = p; }
  void MoveLabel(double dx, double dy) { m_labelPosition.x += dx, m_labelPosition.y += dy; }
  void Fault(const char* why) const { m_readFault = why; }

  int m_creationStyle;
  int m_type = kOverlayNone;
  int m_lineWidth = 0;
  int m_measureFlags = 0;
  BOOL m_numberShown = FALSE;
  BOOL m_editable = TRUE;
  int m_number = 0;
  OverlayPoint m_labelPosition{0, 0};
  COLORREF m_colour = 0;
  BOOL m_complete = FALSE;
  int m_knotHandleHalfSize = 3;
  int m_hitTolerance = 6;
  int m_activeKnot = 0;
  double m_pixelSize[2] = {1e-6, 1e-6};  // metres
  LOGFONTA m_textFont;
  CSafeString m_text;
  CSafeString m_labelText;
  RECT m_labelRect{0, 0, 0, 0};
  BOOL m_labelGrabbed = FALSE;
  BOOL m_enabled = TRUE;
  int m_kindName;
  int m_labelFontSize = 0;
  CSafeString m_labelFontName;
  double m_screenScale[2] = {1.0, 1.0};  // image units per window pixel
  int m_arrowHeadSize = 6;               // image pixels
  int m_rangeFirst = 0;
  int m_rangeLast = 9998;
  double m_spotSize = 1.0;  // image pixels
  OverlayElementParameters m_parameters;
  mutable const char* m_readFault = nullptr;
  const unsigned long long m_serial;
};
