#pragma once
// CLinkedViewOptions: the view options of an image window read from its
// document's options link each time a view asks, so that open windows
// follow the user's settings (the status bar items, the palette's mono and
// colour switches, the image background) as soon as they are changed.
// Connected only while the link has a delegate (the session).
//
// Ownership: the view manager holds it; the link is the document's part and
// lives as long as the manager. Threads: the user-interface thread.
#include "dataserver/document/RecordingViewOptions.h"

struct IOptionsLink;

class CLinkedViewOptions final : public IRecordingViewOptions {
 public:
  explicit CLinkedViewOptions(IOptionsLink& link) : m_link(link) {}

  bool IsConnected() const;
  BOOL IsStatusItemShown(int item) const override;
  BOOL IsMonoDisplayAllowed() const override;
  BOOL IsColourDisplayAllowed() const override;
  COLORREF GetBackgroundColor() const override;
  BOOL IsFrameEdgeSizingAllowed() const override;
  BOOL IsDeconvolutionDisplayAllowed() const override;
  BOOL IsOverlayBarWanted() const override;

 private:
  IOptionsLink& m_link;
};
