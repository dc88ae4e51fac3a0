#pragma once
// "Beam Path Definition": the named beam paths of the method database (the
// laser lines, the main and secondary splitters, each channel's emission
// filter and detector name) drawn as a light path whose splitter and filter
// symbols open a menu of the instrument's choices. A beam path is loaded by
// name, stored under a name asked for in "Save Beam Path" (its pinholes and
// collimators reset to their defaults) and deleted.
//
// Ownership: made on the stack by the document's BeamPath member, run
// modally once. Threads: the host's main thread.
#include <vector>

#include "fcs/methodui/dialogs/HostedDialog.h"

class CBeamPathDefinitionDlg : public CHostedDialog {
 public:
  static constexpr UINT kTemplate = 138;
  static constexpr int kLineSlots = 7;
  // The elements of the drawing; the hover element is one more (0: none).
  enum Element { kMainSplitter = 0, kSecondarySplitter, kEmissionFilter1, kEmissionFilter2 };

  explicit CBeamPathDefinitionDlg(CWnd* parent = nullptr);

  void Load();
  void ReadLaserLines();
  BOOL Validate();
  BOOL Store();
  BOOL Delete();
  // The element under a point of frame 1025 (1 to 4), 0 for none.
  int HitTest(long x, long y) const;
  // Opens the element's menu at a point of the screen; the choice is applied.
  void OpenElementMenu(int element, POINT screen);

  const CString& BeamPathName() const { return m_name; }
  const CString& Element(int element) const { return *m_elements[element]; }
  const CString& ChannelName(int channel) const { return channel ? m_channel2 : m_channel1; }
  const CString& AdjustmentText() const { return m_adjustment; }
  BOOL LineTicked(int line) const { return m_lines[line] != 0; }
  LONG ChannelCount() const { return m_channels; }
  int HoverElement() const { return m_hover; }
  const std::vector<double>& Wavelengths() const { return m_wavelengths; }

  // The mouse events of frame 1025, in its own pixels.
  void OnFrameMouseMove(short button, short shift, long x, long y);
  void OnFrameMouseDown(short button, short shift, long x, long y);
  void OnFrameMouseUp(short button, short shift, long x, long y);

  void OnThrowPropertyEvent(long eventNumber, const char* objectName, long propertyNumber,
                            VARIANT* parameter) override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnClickStore() { Store(); }
  void OnClickDelete() { Delete(); }
  DECLARE_EVENTSINK_MAP()

 private:
  void UpdatePathBitmaps();
  void ShowControl(int id, BOOL show);
  void SetElementCursor();
  void ApplyChoice(UINT command);

  CString m_name;
  CString m_adjustment;
  CString m_mainSplitter, m_secondarySplitter, m_filter1, m_filter2;
  CString* m_elements[4] = {&m_mainSplitter, &m_secondarySplitter, &m_filter1, &m_filter2};
  CString m_channel1, m_channel2;
  int m_lines[kLineSlots] = {};
  int m_hover = 0;
  int m_menuElement = 0;
  POINT m_frameOrigin{};
  LONG m_channels = 1;
  int m_firstLine = -1, m_secondLine = -1;
  RECT m_hitRects[4] = {};
  LONG m_lineCount = 0;
  int m_laserFrameHeight = 0;  // of frame 1027 in the template
  std::vector<double> m_wavelengths;  // metres; entry i belongs to box 1047 + i
  std::vector<CString> m_choices;     // of the open menu
};

// "Save Beam Path": the name to store a beam path under, refused when empty
// or in use, confirmed when it would overwrite one.
class CSaveBeamPathDlg : public CHostedDialog {
 public:
  static constexpr UINT kTemplate = 155;

  explicit CSaveBeamPathDlg(CWnd* parent = nullptr) : CHostedDialog(kTemplate, parent) {}
  CString m_name;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  void OnOK() override;
};
