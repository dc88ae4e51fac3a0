/*
 * Follows each change of the base class's document list with a refresh of the root's current
 * document; the base call comes first so that the refresh finds the list already changed.
 */
#include "dataserver/session/RecordingDocumentTemplate.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/session/DarvoSessionRoot.h"

CRecordingDocumentTemplate::CRecordingDocumentTemplate(CDarvoSessionRoot* root, UINT resourceId)
    : CMultiDocTemplate(resourceId, RUNTIME_CLASS(CRecordingDocument), nullptr, nullptr), m_root(root) {}

void CRecordingDocumentTemplate::AddDocument(CDocument* doc) {
  CMultiDocTemplate::AddDocument(doc);
  if (m_root) m_root->RefreshCurrentDocument();
}

void CRecordingDocumentTemplate::RemoveDocument(CDocument* doc) {
  CMultiDocTemplate::RemoveDocument(doc);
  if (m_root) m_root->RefreshCurrentDocument();
}
