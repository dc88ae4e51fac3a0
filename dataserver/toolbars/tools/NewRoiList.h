#pragma once
// Saving an overlay's regions as a new region list: asks the list's name
// (CAddRoiListDialog), makes a free file name of it in the region list
// folder (the folder is made when missing; "1", "2", ... are appended while
// a name is taken) and writes the file. Main thread.
class CVectorOverlay;
class CWnd;

enum class NewRoiListResult { kSaved, kCancelled, kFailed };

// The new file's path is left in *path when given. Failures are reported.
NewRoiListResult SaveNewRoiList(const CVectorOverlay* overlay, CWnd* parent, char* path = nullptr,
                                int pathSize = 0);
