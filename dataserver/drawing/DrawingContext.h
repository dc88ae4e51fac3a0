#pragma once
// CDrawingContext: draws one picture alike onto a window, a device context, a
// memory device context, a bitmap or a metafile. It finds out what the target
// is, obtains the contexts to draw and to measure on, keeps its own colours,
// pen, font and clip, creates GDI objects on first need and puts back what it
// replaced on Release (and destruction).
//
// One context belongs to one drawing operation on one thread. Failures are
// recorded in the error registry and returned.
#include <climits>

#include "platform/win/gdi/WinGdi.h"

inline constexpr HRESULT kErrDrawingGdi = static_cast<HRESULT>(0x80100021);     // a GDI call or context failed
inline constexpr HRESULT kErrDrawingTarget = static_cast<HRESULT>(0x80100022);  // no target, or not drawable

class CDrawingContext {
 public:
  static constexpr LONG kNegate = -1;  // colour: complement the pixels underneath
  static constexpr LONG kNone = -2;    // colour: draw nothing

  explicit CDrawingContext(HANDLE target);
  ~CDrawingContext() { Release(); }
  CDrawingContext(const CDrawingContext&) = delete;
  CDrawingContext& operator=(const CDrawingContext&) = delete;

  void Release();
  HRESULT EnsureDrawContext();
  HRESULT EnsureMeasureContext();
  HDC DrawContext() const { return m_draw; }

  HRESULT SetPenColor(LONG color);
  HRESULT SetPenWidth(int width);
  HRESULT SetBackColor(LONG color);
  HRESULT SetTextColor(LONG color);
  HRESULT SetTextAlignment(int mode);
  HRESULT SetFontKind(int kind);
  HRESULT SetFontHeight(int height);
  HRESULT SetWordWrap(int on);
  HRESULT SetLineClipByRegion(int on);
  HRESULT SetClipRect(int left, int top, int right, int bottom);

  int GetClipLeft() const;
  int GetClipTop() const;
  int GetClipRight() const;
  int GetClipBottom() const;
  int IsClipActive() const;
  bool IsSizeKnown() const { return m_width >= 0 && m_height >= 0; }
  static COLORREF GetFaceColor();
  static COLORREF GetHighlightColor();
  static COLORREF GetShadowColor();

  HRESULT FillRect(int left, int top, int right, int bottom);
  HRESULT MoveTo(int x, int y);
  HRESULT LineTo(int x, int y);
  int ClipLine(int* x1, int* y1, int* x2, int* y2) const;
  HRESULT DrawFrame(int left, int top, int right, int bottom);
  HRESULT Draw3dFrame(int left, int top, int right, int bottom);
  HRESULT DrawFocusFrame(int left, int top, int right, int bottom);
  HRESULT MeasureText(int* cx, int* cy, const char* text, int count);
  HRESULT DrawTextAt(int x, int y, int left, int top, int width, int height, const char* text, int count);
  HRESULT MeasureTextBlock(int* width, int* height, const char* text);
  HRESULT DrawTextBlock(int left, int top, int width, int height, const char* text);

 private:
  struct Line {
    const char* text;
    int count;
    int width;
    int height;
  };
  template <typename Visit>
  HRESULT LayOutBlock(const char* text, int width, Visit visit);
  HRESULT EnsureFonts();
  HRESULT EnsurePen();
  HRESULT ApplyBackColor();
  HRESULT ApplyTextColor();
  void ReleasePen();
  void ReleaseBrush();
  void ReleaseFonts();
  void RestoreBackColor();
  void RestoreTextColor();
  HFONT CreateKindFont() const;
  HRESULT Fail();

  int m_width = -1;   // pixels; -1 unknown
  int m_height = -1;
  int m_clipLeft = 0, m_clipTop = 0, m_clipRight = 0, m_clipBottom = 0;
  bool m_clipSet = false;
  HANDLE m_target;
  LONG m_textColor = 0;
  LONG m_backColor = 0xFFFFFF;
  LONG m_penColor = 0;
  int m_penWidth = 1;
  int m_x = 0, m_y = 0;
  int m_alignment = 0;
  int m_fontKind = 0;
  int m_fontHeight = 16;
  int m_wordWrap = 0;
  int m_clipByRegion = 1;

  HDC m_draw = nullptr;
  bool m_sizeKnown = false;
  HDC m_measure = nullptr;
  HDC m_memory = nullptr;       // made for a bitmap target
  HGDIOBJ m_memoryOld = nullptr;  // the bitmap it replaced
  HDC m_screen = nullptr;       // obtained for measuring a metafile
  HWND m_window = nullptr;      // whose context m_draw is
  bool m_metafile = false;
  LONG m_oldBackColor = -1;
  LONG m_oldTextColor = -1;
  HFONT m_drawFont = nullptr, m_measureFont = nullptr;
  HGDIOBJ m_drawFontOld = nullptr, m_measureFontOld = nullptr;
  HPEN m_pen = nullptr;
  HGDIOBJ m_penOld = nullptr;
  HBRUSH m_brush = nullptr;
};
