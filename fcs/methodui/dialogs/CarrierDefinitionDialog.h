#pragma once
// "Carrier Definition": the named sample carriers of the method database as
// regular grids of chambers (columns and rows with their distances in
// millimetres; the database keeps metres), loaded by name, stored under a
// name asked for in "Save Sample Carrier" and deleted. A stored carrier is
// not oriented until the carrier position dialog finds its reference again.
//
// Ownership: made on the stack by the document's SampleCarrier member, run
// modally once. Threads: the host's main thread.
#include "fcs/methodui/dialogs/HostedDialog.h"

class CCarrierDefinitionDlg : public CHostedDialog {
 public:
  static constexpr UINT kTemplate = 129;
  static constexpr double kMaximumWidth = 120.0;   // mm, columns x column distance
  static constexpr double kMaximumHeight = 80.0;   // mm, rows x row distance

  explicit CCarrierDefinitionDlg(CWnd* parent = nullptr);

  void Load();
  // TRUE when the extents fit; else the limit's message and its field.
  BOOL CheckExtent();
  BOOL Store();
  BOOL Delete();

  LONG Columns() const { return m_columns; }
  LONG Rows() const { return m_rows; }
  double ColumnDistance() const { return m_columnDistance; }
  double RowDistance() const { return m_rowDistance; }
  const CString& CarrierName() const { return m_carrierName; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnClickStore() { Store(); }
  void OnClickDelete() { Delete(); }
  DECLARE_EVENTSINK_MAP()

 private:
  int m_columns = 1;
  double m_columnDistance = 10.0;  // mm
  double m_rowDistance = 10.0;     // mm
  int m_rows = 1;
  CString m_carrierName;
};

// "Save Sample Carrier": the name to store a carrier under, refused when
// empty and confirmed when it would overwrite one.
class CSaveCarrierDlg : public CHostedDialog {
 public:
  static constexpr UINT kTemplate = 154;

  explicit CSaveCarrierDlg(CWnd* parent = nullptr) : CHostedDialog(kTemplate, parent) {}
  CString m_name;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  void OnOK() override;
};
