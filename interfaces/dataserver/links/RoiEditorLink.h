#pragma once
// The overlay-edit pipe between the region editor, the session root and the
// active image view. Down operations run towards the view (link B, the
// primary route), up operations towards the editor (link A).
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IRoiEditorLink : TLinkPart<IRoiEditorLink, LinkRoute::kLinkB> {
  static constexpr int kSlotCount = 14;

  // Down: the view's mouse draws overlay elements; nonzero when it can.
  YREL_LINK_OPERATION(EnterOverlayMode, GetPrimaryDelegate, (), ())
  // Down: the view redraws the changed parts of its overlay.
  YREL_LINK_OPERATION(RefreshOverlay, GetPrimaryDelegate, (), ())
  // Up: the active recording is about to change.
  YREL_LINK_OPERATION(OnViewDetaching, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(OnViewChanged, GetSecondaryDelegate, (), ())
  // Up: a recording became the active one.
  YREL_LINK_OPERATION(OnViewAttached, GetSecondaryDelegate, (), ())
  YREL_LINK_OPERATION(OnMouseModeChanged, GetSecondaryDelegate, (), ())
  // Up: an element was drawn, moved or deleted, or the regions were replaced.
  YREL_LINK_OPERATION(OnOverlayChanged, GetSecondaryDelegate, (), ())
  // Up: a region edit in the view ended (the mouse let go); the regions the
  // scan follows may have changed, and with them its scan time.
  YREL_LINK_OPERATION(OnRegionEditEnded, GetSecondaryDelegate, (), ())
  // Down: the view draws and edits that overlay (a CVectorOverlay*); 0 detaches.
  YREL_LINK_OPERATION(AttachOverlay, GetPrimaryDelegate, (LinkWord overlay), (overlay))
  // Down: the view's current z slice into *(int*)slice; nonzero when answered.
  YREL_LINK_OPERATION(GetCurrentSlice, GetPrimaryDelegate, (LinkWord slice), (slice))

 protected:
  ~IRoiEditorLink() = default;
};

using IOverlayEditPipe = IRoiEditorLink;
