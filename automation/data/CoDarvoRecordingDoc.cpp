#include "automation/data/CoDarvoRecordingDoc.h"

CoDarvoRecordingDoc::~CoDarvoRecordingDoc() { CoDarvoRecordingDoc::Disconnect(); }

void CoDarvoRecordingDoc::Initialize() {
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CoDarvoRecordingDoc";
}

BOOL CoDarvoRecordingDoc::Attach(CKqvInterface* root, IDispatch* document) {
  if (!root || !document) return FALSE;
  Disconnect();
  root_ = root;
  m_pBound = root;
  document_ = document;
  m_bInterfaceConnected = TRUE;
  return TRUE;
}

void CoDarvoRecordingDoc::Disconnect() {
  if (document_) document_->Release();
  document_ = nullptr;
  root_ = nullptr;
  m_pBound = nullptr;
  m_bInterfaceConnected = FALSE;
}

STDMETHODIMP CoDarvoRecordingDoc::GetDimensionX(LONG*) { return E_NOTIMPL; }
STDMETHODIMP CoDarvoRecordingDoc::GetDimensionY(LONG*) { return E_NOTIMPL; }
STDMETHODIMP CoDarvoRecordingDoc::GetDimensionZ(LONG*) { return E_NOTIMPL; }
STDMETHODIMP CoDarvoRecordingDoc::GetDimensionTime(LONG*) { return E_NOTIMPL; }
STDMETHODIMP CoDarvoRecordingDoc::GetDimensionChannels(LONG*) { return E_NOTIMPL; }
STDMETHODIMP CoDarvoRecordingDoc::get_ScanLine(LONG, LONG, LONG, LONG, LONG*, LONG*, VARIANT*) { return E_NOTIMPL; }
STDMETHODIMP CoDarvoRecordingDoc::put_ScanLine(LONG, LONG, LONG, LONG, LONG*, LONG*, VARIANT) { return E_NOTIMPL; }
