#pragma once
// Image data of a recording: the store's lookup tables, colour table, recording parameters and
// overlays, and the document's image stores (slot 8 the main store, created when absent).
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IImageDataLink : TLinkPart<IImageDataLink, LinkRoute::kLinkA> {
  static constexpr int kSlotCount = 26;

  YREL_LINK_OPERATION(GetLookupTables, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(GetPaletteTables, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(GetChannelColorTable, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(GetRecording, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(GetMainImageStore, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(GetImageStore1, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  YREL_LINK_OPERATION(GetImageStore2, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  YREL_LINK_OPERATION(GetImageStore3, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  YREL_LINK_OPERATION(GetImageStore4, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  YREL_LINK_OPERATION(GetImageStore5, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  YREL_LINK_OPERATION(GetOverlay1, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(GetOverlay2, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(GetOverlay3, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(GetOverlay4, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(GetOverlay5, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(ReplaceOverlay1, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(ReplaceOverlay2, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(ReplaceOverlay3, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op22, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op23, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op24, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op25, GetPrimaryDelegate, (), ())

 protected:
  ~IImageDataLink() = default;
};
