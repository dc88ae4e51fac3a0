#pragma once
// CRecordingViewLambdaCodeMaximum: the "lambda - maximum" mode, each pixel
// at the highest intensity over the spectral channels.
#include "dataserver/views/modes/RecordingViewLambdaCode.h"

class CRecordingViewLambdaCodeMaximum : public CRecordingViewLambdaCode {
  DECLARE_DYNCREATE(CRecordingViewLambdaCodeMaximum)
 public:
  static constexpr UINT kModeButton = 1728;
  CRecordingViewLambdaCodeMaximum() = default;

 protected:
  LambdaResult ResultKind() const override { return LambdaResult::kMaximum; }
};
