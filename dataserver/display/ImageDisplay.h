#pragma once
// CImageDisplay: what one image view needs to put a recording on the screen,
// a printer or a metafile - the display parameter block the rendering engine
// reads, a cache of display bitmaps and row buffers chosen by display mode,
// and the zoom placement that maps between window and image coordinates.
// Paint renders the visible part of a store through the rendering engine
// (DisplayRenderingEngine.h) into a display bitmap, composes it at the view's
// zoom and copies it to the target, for live screens in step with the beam.
//
// Owner: the view; the view's thread only. The display owns its bitmaps and
// buffers until it is destroyed, and holds one use of each overlay in its
// slots and of the two shared overlays; a store is only passed on.
#include <memory>
#include <vector>

#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/display/DisplayColorBar.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/display/DisplayParameters.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/display/RowBuffer.h"
#include "platform/afx/Object.h"

class CImageDataStore;

inline constexpr DWORD kMsgImageCopyFailed = 0x14100000u;


struct ImagePaintRequest {
  CImageDataStore* store = nullptr;
  HDC target = nullptr;
  HWND window = nullptr;  // for the synchronised copy; may be null
  RECT update{};          // window coordinates
  RECT image{};           // where the whole image is placed in the window
  BOOL silent = FALSE;
};

class CImageDisplay : public CObject {
 public:
  static constexpr int kSubModes = 13;

  CImageDisplay();
  ~CImageDisplay() override;
  CImageDisplay(const CImageDisplay&) = delete;
  CImageDisplay& operator=(const CImageDisplay&) = delete;

  CDisplayParameters& Parameters() { return m_parameters; }
  int GetModeCode() const { return static_cast<int>((m_parameters.m_displayMode >> 4) & 0x7F) * 16; }
  int GetSubMode() const { return static_cast<int>(m_parameters.m_displayMode & 0xF); }
  int GetDataKind() const { return static_cast<int>((m_parameters.m_displayMode >> 12) & 0xF); }

  int Paint(const ImagePaintRequest& request);

  int ImageToWindow(double values[4], POINT in, POINT* out, CImageDataStore* store, const RECT& image, BOOL silent);
  int WindowToImage(double values[4], POINT in, POINT* out, CImageDataStore* store, const RECT& image, BOOL silent);
  int ImageToWindowLinear(double values[4], POINT in, POINT* out, CImageDataStore* store, const RECT& image,
                          BOOL silent);
  int WindowToImageLinear(double values[4], POINT in, POINT* out, CImageDataStore* store, const RECT& image,
                          BOOL silent);

  int GetThumbnailSize(CImageDataStore* store, int maxWidth, int maxHeight, int* width, int* height,
                       int* bytesPerPixel);
  // A heap block (malloc) holding a 24-bit BMP file image, or null.
  BYTE* MakeThumbnail(CImageDataStore* store, int maxWidth, int maxHeight, BOOL bottomUp);

  int CopyFrom(const CImageDisplay& other);
  int SetChannelColor(int index, COLORREF color) { return m_parameters.SetChannelColor(index, color); }
  COLORREF GetChannelColor(int index) const { return m_parameters.GetChannelColor(index); }

  // The current mode's display bitmap, created on first use; null (reported) for modes without one.
  CDisplayBitmap* GetDisplayBitmap(BOOL silent);
  CRowBuffer* GetRowBuffer(int modeCode);
  CRowBuffer* GetModeRowBuffer() { return GetRowBuffer(GetModeCode()); }
  CRowBuffer* GetLambdaBuffer();
  // The computed flag of the current mode's buffer, 0 without one.
  int IsCurrentBufferComputed();
  // Zeroes the current mode's mask buffer (that of code 224 for codes 208
  // and 448) and marks it computed: 1, or 0 without one.
  int ClearMask();
  int IsDisplayValid();
  void InvalidateAllBitmaps(const void* any);

  void SetOverlayOnly(int on) { m_overlayOnly = on; }
  int IsOverlayOnly() const { return m_overlayOnly; }
  // The colour bar a colour-coding view hands the display (unset at first).
  CDisplayColorBar& ColorBar() { return m_colorBar; }

  // Own overlay slots: one per sub-mode, then the mode groups' overlays, then a spare.
  enum OverlaySlot {
    kOverlayGroup16 = kSubModes,  // display overlay of codes 16 to 128 and 144
    kOverlayGroup240,             // display overlay of codes 240 and 432
    kOverlay256,                  // display overlay of code 256
    kOverlayImage256,             // image overlay of codes 256 and 272
    kOverlaySecondary,            // image overlay of codes 304 and 320
    kOverlayImage384,             // image overlay of code 384
    kOverlayImage176,             // image overlay of codes 176, 192, 208, 224 and 448
    kOverlaySpare,
    kOverlaySlotCount
  };
  // The overlay of the current mode, or none; `create` makes a missing own overlay.
  DisplayOverlayRef GetDisplayOverlay(BOOL create);
  DisplayOverlayRef GetImageOverlay(CImageDataStore* store, BOOL create);
  // The first shared overlay when its flag is set and it exists, else the
  // second likewise, else the image overlay.
  DisplayOverlayRef GetSharedFirstOverlay(CImageDataStore* store, BOOL create);
  IDisplayOverlay* GetSlotOverlay(int slot) const;
  // Replaces the slot's overlay by a copy of the source; no or an empty source empties it.
  int CopyOverlayToSlot(int slot, IDisplayOverlay* source);
  void SetSharedOverlay1(IDisplayOverlay* overlay) { SetShared(m_shared[0], overlay); }
  void SetSharedOverlay2(IDisplayOverlay* overlay) { SetShared(m_shared[1], overlay); }
  void UseSharedOverlay1(int on) { m_useShared[0] = on; }
  void UseSharedOverlay2(int on) { m_useShared[1] = on; }
  IDisplayOverlay* GetSecondaryOverlay();

  // Forwarders to the display overlay, the annotation layer views fill for
  // a paint, in displayed-image pixels. Given an area, the line and the text
  // unite it with the pixels they cover at unit zoom, so that a caller adding
  // several elements collects one area to redraw.
  void RemoveAllDisplayElements();
  int AddDisplayRectangle(CImageDataStore* store, int left, int top, int right, int bottom, int lineWidth,
                          int colour);
  int AddDisplayLine(CImageDataStore* store, int x1, int y1, int x2, int y2, int lineWidth, int colour,
                     RECT* area = nullptr);
  int AddDisplayText(CImageDataStore* store, POINT position, int size, const char* text, int colour);
  // A text whose top left corner lies between pixels; a size of 0 keeps the layer's font height.
  int AddDisplayText(CImageDataStore* store, const DisplayOverlayPoint& position, int size, const char* text,
                     int colour, RECT* area = nullptr);
  int AddDisplayElement(CImageDataStore* store, int type, int count, const DisplayOverlayPoint* knots, int lineWidth,
                        int colour);
  // Forwarders to the image overlay (and the shared ones where said).
  void SetDrawingMode(CImageDataStore* store, int type);
  int SetCurrentElementEnabled(CImageDataStore* store, BOOL on);
  int IsCurrentElementEnabled(CImageDataStore* store);
  void SetLineWidth(CImageDataStore* store, int width, BOOL all);
  void SetColor(CImageDataStore* store, int colour, BOOL all);
  int GetLineWidth(CImageDataStore* store);
  int SetLabelFont(CImageDataStore* store, const LOGFONTA& font);
  int GetLabelFont(CImageDataStore* store, LOGFONTA* font);
  double GetStyleValue(CImageDataStore* store);
  int SetCurrentElementText(CImageDataStore* store, const char* text);
  int GetCurrentElementText(CImageDataStore* store, char* text, int size);
  // The new element's index; -1 without an overlay.
  int AddElement(CImageDataStore* store, int type, const DisplayOverlayPoint* knots, int count);
  int RemoveCurrentElement(CImageDataStore* store);
  void RemoveAllElements(CImageDataStore* store);
  int GetCurrentElementIndex(CImageDataStore* store);
  int GetElementKind(CImageDataStore* store, int index);
  int SetNumbering(CImageDataStore* store, BOOL on);
  int CopyOverlayFrom(CImageDataStore* store, IDisplayOverlay* other);
  int SetElementParameters(CImageDataStore* store, double value, int first, int second);
  int SetOverlayOption(CImageDataStore* store, int value);
  // The region mask of an element (or of all enabled ones for a negative
  // index) over the store's source extent, made at unit zoom with the
  // store's mask row scale.
  int MakeRoiMask(DWORD** mask, RECT* bounds, CImageDataStore* store, int index, BOOL outline);
  int CancelDrawing(CImageDataStore* store);
  int OnButtonDown(CImageDataStore* store, int x, int y);
  int OnButtonDoubleClick(CImageDataStore* store, int x, int y);
  int CheckScaleBarHit(CImageDataStore* store, int x, int y);
  int OnMouseDrag(CImageDataStore* store, int x, int y);
  int OnMouseMove(CImageDataStore* store, int x, int y);
  int OnButtonUp(CImageDataStore* store, int x, int y);
  int GetChangedArea(CImageDataStore* store, RECT* area);
  // Keeps the rectangle (window coordinates) and replaces the overlay's zoom
  // element by one spanning it, y times yScale; null removes both.
  int SetZoomRectangle(CImageDataStore* store, const RECT* rectangle, double yScale);
  // The kept rectangle, moved to the zoom element's first point.
  int GetZoomRectangle(CImageDataStore* store, RECT* rectangle, double yScale);
  // Change flag `which` (OverlayFlag): the capture, select-mode and text
  // requests of the shared-first overlay, the enabled, changed and
  // list-changed flags of the image overlay; reset when asked. 0 without one.
  int ReadChangeFlag(CImageDataStore* store, int which, BOOL reset);
  // Value `which` of element `index` of the image overlay (0 centre x,
  // 1 centre y, 2 width, 3 height in image pixels, 4 spot size).
  int GetElementValue(CImageDataStore* store, int index, int which, double* value);
  // Whether the zoom rectangle is the current element; whether the current
  // element, or any when none is current, is a region.
  int IsZoomRectangleCurrent(CImageDataStore* store);
  int GetCurrentElementShape(CImageDataStore* store);
  int HasShapedElements(CImageDataStore* store);
  // The 256-entry red, green and blue tables the image overlay's palettes show.
  int SetLookupTables(CImageDataStore* store, const BYTE* red, const BYTE* green, const BYTE* blue);
  // The row scale of the store's masks: z over x voxel size for the scan
  // kinds whose rows are planes (1, 5, 9 and 10), else 1.
  static double MaskRowScale(CImageDataStore* store);

  // ---- overlay editor (ImageDisplayOverlayEditor.cpp) ----
  // Editing goes to the region overlay of tool A or tool B while its flag is
  // set and it has one, else to the overlay the mouse forwarders use.
  DisplayOverlayRef GetEditedOverlay(CImageDataStore* store, BOOL create);
  // The following mouse calls are in window coordinates with the whole
  // image (`source`, image pixels) placed at `cell`.
  BOOL SetOverlayFrame(CImageDataStore* store, const RECT& cell, const RECT& source);
  void SetMeasureMode(CImageDataStore* store, BOOL on);
  BOOL GetMeasureMode(CImageDataStore* store);
  int GetColor(CImageDataStore* store);
  void SetVisible(CImageDataStore* store, BOOL shown);
  BOOL IsVisible(CImageDataStore* store);
  void SetPixelSize(CImageDataStore* store, double x, double y);
  BOOL DeleteSelectedOrAll(CImageDataStore* store);
  BOOL WantsCapture(CImageDataStore* store);
  BOOL OnClickOutsideCells(CImageDataStore* store);
  BOOL TakeSelectRequest(CImageDataStore* store);
  BOOL TakeTextRequest(CImageDataStore* store);
  BOOL TakeModified(CImageDataStore* store);
  // A press inside the paste frame moves the frame instead of editing.
  BOOL OnLButtonDown(CImageDataStore* store, int x, int y);
  BOOL OnRButtonDown(CImageDataStore* store, int x, int y);
  BOOL OnLButtonDblClk(CImageDataStore* store, int x, int y);
  BOOL OnLButtonUp(CImageDataStore* store, int x, int y);
  BOOL OnEditorDrag(CImageDataStore* store, int x, int y);
  BOOL OnMouseHover(CImageDataStore* store, int x, int y);
  // The area to repaint (window coordinates); `last` clears what is pending.
  BOOL GetDirtyRect(CImageDataStore* store, RECT* area, BOOL last);
  void SetMultiDraw(CImageDataStore* store, BOOL on);
  void SetPaletteTables(CImageDataStore* store, const BYTE* red, const BYTE* green, const BYTE* blue);
  // The region overlays of tools A and B (one use held; null detaches) and
  // the flags that route editing to them.
  void AttachToolOverlay(int tool, IDisplayOverlay* overlay);
  IDisplayOverlay* GetToolAOverlay() const { return m_toolOverlays[0].Get(); }
  IDisplayOverlay* GetToolBOverlay() const { return m_toolOverlays[1].Get(); }
  void SetToolA(BOOL on) { m_toolActive[0] = on ? TRUE : FALSE; }
  void SetToolB(BOOL on) { m_toolActive[1] = on ? TRUE : FALSE; }
  // The paste frame (image pixels; null clears it), shown with y times the
  // aspect; the getter gives it back with y divided by it.
  void SetPasteFrame(const RECT* frame, double aspect);
  BOOL GetPasteFrame(RECT* frame, double aspect) const;
  BOOL HasClosedRegion(CImageDataStore* store);
  BOOL CanExtractSubStack(CImageDataStore* store) { return HasClosedRegion(store); }
  // The element region masks are made of (-1: all enabled ones).
  int GetRegionElement() const { return -1; }

  // ---- iso-lines (ImageDisplayIsoLines.cpp) ----
  // Iso-lines of a height map's first plane drawn over the painted image,
  // level after level in the colours in turn; with `under` they are drawn on
  // that colour instead of the image. A null map turns them off. The map is
  // only passed on, as every store: the caller turns them off before it goes.
  void SetIsoLines(CImageDataStore* heightMap, const COLORREF* colours, int count, const COLORREF* under);
  BOOL AreIsoLinesOn() const { return m_isoMap != nullptr; }
  // A line every `distance` from `offset`, only between the lower and the
  // upper limit (all in metres, the map's channel-0 scale / 4095 per level).
  void SetIsoLineSettings(double distance, double offset, double lower, double upper);
  // The marks of the last settings (0 none, else 0x80 + level modulo 128),
  // made again when the settings or the map change; null without iso-lines
  // or when the engine cannot make them.
  const CRowBuffer* GetIsoLineMarks(BOOL silent);

  // The image rectangle as Paint places it: zoomed around the pan point and
  // moved to cover the given rectangle, or unchanged when fitted.
  RECT ZoomPlacement(const RECT& image) const;

 private:
  enum { kSlotShared176 = kSubModes, kSlot208, kSlotShared256, kSlot400Sub1, kSlot400Sub6, kSlotDefault, kSlotCount };
  static int RowBufferSlot(int modeCode);
  DisplayOverlayRef OwnOverlay(int slot, BOOL create);
  static void SetShared(DisplayOverlayRef& slot, IDisplayOverlay* overlay);
  // The overlays Paint draws, in order: the display overlay, then the
  // shared-first one; whether any of them has elements.
  bool CollectPaintOverlays(DisplayOverlayRef overlays[2], CImageDataStore* store);
  void DrawOverlays(const DisplayOverlayRef overlays[2], HDC hdc, const RECT& window, const RECT& source,
                    bool arialLabels);
  // The zoom factors the parameter block holds for the sub-mode's axes, which
  // the overlay mappings of drawing and editing share.
  double OverlayZoom() const;
  bool IsZoomed() const { return !m_parameters.m_fitToWindow && m_parameters.m_zoomTerms[1] > 0; }
  struct Geometry {
    RECT image, view, source, output;
    double scale;
  };
  bool ReadGeometry(CImageDataStore* store, const RECT& image, BOOL silent, Geometry* out);
  int MapToWindow(double values[4], POINT in, POINT* out, CImageDataStore* store, const RECT& image, BOOL silent,
                  bool linear);
  int MapToImage(double values[4], POINT in, POINT* out, CImageDataStore* store, const RECT& image, BOOL silent,
                 bool linear);

  CDisplayParameters m_parameters;
  int m_alive = 1;
  std::unique_ptr<CDisplayBitmap> m_composition;
  std::unique_ptr<CDisplayBitmap> m_bitmaps[kSlotCount];
  std::vector<std::unique_ptr<CDisplayBitmap>> m_planeBitmaps;  // mode codes 160, 432 and 448
  std::unique_ptr<CRowBuffer> m_rowBuffers[10];                 // the last is the lambda-coding buffer
  DisplayOverlayRef m_overlays[kOverlaySlotCount];
  DisplayOverlayRef m_shared[2];
  int m_overlayOnly = 0;
  int m_useShared[2] = {0, 0};
  RECT m_zoomRectangle{};
  // The editor's frame, the tool overlays and the paste frame (shown coordinates).
  RECT m_editCell{}, m_editSource{};
  DisplayOverlayRef m_toolOverlays[2];
  BOOL m_toolActive[2] = {FALSE, FALSE};
  BOOL m_hasPasteFrame = FALSE;
  double m_pasteFrame[4] = {};
  BOOL m_draggingPasteFrame = FALSE;
  POINT m_pasteDragFrom{};
  RECT m_pasteDirty{};
  POINT ToEditImage(int x, int y) const;
  RECT PasteFrameOnWindow() const;
  void DrawPasteFrame(HDC hdc, const RECT& window, const RECT& source) const;
  CDisplayColorBar m_colorBar;
  // Iso-lines into the composition where it holds the image placed at
  // `placed` (composition pixels) showing `source` (image pixels).
  BOOL DrawIsoLines(CDisplayBitmap& composition, const RECT& placed, const RECT& source, BOOL silent);
  CImageDataStore* m_isoMap = nullptr;
  std::vector<COLORREF> m_isoColours;
  BOOL m_isoUnder = FALSE;
  COLORREF m_isoUnderColour = 0;
  double m_isoLevels[4] = {1, 0, 0, 1};
  std::unique_ptr<CRowBuffer> m_isoMarks;
  BOOL m_isoMarksValid = FALSE;
};
