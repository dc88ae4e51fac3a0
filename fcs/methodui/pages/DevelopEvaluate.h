#pragma once
// "Result Handling", the third page of the method optimization window: the
// fit model's start values per correlation (channel 1, channel 2, cross) in
// a table, averaging, the dust filter, the curves displayed and saved, and
// the automatic print mode, all kept in the current measure parameters.
//
// Ownership: a member of its owner window. Threads: the host's main thread.
#include "fcs/controls/BSlider.h"
#include "fcs/methodui/dialogs/DevelopPage.h"
#include "fcs/methodui/dialogs/OutsideControlWrappers.h"

class CDevelopConf;

class CDevelopEvaluate : public CDevelopControlParent {
 public:
  static constexpr UINT kTemplate = 178;
  static constexpr LONG kRows = 14;

  CDevelopEvaluate() = default;
  ~CDevelopEvaluate() override;

  // The page whose beam path decides which correlations are used.
  void SetConfigurationPage(CDevelopConf* page) { m_configuration = page; }

  BOOL InitPage() override;
  BOOL ApplyPage(int mode) override;
  BOOL ActivatePage() override;
  void OnPageNotify(long code, VARIANT* parameter) override;

  // Headers and enabled columns after the configuration page's beam path.
  void RefreshColumns();
  LONG Columns() const { return m_columns; }
  CTable& FitTable() { return m_fit; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void FillFitTable();
  void LoadFitColumn(LONG column);
  void LoadEvaluationSettings();
  BOOL IsUsed(LONG column) const;
  void SetCellEnabled(LONG row, LONG column, BOOL enabled);

  int m_averageType = 1;
  int m_outlierTest = 0;
  int m_autoPrint = 0;
  BOOL m_display[5] = {TRUE, TRUE, FALSE, FALSE, TRUE};
  BOOL m_autoSave[5] = {TRUE, TRUE, FALSE, FALSE, TRUE};
  CTable m_fit;
  int m_dustFilter = 0;
  BOOL m_driftCorrection = FALSE;
  CBSlider m_deviation, m_lowIntensity;
  LONG m_components[3] = {1, 1, 1};
  LONG m_columns = 1;
  CDevelopConf* m_configuration = nullptr;
};
