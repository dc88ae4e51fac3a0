/*
 * Binds the divide operation to its templates, caption and four coefficient fields for
 * CArithDialog.
 */
#include "dataserver/operations/ArithDivideDialog.h"

IMPLEMENT_DYNAMIC(CArithDivideDialog, CArithDialog)

const CArithDialog::Layout CArithDivideDialog::kLayout = {CArithParameters::kDivide, 3085, 3073, "Divide",
                                                          {1754, 1755, 1756, 1757}};
