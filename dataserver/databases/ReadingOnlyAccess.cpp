/*
 * Opens the file for reading, then restricts the open database to reading statements; if that
 * throws, the access is closed again.
 */
#include "dataserver/databases/ReadingOnlyAccess.h"

#include "dataserver/foundation/DatabaseAccess.h"

BOOL OpenReadingOnly(CDaoDatabaseAccess& access, const char* path, BOOL bSilent) {
  if (!access.OpenForReading(path, bSilent) || !access.Database()) return FALSE;
  try {
    access.Database()->RestrictToReading();
  } catch (CException* e) {
    e->Delete();
    access.Close();
    return FALSE;
  }
  return TRUE;
}
