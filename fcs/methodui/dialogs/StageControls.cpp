#include "fcs/methodui/dialogs/StageControls.h"

#include <cmath>

#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

void FillStageStepSlider(CBSlider& slider, CFcsServerLink* link) {
  if (!slider.m_hWnd || !link) return;
  FcsCall([&] {
    double minimum = 0, maximum = 0, resolution = 0;
    link->corvisto.GetStageStepRange(&minimum, &maximum, &resolution);
    const double step = link->corvisto.GetStageStep();
    slider.Setup(std::trunc(minimum * 1e6 + 0.5), std::trunc(maximum * 1e6 + 0.5), resolution * 1e6);
    // Not truncated: 15 um is 14.999... um as a product, and the slider's
    // value goes back to the server when the window closes.
    slider.SetValue(step * 1e6);
  });
}

// At the window's end: a failing call must not stop the rest of the end.
void WriteStageStep(CBSlider& slider, CFcsServerLink* link) {
  if (!slider.m_hWnd || !link) return;
  const double step = FcsCallOr([&] { return slider.GetValue(); }, -1.0);
  if (step >= 0) FcsCallQuietly([&] { link->corvisto.SetStageStep(step * 1e-6); });
}

void ShowStageSpeed(HWND combo, CFcsServerLink* link) {
  if (!combo || !link) return;
  const LONG index = FcsCall([&] { return link->corvisto.get_StageSpeedIndex(); });
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TakeStageSpeed(HWND combo, CFcsServerLink* link) {
  if (!combo || !link) return;
  const LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index != CB_ERR) FcsCall([&] { link->corvisto.put_StageSpeedIndex(static_cast<LONG>(index)); });
}
