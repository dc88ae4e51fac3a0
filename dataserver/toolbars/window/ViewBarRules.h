#pragma once
// Which buttons of the image window's tool-button and display-mode bars a
// recording offers: the rules the views apply when a mode is entered. Pure
// functions of what the views read from the recording, so they hold for
// every view alike.
#include <vector>

struct ViewBarTraits {
  int scanType = 0;  // the store's image kind
  int dataType = 0;  // 3: topography
  bool lambda = false;             // a lambda stack
  bool roiDisplayed = false;       // the displayed store is a mean-of-regions scan
  bool hasDisplayedStore = false;  // a displayed-data store exists
  bool jobRunning = false;         // a scan job with data writes into the recording
  bool restricted = false;         // a preview recording
  bool animation = false;
  bool tvData = false;
  int planes = 1, times = 1, lambdas = 1, channels = 1;
  int rawPlanes = 1, rawTimes = 1;  // as recorded in the store
  bool cropAttribute = false, reuseAttribute = false;
  // What the user options allow.
  bool allowReuse = true, allowCrop = true, allowLambdaMean = true, allowAspectButtons = true;

  bool Topography() const { return dataType == 3; }
  bool Line() const { return scanType == 2 || scanType == 8; }
  bool Point() const { return scanType == 3; }
  bool ZSection() const { return scanType == 1 || scanType == 9; }
  bool FrameSeries() const { return scanType == 4; }
  bool LineSeries() const { return scanType == 5 || scanType == 10; }
  bool StackSeries() const { return scanType == 6; }
  bool Roi() const { return scanType == 7; }
};

enum class ToolButton {
  kChannels, kZoom, kContrast, kPalette, kOverlay, kSlice, kScanInfo, kAnimate, kReuse, kCrop, kCopy, kSave,
  kSaveNew
};

// The command id of a tool button (1725 lies on the display-mode bar).
int ToolButtonId(ToolButton button);
// Whether a view's request (flag) enables the button for the recording.
bool IsToolButtonEnabled(ToolButton button, bool flag, const ViewBarTraits& traits);
// The animate button's and the animation window's rule.
bool IsAnimationEnabled(bool flag, const ViewBarTraits& traits);
// The animate and crop buttons are offered unless topography or regions;
// the slice button unless topography: the region means' mode moves the
// shown time point with it.
bool OffersSliceButtons(const ViewBarTraits& traits);
bool OffersSliceButton(const ViewBarTraits& traits);
// The aspect-ratio bars: x-z for z sections, x-t for line time series.
bool ShowsAspectBarXZ(bool flag, const ViewBarTraits& traits);
bool ShowsAspectBarXT(bool flag, const ViewBarTraits& traits);

struct DisplayModeButtonState {
  int id;
  bool visible, enabled;
};
// Every display-mode button with its visibility and enabling.
std::vector<DisplayModeButtonState> DisplayModeButtonStates(const ViewBarTraits& traits);

// What a display mode shows when it is entered: the selector and display
// bars, the switchable bars (each still needs its toggle down), the slice
// bar, the aspect-ratio bars, the scan information bar, its own bar (-1:
// none) and its display-mode button.
// kSetUpHidden: the sliders set up and enabled by their counts, the bar
// hidden until its button is pressed; the button needs two time points.
// kSetUpNoButton: the sliders set up the same way, the bar hidden and its
// button disabled.
enum class SliceRule { kHide, kShow, kManyTimes, kUntouched, kSetUpHidden, kSetUpNoButton };
struct ModeBars {
  int mode;
  bool mainBars, channels, zoom, overlay;
  SliceRule slice;
  bool aspect, scanInfo;
  int modeBar;  // an ImageWindowBar, -1 for none
  int displayButton;
  bool channelsNotForLambda = false;
  // The palette button, and the animate button with its dialog.
  bool palette = true, animate = true;
};
// The mode's row; null for numbers that are no mode.
const ModeBars* FindModeBars(int mode);
