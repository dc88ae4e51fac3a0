/*
 * Binds the add operation to its templates, caption and four coefficient fields for CArithDialog.
 */
#include "dataserver/operations/ArithAddDialog.h"

IMPLEMENT_DYNAMIC(CArithAddDialog, CArithDialog)

const CArithDialog::Layout CArithAddDialog::kLayout = {CArithParameters::kAdd, 3084, 3072, "Add",
                                                          {1333, 1334, 1335, 1336}};
