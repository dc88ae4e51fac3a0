/*
 * Holds the table that ties a command id to its menu text, its receiver and the condition for its
 * availability, and builds the main menu from it. CMainFrame looks commands up with
 * FindFrameCommand both to enable and to run them, so a new row affects menu, availability and
 * routing together. The two window list functions translate between a position from 1 to 10 and a
 * command id.
 */
#include "dataserver/session/MainFrameCommands.h"

#include <iterator>

#include "platform/win/Menus.h"

namespace {

using S = SessionCommandState;
constexpr FrameCommandTarget kSession = FrameCommandTarget::kSession;
constexpr FrameCommandTarget kOptions = FrameCommandTarget::kOptions;

// The columns are id, menu text, receiver, always available, and state. Where the fourth is true
// the state is never consulted, so kCanSave is a mere filler there; kCmdSave with false really
// depends on it. Each id may appear once, because the search stops at the first match. A tab in a
// text only sets the shortcut apart in the menu and does not create the key.
const FrameCommand kCommands[] = {
    {kCmdNewDatabase, "&New Database ...", kSession, true, S::kCanSave},
    {kCmdOpenDatabase, "Open &Database ...", kSession, true, S::kCanSave},
    {kCmdSave, "&Save\tCtrl+S", kSession, false, S::kCanSave},
    {kCmdSaveAs, "Save &As...", kSession, false, S::kCanSave},
    {kCmdImport, "&Import ...", kSession, true, S::kCanSave},
    {kCmdExport, "&Export ...", kSession, false, S::kCanExport},
    {kCmdPrint, "&Print...\tCtrl+P", kSession, true, S::kCanSave},
    {kCmdBrightnessContrast, "&Brightness and contrast", kSession, false, S::kBrightnessContrastWindow},
    {kCmdAnimate, "&Animate", kSession, false, S::kAnimationWindow},
    {kCmdPalette, "&Palette", kSession, false, S::kPaletteWindow},
    {kCmdFullScreen, "&Full Screen", kSession, false, S::kFullScreen},
    {kCmdProjection, "&Projections", kSession, true, S::kCanSave},
    {kCmdDepthCoding, "&Depth Coding", kSession, true, S::kCanSave},
    {kCmdStereo, "&Stereo Images", kSession, true, S::kCanSave},
    {kCmdDeconvolution, "D&econvolution", kSession, true, S::kCanSave},
    {kCmdRatio, "&Ratio", kSession, true, S::kCanSave},
    {kCmdAdd, "&Add", kSession, true, S::kCanSave},
    {kCmdSubtract, "Su&btract", kSession, true, S::kCanSave},
    {kCmdMultiply, "&Multiply", kSession, true, S::kCanSave},
    {kCmdDivide, "Di&vide", kSession, true, S::kCanSave},
    {kCmdIonConcentration, "&Ion Concentration", kSession, true, S::kCanSave},
    {kCmdCopy, "&Copy", kSession, true, S::kCanSave},
    {kCmdDuplicate, "D&uplicate", kSession, false, S::kCanDuplicate},
    {kCmdFilter, "&Filter", kSession, true, S::kCanSave},
    {kCmdWriteBrightnessContrast, "&Write Brightess and Contrast", kSession, false, S::kCanWriteBrightnessContrast},
    {kCmdInterpolate, "&Interpolate Brightness and Contrast", kSession, true, S::kCanSave},
    {kCmdChannelShift, "C&hannel Shift", kSession, true, S::kCanSave},
    {kCmdLinearUnmixing, "&Linear Unmixing", kSession, true, S::kCanSave},
    {kCmdImageScaling, "Image Scaling", kSession, false, S::kImageWindowExists},
    {kCmdCopyWindowContents, "Copy window contents", kSession, false, S::kCopyWindowContents},
    {kCmdCopyFullResolution, "Copy full resolution window contents", kSession, false, S::kCopyFullResolution},
    {kCmdPasteBitmap, "Paste bitmap", kSession, false, S::kPasteBitmap},
    {kCmdCloseAll, "Close Al&l", kSession, false, S::kImageWindowExists},
    {kCmdUseDisk, nullptr, kOptions, true, S::kCanSave},
    {kCmdUseRam, nullptr, kOptions, true, S::kCanSave},
};

// Id 0 stands for a separator. An id without a table row would appear with an empty text, which is
// why CreateMainMenu appends commands such as kCmdExit and kCmdOptions with their own texts. The
// disk and RAM commands have a null text and are not meant for this list.
void AppendCommands(HMENU popup, std::initializer_list<UINT> ids) {
  for (UINT id : ids) {
    if (id == 0) {
      AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const FrameCommand* command = FindFrameCommand(id);
    AppendMenuA(popup, MF_STRING, id, command ? command->menuText : "");
  }
}

// Once appended, the pop-up belongs to the bar and is destroyed with it. The returned handle
// serves for filling it, which works after appending too.
HMENU AppendPopup(HMENU bar, const char* title) {
  HMENU popup = CreatePopupMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
  return popup;
}

}  // namespace

// The result points into the static table, so callers may keep it but must not free it. Null means
// that the command is not in the table and takes the framework's route.
const FrameCommand* FindFrameCommand(UINT id) {
  for (const FrameCommand& command : kCommands)
    if (command.id == id) return &command;
  return nullptr;
}

// The first window has an id apart from the others, which are consecutive: 2 gives
// kCmdSecondWindow and 10 gives kCmdSecondWindow + 8. Outside 1 to 10 the result is 0.
UINT WindowListCommand(int n) {
  if (n == 1) return kCmdFirstWindow;
  return n >= 2 && n <= 10 ? kCmdSecondWindow + static_cast<UINT>(n - 2) : 0;
}

// Reverses WindowListCommand: kCmdSecondWindow + 3 gives 5. The result 0 marks an id outside the
// list, so it can never be taken for a window.
int WindowListIndex(UINT id) {
  if (id == kCmdFirstWindow) return 1;
  return id >= kCmdSecondWindow && id <= kCmdLastWindow ? static_cast<int>(id - kCmdSecondWindow) + 2 : 0;
}

HMENU CreateMainMenu() {
  HMENU bar = CreateMenu();
  HMENU file = AppendPopup(bar, "&File");
  AppendCommands(file, {kCmdNewDatabase, kCmdOpenDatabase, 0, kCmdSave, kCmdSaveAs, 0, kCmdImport, kCmdExport, 0,
                        kCmdPrint, 0});
  // A placeholder for the first entry. CMenuItemCmdUI::SetText replaces its text and inserts
  // further entries right behind it, so they stay above the next separator. The database entry
  // below works the same way.
  AppendMenuA(file, MF_STRING, kCmdFirstRecentRecording, "Recent Recording File");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, kCmdFirstRecentDatabase, "Recent Database File");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, kCmdExit, "E&xit");
  HMENU view = AppendPopup(bar, "&View");
  AppendCommands(view, {kCmdBrightnessContrast, kCmdAnimate, kCmdPalette, kCmdFullScreen});
  // The active image database window's view modes (its document takes them).
  AppendMenuA(view, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(view, MF_STRING, kCmdDatabaseAsForm, "Database as F&orm");
  AppendMenuA(view, MF_STRING, kCmdDatabaseAsGallery, "Database as &Gallery");
  AppendMenuA(view, MF_STRING, kCmdDatabaseAsTable, "Database as &Table");
  AppendCommands(AppendPopup(bar, "&Image Operations"),
                 {kCmdProjection, kCmdDepthCoding, kCmdStereo, kCmdDeconvolution, 0, kCmdRatio, kCmdAdd,
                  kCmdSubtract, kCmdMultiply, kCmdDivide, kCmdIonConcentration, 0, kCmdCopy, kCmdDuplicate,
                  kCmdFilter, kCmdWriteBrightnessContrast, kCmdInterpolate, kCmdChannelShift, kCmdLinearUnmixing,
                  kCmdImageScaling, 0, kCmdCopyWindowContents, kCmdCopyFullResolution, kCmdPasteBitmap});
  HMENU options = AppendPopup(bar, "&Options");
  AppendMenuA(options, MF_STRING, kCmdOptions, "&Options");
  AppendMenuA(options, MF_STRING, kCmdSpectraDatabase, "&Spectra Database");
  HMENU window = AppendPopup(bar, "&Window");
  AppendMenuA(window, MF_STRING, kCmdCloseWindow, "&Close");
  // Close All has to stay the last fixed item, since RebuildWindowList deletes everything behind
  // it before appending the windows.
  AppendCommands(window, {kCmdCloseAll});
  AppendMenuA(AppendPopup(bar, "&Help"), MF_STRING, kCmdAbout, "&About...");
  // The caller owns the bar until it is set on a window, which then destroys it together with its
  // pop-ups.
  return bar;
}
