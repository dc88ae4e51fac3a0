#pragma once
// CRecordingView: the base of the image window's views. It is bound to its
// recording document and the document's view manager, keeps the zoom index
// (-4 to 6, display zoom 2^index) and the fit-to-window flag, gives the frame
// the size its image wants, and answers the view manager's requests; a plain
// one draws a white background.
//
// Ownership: made by its frame (CreateView) and deleted when its window is
// destroyed; the view manager holds a handle only. Threads: the
// user-interface thread; zoom changes run under the manager's update lock.
#include <array>
#include <functional>
#include <initializer_list>

#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/toolbars/window/ViewBarRules.h"
#include "dataserver/views/base/RecordingViewDocInterface.h"
#include "dataserver/views/base/ViewModeSinks.h"
#include "platform/base/CriticalSection.h"

class CAnimateDialog;
class CClipboardRecordBlock;
class CParameterArchive;
class CSafeString;
class CTextTable;
class IBackgroundJob;
class IDisplayOverlay;
struct tagMETAFILEPICT;

class CRecordingView : public CRecordingViewDocInterface {
  DECLARE_DYNCREATE(CRecordingView)
 public:
  static constexpr int kMinZoomIndex = -4;
  static constexpr int kMaxZoomIndex = 6;
  static constexpr int kAutomaticZoom = -1000;

  CRecordingView();
  ~CRecordingView() override;

  // ---- what the view manager asks ----
  // The client size the view wants for the image (GetImageExtent, at least
  // GetMinimumImageHeight high) at the zoom, which it takes (display, zoom
  // bar, zoom exponent): zoomIndex (zoomStep kAutomaticZoom), the current
  // index + zoomStep, or with both kAutomaticZoom the fit index when at
  // least 1, else 0, raised until 1.7 x the height reaches the required
  // height (at least 256) and lowered, not below the fit index, until the
  // frame fits its work area (the magnification is then reset). FALSE when
  // the frame cannot be sized (no frame or work area, minimised, maximised,
  // fitting, no data).
  virtual BOOL CalcFrameRect(RECT* out, int zoomStep, int zoomIndex);
  // Leaving the mode: its own bar goes (RecordingViewBars.cpp).
  virtual void HideModeBars();
  // Entering the mode: buttons and bars as the mode and recording ask.
  virtual void UpdateControlBarButtons();
  virtual void ResetModeAndDisplay() { ResetDisplay(); }
  // The display takes the recording's channel colours and mono flag (its
  // channel colour table), so each channel is drawn in its own colour or
  // all in one.
  void RefreshChannelColors();
  // The channels changed: the channels bar counts them (unless the view
  // shows the recording itself), the display takes the selector's colours
  // and mono state, and the split button is enabled for two channels or
  // more. FALSE while the view has no window (RecordingViewBars.cpp).
  virtual BOOL UpdateChannelControls();
  // UpdateChannelControls, and when the view is the frame's first pane the
  // frame is fitted to its image; the update's result.
  BOOL RefitIfMainPane();
  int GetHorizontalBarHeight() const;
  int GetVerticalBarWidth() const;
  // The 100 ms tick of the frame: the status line.
  virtual void OnTick() { UpdateStatusLine(); }
  // Shows "Ready" with the image's description, or the running job's text,
  // progress and alert with "Stop", in the frame's status bar. A running
  // job that delivered new samples gets OnScanProgress (job); once it has
  // finished, OnScanProgress (null) is called one time.
  void UpdateStatusLine();
  // Hands a running calculation job to the document's job list, from which
  // the status line shows its text and progress while it runs.
  void ForwardToDocument(IBackgroundJob* job);
  // A running scan delivered samples (job), or the scan ended (null). The
  // base does nothing.
  virtual void OnScanProgress(IBackgroundJob*) {}
  // The view's own part of the status line (the last item); FALSE, adding
  // nothing, in the base.
  virtual BOOL AppendStatusText(CSafeString*) { return FALSE; }
  // " name: value" of each shown channel at the voxel (a channel whose
  // value cannot be read is left out); FALSE when the text cannot grow.
  BOOL AppendShownChannelValues(CSafeString* text, int t, int z, int y, int x);
  // The status text of a view whose cursor names a voxel: ", Intensity (a,b...)"
  // of the given 1-based coordinates, then " name: value" of `channel` at
  // the voxel, or (-1) of each shown channel. FALSE when the text cannot grow.
  BOOL AppendIntensityStatus(CSafeString* text, std::initializer_list<long> shown, int channel, int t, int z, int y,
                             int x);
  // Where the mouse last moved over the view (client coordinates); FALSE
  // before it did.
  BOOL GetLastMousePoint(POINT* out) const {
    if (out) *out = m_mousePoint;
    return m_hasMousePoint;
  }
  // The sample, line, plane and time under pt (client coordinates; the
  // cursor when null) and the channel (-1: all); FALSE in the base.
  virtual BOOL HitTest(const POINT*, int*, int*, int*, int*, int*) { return FALSE; }

  // ---- counts the bars' sliders run over ----
  // 1 for line and point scans, else the time points.
  virtual int GetTimeCount() const;
  // 1 for z-scans, z-scan time series and one-line images, else the planes.
  virtual int GetPlaneCount() const;
  // The channels of a spectral stack, else 1.
  virtual int GetLambdaCount() const;

  // ---- positions and hot spot ----
  // Each value is limited to 0..its count - 1 (channels, time points,
  // planes, lines, samples), stored, handed to the display and the view
  // manager (whose hot spot automation reads), and the view is redrawn at
  // once; 1.
  virtual int SetHotSpot(int channel, int time, int z, int y, int x);
  int GetPositionX() const { return m_positionX; }
  int GetPositionY() const { return m_positionY; }
  int GetPlanePositionOfHotSpot() const { return m_planePosition; }
  int GetTimePositionOfHotSpot() const { return m_timePosition; }
  int GetChannelPosition() const { return m_channelPosition; }
  // The time point the view shows (its events are marked in the strips).
  virtual int GetShownTimePoint() const { return m_timePosition; }
  BOOL IsScanFinished() const { return m_scanFinished; }
  BOOL HasInitialUpdate() const { return m_initialUpdateDone; }
  // Cleared when the window is being destroyed, inside the view lock.
  BOOL IsAlive() const { return m_alive; }
  void LockView() { EnterCriticalSection(&m_viewLock); }
  void UnlockView() { LeaveCriticalSection(&m_viewLock); }

  // ---- zoom ----
  // The scroll layer's zoom exponent.
  int GetZoomIndex() const { return GetZoomExponent(); }
  // Clamped to -4..6; FALSE when nothing changed.
  BOOL SetZoomIndex(int index);
  double GetDisplayZoom() const;
  // The zoom the status line reports; FALSE (none) in the base.
  virtual BOOL GetDisplayZoom(double*) { return FALSE; }
  // Sizes the frame around the image at the zoom CalcFrameRect chooses and
  // shows it, keeping the view centre; FALSE when the frame cannot be sized.
  virtual BOOL FitFrameToImage(BOOL redraw, int zoomStep, int zoomIndex);
  // The image window's mouse tool becomes mouseMode (kept by the view
  // manager): mode 2 presses the zoom bar's mouse-zoom button, every other
  // mode releases it; the bars of the other modes release their tools and a
  // crop in progress is switched off.
  static constexpr int kRegionEditingMouseMode = 1, kSectionPointMouseMode = 3, kLineToolMouseMode = 4,
                       kCropMouseMode = 5;
  virtual void ResetControlBars(int mouseMode);
  // Entering a display mode: zoom stays the mouse's tool, the section point
  // tool, the line tools and no tool give way to none (their bars let go),
  // region editing and the region tools stay.
  void ResetMouseModeOnEntry();
  int GetMouseMode() const;
  // Whether the client point (the cursor without one) lies over this view
  // as the screen shows it: the window under it, followed down through its
  // children at that point, reaches this view (another window over the view
  // hides it). client gets the client point.
  BOOL IsPointOverView(POINT* client, const POINT* point) const;
  // Paints the part `update` of the image placed at `image` through the
  // renderer (a context of the view's window without dc). When that fails
  // the image's part of the update is filled with the context's background
  // colour (white without a brush), so that no earlier picture stays.
  BOOL DrawImage(HDC dc, HWND window, const RECT& update, const RECT& image);

  // ---- magnifier and view centre (image pixels) ----
  // Limited to 0..8.
  void SetMagnification(int exponent);
  BOOL IsFitToWindow() const { return m_fitToWindow; }
  void SetFitToWindow(BOOL fit);
  // The smallest index from -4 whose image exceeds the smaller screen
  // side at 2^(index + 3), at most 2; -4 without data.
  int GetFitZoomIndex() const override;
  // Keeps where the image lies now (CalcImageRect); FALSE without data.
  BOOL CalcImageLayout(BOOL update, const RECT* area) override;
  // The image rectangle and the source rectangle (image pixels) of the last layout.
  const RECT& GetImageRect() const { return m_imageRect; }
  const RECT& GetSourceRect() const { return m_sourceRect; }
  // Whether the source rectangle is not empty.
  BOOL HasSourceRect() const { return !::IsRectEmpty(&m_sourceRect); }
  // The extent the frame is sized to (GetContentExtent); FALSE without data.
  virtual BOOL GetImageExtent(RECT* out);
  // The least height of the image part: the docked bars' need.
  virtual int GetMinimumImageHeight() const;
  // For z-scans and z-scan time series the store's z factor becomes the
  // display's x-z aspect and the x-z bar's value; for line-scan time series
  // the time factor, the x-t aspect and bar. FALSE for other recordings.
  BOOL ApplyAspectRatio();
  // Every mode: the animation clock follows the tool window, the region
  // tools' display flags are cleared and the aspect ratio applied.
  virtual void ResetDisplay();
  // The recording changed its size (a scan into it ended): the positions
  // go to the middle of the new counts, the slice bar and the animation
  // tool window take counts and positions, the mode's bars and the display
  // are set up again and the status line is laid out anew (3013, posted).
  virtual void OnRecordingSizeChanged();
  // OnRecordingSizeChanged when the recording's counts (samples, lines,
  // planes, time points, channels) differ from those the view last showed,
  // so a scan that filled what it had allocated leaves the view where the
  // scan left it; TRUE when it ran.
  BOOL OnRecordingSizeMayHaveChanged();
  // The mode's bars again and, while the status window shows, the frame
  // laid out and the status window redrawn. Also run when the view's time
  // unit changes.
  virtual void RefreshControls();
  // The unit the time-series diagrams and tables show times in.
  enum TimeUnit { kSeconds = 0, kMinutes = 1, kHours = 2 };
  int GetTimeUnit() const { return m_timeUnit; }
  // A different unit refreshes the controls.
  void SetTimeUnit(int unit);
  // The image unzoomed: samples x lines, for a z-scan its x-z section as
  // the display stretches it; FALSE without data.
  virtual BOOL GetImageSize(SIZE* samplesAndLines) const;
  // The cells of a view that lays out several images (channels, planes,
  // time points); 0 for a view of one image.
  virtual int GetImageCellCount() const { return 0; }
  BOOL GetImageExtent(SIZE* out) const;
  // The unzoomed size of the section the display draws with the mode word
  // (voxel sizes and the display's aspects applied, as the engine sizes
  // it); FALSE when the engine cannot tell.
  BOOL GetSectionExtent(DWORD word, SIZE* out) const;
  // The width of an event-marker strip left of the image (0: none).
  virtual int GetStripWidth() const { return 0; }
  // Width drawn right of the image (a legend beside it): a fitted image
  // leaves it free, otherwise it is part of the content extent; 0 here.
  virtual int GetSideWidth() const { return 0; }
  // The height of a band below the image (0: none), such as a colour bar.
  virtual int GetBandHeight() const { return 0; }
  // What the view lays out in its window at the zoom: the image, its strip
  // and its band; views of several images their whole grid.
  virtual BOOL GetContentExtent(SIZE* out) const {
    if (!GetImageExtent(out)) return FALSE;
    out->cx += GetStripWidth();
    out->cy += GetBandHeight();
    return TRUE;
  }
  // Where the image lies in the client area (its strip, if any, left of it,
  // its band below it).
  BOOL CalcImageRect(RECT* out) const;

  // The image alone, fitted and centred into the rectangle of the target;
  // FALSE when the view has no image to draw (the base).
  virtual BOOL DrawImageFitted(CDC*, const RECT*) { return FALSE; }
  // ---- export (RecordingViewExport.cpp) ----
  // The image area as the screen shows it, as a bitmap the caller deletes
  // (a 24-bit DIB section when dib, else one compatible with the window):
  // RenderToDC draws it, else OnDraw. Null, reported, without image data or
  // drawing resources.
  virtual HBITMAP RenderToBitmap(BOOL dib);
  // The size in metres of one pixel of that picture: the recording's field
  // over the image's width and height on the screen; FALSE for the modes
  // that do not show one frame as a whole.
  BOOL GetPicturePixelSize(double* x, double* y) const;
  // What a metafile gets of an image pane: RenderToBitmap (a DIB section,
  // or a device bitmap when dib is FALSE) stretched into the largest
  // rectangle of its aspect centred in rect (at least 1 x 1). FALSE,
  // reported as out of drawing resources, when it cannot be drawn.
  BOOL DrawRenderingFitted(CDC* dc, const RECT& rect, BOOL dib = TRUE);
  // The same of the image's shown part alone (CalcImageRect within the
  // image area), for the panes whose rendering is the whole pane.
  BOOL DrawShownImageFitted(CDC* dc, const RECT& rect);
  // The part of the client area (client coordinates) drawn as RenderToBitmap
  // draws, the part's corner at the bitmap's origin.
  HBITMAP RenderPartToBitmap(BOOL dib, const RECT& part);
  // The image's shown part alone (CalcImageRect within the image area), as
  // the views of laid-out images copy it: no margin around a centred image.
  // Null without it; reported, without image data, as RenderPartToBitmap.
  HBITMAP RenderShownImageToBitmap(BOOL dib);
  // Draws the image area into dc with its client origin at x, y (cx x cy
  // shown); FALSE: not handled, the caller uses OnDraw.
  virtual BOOL RenderToDC(HDC /*dc*/, int /*x*/, int /*y*/, int /*cx*/, int /*cy*/) { return FALSE; }
  // Picture `index` of the view: its rectangle (pixels), scale and flags
  // (1: keep the aspect). The base has one picture, the shown image.
  virtual BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags);
  // Draws picture `index` into the rectangle of a metafile; the base copies
  // the screen picture of its image.
  virtual BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY);
  // ---- print items (asked 0, 1, 2 ... until the first refusal) ----
  // Item `item`'s unscaled rectangle in page units placed within the
  // printable area, its two enlargements and its flags (keep the aspect
  // ratio; draws at device scale with the zooms DrawToMetafile is given).
  // FALSE: the view has no such item (the base has none).
  virtual BOOL CalcPrintLayout(int /*item*/, const RECT* /*printable*/, RECT* /*rect*/, double* /*scaleX*/,
                               double* /*scaleY*/, int* /*keepAspect*/, int* /*drawsScaled*/) {
    return FALSE;
  }
  // The property menu of print item `item` at a screen point; nonzero when
  // it changed something (the base has no menus).
  virtual BOOL DrawPageItem(int /*item*/, CWnd* /*owner*/, int /*screenX*/, int /*screenY*/) { return FALSE; }
  // The layout of an image of `image` page units on the page `page`: the
  // largest whole enlargement 2 to 9 that fits (1 when 2 does not), for an
  // image not smaller than the page the first of 1, 0.75, 0.5 that fits
  // (else 0.25); aspect kept, drawn by the mapping, centred.
  static BOOL LayoutImageItem(SIZE image, const RECT& page, RECT* rect, double* scaleX, double* scaleY,
                              int* keepAspect, int* drawsScaled);
  // Image item `index` written into the archive, with its size and flags.
  virtual BOOL ExportImageItem(CParameterArchive*, int /*index*/, int* /*cx*/, int* /*cy*/, DWORD* /*flags*/) {
    return FALSE;
  }
  // Table 0: the scan-information rows of the status dialog bar, while the
  // display bar's "Image scan information" button (1725) is down.
  virtual BOOL GetScanInfoTable(CTextTable* table, int index);
  // The window as a metafile picture in 0.1-pixel units (mapping mode 8); 0 on failure.
  virtual int CreateMetafilePicture(tagMETAFILEPICT* out);
  // Picture `index` as an enhanced metafile (frame in 0.01 mm of the
  // screen), its pixel size and flags; more is 1 when the view has the
  // picture. Null when it cannot be made; the caller deletes it.
  virtual HENHMETAFILE CreateEnhancedMetafile(int index, int* cx, int* cy, DWORD* flags, int* more);
  // A picture of `image` pixels halved (to zoom -4 at most) until it has at
  // most 2100 x 2100 pixels: the size of a whole image in a metafile.
  static SIZE MetafilePictureSize(SIZE image);
  // Adds every picture, image item and table of the view to the block.
  virtual BOOL FillDataObject(CClipboardRecordBlock* block);
  // The own format alone on the clipboard; FALSE when the view gave nothing.
  virtual BOOL CopyDataToClipboard();
  // The bitmap and the own format on the clipboard (command 2207).
  virtual BOOL CopyToClipboard();
  // The image unzoomed (CreateImageBitmap) alone on the clipboard; FALSE
  // from views without it.
  BOOL CopyImageToClipboard();
  // A copy drag of the view's pictures; 0.
  virtual int DragCopy();
  // Bitmap producers of the views that have them (null or FALSE here): the
  // image unzoomed on white; the same, or RenderToBitmap (TRUE), at a time
  // point and plane (the positions come back after the call); a picture of
  // cx x cy and the size it is made at best.
  virtual HBITMAP CreateImageBitmap() { return nullptr; }
  virtual HBITMAP CreateImageBitmapAt(int /*time*/, int /*plane*/) { return nullptr; }
  virtual HBITMAP RenderToBitmapAt(int /*time*/, int /*plane*/) { return nullptr; }
  virtual HBITMAP CreateBitmapOfSize(int /*cx*/, int /*cy*/) { return nullptr; }
  virtual BOOL GetBitmapSize(int* /*cx*/, int* /*cy*/) { return FALSE; }
  // A new 24-bit DIB section (or a bitmap compatible with the window) of
  // cx x cy, filled white, that draw paints into; null, reported as out of
  // drawing resources, when it cannot be made or draw fails.
  HBITMAP DrawIntoNewBitmap(BOOL dib, int cx, int cy, const std::function<BOOL(HDC)>& draw);
  static constexpr UINT kCmdCopyToClipboard = 2207;
  // The largest rectangle of the image's aspect centred in the area.
  static RECT FitImageInto(SIZE image, const RECT& area);

  // ---- full screen ----
  // The view's full-screen window (not owned: it deletes itself); it is
  // destroyed with the view and forgotten when it sends command 1866.
  // Readies the picture the full-screen window paints (DrawImageFitted);
  // FALSE when there is none. Base: nothing to ready.
  virtual BOOL PrepareFullScreen() { return TRUE; }
  void SetFullScreenWindow(CWnd* window) { m_fullScreen = window; }
  CWnd* GetFullScreenWindow() const { return m_fullScreen; }
  static constexpr UINT kFullScreenEnded = 1866;

  // ---- animation ----
  // Posted by the animation clock: wParam plane, lParam time.
  static constexpr UINT kAnimationPositionMessage = 0x8000 + 0x164;
  // The animation tool window moved (3033) and the slice bar is to follow
  // the shown positions (10068, posted after an animation step).
  static constexpr UINT kAnimationMoved = 3033, kFollowSliceBar = 10068;
  // The animation moved to plane and time: drawn at once. Base: nothing.
  virtual void OnAnimationPosition(int, int) {}
  // The animation tool window; null without the image window's bars.
  CAnimateDialog* GetAnimationWindow() const;
  // The slice bar's sliders: second the time, first the plane, third the
  // spectral channel; nothing without the bar's window.
  void SetSliceBarPositions(int plane, int time, int lambda);

  // ---- the region tools and the region clipboard (RecordingViewSinks.cpp) ----
  // The view's ends of the view manager's region-mode-6, region-mode-7 and
  // measurement links.
  IRoiEditorLink* GetModeSinkA() { return &m_modeSinkA; }
  IFcsPositionLink* GetModeSinkB() { return &m_modeSinkB; }
  IMeasurementLink* GetMeasurementSink() { return &m_measurementSink; }
  // The region tool's mouse mode (6 the region editor, 7 the FCS markers,
  // which redraws at once), unless it is on; TRUE.
  virtual BOOL ActivateRegionTool(int mouseMode);
  // What the sinks ask of the views that edit overlays; the base has no
  // overlay (FALSE) and nothing to reset (TRUE).
  virtual BOOL OnToolARepaint() { return FALSE; }
  virtual BOOL OnToolAAttachRegion(IDisplayOverlay*) { return FALSE; }
  virtual BOOL OnToolBRepaint() { return FALSE; }
  virtual BOOL OnToolBAttachMarkers(IDisplayOverlay*) { return FALSE; }
  virtual BOOL OnToolBLoadOverlay(IDisplayOverlay*) { return FALSE; }
  virtual BOOL OnToolBSelectElement(int) { return FALSE; }
  virtual BOOL OnClipboardReset() { return TRUE; }
  virtual BOOL OnClipboardChanged() { return TRUE; }
  // The manager's handle redrew the display (RefreshDisplay); the base: nothing.
  virtual void OnDisplayRefreshed() {}
  // Up the links: tool A's region changed; a tool A edit ended (the mouse
  // let go); the marker position moved.
  void NotifyRegionEdited();
  void NotifyRegionEditEnded();
  void NotifyMarkerMoved();
  // Stage coordinates (metres) of a voxel: its offset from the image centre
  // rotated by the recording's rotation, the origin added in x and taken
  // off in y, the stage's orientation (swap, invert x, invert y, asked up
  // the region-mode-7 link), and the stage position added unless left
  // out. 0 without image data, or without a stage position when it counts.
  int VoxelToStage(double* x, double* y, double* z, int sample, int line, int plane, BOOL withoutStagePosition);
  // The inverse, exact (VoxelToStage's inputs as doubles) or truncated.
  int StageToVoxelExact(double* sample, double* line, double* plane, double x, double y, double z,
                        BOOL withoutStagePosition);
  int StageToVoxel(int* sample, int* line, int* plane, double x, double y, double z, BOOL withoutStagePosition);

  // ---- bars and tool windows of the image window (RecordingViewBars.cpp) ----
  // The internal display mode the view shows; set by the window that makes it.
  void SetViewMode(int mode) { m_viewMode = mode; }
  int GetViewMode() const { return m_viewMode; }
  // The window's bar set; null without document or image window.
  CImageWindowBars* GetBars() const;
  // The name of the palette the palette tool window shows; FALSE for none.
  BOOL GetShownPaletteName(CSafeString* name) const;
  // 0 without document or image window.
  BOOL ShowBar(int bar, BOOL show);
  BOOL ShowToolWindow(int tool, BOOL show);
  // Asks the view manager for an internal display mode (resize, focus).
  BOOL SwitchDisplayMode(int mode);
  // What the bar rules read from the recording.
  ViewBarTraits GetBarTraits() const;
  void EnableToolButton(ToolButton button, BOOL flag);
  void EnableChannelsButton(BOOL flag) { EnableToolButton(ToolButton::kChannels, flag); }
  void EnableZoomButton(BOOL flag) { EnableToolButton(ToolButton::kZoom, flag); }
  void EnableContrastButton(BOOL flag) { EnableToolButton(ToolButton::kContrast, flag); }
  void EnablePaletteButton(BOOL flag) { EnableToolButton(ToolButton::kPalette, flag); }
  void EnableOverlayButton(BOOL flag) { EnableToolButton(ToolButton::kOverlay, flag); }
  void EnableSliceButton(BOOL flag) { EnableToolButton(ToolButton::kSlice, flag); }
  void EnableScanInfoButton(BOOL flag) { EnableToolButton(ToolButton::kScanInfo, flag); }
  void EnableAnimateButton(BOOL flag) { EnableToolButton(ToolButton::kAnimate, flag); }
  void EnableReuseButton(BOOL flag) { EnableToolButton(ToolButton::kReuse, flag); }
  void EnableCropButton(BOOL flag) { EnableToolButton(ToolButton::kCrop, flag); }
  void EnableCopyButton(BOOL flag) { EnableToolButton(ToolButton::kCopy, flag); }
  void EnableSaveToDatabaseButton(BOOL flag) { EnableToolButton(ToolButton::kSave, flag); }
  void EnableSaveToNewRecordButton(BOOL flag) { EnableToolButton(ToolButton::kSaveNew, flag); }
  void EnableAnimateDialog(BOOL flag);
  void EnableToolWindowA(BOOL flag) { EnableToolWindow(kToolPalette, flag); }
  void EnableToolWindowB(BOOL flag) { EnableToolWindow(kToolContrast, flag); }
  void EnableToolWindow(int tool, BOOL flag);
  void ShowDisplayBar(BOOL flag) { ShowBar(kBarSelect, flag); }
  void ShowScanInfoBar(BOOL flag) { ShowBar(kBarDisplay, flag); }
  void ShowGalleryBar(BOOL flag) { ShowBar(kBarGallery, flag); }
  void ShowPrintBar(BOOL flag) { ShowBar(kBarPrint, flag); }
  // The aspect-ratio bars as the recording asks (x-z for z sections, x-t for
  // line time series).
  void ShowModeBars(BOOL flag);
  void ShowAspectButtons(BOOL flag);
  // The bars of the two section views (orthogonal sections, cut): no
  // overlay, animation or crop; the slice bar for a time series; their own
  // bar and display-mode button.
  void ShowSectionViewBars(int modeBar, int displayButton);
  // These need their toggle down on the selector (1725 on the display bar).
  void ShowOverlayBar(BOOL flag);
  void ShowZoomBar(BOOL flag);
  void ShowChannelsBar(BOOL flag);
  void ShowStatusWindow(BOOL flag);
  // Slider ranges from the counts; a slider shows when asked and its count
  // exceeds 1; the bar shows when asked and the slice toggle is down.
  void UpdateSliceBar(BOOL show, BOOL showPlane, BOOL showTime, BOOL showLambda, BOOL plane, BOOL time,
                      BOOL lambda);
  // The slice bar shown exactly while the selector's slice toggle is down
  // (a disabled toggle counts as up).
  void SyncSliceBarVisibility();
  void PressDisplayModeButton(int command);
  // Shows and enables the display-mode buttons the recording offers.
  void UpdateDisplayModeButtons();
  // The commands of the bars the base handles; FALSE for others.
  virtual BOOL OnBarCommand(UINT command);
  // The slice bar's sliders moved to plane, time and spectral channel. Base:
  // nothing.
  virtual void OnSlicePositions(int /*plane*/, int /*time*/, int /*lambda*/) {}
  // The aspect-ratio bars' values become the recording's z or time scale.
  void ApplyAspectBars();
  // The zoom bar follows the view's zoom and fit.
  void SyncZoomBar();
  // Commands routed by the frame (the bars post theirs to it) reach the
  // view's window first, so mode views handle them as their own.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The frame's zoom index (limited to -4..6) to the view, the display and the zoom bar.
  void ApplyFrameZoom(int index);
  // In mouse zoom (mode 2) with the cursor inside `area` (client
  // coordinates) the mouse-zoom cursor is set; FALSE elsewhere.
  BOOL ShowZoomCursorIn(const RECT& area);
  // WM_SETCURSOR of the views of several cells (split, gallery): the wait
  // cursor of a long operation stays; over the shown image (the image area
  // within the image rectangle) in mouse zoom the zoom cursor, TRUE; else
  // the arrow. FALSE: the default processing follows.
  BOOL SetCellViewCursor();
  // With fit-to-window no scroll sizes; else the magnifier image size is
  // the source rectangle's and the virtual size the image rectangle's.
  void UpdateScrollSizes() override;
  // Fills the client area around the image rectangle white (all of it without data).
  void PaintBackground(CDC* dc);

 private:
  CRITICAL_SECTION m_viewLock;
  int m_viewMode = 0;
  bool m_routingCommand = false, m_commandFellThrough = false;
  BOOL m_fallThroughResult = FALSE;
  CWnd* m_fullScreen = nullptr;
  // Fires image-window events 201-204 to automation when the view manager
  // has them switched on (the capture follows 203 and 204), and keeps the
  // mouse position of the manager's current view.
  void ForwardMouseEvent(UINT message, WPARAM wParam, LPARAM lParam);

  CViewRegionEditorSink m_modeSinkA{*this};
  CViewFcsMarkerSink m_modeSinkB{*this};
  CViewMeasurementSink m_measurementSink{*this};
  // Stage orientation (swap, invert x, invert y) and the pieces both
  // conversions share; FALSE without image data or stage position.
  struct StageFrame {
    double voxel[3], origin[3], stage[3], radians;
    int counts[3];
    BOOL swap, invertX, invertY;
  };
  BOOL GetStageFrame(StageFrame* frame, BOOL withoutStagePosition);

  RECT m_imageRect{}, m_sourceRect{};
  POINT m_mousePoint{};
  BOOL m_hasMousePoint = FALSE;
  int m_positionX = 0, m_positionY = 0, m_planePosition = 0, m_timePosition = 0, m_channelPosition = 0;
  BOOL m_alive = TRUE;
  BOOL m_scanFinished = FALSE;
  BOOL m_initialUpdateDone = FALSE;
  BOOL m_fitToWindow = FALSE;
  int m_timeUnit = kSeconds;
  // The counts of the recording when the view last set itself up.
  std::array<int, 5> m_shownSize{};
  std::array<int, 5> RecordingSize() const;
};
