#pragma once
// COleVectorOverlay: the automation face of one vector overlay. It
// translates the automation's drawing kinds into the overlay's types, reads
// coordinate arrays, rounds knots to whole pixels and hands region masks out
// as byte arrays. Once its overlay is gone (DetachOverlay) every member
// reports "No access to overlay data!" and answers 0, FALSE, an empty text
// or an empty VARIANT. No member raises an automation exception.
//
// Made by its overlay (CVectorOverlay::GetAutomationObject), which holds one
// reference until it is destroyed; clients hold the others. While it lives
// the application stays locked. Threads: the apartment's; the overlay locks
// itself.
#include <vector>

#include "interfaces/dataserver/IOleVectorOverlay.h"
#include "platform/afx/InterfacePart.h"

class CVectorOverlay;

class COleVectorOverlay : public CCmdTarget, public AfxInterfacePart<COleVectorOverlay, IOleVectorOverlay> {
  DECLARE_DYNCREATE(COleVectorOverlay)
 public:
  explicit COleVectorOverlay(CVectorOverlay* overlay = nullptr);
  ~COleVectorOverlay() override;
  // The overlay is going: members fail from now on, and its reference goes.
  void DetachOverlay();

  // Both directions of the kind translation; others map to 0.
  static int InternalType(LONG mode);
  static LONG DrawingMode(int internalType);
  // The first `count` numbers of a one-dimensional array with lower bound
  // 0 (or of a VARIANT reference holding one) of integer, real or VARIANT
  // entries of such numbers; FALSE for anything else.
  static BOOL ReadCoordinates(const VARIANT& argument, LONG count, std::vector<double>* out);

  YREL_DISP_OVERRIDES(IOLEVECTOROVERLAY_MEMBERS)

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  // The overlay, or null after reporting that there is none.
  CVectorOverlay* Overlay();

  CVectorOverlay* m_pOverlay;
};
