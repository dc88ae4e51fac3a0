#pragma once
// CDrawContext: the one drawing context of the diagram, the table and the
// library's windows, made on the stack for one drawing pass over a target: a
// window, a device context, a bitmap, a metafile device context or nothing
// (measuring only, on the screen). It keeps the drawing attributes, creates
// pens, brushes and fonts on first need and keeps them selected until an
// attribute changes, and restores and deletes everything in Release.
//
// Raster targets (windows, bitmaps, memory DCs with a bitmap, window DCs)
// clip and measure whole strings in GDI; other targets (metafiles, printers)
// get lines, polygons and characters clipped by the context itself.
//
// Results: 0, or a negative HRESULT recorded for the calling thread (a GDI
// failure records 0x8010001B, an unusable target 0x8010001C). Text is UTF-8;
// per-character work walks code points. Coordinates are device pixels.
// Threads: one thread and one drawing pass; no locks.
#include <climits>
#include <vector>

#include "dataserver/foundation/DynArray.h"
#include "platform/com/HResult.h"
#include "platform/win/gdi/WinGdi.h"

// Colour values: 0x00BBGGRR, a system colour 0x80000000 + index, or these.
constexpr LONG ColourNegate = -1;
constexpr LONG ColourNone = -2;
constexpr LONG ColourButtonFace = static_cast<LONG>(0x8000000F);
constexpr LONG ColourButtonHighlight = static_cast<LONG>(0x80000014);
constexpr LONG ColourButtonShadow = static_cast<LONG>(0x80000010);
constexpr LONG ColourTooltipBack = static_cast<LONG>(0x80000018);
constexpr LONG ColourTooltipText = static_cast<LONG>(0x80000017);
constexpr LONG Colour3dLight = static_cast<LONG>(0x80000016);
constexpr LONG Colour3dDarkShadow = static_cast<LONG>(0x80000015);

class CDrawContext {
 public:
  explicit CDrawContext(HANDLE target);
  ~CDrawContext();
  CDrawContext(const CDrawContext&) = delete;
  CDrawContext& operator=(const CDrawContext&) = delete;

  HRESULT Release();
  HRESULT Attach();
  HRESULT EnsureMeasureDc();
  HANDLE GetTarget() const { return m_target; }
  // A target another context can attach to beside this one while it is
  // attached (a bitmap is held by this context's own memory DC).
  HANDLE SharedTarget() const { return m_ownMemoryDc ? static_cast<HANDLE>(m_ownMemoryDc) : m_target; }
  HRESULT TakeLastError();
  bool IsRaster() const { return m_raster; }
  // The device context drawn into while attached; null before Attach. What
  // was kept for drawing band by band is drawn first.
  HDC GetDrawDc() {
    Settle();
    return m_drawDc;
  }
  // From BeginBands to EndBands, a fill on a raster target and the thin
  // polylines drawn after it are kept and then drawn together a band of rows
  // at a time, in the same picture; anything else drawn meanwhile draws what
  // was kept first.
  void BeginBands();
  // False: the fill and the lines are drawn one by one as they come (the
  // plain road the banded one is checked against).
  void AllowBands(bool allowed) { m_bandsAllowed = allowed; }
  HRESULT EndBands() {
    m_bands = false;
    return Settle();
  }

  HRESULT SetTextColour(LONG colour);
  HRESULT SetBackColour(LONG colour);
  HRESULT SetLineColour(LONG colour);
  HRESULT SetLineWidth(int width);
  int GetLineWidth() const { return m_lineWidth; }
  HRESULT SetFontKind(int kind);
  HRESULT SetFontHeight(int height);
  HRESULT SetTextAlign(int align) { m_textAlign = align; return S_OK; }
  HRESULT SetWordWrap(bool wrap) { m_wordWrap = wrap; return S_OK; }
  void SetClipRect(int left, int top, int right, int bottom);
  void ClearClipRect() { m_clipSet = false; }
  bool IsClipSet() const { return m_clipSet; }
  LONG GetTextColour() const { return m_textColour; }
  LONG GetBackColour() const { return m_backColour; }

  int ClipLeft();
  int ClipTop();
  int ClipRight();
  int ClipBottom();

  static COLORREF ResolveColour(LONG colour);

  HRESULT MeasureText(const char* text, int length, int* width, int* height);
  HRESULT TextOut(int x, int y, int left, int top, int width, int height, const char* text, int length);
  HRESULT FillRect(int left, int top, int right, int bottom);
  HRESULT MoveTo(int x, int y);
  HRESULT LineTo(int x, int y);
  // True on a raster target that copies the pen and maps logical to device
  // pixels by a shift only: two polylines covering the same pixels then give
  // the same picture however often each pixel is painted.
  bool PaintsPolylinesByCover();
  // kind 1 polyline, 2 quadratic, 3 cubic Bezier chain.
  HRESULT PolyCurve(int kind, int count, const int* xs, const int* ys);
  HRESULT Polygon(int count, const int* xs, const int* ys);
  HRESULT FrameRect(int left, int top, int right, int bottom);
  HRESULT FocusRect(int left, int top, int right, int bottom);
  HRESULT Frame3d(int left, int top, int right, int bottom, bool doubleFrame);
  HRESULT FillFrame(int innerLeft, int innerTop, int innerRight, int innerBottom, int outerLeft, int outerTop,
                    int outerRight, int outerBottom);
  // width: in the wrap width (with word wrap), out the block's width.
  HRESULT MeasureTextBlock(int* width, int* height, const char* text);
  HRESULT DrawTextBlock(int left, int top, int width, int height, const char* text);

 private:
  struct Point {
    int x, y;
  };
  HRESULT Fail(HRESULT code);
  HRESULT FailGdi() { return Fail(static_cast<HRESULT>(0x8010001B)); }
  HRESULT AttachDeviceContext(HDC dc);
  HRESULT AttachBitmap(HBITMAP bitmap);
  HRESULT AttachWindow(HWND window);
  bool IsMetafileTarget() const;
  HFONT MakeFont() const;
  HRESULT SelectDrawFont();
  HRESULT SelectMeasureFont();
  void DropFonts();
  void DropPen();
  void DropBrush();
  void RestoreBackground();
  void RestoreTextColour();
  HRESULT EnsureBackground();
  HRESULT EnsureTextColour();
  HRESULT SelectPen();
  HRESULT SelectBrush();
  // The bounds as a rectangle; false when empty.
  bool Bounds(RECT* bounds);
  HRGN SelectBoundsRegion();
  void RemoveRegion(HRGN region);
  // Cuts a segment to the visible box; false when nothing is left.
  bool ClipSegment(int* x0, int* y0, int* x1, int* y1);
  bool ClipPolygon(CDynArray<Point>& points);
  HRESULT DrawCurvePoint(int x, int y);
  HRESULT DrawRasterCurve(int kind, int segments, const int* xs, const int* ys);
  // A polyline kept to be drawn with the kept fill, as DrawRasterCurve would.
  HRESULT KeepPolyline(int count, const int* xs, const int* ys);
  // Draws what was kept since BeginBands.
  HRESULT Settle();
  HRESULT MeasureCharacters(const char* text, int length, int* width, int* height);
  // One line of a text block starting at text: its byte length after cuts
  // at the wrap width (when wrap > 0) and its size; *next is where the next
  // line starts (null at the end).
  HRESULT NextBlockLine(const char* text, int wrap, int* length, int* width, int* height, const char** next);

  int m_deviceWidth = -1, m_deviceHeight = -1;
  int m_clipLeft = 0, m_clipTop = 0, m_clipRight = 0, m_clipBottom = 0;
  bool m_clipSet = false;
  HANDLE m_target;
  LONG m_textColour = 0;
  LONG m_backColour = 0xFFFFFF;
  LONG m_lineColour = 0;
  int m_lineWidth = 1;
  int m_currentX = 0, m_currentY = 0;
  int m_textAlign = 0;
  int m_fontKind = 0;
  int m_fontHeight = 16;
  bool m_wordWrap = false;
  bool m_raster = true;
  HDC m_drawDc = nullptr, m_measureDc = nullptr;
  HDC m_ownMemoryDc = nullptr;
  HGDIOBJ m_displacedBitmap = nullptr;
  HDC m_screenDc = nullptr;  // taken for measuring (metafile or no target)
  LONG m_savedBackColour = -1, m_savedTextColour = -1;
  int m_savedBackMode = 0;
  HFONT m_drawFont = nullptr, m_measureFont = nullptr;
  HPEN m_pen = nullptr;
  HBRUSH m_brush = nullptr;
  HGDIOBJ m_previousDrawFont = nullptr, m_previousMeasureFont = nullptr, m_previousPen = nullptr,
          m_previousBrush = nullptr;
  HRESULT m_lastError = 0;
  // Kept between BeginBands and EndBands: the fill (its logical rectangle
  // and colour) and the polylines after it.
  struct KeptLine {
    size_t first, count;
    COLORREF colour;
    RECT clip;
  };
  bool m_bandsAllowed = true, m_bands = false, m_fillKept = false, m_keptMoved = false;
  RECT m_keptFill{};
  COLORREF m_keptFillColour = 0;
  std::vector<POINT> m_keptPoints;
  std::vector<KeptLine> m_keptLines;
};
