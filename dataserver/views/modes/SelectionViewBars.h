#pragma once
// The bars of the selection views (line, range and point): a client waits
// for the user's pick, so every tool button is disabled, the image window's
// bars are hidden and the display-mode bar names no mode of its own.
#include "platform/base/WinTypes.h"

class CRecordingView;

// printBar: the range view also hides the print bar.
void ShowSelectionViewBars(CRecordingView& view, BOOL printBar);
