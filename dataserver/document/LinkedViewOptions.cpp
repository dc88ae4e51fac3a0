#include "dataserver/document/LinkedViewOptions.h"

#include "interfaces/dataserver/links/OptionsLink.h"

bool CLinkedViewOptions::IsConnected() const { return m_link.GetPrimaryDelegate() != nullptr; }

BOOL CLinkedViewOptions::IsStatusItemShown(int item) const {
  // The image status bar's switches of the user options, by item.
  switch (item) {
    case kStatusItemDimensions: return m_link.Op51() != 0;
    case kStatusItemChannels: return m_link.Op52() != 0;
    case kStatusItemDataKind: return m_link.Op53() != 0;
    case kStatusItemBitDepth: return m_link.Op54() != 0;
    case kStatusItemModeText: return m_link.Op55() != 0;
    case kStatusItemZoom: return m_link.Op56() != 0;
    case kStatusItemPalette: return m_link.Op57() != 0;
    default: return FALSE;
  }
}

BOOL CLinkedViewOptions::IsMonoDisplayAllowed() const { return m_link.Op31() != 0; }

BOOL CLinkedViewOptions::IsColourDisplayAllowed() const { return m_link.Op32() != 0; }

// The document's part answers white while it prints.
COLORREF CLinkedViewOptions::GetBackgroundColor() const { return static_cast<COLORREF>(m_link.Op11() & 0xFFFFFF); }

// The last slot of the link, a getter the store's own list leaves free.
BOOL CLinkedViewOptions::IsFrameEdgeSizingAllowed() const { return m_link.Op285() != 0; }

// A getter past the store's own list, its answer written through the word.
BOOL CLinkedViewOptions::IsDeconvolutionDisplayAllowed() const {
  int allowed = 0;
  return m_link.Op154(reinterpret_cast<LinkWord>(&allowed)) && allowed ? TRUE : FALSE;
}

// No user option forbids the overlay bar: "Show \"Overlay\" Toolbar" only
// presses its button when a window opens, and a window opened without it
// still shows the bar on a click.
BOOL CLinkedViewOptions::IsOverlayBarWanted() const { return TRUE; }
