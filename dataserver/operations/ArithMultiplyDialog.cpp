/*
 * Binds the multiply operation to its templates, caption and four coefficient fields for
 * CArithDialog.
 */
#include "dataserver/operations/ArithMultiplyDialog.h"

IMPLEMENT_DYNAMIC(CArithMultiplyDialog, CArithDialog)

const CArithDialog::Layout CArithMultiplyDialog::kLayout = {CArithParameters::kMultiply, 3086, 3074, "Multiply",
                                                          {2289, 2290, 2291, 2292}};
