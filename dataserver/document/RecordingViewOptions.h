#pragma once
// IRecordingViewOptions: the user options the views of an image window read
// at call time: which items the status line describes, whether the
// palette may switch the display to mono and back to colour, and the
// background colour around the image. CRecordingViewOptions is the plain
// form the view manager uses while its document has no session;
// CLinkedViewOptions (LinkedViewOptions.h) reads the session's.
//
// Ownership: the session owns what it hands a view manager and outlives its
// windows. Threads: read on the user-interface thread.
#include "platform/base/WinTypes.h"

enum RecordingStatusItem : int {
  kStatusItemDimensions,
  kStatusItemChannels,
  kStatusItemBitDepth,
  kStatusItemDataKind,
  kStatusItemZoom,
  kStatusItemPalette,
  kStatusItemModeText,
  kStatusItemCount,
};

class IRecordingViewOptions {
 public:
  virtual BOOL IsStatusItemShown(int item) const = 0;
  virtual BOOL IsMonoDisplayAllowed() const = 0;
  virtual BOOL IsColourDisplayAllowed() const = 0;
  virtual COLORREF GetBackgroundColor() const = 0;
  // Whether the crop frame may be sized at its edge midpoints as well as
  // at its corners.
  virtual BOOL IsFrameEdgeSizingAllowed() const = 0;
  // Whether the views offer their deconvolved display (where the outside
  // deconvolution server can be made as well).
  virtual BOOL IsDeconvolutionDisplayAllowed() const = 0;
  // Whether the overlay bar may be used: its button shows it only then.
  virtual BOOL IsOverlayBarWanted() const = 0;

 protected:
  ~IRecordingViewOptions() = default;
};

class CRecordingViewOptions final : public IRecordingViewOptions {
 public:
  // Every item but the data kind and the palette name, both switches
  // allowed, white, the crop frame sized at its corners only, the
  // deconvolved display offered, the overlay bar wanted.
  BOOL m_items[kStatusItemCount] = {TRUE, TRUE, TRUE, FALSE, TRUE, FALSE, TRUE};
  BOOL m_monoAllowed = TRUE;
  BOOL m_colourAllowed = TRUE;
  COLORREF m_background = 0xFFFFFF;
  BOOL m_edgeSizing = FALSE;
  BOOL m_deconvolution = TRUE;
  BOOL m_overlayBar = TRUE;

  BOOL IsStatusItemShown(int item) const override {
    return item >= 0 && item < kStatusItemCount && m_items[item];
  }
  BOOL IsMonoDisplayAllowed() const override { return m_monoAllowed; }
  BOOL IsColourDisplayAllowed() const override { return m_colourAllowed; }
  COLORREF GetBackgroundColor() const override { return m_background; }
  BOOL IsFrameEdgeSizingAllowed() const override { return m_edgeSizing; }
  BOOL IsDeconvolutionDisplayAllowed() const override { return m_deconvolution; }
  BOOL IsOverlayBarWanted() const override { return m_overlayBar; }
};
