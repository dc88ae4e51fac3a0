#pragma once
// Inside a double that implements a declared interface: every slot of its
// member list answering E_NOTIMPL, for the double to override the members it
// plays: YREL_DISP_NOT_IMPLEMENTED(IFOO_MEMBERS).
#define YREL_DISP_NOT_IMPLEMENTED(MEMBERS) MEMBERS(YREL_DISP_NOTIMPL_)
#define YREL_DISP_NOTIMPL_(kind, dispid, name, params) YREL_DISP_NOTIMPL_##kind(name, params)
#define YREL_DISP_NOTIMPL_METHOD(name, params) \
  STDMETHOD(name) params override { return E_NOTIMPL; }
#define YREL_DISP_NOTIMPL_PROPGET(name, params) \
  STDMETHOD(get_##name) params override { return E_NOTIMPL; }
#define YREL_DISP_NOTIMPL_PROPPUT(name, params) \
  STDMETHOD(put_##name) params override { return E_NOTIMPL; }
#define YREL_DISP_NOTIMPL_PROPPUTREF(name, params) \
  STDMETHOD(putref_##name) params override { return E_NOTIMPL; }
#define YREL_DISP_NOTIMPL_NAME(name, params)
