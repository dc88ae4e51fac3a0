#include "automation/data/CoDarvoRecording.h"

STDMETHODIMP CoDarvoRecording::get_Name(BSTR*) { return E_NOTIMPL; }
STDMETHODIMP CoDarvoRecording::put_Name(BSTR) { return E_NOTIMPL; }
STDMETHODIMP CoDarvoRecording::get_Description(BSTR*) { return E_NOTIMPL; }
STDMETHODIMP CoDarvoRecording::put_Description(BSTR) { return E_NOTIMPL; }
STDMETHODIMP CoDarvoRecording::get_Notes(BSTR*) { return E_NOTIMPL; }
STDMETHODIMP CoDarvoRecording::put_Notes(BSTR) { return E_NOTIMPL; }
