#pragma once
// The resource ids the dialog framework itself uses (dialog icon, default
// bar template, the two validation texts, the message and info dialogs). A server that carries its own set
// in its resource module registers it for that module; the framework takes the
// set of the resource module current when it needs one, the data server's for
// any other module.
#include "platform/win/WinUser.h"

struct DialogFrameworkIds {
  UINT icon;         // big and small icon of a modeless dialog
  UINT barTemplate;  // CExtendedDialogBar::Create's template
  UINT unparsable;   // "Unable to determine the value in the edit field."
  UINT outOfRange;   // value, minimum and maximum, each as "%.*lf"
  // CMessageDialog: template, text area, "Yes to &All" button, and the icon
  // (an icon control of that id showing the icon resource of that id; 0:
  // the template's control shows what it has).
  UINT messageTemplate = 3071;
  int messageText = 2272;
  int yesToAll = 4255;
  UINT messageIcon = 0;
  // true: the button row is centred under a wider text and a narrower text
  // above the row; false (the data server's): each is centred between the
  // row's left end and the other's right end.
  bool centreRowOnText = false;
  // CInfoMessageDialog: template, text area and icon as above.
  UINT infoTemplate = 3069;
  int infoText = 1862;
  UINT infoIcon = 0;
  // true: the text area grows to the text's height + 30 as well, the OK
  // button is always centred under it, and the text starts 10 pixels inside
  // the area itself; false (the data server's): the area keeps its height,
  // the button is centred only under a widened area, and the text starts 10
  // pixels inside the area's 2-pixel edge.
  bool infoAreaFitsText = false;
};

// Any thread; a module registered again gets the new set.
void RegisterDialogFrameworkIds(HINSTANCE module, const DialogFrameworkIds& ids);
// The set of `module`, the data server's when it registered none.
DialogFrameworkIds DialogFrameworkIdsOf(HINSTANCE module);
// The set of the current resource module (AfxGetResourceHandle) and the
// module its icon loads from.
DialogFrameworkIds CurrentDialogFrameworkIds(HINSTANCE* iconModule = nullptr);
