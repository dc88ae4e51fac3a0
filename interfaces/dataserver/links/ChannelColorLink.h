#pragma once
// The predefined channel colour list: five fixed colours (black, red, green,
// blue, white), then the user's; out arguments are pointers to int32.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IChannelColorLink : TLinkPartWithoutSecondary<IChannelColorLink, LinkRoute::kLinkA> {
  static constexpr int kSlotCount = 11;

  // (out count)
  YREL_LINK_OPERATION(GetColorCount, GetPrimaryDelegate, (LinkWord a1), (a1))
  // (index, out colour)
  YREL_LINK_OPERATION(GetColor, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  // (index, colour)
  YREL_LINK_OPERATION(SetColor, GetPrimaryDelegate, (LinkWord a1, LinkWord a2), (a1, a2))
  // (colour)
  YREL_LINK_OPERATION(AddColor, GetPrimaryDelegate, (LinkWord a1), (a1))
  // (index)
  YREL_LINK_OPERATION(RemoveColor, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(Op8, GetPrimaryDelegate, (LinkWord a1), (a1))
  // Runs the modal "Channel Colors" dialog.
  YREL_LINK_OPERATION(EditPredefinedColors, GetPrimaryDelegate, (), ())
  YREL_LINK_OPERATION(Op10, GetPrimaryDelegate, (LinkWord a1), (a1))

 protected:
  ~IChannelColorLink() = default;
};
