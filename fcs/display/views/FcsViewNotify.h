#pragma once
// Sends a command (WM_COMMAND with the id) to every view of a view's
// document, the panes inside the multi-pane views among them: how the fit
// panes tell each other that the design range or the design fit changed.
// Nothing without a document.
#include "platform/base/WinTypes.h"

class CView;

void SendCommandToDocumentViews(CView& from, UINT command);
