#pragma once
// Drawing helpers the dialogs, bars, views and printing code share: the
// standard fonts by name, text measuring that also works on metafiles,
// one-pixel bevels and fills, bitmap drawing and BMP file images. Each
// selects back what it selected and deletes what it created, on every path.
// Colours are COLORREF; -1 where a colour is optional means none.
#include <cstddef>

#include "platform/win/gdi/WinGdi.h"

inline constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

// A font size or pen width times a scale, from 1 to 10000: a scale read from a
// damaged settings file can be anything.
inline int ScaledSize(double scale, int size) {
  const double v = scale * size;
  return v >= 10000 ? 10000 : v >= 1 ? static_cast<int>(v) : 1;
}

class CWnd;

// The caller deletes the font; null on failure.
HFONT CreateFontByName(const char* face, int size);
// A null hdc measures on the screen; a metafile's font is measured on the
// screen; a null text measures one "C".
BOOL GetTextExtentSafe(HDC hdc, const char* text, int length, SIZE* out);
bool IsMetafileDC(HDC hdc);
// The rectangle the text needs with the format (measuring is always added),
// from an empty one; TRUE when a height was computed.
BOOL MeasureTextRect(HDC hdc, const char* text, int length, RECT* out, UINT format);
// The text's natural size at (0, 0) in *rect (emptied first), measured with
// DrawTextA and the format plus DT_CALCRECT; a metafile's text is measured
// on the screen in the metafile's font. FALSE for a null rectangle or text
// or when measuring fails.
BOOL DrawTextCalc(HDC hdc, const char* text, RECT* rect, UINT format);
// (0, 0, width, height) of the text in the window's context (the screen for
// null), with the named font, else the window's own.
BOOL MeasureTextInWindow(const char* text, CWnd* window, RECT* out, const char* fontName, int fontSize);
BOOL MeasureResourceText(UINT id, CWnd* window, RECT* out, const char* fontName, int fontSize);

// The text drawing used everywhere: with a back colour and a background mode
// other than transparent the text is drawn through a memory bitmap (no
// flicker); mode 0 means opaque with a back colour, else transparent. A null
// font is the window's; without a context the window's is taken. On a
// metafile the text is written at the rectangle's corner.
BOOL DrawTextWithFont(HWND window, HDC hdc, const char* text, RECT* rect, HFONT font, UINT format,
                      COLORREF textColor, COLORREF backColor, int backgroundMode);
BOOL DrawTextWithFontName(HWND window, HDC hdc, const char* text, RECT* rect, const char* fontName, int fontSize,
                          UINT format, COLORREF textColor, COLORREF backColor, int backgroundMode);
BOOL DrawTextWithLogFont(HWND window, HDC hdc, const char* text, RECT* rect, const LOGFONTA* logFont, UINT format,
                         COLORREF textColor, COLORREF backColor, int backgroundMode);
BOOL DrawTextPlain(HWND window, HDC hdc, const char* text, RECT* rect, UINT format, COLORREF textColor,
                   COLORREF backColor, int backgroundMode);
BOOL DrawResourceTextInRect(HWND window, HDC hdc, UINT id, RECT* rect, HFONT font, UINT format, COLORREF textColor,
                            COLORREF backColor, int backgroundMode);
BOOL DrawResourceTextPlain(HWND window, HDC hdc, UINT id, RECT* rect, UINT format, COLORREF textColor,
                           COLORREF backColor, int backgroundMode);

BOOL Draw3dFrame(HDC hdc, const RECT& rect, BOOL sunken);
// The same one-pixel frame in a window's client area; an empty rectangle
// draws nothing and succeeds.
BOOL DrawFrame3D(HWND window, const RECT& rect, BOOL sunken);
BOOL FillRectFast(HDC hdc, const RECT& rect, COLORREF color);
BOOL FillRectBrush(HDC hdc, const RECT& rect, COLORREF color);
BOOL FrameRectColor(HDC hdc, const RECT& rect, COLORREF color);
BOOL DrawLineColor(HDC hdc, int x1, int y1, int x2, int y2, int width, COLORREF color);
// From (x1, y1) to (x2, y2), the end pixel left out, with the selected pen.
BOOL DrawLineSegment(HDC hdc, int x1, int y1, int x2, int y2);
BOOL DrawEllipse(HDC hdc, const RECT& rect, COLORREF penColor, int penWidth, COLORREF fillColor);
BOOL FillRectAroundInner(HDC hdc, const RECT& inner, const RECT& outer, COLORREF color);
BOOL IsDarkColor(COLORREF color);
// A two-pixel tool-button bevel, the inside filled with the button face (a
// checkerboard of highlight and face for a checked, released button with dither).
BOOL DrawToolButtonFrame(HDC hdc, const RECT& rect, BOOL pressed, BOOL checked, BOOL dither);

HBITMAP CopyBitmap(HBITMAP bitmap);
BOOL GetBitmapRect(HBITMAP bitmap, RECT* out);
BOOL DrawBitmapAt(HDC hdc, HBITMAP bitmap, int x, int y);
BOOL DrawBitmapCentered(HDC hdc, HBITMAP bitmap, const RECT& rect, COLORREF color);
BOOL DrawBitmapStretched(HDC hdc, HBITMAP bitmap, const RECT& dest);
BOOL DrawBitmapFitted(HDC hdc, const RECT& rect, HBITMAP bitmap);
BOOL GetResourceBitmapRect(UINT id, RECT* out);
// The bitmap centred in dest; its top-left pixel's colour is the background,
// turned black or into the button face in the bitmap itself when asked.
// Without a clip the rest of dest is filled with the background; with one,
// only the part inside it is copied.
BOOL DrawBitmapEx(HDC hdc, HBITMAP bitmap, const RECT& dest, const RECT* clip, BOOL blackBackground,
                  BOOL faceBackground);
BOOL DrawResourceBitmap(HDC hdc, UINT id, const RECT& dest, const RECT* clip, BOOL blackBackground,
                        BOOL faceBackground);
// Turns the bitmap into its embossed disabled look on the button face.
BOOL MakeBitmapDisabled(HBITMAP bitmap, HDC hdc);
// A device-dependent bitmap from an image that starts with the BMP file
// header; the pixels default to the image's own.
HBITMAP CreateBitmapFromDib(HDC hdc, const BYTE* bmpFile, const void* bits);
// A complete 24-bit BMP file in a block from malloc (the caller frees);
// null on failure. size receives its length when given.
BYTE* BitmapToBmpImage(HDC hdc, HBITMAP bitmap, std::size_t* size = nullptr);

// An owner-drawn push-button face: focus frame, edge (style 2 a two-pixel
// edge, else that many one-pixel bevels), then an icon (the module's at its
// own size, else the system's), a bitmap above the text, or the text alone,
// centred; drawn through a memory bitmap.
BOOL DrawButtonFace(HWND window, HDC hdc, const RECT& rect, const char* text, COLORREF textColor, HBITMAP bitmap,
                    UINT bitmapId, UINT iconId, BOOL focus, BOOL pressed, int edgeStyle);
// A tool window's picture button: the module's icon or bitmap pictureId
// centred on a one-bevel face, or the caption when the module has neither.
BOOL DrawPictureButtonFace(HWND window, HDC hdc, const RECT& rect, const char* caption, UINT pictureId, BOOL pressed);
