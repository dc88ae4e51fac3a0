#pragma once
// CRecordingViewStatusDialogBar: the scan information bar at the left edge of
// an image window. It holds no controls yet; the image window creates, docks
// and shows it like the other bars.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"

// The style the owner creates it with: a hidden child docked at the left.
inline constexpr DWORD kImageWindowStatusBarStyle =
    WS_CHILD | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC;

class CRecordingViewStatusDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CRecordingViewStatusDialogBar)
 public:
  CRecordingViewStatusDialogBar() = default;
};
