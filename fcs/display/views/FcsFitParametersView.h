#pragma once
// CFcsFitParametersView: the form beside the fit panes on which the design
// fit parameters of the current entry are edited. Every change of a
// selector or a field reads the whole form back into the entry's design
// set and shows it again, so the design set always matches the form;
// "Apply" copies the design set into the entry's fit result (1456 to the
// document's views). The channel fields move the design range (1475); the
// form is copied and pasted as "key = value" text.
//
// Owner: the fit view (framework-deleted window). Threads: the main thread.
#include <memory>
#include <string>
#include <vector>

#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "fcs/display/ui/FcsView.h"

class CFcsFitParametersView : public CFcsView {
  DECLARE_DYNCREATE(CFcsFitParametersView)
 public:
  enum : UINT {
    kCmdPreview = 1427,
    kCmdWriteToMethod = 1428,
    kCmdApply = 1429,
    kCmdFirstType = 1430,  // .. 1439
    kCmdFirstValue = 1440,  // .. 1449
    kCmdOneComponent = 1450,
    kCmdTriplet = 1451,
    kCmdTwoComponents = 1452,
    kCmdThreeComponents = 1453,
    kCmdApplyToAll = 1468,
    kCmdStartChannel = 1473,
    kCmdEndChannel = 1474,
    kCmdStartTime = 870,
    kCmdEndTime = 871,
    kCmdChi = 877,
    kCmdCopy = 1423,
    kCmdPaste = 1425,
    kCmdFitRangeChanged = 1475,
    kCmdDesignFitRecomputed = 1455,
    kCmdFitApplied = 1456,
    kCmdEntryChanged = 1387,
    kCmdFitRunEnded = 1462,
    kCmdSessionSetting = 1481,
  };
  // The ten parameters in form order: tauD1, F1, tauD2, F2, tauD3, F3, N, S, T, tauT.
  static constexpr int kParameters = 10;

  CFcsFitParametersView();
  ~CFcsFitParametersView() override;

  // Shows the design set of the shown entry.
  void Fill();
  // Stores the form into the design set of the shown entry; values, number
  // of components or triplet changed over a successful fit leave it unfitted.
  void ReadBack();
  // TRUE when the form shows other values than the entry's design set.
  BOOL FormDiffersFromDesign();
  // TRUE when the form holds something else than its last fill showed.
  BOOL FormEditedSinceFill();
  // Reads what the user changed back into the entry shown so far, then
  // shows the current entry.
  void OnEntryChanged();
  void RefreshView();
  // The pane shown with its view: the current entry's design set.
  void OnDisplayModeActivated() override { RefreshView(); }
  // The design set into the entry's fit result, then 1456 to every view;
  // only a design set that is a successful fit.
  void Apply();
  // The field values into the design set, then the document's fit of the
  // entry (Preview) or of every entry from it (Apply to all); nothing
  // without a document.
  BOOL StartFit(BOOL allEntries);
  // The design set into the measurement method; reported without a document.
  BOOL WriteToMethod();
  // The form as "key = value" lines; TRUE when it was put on the clipboard.
  std::string GetFormText();
  BOOL CopyForm();
  // Takes a form text over only when every key is there and readable.
  BOOL PasteFormText(const std::string& text);
  BOOL PasteForm();
  BOOL GetPreferredSize(RECT& size) override;

  // The shown entry and what the form holds now.
  int GetShownRecord() const { return m_record; }
  int GetShownRepeat() const { return m_repeat; }
  int GetStartChannel() const { return m_startChannel; }
  int GetEndChannel() const { return m_endChannel; }
  int GetComponents();
  int GetTypeIndex(int parameter);
  CKqvToolbarControl& Toolbar() { return m_toolbar; }
  CKqvToolbarControl& TypeSelector(int parameter) { return m_types[parameter]; }
  CKqvToolbarControl& ComponentsSelector() { return m_components; }
  CKqvToolbarControl& TripletSelector() { return m_triplet; }
  // The text a field shows.
  std::string FieldText(int id) const;
  // The χ² text: the value times 0.001 as "d.dddE+xxx".
  static std::string FormatChi(double chi);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDraw(CDC* dc) override;

 private:
  class Bindings;
  BOOL CreateControls();
  void BindValues();
  void Layout(int cx, int cy, SIZE* needed);
  void OnValueChanged(int editId);
  void OnFormChanged();
  BOOL IsCross();
  double ParticlesFromField() const;
  void ShowParticles(double particles);
  void DrawTexts(HDC dc);

  std::unique_ptr<Bindings> m_bindings;
  CKqvToolbarControl m_toolbar, m_components, m_triplet;
  CKqvToolbarControl m_types[kParameters];
  int m_record = 0, m_repeat = 0;
  int m_startChannel = -1, m_endChannel = 0x7FFFFFFF;
  double m_values[kParameters];  // seconds, fractions; N as shown in its field
  double m_chi = 0, m_startTime = 0, m_endTime = 0;
  BOOL m_filling = FALSE;  // the fill's own field updates are not changes
  BOOL m_created = FALSE;
  BOOL m_filled = FALSE;  // the form shows an entry: until then it has nothing to read back
  // What the last fill showed. A fit on the job's thread changes the design
  // set under the form; only what the user changed since is read back.
  struct Shown {
    int components = 0, triplet = 0, types[kParameters] = {};
    double values[kParameters] = {};
  } m_shown;
  Shown ShownNow();
  HFONT m_headerFont = nullptr;
  // The drawn texts of the last layout: row labels and units.
  struct Label {
    const char* text;
    POINT at;
  };
  std::vector<Label> m_labels;
  RECT m_header{}, m_state{};
};
