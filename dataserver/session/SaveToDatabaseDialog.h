#pragma once
// CSaveToDatabaseDialog: "Save Image and Parameter" before a recording is
// written into an image database. It edits the recording's name,
// description, notes and user, chooses the database among the recently used
// ones, whether the files are compressed, whether the selection (or ROI)
// image and whether only the topography is saved, and it reserves the new
// image file beside the database.
//
// Owner: the caller, for one modal run. "Save"/"Compression" and
// "Save"/"SaveBackground" are read at construction and written at
// destruction (after Cancel too); the topography-only choice passes from
// one dialog to the next within the process. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/session/RecordingFileOptions.h"

class CDarvoSessionRoot;
class COleRecording;
class CRecordingDocument;

class CSaveToDatabaseDialog : public CExtendedDialog {
 public:
  static constexpr UINT kTemplate = 3128;
  static constexpr int kDescriptionEdit = 2658, kNameEdit = 2659, kNotesEdit = 2661, kUserEdit = 2663;
  static constexpr int kDatabaseList = 2657, kCompressCheck = 1516, kSelectionCheck = 2635, kTopographyCheck = 4468;
  static constexpr int kOpenDatabaseButton = 2662, kNewDatabaseButton = 2660;
  static constexpr UINT kStrSaveSelectionImage = 4093, kStrSaveRoisImage = 4094;

  CSaveToDatabaseDialog(CWnd* parent, CRecordingDocument* document);
  ~CSaveToDatabaseDialog() override;

  void SetSaveAs(BOOL saveAs) { m_saveAs = saveAs; }
  void SetSelectionImageAvailable(BOOL available) { m_selectionAvailable = available; }
  void SetTopographyAvailable(BOOL available) { m_topographyAvailable = available; }
  // The selection check box's caption from the string table.
  void SetSelectionCaptionId(UINT id);
  // After IDOK: the new image file, the database and the choices.
  CRecordingFileOptions& Options() { return m_options; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  // "O&pen\nMDB" and "Ne&w\nMDB" open or create a database and list it.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  // The process's topography-only choice (0 at start).
  static int GetTopographyOnlyChoice();

 private:
  BOOL FillDatabaseList(const char* select);
  COleRecording* TakeRecording();  // with a reference, or null
  BOOL ReadEdit(int id, CSafeString& out);
  // No free name in the database's folder: the user names the image file.
  BOOL ChooseImageFile(COleRecording* recording);

  CRecordingFileOptions m_options;
  CRecordingDocument* m_document;
  CDarvoSessionRoot* m_root = nullptr;
  BOOL m_selectionAvailable = FALSE;
  BOOL m_topographyAvailable = FALSE;
  BOOL m_saveAs = FALSE;
  CSafeString m_name, m_description, m_notes, m_user;
  CSafeString m_selectionCaption;
};
