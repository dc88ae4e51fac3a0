#pragma once
// CRecordingDocumentTemplate: the template of the session's recording
// documents (string 3217, no frame or view classes: the view manager makes
// the windows). Whenever a document comes or goes it tells the session
// root, which makes the top-most one current.
//
// Owner: the session root, which deletes it before it ends. Main thread.
#include "platform/afx/DocTemplate.h"

class CDarvoSessionRoot;

class CRecordingDocumentTemplate : public CMultiDocTemplate {
 public:
  CRecordingDocumentTemplate(CDarvoSessionRoot* root, UINT resourceId);

  void AddDocument(CDocument* doc) override;
  void RemoveDocument(CDocument* doc) override;

 private:
  CDarvoSessionRoot* m_root;
};
