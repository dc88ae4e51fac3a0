#include "fcs/display/ui/FcsDialogBarWithPipes.h"

IMPLEMENT_DYNCREATE(CFcsDialogBarWithPipes, CExtendedDialogBar)

void CFcsDialogBarWithPipes::CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) {
  size.cx = proposedWidth;
  size.cy = proposedHeight;
}

BOOL CFcsDialogBarWithPipes::CreateBar(CWnd* parentFrame, DWORD style, UINT id) {
  return CExtendedDialogBar::Create(parentFrame, style, id);
}

CSize CFcsDialogBarWithPipes::CalcLayout(int width, int height) {
  SIZE size{0, 0};
  CalcBarSize(size, width, height);
  return CSize(size.cx, size.cy);
}
