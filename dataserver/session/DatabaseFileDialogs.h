#pragma once
// The session's database file dialogs over the data server's file dialog,
// and opening and creating image databases through them.
//
// Owner: the caller, for one DoModal. Threads: the main thread.
#include <string>

#include "dataserver/dialogs/ChooseDirectoryDialog.h"
#include "dataserver/dialogs/ImageFileDialog.h"

class COpenDatabaseDialog : public CImageFileDialog {
 public:
  explicit COpenDatabaseDialog(HWND parent = nullptr);
};

// OK reads "Ch&oose".
class CChooseDatabaseDialog : public CImageFileDialog {
 public:
  explicit CChooseDatabaseDialog(DWORD flags, HWND parent = nullptr);

 protected:
  void OnInitDone() override;
};

// OK reads "C&reate", the folder caption "Create &in" and the type caption
// "Create &type".
class CCreateDatabaseDialog : public CImageFileDialog {
 public:
  explicit CCreateDatabaseDialog(HWND parent = nullptr);

 protected:
  void OnInitDone() override;
};

class CDarvoSessionRoot;
// Opens an image database (the dialog when the path is empty): it must open
// as a database; it becomes the session's current database and enters the
// recent list. The path, or empty after Cancel or a reported failure.
std::string OpenImageDatabase(CDarvoSessionRoot* root, const char* path);
// Creates a new image database (the dialog when the path is empty), in a
// folder of its own with the user option SaveModel 2, then opens it.
std::string CreateImageDatabase(CDarvoSessionRoot* root, const char* path);
