/*
 * Declares the binary contract between an event source and its clients. From a container a client
 * reaches a point by IID or by enumeration; from a point it can list the connections or go back to
 * the container. The order of the virtual methods is the vtable layout, so moving or inserting one
 * breaks callers built against the old order.
 */
#pragma once
// The connection-point interfaces: an event source (the container) offers one
// connection point per outgoing interface; a client advises its sink there
// and gets a cookie that ends the connection in Unadvise.
#include "platform/com/Unknown.h"

// Declared ahead because points and containers refer to each other.
struct IConnectionPointContainer;

// One connection as the enumerator reports it; dwCookie is the value that Unadvise takes.
typedef struct tagCONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
} CONNECTDATA, *LPCONNECTDATA;

struct IEnumConnections : IUnknown {
  STDMETHOD(Next)(ULONG count, CONNECTDATA* items, ULONG* fetched) PURE;
  STDMETHOD(Skip)(ULONG count) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumConnections** copy) PURE;

 protected:
  // Protected and not virtual: outside code cannot delete through the interface pointer and has to
  // use Release, and no destructor slot enters the vtable.
  ~IEnumConnections() = default;
};
YREL_DECLARE_IID(IEnumConnections, 0xB196B287, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

struct IConnectionPoint : IUnknown {
  STDMETHOD(GetConnectionInterface)(IID* iid) PURE;
  STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** container) PURE;
  STDMETHOD(Advise)(IUnknown* sink, DWORD* cookie) PURE;
  STDMETHOD(Unadvise)(DWORD cookie) PURE;
  STDMETHOD(EnumConnections)(IEnumConnections** connections) PURE;

 protected:
  ~IConnectionPoint() = default;
};
YREL_DECLARE_IID(IConnectionPoint, 0xB196B286, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

struct IEnumConnectionPoints : IUnknown {
  STDMETHOD(Next)(ULONG count, IConnectionPoint** items, ULONG* fetched) PURE;
  STDMETHOD(Skip)(ULONG count) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumConnectionPoints** copy) PURE;

 protected:
  ~IEnumConnectionPoints() = default;
};
YREL_DECLARE_IID(IEnumConnectionPoints, 0xB196B285, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

struct IConnectionPointContainer : IUnknown {
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** points) PURE;
  STDMETHOD(FindConnectionPoint)(REFIID riid, IConnectionPoint** point) PURE;

 protected:
  ~IConnectionPointContainer() = default;
};
YREL_DECLARE_IID(IConnectionPointContainer, 0xB196B284, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D,
                 0x07);

