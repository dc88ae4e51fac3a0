#pragma once
// The main frame's command table (menu 100 and the main dialog bar): for
// each command its menu text, who runs it and when it is available, and
// the menu built from it.
//
// Constant data; the menu belongs to the caller (or the window it is set on).
#include "dataserver/session/MainFrameSession.h"

typedef struct HMENU__* HMENU;

enum : UINT {
  kCmdNewDatabase = 3179,
  kCmdOpenDatabase = 3180,
  kCmdSave = 3182,
  kCmdSaveAs = 3183,
  kCmdImport = 3168,
  kCmdExport = 3167,
  kCmdPrint = 3181,
  kCmdFirstRecentRecording = 3169,
  kCmdLastRecentRecording = 3173,
  kCmdFirstRecentDatabase = 3174,
  kCmdLastRecentDatabase = 3178,
  kCmdBrightnessContrast = 3189,
  kCmdAnimate = 3188,
  kCmdPalette = 3196,
  kCmdFullScreen = 3191,
  // Routed to the active image database window, not through the table.
  kCmdDatabaseAsForm = 3190,
  kCmdDatabaseAsGallery = 3192,
  kCmdDatabaseAsTable = 3199,
  kCmdProjection = 3162,
  kCmdDepthCoding = 3154,
  kCmdStereo = 3164,
  kCmdDeconvolution = 3153,
  kCmdRatio = 3163,
  kCmdAdd = 3151,
  kCmdSubtract = 3165,
  kCmdMultiply = 3160,
  kCmdDivide = 3155,
  kCmdIonConcentration = 4371,
  kCmdCopy = 3152,
  kCmdDuplicate = 3156,
  kCmdFilter = 3157,
  kCmdWriteBrightnessContrast = 3166,
  kCmdInterpolate = 3158,
  kCmdChannelShift = 3161,
  kCmdLinearUnmixing = 3159,
  kCmdImageScaling = 3184,
  kCmdCopyWindowContents = 4434,
  kCmdCopyFullResolution = 4435,
  kCmdPasteBitmap = 4436,
  kCmdOptions = 3186,
  kCmdSpectraDatabase = 3185,
  kCmdCloseWindow = 3200,
  kCmdCloseAll = 3201,
  kCmdFirstWindow = 3211,      // image window 1
  kCmdSecondWindow = 3202,     // image windows 2 to 10: 3202 to 3210
  kCmdLastWindow = 3210,
  kCmdUseDisk = 2060,
  kCmdUseRam = 2061,
  kCmdAbout = 57664,
  kCmdExit = 57665,
  kMainMenu = 100,
};

// Who runs a command of the table.
enum class FrameCommandTarget { kSession, kOptions };

struct FrameCommand {
  UINT id;
  const char* menuText;  // null: a toolbar command without a menu item
  FrameCommandTarget target;
  bool always;                 // available whatever the session says
  SessionCommandState state;   // else: available while the session is in it
};

// The table's entry of a command routed to the session or the options; null.
const FrameCommand* FindFrameCommand(UINT id);
// Menu 100: File, View, Image Operations, Options, Window and Help pop-ups.
// View ends with the image database window's three view modes.
HMENU CreateMainMenu();
// The id of the n-th image window's item (n from 1 to 10); 0 outside.
UINT WindowListCommand(int n);
// n for a window-list command; 0 for another command.
int WindowListIndex(UINT id);
