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
// buffers until it is destroyed; a store is only passed on to the engine.
#include <memory>
#include <vector>

#include "dataserver/core/DisplayBitmap.h"
#include "dataserver/core/DisplayParameters.h"
#include "dataserver/core/MessageCodes.h"
#include "dataserver/core/RowBuffer.h"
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
  int IsDataBufferChanged();
  void ClearDataBuffer();
  int IsDisplayValid();
  void InvalidateAllBitmaps(const void* any);

  void SetOverlayOnly(int on) { m_overlayOnly = on; }
  int IsOverlayOnly() const { return m_overlayOnly; }

  // The image rectangle as Paint places it: zoomed around the pan point and
  // moved to cover the given rectangle, or unchanged when fitted.
  RECT ZoomPlacement(const RECT& image) const;

 private:
  enum { kSlotShared176 = kSubModes, kSlot208, kSlotShared256, kSlot400Sub1, kSlot400Sub6, kSlotDefault, kSlotCount };
  static int RowBufferSlot(int modeCode);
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
  int m_overlayOnly = 0;
  RECT m_zoomRectangle{};
};
