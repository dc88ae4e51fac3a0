#pragma once
// The stage step slider (micrometres; the server keeps metres) and the
// stage speed combo of the dialogs that move the stage.
//
// Threads: the host's main thread.
#include "fcs/controls/BSlider.h"
#include "fcs/methodui/link/FcsServerLink.h"

// Range, increment and value from the server's current stage.
void FillStageStepSlider(CBSlider& slider, CFcsServerLink* link);
// The slider's value as the server's stage step.
void WriteStageStep(CBSlider& slider, CFcsServerLink* link);
// The combo shows the server's speed index; its selection is written back.
void ShowStageSpeed(HWND combo, CFcsServerLink* link);
void TakeStageSpeed(HWND combo, CFcsServerLink* link);
