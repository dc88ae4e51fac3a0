#pragma once
// CCutDialogBar ("Cut"): an oblique cut through a stack, given by a position
// (x, y, z; 1-based bound values) and two angles (pitch and yaw, held as
// minus the angle), with "Mid", "0" and "Reset All" buttons, the trilinear
// interpolation switch and the cut display that draws the box and the cut.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// cut view sets the axis scales, ranges, positions and angles and reads the
// bound values back (minus 1, and minus the angle) when their commands
// arrive.
#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/volume/CutDisplayWindow.h"
#include "platform/afx/SliderCtrl.h"

enum : int {
  kCutXSliderId = 1577, kCutYSliderId = 1578, kCutZSliderId = 1579, kCutPitchSliderId = 1575, kCutYawSliderId = 1576,
  kCutXEditId = 1572, kCutYEditId = 1573, kCutZEditId = 1574, kCutPitchEditId = 1570, kCutYawEditId = 1571,
  kCmdCutMidX = 2597, kCmdCutMidY = 2598, kCmdCutMidZ = 2599, kCmdCutPitchZero = 2595, kCmdCutYawZero = 2596,
  kCmdCutResetAll = 2592, kCmdCutTrilinear = 2997, kCutDisplayId = 1569,
};

class CCutDialogBar : public CDialogBarWithPipes, private CDialogBarControlHelper::IValueConversion {
  DECLARE_DYNCREATE(CCutDialogBar)
 public:
  // The five values in their order: x, y, z, pitch, yaw.
  enum Value { kX, kY, kZ, kPitch, kYaw, kValueCount };
  struct Column {
    int sliderId, editId, buttonId;
    const char* label, *caption;
    CSliderCtrl slider;
    CNumericEdit edit;
    CKqvToolbarControl button;
    RECT labelRect{}, sliderRect{}, editRect{}, buttonRect{};
    Column(int slider, int edit, int button, const char* text, const char* buttonText)
        : sliderId(slider), editId(edit), buttonId(button), label(text), caption(buttonText) {}
  };

  CCutDialogBar();
  ~CCutDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  void OnVScroll(UINT code, UINT position, CWnd* control) override;

  void SetXRange(int minimum, int maximum) { SetRange(kX, minimum, maximum); }
  void SetYRange(int minimum, int maximum) { SetRange(kY, minimum, maximum); }
  void SetZRange(int minimum, int maximum) { SetRange(kZ, minimum, maximum); }
  void SetXPos(int index) { SetPos(kX, index); }
  void SetYPos(int index) { SetPos(kY, index); }
  void SetZPos(int index) { SetPos(kZ, index); }
  void SetPitch(double degrees) { SetAngle(kPitch, degrees); }
  void SetYaw(double degrees) { SetAngle(kYaw, degrees); }
  // What the views read: 0-based indices and the angles in degrees.
  int GetIndex(Value axis) const { return m_position[axis] - 1; }
  double GetPitch() const { return -m_pitchValue; }
  double GetYaw() const { return -m_yawValue; }
  BOOL IsTrilinearDown() const { return m_trilinear.IsButtonDown(kCmdCutTrilinear); }

  // Set by the cut view before it sets the ranges.
  double m_scale[3] = {1.0, 1.0, 1.0};
  int m_position[3] = {1, 1, 1};  // index + 1
  int m_minimum[3] = {1, 1, 1}, m_maximum[3] = {1, 1, 1};
  double m_pitchValue = 0, m_yawValue = 0;  // minus the angles
  Column m_columns[kValueCount];
  CKqvToolbarControl m_resetAll, m_trilinear;
  CCutDisplayWindow m_display;
  CBarTitle m_title{"Cut"};
  RECT m_resetAllRect{}, m_trilinearRect{}, m_displayRect{};

 protected:
  void OnMid(UINT id);
  void OnZero(UINT id);
  void OnResetAll();
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()

 private:
  double ControlToValue(int controlId, double position) override;
  double ValueToControl(int controlId, double value) override;
  void SetRange(int axis, int minimum, int maximum);
  void SetPos(int axis, int index);
  void SetAngle(int which, double degrees);
  // Gives the display window the extents, the position and the angles.
  void UpdateDisplay();
  void UpdateExtents();

  SIZE m_sliderSize{27, 100}, m_editSize{};
};
