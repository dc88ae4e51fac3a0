#pragma once
// CArithSubtractDialog: the subtract operation of two source channels (ArithDialog.h).
#include "dataserver/operations/ArithDialog.h"

class CArithSubtractDialog : public CArithDialog {
  DECLARE_DYNAMIC(CArithSubtractDialog)
 public:
  static const Layout kLayout;
  explicit CArithSubtractDialog(CWnd* parent = nullptr) : CArithDialog(kLayout, parent) {}
};
