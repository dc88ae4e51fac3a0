#pragma once
// CArithAddDialog: the add operation of two source channels (ArithDialog.h).
#include "dataserver/operations/ArithDialog.h"

class CArithAddDialog : public CArithDialog {
  DECLARE_DYNAMIC(CArithAddDialog)
 public:
  static const Layout kLayout;
  explicit CArithAddDialog(CWnd* parent = nullptr) : CArithDialog(kLayout, parent) {}
};
