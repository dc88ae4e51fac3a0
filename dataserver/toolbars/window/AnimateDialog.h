#pragma once
// CAnimateDialog: the "Animate" tool window of the image window (template
// 3033). It holds the playback ranges of Z sections, time points and
// channels (1-based current position, start and end each, and whether the
// dimension is used), the player state, two speeds and the increment. The
// owner's animation thread calls IsAnimating, GetSlicesPerSecond and Step;
// one tick steps the used dimensions like an odometer, Z fastest, and a range
// whose end lies before its start wraps through the count.
//
// Owned by the image window's bar set. The UI thread runs the buttons while
// the animation thread steps: both hold the dialog's COwnerThreadLock.
#include "dataserver/foundation/OwnerThreadLock.h"
#include "dataserver/dialogs/ImageToolDialog.h"

class CAnimateDialog : public CImageToolDialog {
 public:
  enum Player { kForward = 1358, kBackward = 1356, kBackAndForth = 1360, kStop = 1370 };
  enum Button { kToStart = 1359, kStepBackward = 1362, kStepForward = 1363, kToEnd = 1357, kSpeed1 = 1366, kSpeed2 = 1364 };
  static constexpr UINT kRefreshEdits = 10068;
  static constexpr UINT kNotifyCommand = 3033;
  struct Dimension {
    int use = 1, current = 1, count = 0, start = 0, end = 0;
  };

  CAnimateDialog();
  ~CAnimateDialog() override;
  // FALSE when the window exists or no owner is given.
  BOOL Create(CWnd* owner);

  // Profile section "Animate": SpeedIndex, SlicesPerSecond1 and 2, Increment.
  void LoadProfile();
  void SaveProfile() const;

  BOOL IsAnimating();
  int GetSlicesPerSecond();
  // One tick of the player; TRUE when the positions moved.
  BOOL Step();
  void SetDimensions(int zCount, int timeCount, int channelCount);
  // 0-based positions.
  void SetPositions(int z, int time, int channel);
  void GetPositions(int* z, int* time, int* channel);
  // A player or position button (ids above); notifies the owner.
  void Press(int id);
  // The increment's range: 1 .. max(1, Z x T x C - 1).
  int GetIncrementMaximum();
  void SetIncrement(int increment);
  void SetUse(int dimension, BOOL use);
  // Close: the profile values are written and attachment 1 cleared.
  void CloseTool();
  void NotifyOwner();

  Dimension m_dims[3];  // Z, time, channel
  int m_speedIndex = 0;
  int m_slicesPerSecond[2] = {25, 10};
  int m_increment = 1;
  int m_player = kBackAndForth;
  int m_direction = 1;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnBoundValueChanged(int editId) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  void RefreshCurrentEdits();
  static bool StepForward(Dimension& d);
  static bool StepBackward(Dimension& d);
  void Tick(int direction);
  bool AllAt(bool ends) const;
  volatile LONG m_lockWord = 0;
  COwnerThreadLock m_lock{&m_lockWord};
};
