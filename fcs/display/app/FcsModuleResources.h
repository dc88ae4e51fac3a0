#pragma once
// While one lives, the framework loads dialog templates and other resources
// from the display server's own module (the library that holds this code),
// then the previous resource module again. Around every dialog the display
// server runs. Main thread.
#include "dataserver/dialogs/DialogFrameworkIds.h"
#include "fcs/display/CorvistoResource.h"
#include "platform/afx/ResourceScope.h"
#include "platform/base/Module.h"

inline DialogFrameworkIds FcsDialogFrameworkIds() {
  DialogFrameworkIds ids{IDI_FCS_DIALOG, IDD_FCS_DIALOG_BAR, IDS_FCS_EDIT_NOT_A_NUMBER, IDS_FCS_VALUE_OUT_OF_RANGE};
  ids.messageTemplate = IDD_FCS_MESSAGE_BOX;
  ids.messageText = IDC_FCS_MESSAGE_TEXT;
  ids.yesToAll = IDC_FCS_YES_TO_ALL;
  ids.messageIcon = IDI_FCS_DIALOG;
  ids.centreRowOnText = true;
  ids.infoTemplate = IDD_FCS_INFO_MESSAGE;
  ids.infoText = IDC_FCS_INFO_TEXT;
  ids.infoIcon = IDI_FCS_INFO_MESSAGE;
  ids.infoAreaFitsText = true;
  return ids;
}

class CFcsModuleResources : public CAfxResourceScope {
 public:
  CFcsModuleResources() : CAfxResourceScope(YREL_THIS_MODULE()) {
    // The dialog framework takes this module's icon, bar, texts, message box
    // and info dialog while its resources are current.
    static const bool registered = (RegisterDialogFrameworkIds(YREL_THIS_MODULE(), FcsDialogFrameworkIds()), true);
    (void)registered;
  }
};
