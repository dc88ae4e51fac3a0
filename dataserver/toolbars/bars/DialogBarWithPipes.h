#pragma once
// CDialogBarWithPipes: the base of the dialog bars at the right edge of an
// image window. Beside the extended dialog bar it holds three pipe ends
// through which a bar, and the controls it hands a pipe to, reach the
// services of its recording: the session's options, the recording's image
// data, and the predefined channel colours. The owner (the view manager)
// connects each end's link A to its own end; an unconnected end answers 0.
//
// Owned, created, shown and deleted by the view manager; UI thread only.
#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "interfaces/dataserver/links/ChannelColorLink.h"
#include "interfaces/dataserver/links/ImageDataLink.h"
#include "interfaces/dataserver/links/OptionsLink.h"

// The style the owner creates a bar with: a hidden child docked at the right.
inline constexpr DWORD kImageWindowBarStyle =
    WS_CHILD | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC;

class CDialogBarWithPipes : public CExtendedDialogBar,
                            public IOptionsLink,
                            public IImageDataLink,
                            public IChannelColorLink {
  DECLARE_DYNCREATE(CDialogBarWithPipes)
 public:
  CDialogBarWithPipes() = default;
  ~CDialogBarWithPipes() override;

  IOptionsLink& SessionPipe() { return *this; }
  IImageDataLink& ImageDataPipe() { return *this; }
  IChannelColorLink& PredefinedColorsPipe() { return *this; }
  // Connects a pipe end to the owner's end of the same pipe (null: none).
  void ConnectSessionPipe(IOptionsLink* partner) { IOptionsLink::m_linkA = partner; }
  void ConnectImageDataPipe(IImageDataLink* partner) { IImageDataLink::m_linkA = partner; }
  void ConnectPredefinedColorsPipe(IChannelColorLink* partner) { IChannelColorLink::m_linkA = partner; }

  // Set by the owner when it shows or hides the bar.
  BOOL m_visible = FALSE;
};
