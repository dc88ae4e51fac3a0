#pragma once
// CArithMultiplyDialog: the multiply operation of two source channels (ArithDialog.h).
#include "dataserver/operations/ArithDialog.h"

class CArithMultiplyDialog : public CArithDialog {
  DECLARE_DYNAMIC(CArithMultiplyDialog)
 public:
  static const Layout kLayout;
  explicit CArithMultiplyDialog(CWnd* parent = nullptr) : CArithDialog(kLayout, parent) {}
};
