#pragma once
// CAngleFanControl: the round angle control of the projection and stereo dialogs
// (owner-drawn button 2553): the lines first + i x difference (degrees, 0
// pointing down, growing to the right) of a set's angles, and the mouse
// drags on them: the right button turns every line, the left button on the
// last line spreads the fan, on line 0 it turns the first line and keeps
// the last. It edits the set's values through the references it was made
// with and refreshes the dialog's fields. Owned by its dialog.
#include "dataserver/dialogs/MouseForwardButton.h"

class CCalculationDialog;

class CAngleFanControl {
 public:
  static constexpr int kControl = 2553;

  CAngleFanControl(CCalculationDialog& dialog, double& first, double& difference, int& count, int firstEdit,
            int differenceEdit)
      : m_dialog(dialog), m_first(first), m_difference(difference), m_count(count), m_firstEdit(firstEdit),
        m_differenceEdit(differenceEdit) {}

  BOOL Attach();
  // One line per angle at offset degrees from its angle, in a colour.
  void DrawLines(HDC dc, const RECT& rect, double offset, COLORREF colour) const;
  bool AngleAtPoint(POINT point, double& angle, double& radius) const;
  int FindNearestLine(POINT point) const;
  // Mouse messages of the dialog; true when a drag ended (the dialog then
  // updates its preview). The left button starts only when allowed.
  bool OnMouse(UINT message, POINT point, bool leftAllowed);
  void Redraw() const;
  bool IsDragging() const { return m_rightDrag >= 0 || m_leftDrag >= 0; }

 private:
  void OnMove(POINT point);

  CCalculationDialog& m_dialog;
  double& m_first;
  double& m_difference;
  int& m_count;
  int m_firstEdit, m_differenceEdit;
  int m_rightDrag = -1, m_leftDrag = -1;
  CMouseForwardButton m_control;
};
