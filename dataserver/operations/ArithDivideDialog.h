#pragma once
// CArithDivideDialog: the divide operation of two source channels (ArithDialog.h).
#include "dataserver/operations/ArithDialog.h"

class CArithDivideDialog : public CArithDialog {
  DECLARE_DYNAMIC(CArithDivideDialog)
 public:
  static const Layout kLayout;
  explicit CArithDivideDialog(CWnd* parent = nullptr) : CArithDialog(kLayout, parent) {}
};
