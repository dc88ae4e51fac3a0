#pragma once
// CRecordingViewLambdaCodeColor: the "lambda - code" mode. Each pixel in the
// colour of the wavelength of its brightest spectral channel, at that
// channel's intensity; with a ready result the view makes the wavelength
// colour bar from the first to the last channel's centre wavelength.
#include "dataserver/views/modes/RecordingViewLambdaCode.h"

class CRecordingViewLambdaCodeColor : public CRecordingViewLambdaCode {
  DECLARE_DYNCREATE(CRecordingViewLambdaCodeColor)
 public:
  static constexpr UINT kModeButton = 1727;

  struct ColorBar {
    BYTE table[768] = {};  // red, green, blue: 256 entries each
    double firstNm = 0, lastNm = 0;
    const char* title = "Wavelength [nm]";
    bool made = false;
  };
  CRecordingViewLambdaCodeColor() = default;
  const ColorBar& GetColorBar() const { return m_bar; }

 protected:
  LambdaResult ResultKind() const override { return LambdaResult::kColorCode; }
  void OnResultReady() override;

 private:
  ColorBar m_bar;
};
