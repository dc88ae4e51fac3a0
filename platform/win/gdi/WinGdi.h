#pragma once
// GDI: device contexts, pens, brushes, fonts, bitmaps and DIB sections,
// regions, text and the raster operations, shaped like the Win32 interfaces
// (same names, arguments and results). Text is UTF-8.
//
// Raster primitives follow GDI's own pixel rules (a line leaves out its end
// pixel; a filled rectangle leaves out its right and bottom edges) and are
// drawn by the layer's own rasteriser, so measured areas and masks are the
// same on every machine. Text is drawn with Qt, without anti-aliasing.
//
// Threads: any thread may draw; one device context is used by one thread at
// a time (as on Windows). The object table is guarded inside.
#include "platform/base/WinTypes.h"
#include "platform/win/gdi/GdiTypes.h"

// Objects.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
#define GetObject GetObjectA

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face);
#define CreateFontIndirect CreateFontIndirectA
#define CreateFont CreateFontA

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode);
#define CreateDC CreateDCA
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);
int GetDeviceCaps(HDC hdc, int index);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
// Extents of the mapping: MM_TEXT maps one to one; MM_ANISOTROPIC maps the
// window extent onto the viewport extent (sizes, line widths and fonts
// scale with it). Setting extents under MM_TEXT changes nothing.
BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old);
BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old);
BOOL GetWindowExtEx(HDC hdc, LPSIZE extent);
BOOL GetViewportExtEx(HDC hdc, LPSIZE extent);
// The window whose client area a device context draws on; null for others.
HWND WindowFromDC(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL DPtoLP(HDC hdc, LPPOINT points, int count);
BOOL LPtoDP(HDC hdc, LPPOINT points, int count);

// Lines and shapes.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
BOOL LineTo(HDC hdc, int x, int y);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count);
// Cubic Bezier curves from the current position, three points each (two
// control points and the end); flattened into lines by the rasteriser.
BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count);
// The same from the first of the points (1 + 3n of them), without using or
// moving the current position.
BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count);
BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);
BOOL FloodFill(HDC hdc, int x, int y, COLORREF border);
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);

// Blocks of pixels.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);

// Bitmaps and DIBs.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
BOOL GdiFlush();

// Regions and clipping.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN region, LPRECT rect);
DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data);
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC hdc, HRGN region);
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN region);
int SelectClipRgn(HDC hdc, HRGN region);
int ExtSelectClipRgn(HDC hdc, HRGN region, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT rect);
int GetClipRgn(HDC hdc, HRGN region);

// Text.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length);
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx);
int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size);
BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics);
int GetTextFaceA(HDC hdc, int size, LPSTR face);
BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths);
#define TextOut TextOutA
#define ExtTextOut ExtTextOutA
#define DrawText DrawTextA
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextExtentPoint GetTextExtentPoint32A
#define GetTextMetrics GetTextMetricsA
#define GetTextFace GetTextFaceA
#define GetCharWidth32 GetCharWidth32A
#define GetCharWidth GetCharWidth32A

// Colours, icons and the screen.
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
HICON CreateIconIndirect(const ICONINFO* info);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
// The module's CURSOR resource; the arrow for a module without that cursor.
// A null instance gives the system cursor of the IDC_ id, each its own
// handle (all drawn as the arrow).
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
// The cursor last set with SetCursor.
HCURSOR GetCursor();
// Told of every cursor SetCursor sets, on the thread that set it: the
// window layer shows it on the desktop. Answers the listener it replaces.
using CursorListener = void (*)(HCURSOR cursor);
CursorListener SetCursorListener(CursorListener listener);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// A monochrome cursor from two 1-bit planes, rows padded to 16 bits, the
// leftmost pixel in the high bit: AND 1 / XOR 0 transparent, 0/0 black,
// 0/1 white, 1/1 inverted. Null for a size of 0 or missing planes.
HCURSOR CreateCursor(HINSTANCE instance, int xHotSpot, int yHotSpot, int width, int height, const void* andPlane,
                     const void* xorPlane);
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker, UINT flags);
#define LoadIcon LoadIconA
#define LoadCursor LoadCursorA

// Rectangle helpers.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dest, const RECT* src);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL SubtractRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// Printing: a printer device context prints each page into a PDF file.
int StartDocA(HDC hdc, const DOCINFOA* info);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
#define StartDoc StartDocA
// Printer escapes: QUERYESCSUPPORT, GETPHYSPAGESIZE, GETPRINTINGOFFSET and
// GETSCALINGFACTOR (a POINT out; the printer does not scale: (0, 0)). Positive on success, 0 when the device does not know it.
int Escape(HDC hdc, int escape, int inSize, LPCSTR in, LPVOID out);
// The device settings of a printer: mode 0 gives the record's size;
// DM_OUT_BUFFER fills `out` from `in` (DM_IN_BUFFER) or the defaults, with
// DM_IN_PROMPT asking the user through the UI service. IDOK on success,
// IDCANCEL when the user declined, negative on errors.
LONG DocumentPropertiesA(HWND owner, HANDLE printer, LPSTR deviceName, DEVMODEA* out, DEVMODEA* in, DWORD mode);
#define DocumentProperties DocumentPropertiesA

// Enhanced metafiles: a picture of drawing calls that replays into any
// device context and serialises to bytes (for files and the clipboard).
// Frames are in 0.01 mm as on Windows. Replay of a picture with a frame
// scales the frame (taken at the screen's resolution) onto the given
// rectangle; a picture without a frame is only moved to its top left.
HDC CreateEnhMetaFileA(HDC reference, LPCSTR fileName, const RECT* frame, LPCSTR description);
HENHMETAFILE CloseEnhMetaFile(HDC hdc);
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE data);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, LPCSTR fileName);
HENHMETAFILE GetEnhMetaFileA(LPCSTR fileName);
// The header (size of the header, or 0 for an unknown handle; null buffer: the size).
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header);
// Memory metafiles of metafile pictures: the same recording, without a frame.
HDC CreateMetaFileA(LPCSTR fileName);
HMETAFILE CloseMetaFile(HDC hdc);
BOOL DeleteMetaFile(HMETAFILE metafile);
// A copy of its own, in memory or (with a file name) also written to that file.
HMETAFILE CopyMetaFileA(HMETAFILE metafile, LPCSTR fileName);
// Replays a memory metafile as it was recorded (no mapping).
BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile);
#define CreateMetaFile CreateMetaFileA
#define CopyMetaFile CopyMetaFileA
#define CreateEnhMetaFile CreateEnhMetaFileA
#define CopyEnhMetaFile CopyEnhMetaFileA
#define GetEnhMetaFile GetEnhMetaFileA
