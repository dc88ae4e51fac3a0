/*
 * Declares the plain data records and numeric constants through which callers and the GDI code
 * exchange fonts, bitmaps, pens, regions, printer settings and metafiles. Nothing here runs: the
 * values are interface, so changing a number, a field's order or its width breaks callers and
 * stored data alike. Many constants are bit flags to be combined, while others are plain codes
 * that reuse the same small numbers from group to group.
 */
#pragma once
// The records and constants of GDI, at their Win32 values and layouts (the
// bitmap records are the ones stored in .bmp files, so they are packed).
#include "platform/base/WinTypes.h"

#pragma pack(push, 2)
// Two-byte packing puts bfSize at offset 2 and makes the record 14 bytes; natural alignment would
// slip two bytes in after bfType.
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER;
#pragma pack(pop)

// Being 40 bytes long without padding, it has the same layout packed or not. biSize holds the
// header's own size, by which readers tell header versions apart.
typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // Take the absolute value before using it as a row count.
  LONG biHeight;  // negative: rows run top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // 0 stands for the full palette of the bit depth, such as 256 entries at 8 bits.
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

// Blue comes first here but red first in PALETTEENTRY, so colours must be converted field by
// field, not copied as memory.
typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // The first of a variable number of entries. A 256-colour bitmap needs 40 + 256 * 4 = 1064
  // bytes, so sizeof(BITMAPINFO) is not enough to allocate one.
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

typedef struct tagDIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  // The red, green and blue masks, meaningful with BI_BITFIELDS.
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION;

typedef struct tagLOGPEN {
  UINT lopnStyle;
  // Only x carries the pen's width; y is ignored.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Depends on lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN. That is why
  // it is as wide as a pointer.
  ULONG_PTR lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

#define LF_FACESIZE 32
// FontEngine builds its cache keys from the raw bytes before lfFaceName. A field that brought
// padding there would make equal fonts miss each other in the caches.
typedef struct tagLOGFONTA {
  // Negative: the em size. Positive: the whole cell, ascent plus descent. FontEngine takes 0 as a
  // cell of 16 pixels.
  LONG lfHeight;
  LONG lfWidth;
  // In tenths of a degree, so 450 is 45 degrees.
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // May be filled to the last byte without a terminator, so read it with a bound, as FontEngine
  // does with strnlen.
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, LOGFONT, *LPLOGFONTA, *LPLOGFONT;

// tmHeight is tmAscent plus tmDescent. Internal leading is part of that height, while external
// leading is extra space between lines and is not included.
typedef struct tagTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, TEXTMETRIC, *LPTEXTMETRICA, *LPTEXTMETRIC;

typedef struct _RGNDATAHEADER {
  DWORD dwSize;
  DWORD iType;
  // The number of RECTs that follow the header, while nRgnSize is their size in bytes: 3
  // rectangles give 48.
  DWORD nCount;
  DWORD nRgnSize;
  RECT rcBound;
} RGNDATAHEADER;

typedef struct _RGNDATA {
  RGNDATAHEADER rdh;
  // The start of the rectangle data, which runs past the declared one byte; allocate the header
  // plus the data.
  char Buffer[1];
} RGNDATA, *LPRGNDATA;

typedef struct _ICONINFO {
  // TRUE for an icon, FALSE for a cursor; the hotspot matters for a cursor.
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

typedef struct _DOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;  // the PDF file to write
  LPCSTR lpszDatatype;
  DWORD fwType;
} DOCINFOA, DOCINFO, *LPDOCINFOA;

// A printer's device settings. The PDF printer reads dmOrientation (and
// keeps the rest as given).
#define CCHDEVICENAME 32
#define CCHFORMNAME 32
typedef struct _devicemodeA {
  char dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  // The number of private driver bytes behind the record. A full copy takes dmSize + dmDriverExtra
  // bytes, not sizeof(DEVMODEA).
  WORD dmDriverExtra;
  // The DM_ bits set here say which of the other members hold a value.
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;
  short dmPaperLength;  // 0.1 mm
  short dmPaperWidth;   // 0.1 mm
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  short dmPrintQuality;
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  char dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
} DEVMODEA, DEVMODE, *LPDEVMODEA, *LPDEVMODE;

// Bits for dmFields. The DMORIENT_ and DMPAPER_ numbers among them are values of dmOrientation and
// dmPaperSize, not bits.
#define DM_ORIENTATION 0x00000001
#define DM_PAPERSIZE 0x00000002
#define DM_PAPERLENGTH 0x00000004
#define DM_PAPERWIDTH 0x00000008
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DM_COPIES 0x00000100
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
// DocumentProperties modes.
#define DM_OUT_BUFFER 2
// These modes are bits and can be combined: 2 | 8 = 10 reads the given settings and writes the
// merged ones.
#define DM_IN_PROMPT 4
#define DM_IN_BUFFER 8

// The names of a printer as the print dialog hands them over: offsets (in
// characters) of three zero-terminated texts behind the record.
typedef struct tagDEVNAMES {
  // Counted from the start of the record, which itself takes 8 bytes.
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
} DEVNAMES, *LPDEVNAMES;

// Object types.
#define OBJ_PEN 1
// These codes are stored in GdiObject::type; icons, which have no code here, use 0.
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// Pens.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
// Cuts the line style out of a pen style that may carry other flags in its higher bits.
#define PS_STYLE_MASK 0x0000000F

// Brushes.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Background modes, fill modes, stretch modes.
#define TRANSPARENT 1
// TRANSPARENT, ALTERNATE and BLACKONWHITE are all 1: a number has meaning only with the setting it
// is passed to.
#define OPAQUE 2
#define ALTERNATE 1
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_DELETESCANS COLORONCOLOR

// Mixing modes of pens and brushes.
#define R2_BLACK 1
// Each code less one is a truth table with bit index pen * 2 + destination. R2_XORPEN is 7, and 6
// = 0110 sets the bits where exactly one of the two is 1.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Raster operations of the block transfers.
#define SRCCOPY 0x00CC0020
// Bits 16 to 23 are the truth table, with pattern 0xF0, source 0xCC and destination 0xAA. SRCPAINT
// has 0xEE = 0xCC | 0xAA, SRCAND 0x88 = 0xCC & 0xAA.
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// DIBs.
#define BI_RGB 0
#define BI_RLE8 1
// The pixel layout is given by three colour masks instead of being implied by the bit depth.
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04

// Regions.
#define ERROR 0
#define NULLREGION 1
// A region that is a single rectangle; more than one makes it COMPLEXREGION.
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The first region less the second, so unlike the three modes above the order of the sources
// matters.
#define RGN_DIFF 4
#define RGN_COPY 5
#define RDH_RECTANGLES 1

// Flood fill.
#define FLOODFILLBORDER 0
// Fills as long as pixels have the given colour, whereas FLOODFILLBORDER fills until it meets that
// colour.
#define FLOODFILLSURFACE 1

// Text alignment and output.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the bit of TA_RIGHT, as TA_BASELINE contains that of TA_BOTTOM. Mask with TA_CENTER or
// TA_BASELINE and compare; testing the single bit 2 would take centred text for right-aligned.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DrawText formats.
#define DT_TOP 0x00000000
// Zero, like DT_TOP, so it cannot be tested with &; it holds when neither DT_CENTER nor DT_RIGHT
// is set.
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures the text into the rectangle instead of drawing it.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_HIDEPREFIX 0x00100000
#define DT_END_ELLIPSIS 0x00008000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_MODIFYSTRING 0x00010000

// Fonts.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_TT_ALWAYS (2 << 4)
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
// The pitch takes the low two bits of lfPitchAndFamily and the FF_ family the high four; the two
// are combined with |.
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
// Reads the wrong way round: set in tmPitchAndFamily it means variable pitch, and FontMetrics
// leaves it clear for the monospaced face.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_TRUETYPE 0x04

// Map modes.
#define MM_TEXT 1
#define MM_ANISOTROPIC 8

// A metafile picture of the clipboard: mapping mode, extents, the picture.
typedef struct tagMETAFILEPICT {
  LONG mm;
  LONG xExt;
  LONG yExt;
  HMETAFILE hMF;
} METAFILEPICT, *LPMETAFILEPICT;

// The head of an enhanced metafile: its type, frame (0.01 mm) and description.
typedef struct tagENHMETAHEADER {
  DWORD iType;
  DWORD nSize;
  RECT rclBounds;
  RECT rclFrame;
  DWORD dSignature;
  DWORD nVersion;
  DWORD nBytes;
  DWORD nRecords;
  WORD nHandles;
  WORD sReserved;
  // Length in characters of the description, which starts offDescription bytes into the record.
  DWORD nDescription;
  DWORD offDescription;
  DWORD nPalEntries;
} ENHMETAHEADER, *LPENHMETAHEADER;
#define EMR_HEADER 1
#define ENHMETA_SIGNATURE 0x464D4520

// Device capabilities.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_METAFILE 5
// The RC_ values are bits of the RASTERCAPS answer, while the DT_ values above are whole answers
// to TECHNOLOGY.
#define RC_BITBLT 1
#define RC_STRETCHBLT 0x0800
#define RC_DI_BITMAP 0x0080
#define RC_STRETCHDIB 0x2000

// Printer escapes (Escape): the paper's size and the printable area's
// offset, both POINTs in device pixels, and the scaling factor (a POINT of
// powers of two).
#define QUERYESCSUPPORT 8
#define GETPRINTINGOFFSET 13
#define GETPHYSPAGESIZE 12
#define GETSCALINGFACTOR 14

// GetCurrentObject.
#define OBJ_TYPE_PEN OBJ_PEN

// DrawEdge.
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
// An edge is one outer and one inner line: raised is 1 | 4 = 5, sunken 2 | 8 = 10. Mixing the
// kinds gives the etched and bump looks.
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_ADJUST 0x2000

// DrawIconEx.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
// Both bits together, DI_MASK | DI_IMAGE.
#define DI_NORMAL 0x0003

// System colours.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
// The 3D names are second names for the button colours, so a switch must not list both.
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT

// No RGB colour equals it, because those leave the top byte of a COLORREF zero.
#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFFL
// All bits set rather than null, so a test for null alone does not catch it.
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(-1)))

// Standard icons and cursors (integer resources).
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
// The pointer only carries a 16-bit number and must not be read as a string.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
// The same number as IDI_APPLICATION: icons and cursors are numbered separately, so the loading
// call decides which is meant.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)
