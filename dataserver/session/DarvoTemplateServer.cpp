/*
 * Creates a document through the template and hands it out only once it is an initialised session
 * root; a document of another class is removed and deleted.
 */
#include "dataserver/session/DarvoTemplateServer.h"

#include "dataserver/session/DarvoSessionRoot.h"
#include "platform/afx/DocTemplate.h"

CCmdTarget* CDarvoTemplateServer::OnCreateObject() {
  if (!m_pDocTemplate) return nullptr;
  CDocument* document = m_pDocTemplate->CreateNewDocument();
  auto* root = dynamic_cast<CDarvoSessionRoot*>(document);
  if (!root) {
    if (document) {
      m_pDocTemplate->RemoveDocument(document);
      delete document;
    }
    return nullptr;
  }
  root->InitializeSession(TRUE);
  return root;
}
