#pragma once
// CArithDialog: what the four arithmetic dialogs share: a linear
// combination of two source channels with four coefficients of the
// operation's parameter set, each in its own edit field. Each operation is
// its own class (so the session finds an open one by class); they differ
// only in the operation, the templates, the fields and the launcher.
#include "dataserver/calc/ArithParameters.h"
#include "dataserver/operations/CalculationDialog.h"

class CArithDialog : public CCalculationDialog {
  DECLARE_DYNAMIC(CArithDialog)
 public:
  struct Layout {
    CArithParameters::Operation operation;
    UINT modelessTemplate, modalTemplate;
    const char* caption;
    int fields[CArithParameters::kCoefficients];  // Coeff1..Coeff4
  };

  CArithParameters& Parameters() { return m_parameters; }
  const Layout& GetLayout() const { return m_layout; }

  BOOL OnInitDialog() override;
  int GetPreviewTimeCount() override { return GetSourceTimeCount(2, TRUE); }
  int GetPreviewPlaneCount() override { return GetSourcePlaneCount(2, TRUE); }
  void SaveSettings() override { m_parameters.SaveToProfile(); }
  CRecordingDocument* Calculate() override { return Launch(m_descriptor); }
  CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) override;

 protected:
  CArithDialog(const Layout& layout, CWnd* parent);
  void OnBoundValueChanged(int editId) override;

 private:
  CRecordingDocument* Launch(const CCalculationDescriptor& descriptor);

  Layout m_layout;
  CArithParameters m_parameters;
};
