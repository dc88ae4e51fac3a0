#pragma once
// CCalculateCopyDialog: copies a channel of one recording into a channel of
// another recording or into a new recording. No preview, no "All" channels.
#include "dataserver/operations/CalculationDialog.h"

class CCalculateCopyDialog : public CCalculationDialog {
  DECLARE_DYNAMIC(CCalculateCopyDialog)
 public:
  static constexpr UINT kModelessTemplate = 3088, kModalTemplate = 3076;

  explicit CCalculateCopyDialog(CWnd* parent = nullptr);

  CRecordingDocument* Calculate() override;
  CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) override;
};
