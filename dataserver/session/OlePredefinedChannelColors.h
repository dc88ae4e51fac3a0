#pragma once
// COlePredefinedChannelColors: the automation face of the session's channel
// colour list. Once the list is gone it answers 0 (AddNew -1) and changes
// nothing. While it lives the application stays locked.
#include "interfaces/dataserver/IOlePredefinedChannelColors.h"
#include "platform/afx/InterfacePart.h"

class CPredefinedChannelColorList;

class COlePredefinedChannelColors : public CCmdTarget,
                                    public AfxInterfacePart<COlePredefinedChannelColors, IOlePredefinedChannelColors> {
  DECLARE_DYNCREATE(COlePredefinedChannelColors)
 public:
  explicit COlePredefinedChannelColors(CPredefinedChannelColorList* list = nullptr);
  ~COlePredefinedChannelColors() override;
  void Detach() { m_pList = nullptr; }

  YREL_DISP_OVERRIDES(IOLEPREDEFINEDCHANNELCOLORS_MEMBERS)

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  CPredefinedChannelColorList* m_pList;
};
