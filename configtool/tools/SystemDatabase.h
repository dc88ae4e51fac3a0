#pragma once
// The tool's one open hardware configuration database: the working copy,
// which the module Tools and the dialogs read and write and never open or
// close. The main window owns the object; it sets it after opening the
// working copy and clears it before closing it. UI thread only.
class CDaoDatabase;

namespace yrel::setarn {

// The open working copy, or null while none is open.
CDaoDatabase* SystemDatabase();
void SetSystemDatabase(CDaoDatabase* database);

}  // namespace yrel::setarn
