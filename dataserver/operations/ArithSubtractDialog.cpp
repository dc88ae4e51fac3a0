/*
 * Supplies the subtract layout; field 2865 precedes 2864 because position, not id, selects the
 * coefficient.
 */
#include "dataserver/operations/ArithSubtractDialog.h"

IMPLEMENT_DYNAMIC(CArithSubtractDialog, CArithDialog)

const CArithDialog::Layout CArithSubtractDialog::kLayout = {CArithParameters::kSubtract, 3087, 3075, "Subtract",
                                                          {2863, 2865, 2864, 2866}};
