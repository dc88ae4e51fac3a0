#pragma once
// CRecordingViewLambdaCodeColor: the "lambda - code" mode. Each pixel in the
// colour of the wavelength of its brightest spectral channel, at that
// channel's intensity; with a ready result the view hands the display the
// wavelength colour bar from the first to the last channel's centre
// wavelength, and draws it in a band below the image.
#include "dataserver/views/modes/RecordingViewLambdaCode.h"

class CDisplayColorBar;

class CRecordingViewLambdaCodeColor : public CRecordingViewLambdaCode {
  DECLARE_DYNCREATE(CRecordingViewLambdaCodeColor)
 public:
  static constexpr UINT kModeButton = 1727;
  static constexpr int kBandGap = 4;  // between the image and the colour bar

  CRecordingViewLambdaCodeColor() = default;
  // The display's colour bar; null without a display.
  const CDisplayColorBar* GetColorBar() const;
  void OnDraw(CDC* dc) override;
  // Room below the image for the colour bar once it is made (the gap and
  // the bar's band at the image's width), so that fitted and unfitted
  // frames show it whole.
  int GetBandHeight() const override;

 protected:
  LambdaResult ResultKind() const override { return LambdaResult::kColorCode; }
  void OnResultReady() override;

 private:
  // Set while the band asks for the image's width, which does not depend on it.
  mutable bool m_measuringBand = false;
};
