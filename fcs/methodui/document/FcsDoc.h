#pragma once
// The method-development document ("Fluxpanel.Document") the automation host
// creates and drives: it connects to the data server and the FCS display
// server through the host's root object, remembers the last method, beam
// path and carrier between runs, relays the host's events to the open
// windows and opens the FCS display server's own dialogs.
//
// Ownership: COM reference counted; the last release deletes it. It owns the
// link and the event handler's driver. Threads: the host's main thread.
#include <memory>

#include "fcs/methodui/link/FcsServerLink.h"
#include "interfaces/fcsmethodui/IFluxpanelDocument.h"
#include "platform/afx/Document.h"
#include "platform/afx/InterfacePart.h"

class CMethodMeasurementDlg;
class CMethodOptimizationDlg;

class FcsDoc : public CDocument, public AfxInterfacePart<FcsDoc, IFluxpanelDocument> {
  DECLARE_DYNCREATE(FcsDoc)
 public:
  FcsDoc();
  ~FcsDoc() override;
  void OnFinalRelease() override;

  YREL_DISP_OVERRIDES(IFLUXPANELDOCUMENT_MEMBERS)
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

  BOOL IsModified() override { return m_modified; }
  void SetModifiedFlag(BOOL modified = TRUE) override { m_modified = modified; }

  CFcsServerLink* GetLink() const { return m_link.get(); }
  // The names the windows start from: the server's current one, else the
  // remembered one when the database still holds it.
  CString GetCurrentMethodName();
  CString GetCurrentBeamPathName();
  CString GetCurrentSampleCarrierName();
  // The measurement dialog while its window exists, else null.
  CMethodMeasurementDlg* GetMeasurementDialog() const;
  // The current method while the measurement dialog's window exists, else
  // empty: that method cannot be deleted.
  CString GetMeasurementMethodName();
  // The method optimization window while its window exists (shown or
  // hidden), else null.
  CMethodOptimizationDlg* GetOptimizationDialog() const;

 private:
  BOOL Connect(IDispatch* kqv);
  void Disconnect();
  void DropEventHandler();
  BOOL HostEvent(LONG eventNumber);

  std::unique_ptr<CKqvProxy<IEventInterface>> m_eventHandler;
  CString m_lastMethod, m_lastBeamPath, m_lastCarrier;
  LONG m_propertyEvent = 0;
  std::unique_ptr<CFcsServerLink> m_link;
  std::unique_ptr<CMethodMeasurementDlg> m_measurement;  // modeless, owned here
  std::unique_ptr<CMethodOptimizationDlg> m_optimization;  // made once, hidden on close
  BOOL m_modified = FALSE;
};
