#pragma once
// CFilterDialog: filters one channel (or all) of a recording in place with a
// built-in, the user's own or a named kernel, or a median. The user can add
// the user kernel to the kernel folder ("FILTER" in the program folder) and
// remove a named kernel from it. The chosen entry is kept by its name, so a
// removed kernel file never hands its place to another kernel.
// Life as every calculation dialog (CalculationDialog.h).
#include <memory>
#include <string>
#include <vector>

#include "dataserver/calc/FilterParameters.h"
#include "dataserver/operations/CalculationDialog.h"

class CFilterDialog : public CCalculationDialog {
  DECLARE_DYNAMIC(CFilterDialog)
 public:
  static constexpr UINT kModelessTemplate = 3091, kModalTemplate = 3079;
  enum Control : int {
    kFilterList = 1843,
    kSizeLabel = 2160,
    kSize3 = 1326,
    kSize5 = 1327,
    kSize7 = 1328,
    kSharpnessLabel = 2689,
    kSharpnessEdit = 2687,
    kSharpnessSpin = 2688,
    kFactorLabel = 1801,
    kFactorEdit = 1840,
    kFactorSpin = 1841,
    kDivisorLabel = 1753,
    kDivisorEdit = 1837,
    kDivisorSpin = 1838,
    kOffsetLabel = 2325,
    kOffsetEdit = 1845,
    kOffsetSpin = 1846,
    kSubtractCheck = 2861,
    kNamedSubtractCheck = 2862,
    kAddButton = 1338,
    kRemoveButton = 2603,
    kEditGroup = 1839,
  };
  // The kernel grid, row by row.
  static const int kGridIds[CFilterParameters::kCells];
  // The entries before the named kernels.
  static constexpr int kBuiltInEntries = 4;

  explicit CFilterDialog(CWnd* parent = nullptr);
  ~CFilterDialog() override;

  CFilterParameters& Parameters() { return m_parameters; }
  int GetSelection() const { return m_selection; }
  int GetNamedKernelCount() const { return static_cast<int>(m_kernels.size()); }
  // The folder of the kernel files.
  static std::string KernelFolder();

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetPreviewTimeCount() override { return GetSourceTimeCount(1, FALSE); }
  int GetPreviewPlaneCount() override { return GetSourcePlaneCount(1, FALSE); }
  void SaveSettings() override { m_parameters.SaveToProfile(); }
  CRecordingDocument* Calculate() override;
  CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) override;
  // Paints the values of the disabled grid cells and fields (after the
  // default painting of the dialog).
  void PaintKernelValues(HDC dc);

 protected:
  void OnBoundValueChanged(int editId) override;

 private:
  BOOL FillFilterList();
  void OnSelectionChanged();
  void UpdateControls();
  void InvalidateGrid();
  void OnAddToList();
  void OnRemove();
  bool IsEditable() const { return m_selection == 0; }
  bool IsNamed() const { return m_selection >= kBuiltInEntries; }
  const CFilterParameters* SelectedKernel() const;
  void SetXzFlag();

  CFilterParameters m_parameters;
  std::vector<std::unique_ptr<CFilterParameters>> m_kernels;
  int m_selection = 1;
  std::string m_selectionName;  // the chosen entry's text, kept in the profile
};
