/*
 * Passes option requests along a chain of objects that share one interface until one of them
 * answers. An operation that a class does not override asks GetPrimaryDelegate for the next
 * object, which by default comes through GetLinkA from m_linkA, and repeats the same operation
 * there with the same arguments. The chain ends at an object that overrides the operation, whose
 * result travels back unchanged through each hop, or at a null delegate, which gives 0. The links
 * start out null, so they have to be set, or a getter overridden, before a call can get anywhere.
 * The order of the virtual functions matters as much as their names, because each operation is
 * numbered by its position.
 */
#pragma once
// The user options: getters and setters implemented by the session root.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

// The forwarding is written out by hand here instead of coming from TLinkPart and its macro, so a
// change to that shared machinery does not reach this interface. No operation is pure virtual: a
// class compiles without overriding any of them, and a forgotten override shows up only at run
// time, as a request passed on or answered with 0.
struct IOptionsLink {
  // Counts the virtual functions below: the three getters take positions 0 to 2 and Op3 to Op285
  // add 283, which makes 286. The number in each operation's name is therefore its zero-based
  // position. The destructor is not virtual and takes no position. The count is a plain constant,
  // so it has to be changed by hand together with the list.
  static constexpr int kSlotCount = 286;

  // Virtual so that a class can work out its neighbour on demand instead of storing it. Once a
  // class overrides this without reading m_linkA, setting that field no longer influences where
  // its operations go. Returning null marks the end of the chain.
  virtual IOptionsLink* GetLinkA() { return m_linkA; }
  // None of the operations below consults this route by default, so setting m_linkB alone changes
  // nothing for them. A class that wants its requests to travel this way overrides
  // GetPrimaryDelegate to return GetLinkB().
  virtual IOptionsLink* GetLinkB() { return m_linkB; }
  // The one place that decides where all the forwarding operations go; overriding it redirects
  // every operation the class has not overridden itself. It calls the virtual GetLinkA rather than
  // reading m_linkA, so an override of GetLinkA is honoured here too. It runs again for each
  // forwarded call, so an override should be cheap and have no side effects.
  virtual IOptionsLink* GetPrimaryDelegate() { return GetLinkA(); }
  // The pattern the other operations repeat. Take three objects where the first links to the
  // second and the second to the third, and only the third overrides Op3, returning 7: the first
  // asks the second, the second asks the third, and 7 comes back through both. If the second had
  // no link, the caller would get 0 instead.
  virtual LinkResult Op3() {
    // The delegate is fetched once and kept in a local, so the pointer tested for null is the very
    // one that is called. Calling the getter twice would run an override twice, and it could give
    // a different answer the second time.
    IOptionsLink* d = GetPrimaryDelegate();
    // The call through d is virtual, so the delegate's own override runs if it has one; otherwise
    // its copy of this forwarder goes one step further. A 0 is ambiguous to the caller: it means
    // either that the chain ended without an answer or that some object really answered 0.
    return d ? d->Op3() : 0;
  }
  virtual LinkResult Op4() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op4() : 0;
  }
  virtual LinkResult Op5() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op5() : 0;
  }
  virtual LinkResult Op6() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op6() : 0;
  }
  // Operation numbers are local to each link interface: IFcsPositionLink and IGenericLink21 have
  // an Op7 of their own that has nothing to do with this one. In a class deriving from several
  // interfaces, a single Op7() overrides every inherited virtual Op7 with the same parameter list,
  // so it would then answer for more than one link.
  virtual LinkResult Op7() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op7() : 0;
  }
  virtual LinkResult Op8() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op8() : 0;
  }
  virtual LinkResult Op9() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op9() : 0;
  }
  virtual LinkResult Op10() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op10() : 0;
  }
  virtual LinkResult Op11() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op11() : 0;
  }
  virtual LinkResult Op12() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op12() : 0;
  }
  // Forwarding is decided for each operation, not for each object. A class may answer Op13 itself
  // and leave Op14 to its delegate, so two neighbouring options can be answered by different
  // objects in the same chain.
  virtual LinkResult Op13() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op13() : 0;
  }
  virtual LinkResult Op14() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op14() : 0;
  }
  virtual LinkResult Op15() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op15() : 0;
  }
  virtual LinkResult Op16() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op16() : 0;
  }
  virtual LinkResult Op17() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op17() : 0;
  }
  virtual LinkResult Op18() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op18() : 0;
  }
  virtual LinkResult Op19() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op19() : 0;
  }
  virtual LinkResult Op20() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op20() : 0;
  }
  // An override can still make use of the chain: calling IOptionsLink::Op21() by its qualified
  // name runs this body and so asks the delegate. A plain Op21() inside the override would call
  // the override itself again.
  virtual LinkResult Op21() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op21() : 0;
  }
  virtual LinkResult Op22() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op22() : 0;
  }
  virtual LinkResult Op23() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op23() : 0;
  }
  virtual LinkResult Op24() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op24() : 0;
  }
  virtual LinkResult Op25() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op25() : 0;
  }
  virtual LinkResult Op26() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op26() : 0;
  }
  virtual LinkResult Op27() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op27() : 0;
  }
  virtual LinkResult Op28() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op28() : 0;
  }
  virtual LinkResult Op29() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op29() : 0;
  }
  virtual LinkResult Op30() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op30() : 0;
  }
  virtual LinkResult Op31() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op31() : 0;
  }
  virtual LinkResult Op32() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op32() : 0;
  }
  virtual LinkResult Op33() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op33() : 0;
  }
  virtual LinkResult Op34() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op34() : 0;
  }
  // Links must not form a ring for an operation that nobody in the ring overrides. If X delegates
  // to Y and Y back to X, Op35 would bounce between them, adding a stack frame at each step,
  // because there is no visited mark or depth limit. One override anywhere in the ring is enough
  // to end it for that operation.
  virtual LinkResult Op35() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op35() : 0;
  }
  virtual LinkResult Op36() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op36() : 0;
  }
  virtual LinkResult Op37() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op37() : 0;
  }
  virtual LinkResult Op38() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op38() : 0;
  }
  virtual LinkResult Op39() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op39() : 0;
  }
  virtual LinkResult Op40() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op40() : 0;
  }
  virtual LinkResult Op41() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op41() : 0;
  }
  virtual LinkResult Op42() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op42() : 0;
  }
  virtual LinkResult Op43() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op43() : 0;
  }
  virtual LinkResult Op44() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op44() : 0;
  }
  virtual LinkResult Op45() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op45() : 0;
  }
  virtual LinkResult Op46() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op46() : 0;
  }
  virtual LinkResult Op47() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op47() : 0;
  }
  virtual LinkResult Op48() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op48() : 0;
  }
  virtual LinkResult Op49() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op49() : 0;
  }
  virtual LinkResult Op50() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op50() : 0;
  }
  virtual LinkResult Op51() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op51() : 0;
  }
  virtual LinkResult Op52() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op52() : 0;
  }
  virtual LinkResult Op53() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op53() : 0;
  }
  virtual LinkResult Op54() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op54() : 0;
  }
  // Called from a constructor, a virtual function reaches only the overrides of classes already
  // under construction, not those of a more derived class. With the links still null at that
  // stage, such a call falls through to this body and gives 0, so options should be asked for
  // after the object is complete and linked.
  virtual LinkResult Op55() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op55() : 0;
  }
  virtual LinkResult Op56() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op56() : 0;
  }
  virtual LinkResult Op57() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op57() : 0;
  }
  virtual LinkResult Op58() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op58() : 0;
  }
  virtual LinkResult Op59() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op59() : 0;
  }
  virtual LinkResult Op60() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op60() : 0;
  }
  virtual LinkResult Op61() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op61() : 0;
  }
  virtual LinkResult Op62() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op62() : 0;
  }
  virtual LinkResult Op63() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op63() : 0;
  }
  virtual LinkResult Op64() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op64() : 0;
  }
  virtual LinkResult Op65() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op65() : 0;
  }
  virtual LinkResult Op66() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op66() : 0;
  }
  virtual LinkResult Op67() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op67() : 0;
  }
  virtual LinkResult Op68() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op68() : 0;
  }
  virtual LinkResult Op69() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op69() : 0;
  }
  virtual LinkResult Op70() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op70() : 0;
  }
  virtual LinkResult Op71() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op71() : 0;
  }
  virtual LinkResult Op72() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op72() : 0;
  }
  virtual LinkResult Op73() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op73() : 0;
  }
  // Last of the opening run without arguments, Op3 to Op74, which is 72 operations. For these the
  // caller's only input is the choice of operation, and the only thing the interface hands back is
  // the return value.
  virtual LinkResult Op74() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op74() : 0;
  }
  // First operation with an argument. The word is passed on exactly as received; the objects in
  // between neither read nor convert it. If it carries a pointer, the target has to stay valid
  // until the answering object returns. When there is no delegate the word is simply dropped, so a
  // caller expecting something to be written through it should set a default first.
  virtual LinkResult Op75(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op75(a1) : 0;
  }
  virtual LinkResult Op76(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op76(a1) : 0;
  }
  // Takes no argument although its neighbours Op76 and Op78 take one, so the parameter list has to
  // be checked operation by operation. An override declared with a LinkWord here would be a new
  // function that hides this one: calls through IOptionsLink would still be forwarded. Marking
  // overrides with the override keyword turns that slip into a compile error.
  virtual LinkResult Op77() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op77() : 0;
  }
  virtual LinkResult Op78(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op78(a1) : 0;
  }
  virtual LinkResult Op79(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op79(a1) : 0;
  }
  // No delegate is remembered from one call to the next. If m_linkA points to X during one Op80
  // and is then set to Y, the next Op80 goes to Y, with nothing to refresh or reset in between.
  virtual LinkResult Op80() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op80() : 0;
  }
  virtual LinkResult Op81() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op81() : 0;
  }
  virtual LinkResult Op82() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op82() : 0;
  }
  virtual LinkResult Op83() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op83() : 0;
  }
  virtual LinkResult Op84() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op84() : 0;
  }
  virtual LinkResult Op85() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op85() : 0;
  }
  virtual LinkResult Op86(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op86(a1) : 0;
  }
  virtual LinkResult Op87(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op87(a1) : 0;
  }
  virtual LinkResult Op88(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op88(a1) : 0;
  }
  // Both words keep their order on every hop: a call with 5 and 9 reaches the answering object as
  // a1 = 5 and a2 = 9. As the two have the same type, the compiler would accept them swapped, so
  // the order has to be watched in overrides and callers.
  virtual LinkResult Op89(LinkWord a1, LinkWord a2) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op89(a1, a2) : 0;
  }
  virtual LinkResult Op90() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op90() : 0;
  }
  virtual LinkResult Op91() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op91() : 0;
  }
  virtual LinkResult Op92() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op92() : 0;
  }
  virtual LinkResult Op93() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op93() : 0;
  }
  virtual LinkResult Op94() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op94() : 0;
  }
  virtual LinkResult Op95() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op95() : 0;
  }
  virtual LinkResult Op96() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op96() : 0;
  }
  virtual LinkResult Op97() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op97() : 0;
  }
  virtual LinkResult Op98() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op98() : 0;
  }
  virtual LinkResult Op99() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op99() : 0;
  }
  virtual LinkResult Op100() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op100() : 0;
  }
  virtual LinkResult Op101() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op101() : 0;
  }
  virtual LinkResult Op102() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op102() : 0;
  }
  // Op103 to Op105 take one word each, between the argument-free run Op90 to Op102 and the
  // two-word Op106. The shape changes three times within a few operations here, which makes this
  // stretch easy to get wrong when overrides are written in bulk.
  virtual LinkResult Op103(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op103(a1) : 0;
  }
  virtual LinkResult Op104(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op104(a1) : 0;
  }
  virtual LinkResult Op105(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op105(a1) : 0;
  }
  // The signature does not tell whether the two words are separate values or belong together.
  // StageToImage in IFcsPositionLink passes each double as two words, low word first, so a pair
  // may be one value in this family of links. Read the answering override before changing either
  // word on its own.
  virtual LinkResult Op106(LinkWord a1, LinkWord a2) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op106(a1, a2) : 0;
  }
  // Starts an argument-free run of 42 operations that ends with Op148.
  virtual LinkResult Op107() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op107() : 0;
  }
  virtual LinkResult Op108() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op108() : 0;
  }
  virtual LinkResult Op109() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op109() : 0;
  }
  virtual LinkResult Op110() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op110() : 0;
  }
  virtual LinkResult Op111() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op111() : 0;
  }
  virtual LinkResult Op112() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op112() : 0;
  }
  virtual LinkResult Op113() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op113() : 0;
  }
  // Each hop costs up to three virtual calls: GetPrimaryDelegate, the default GetLinkA inside it,
  // and the operation on the delegate. A request that is answered three hops away therefore makes
  // nine, with the forwarders' frames nested on the stack. In a tight loop it pays to fetch an
  // option once and keep the value.
  virtual LinkResult Op114() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op114() : 0;
  }
  virtual LinkResult Op115() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op115() : 0;
  }
  virtual LinkResult Op116() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op116() : 0;
  }
  virtual LinkResult Op117() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op117() : 0;
  }
  virtual LinkResult Op118() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op118() : 0;
  }
  virtual LinkResult Op119() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op119() : 0;
  }
  virtual LinkResult Op120() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op120() : 0;
  }
  virtual LinkResult Op121() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op121() : 0;
  }
  virtual LinkResult Op122() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op122() : 0;
  }
  virtual LinkResult Op123() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op123() : 0;
  }
  virtual LinkResult Op124() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op124() : 0;
  }
  virtual LinkResult Op125() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op125() : 0;
  }
  virtual LinkResult Op126() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op126() : 0;
  }
  virtual LinkResult Op127() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op127() : 0;
  }
  // The operations are not const, even where one only reads a value, so they need a non-const
  // pointer or reference. An override has to leave const off as well: Op128() const is a different
  // signature and would not take this one's place.
  virtual LinkResult Op128() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op128() : 0;
  }
  virtual LinkResult Op129() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op129() : 0;
  }
  virtual LinkResult Op130() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op130() : 0;
  }
  virtual LinkResult Op131() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op131() : 0;
  }
  virtual LinkResult Op132() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op132() : 0;
  }
  virtual LinkResult Op133() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op133() : 0;
  }
  virtual LinkResult Op134() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op134() : 0;
  }
  virtual LinkResult Op135() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op135() : 0;
  }
  virtual LinkResult Op136() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op136() : 0;
  }
  virtual LinkResult Op137() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op137() : 0;
  }
  // There is no try block on the way, so an exception thrown by the answering object unwinds
  // through every forwarder back to the first caller. It is not turned into the 0 that stands for
  // a missing delegate.
  virtual LinkResult Op138() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op138() : 0;
  }
  virtual LinkResult Op139() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op139() : 0;
  }
  virtual LinkResult Op140() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op140() : 0;
  }
  virtual LinkResult Op141() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op141() : 0;
  }
  virtual LinkResult Op142() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op142() : 0;
  }
  virtual LinkResult Op143() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op143() : 0;
  }
  virtual LinkResult Op144() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op144() : 0;
  }
  virtual LinkResult Op145() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op145() : 0;
  }
  virtual LinkResult Op146() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op146() : 0;
  }
  virtual LinkResult Op147() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op147() : 0;
  }
  virtual LinkResult Op148() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op148() : 0;
  }
  // Starts the longest uniform run: the 132 operations from Op149 to Op280 each take one word.
  // With identical signatures, only the number tells them apart. A forwarder that called the
  // delegate's Op150 from Op149 would compile and quietly reach another option, so the number in
  // the name and the one in the call have to agree.
  virtual LinkResult Op149(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op149(a1) : 0;
  }
  virtual LinkResult Op150(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op150(a1) : 0;
  }
  virtual LinkResult Op151(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op151(a1) : 0;
  }
  virtual LinkResult Op152(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op152(a1) : 0;
  }
  virtual LinkResult Op153(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op153(a1) : 0;
  }
  virtual LinkResult Op154(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op154(a1) : 0;
  }
  virtual LinkResult Op155(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op155(a1) : 0;
  }
  virtual LinkResult Op156(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op156(a1) : 0;
  }
  virtual LinkResult Op157(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op157(a1) : 0;
  }
  virtual LinkResult Op158(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op158(a1) : 0;
  }
  virtual LinkResult Op159(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op159(a1) : 0;
  }
  virtual LinkResult Op160(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op160(a1) : 0;
  }
  virtual LinkResult Op161(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op161(a1) : 0;
  }
  virtual LinkResult Op162(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op162(a1) : 0;
  }
  virtual LinkResult Op163(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op163(a1) : 0;
  }
  virtual LinkResult Op164(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op164(a1) : 0;
  }
  virtual LinkResult Op165(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op165(a1) : 0;
  }
  virtual LinkResult Op166(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op166(a1) : 0;
  }
  virtual LinkResult Op167(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op167(a1) : 0;
  }
  virtual LinkResult Op168(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op168(a1) : 0;
  }
  virtual LinkResult Op169(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op169(a1) : 0;
  }
  virtual LinkResult Op170(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op170(a1) : 0;
  }
  virtual LinkResult Op171(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op171(a1) : 0;
  }
  virtual LinkResult Op172(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op172(a1) : 0;
  }
  virtual LinkResult Op173(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op173(a1) : 0;
  }
  // An override that keeps the value for itself ends the request there: objects further along the
  // chain do not hear of it. If they need it too, the override has to pass the word on, for
  // example through IOptionsLink::Op174(a1).
  virtual LinkResult Op174(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op174(a1) : 0;
  }
  virtual LinkResult Op175(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op175(a1) : 0;
  }
  virtual LinkResult Op176(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op176(a1) : 0;
  }
  virtual LinkResult Op177(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op177(a1) : 0;
  }
  virtual LinkResult Op178(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op178(a1) : 0;
  }
  virtual LinkResult Op179(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op179(a1) : 0;
  }
  virtual LinkResult Op180(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op180(a1) : 0;
  }
  virtual LinkResult Op181(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op181(a1) : 0;
  }
  virtual LinkResult Op182(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op182(a1) : 0;
  }
  virtual LinkResult Op183(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op183(a1) : 0;
  }
  virtual LinkResult Op184(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op184(a1) : 0;
  }
  virtual LinkResult Op185(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op185(a1) : 0;
  }
  virtual LinkResult Op186(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op186(a1) : 0;
  }
  virtual LinkResult Op187(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op187(a1) : 0;
  }
  virtual LinkResult Op188(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op188(a1) : 0;
  }
  virtual LinkResult Op189(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op189(a1) : 0;
  }
  virtual LinkResult Op190(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op190(a1) : 0;
  }
  virtual LinkResult Op191(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op191(a1) : 0;
  }
  virtual LinkResult Op192(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op192(a1) : 0;
  }
  virtual LinkResult Op193(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op193(a1) : 0;
  }
  virtual LinkResult Op194(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op194(a1) : 0;
  }
  virtual LinkResult Op195(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op195(a1) : 0;
  }
  virtual LinkResult Op196(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op196(a1) : 0;
  }
  virtual LinkResult Op197(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op197(a1) : 0;
  }
  virtual LinkResult Op198(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op198(a1) : 0;
  }
  virtual LinkResult Op199(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op199(a1) : 0;
  }
  // Callers reach an operation by its position in the virtual table. With one pointer per entry,
  // position 200 lies 800 bytes in on a 32-bit build and 1600 on a 64-bit one. Inserting or
  // removing a virtual function above shifts this entry and all later ones, so every module using
  // the interface must be rebuilt against the same declaration.
  virtual LinkResult Op200(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op200(a1) : 0;
  }
  virtual LinkResult Op201(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op201(a1) : 0;
  }
  virtual LinkResult Op202(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op202(a1) : 0;
  }
  virtual LinkResult Op203(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op203(a1) : 0;
  }
  virtual LinkResult Op204(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op204(a1) : 0;
  }
  virtual LinkResult Op205(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op205(a1) : 0;
  }
  virtual LinkResult Op206(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op206(a1) : 0;
  }
  virtual LinkResult Op207(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op207(a1) : 0;
  }
  virtual LinkResult Op208(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op208(a1) : 0;
  }
  virtual LinkResult Op209(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op209(a1) : 0;
  }
  virtual LinkResult Op210(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op210(a1) : 0;
  }
  virtual LinkResult Op211(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op211(a1) : 0;
  }
  virtual LinkResult Op212(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op212(a1) : 0;
  }
  virtual LinkResult Op213(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op213(a1) : 0;
  }
  virtual LinkResult Op214(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op214(a1) : 0;
  }
  virtual LinkResult Op215(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op215(a1) : 0;
  }
  virtual LinkResult Op216(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op216(a1) : 0;
  }
  virtual LinkResult Op217(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op217(a1) : 0;
  }
  virtual LinkResult Op218(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op218(a1) : 0;
  }
  virtual LinkResult Op219(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op219(a1) : 0;
  }
  virtual LinkResult Op220(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op220(a1) : 0;
  }
  virtual LinkResult Op221(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op221(a1) : 0;
  }
  virtual LinkResult Op222(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op222(a1) : 0;
  }
  virtual LinkResult Op223(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op223(a1) : 0;
  }
  virtual LinkResult Op224(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op224(a1) : 0;
  }
  // Adding a second function of the same name with other parameters is not harmless for the
  // numbering: some compilers, Visual C++ among them, place overloads next to each other in the
  // table whatever their place in the source. A new operation should get a name of its own.
  virtual LinkResult Op225(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op225(a1) : 0;
  }
  virtual LinkResult Op226(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op226(a1) : 0;
  }
  virtual LinkResult Op227(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op227(a1) : 0;
  }
  virtual LinkResult Op228(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op228(a1) : 0;
  }
  virtual LinkResult Op229(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op229(a1) : 0;
  }
  virtual LinkResult Op230(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op230(a1) : 0;
  }
  virtual LinkResult Op231(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op231(a1) : 0;
  }
  virtual LinkResult Op232(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op232(a1) : 0;
  }
  virtual LinkResult Op233(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op233(a1) : 0;
  }
  virtual LinkResult Op234(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op234(a1) : 0;
  }
  virtual LinkResult Op235(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op235(a1) : 0;
  }
  virtual LinkResult Op236(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op236(a1) : 0;
  }
  virtual LinkResult Op237(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op237(a1) : 0;
  }
  virtual LinkResult Op238(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op238(a1) : 0;
  }
  virtual LinkResult Op239(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op239(a1) : 0;
  }
  virtual LinkResult Op240(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op240(a1) : 0;
  }
  virtual LinkResult Op241(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op241(a1) : 0;
  }
  virtual LinkResult Op242(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op242(a1) : 0;
  }
  virtual LinkResult Op243(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op243(a1) : 0;
  }
  virtual LinkResult Op244(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op244(a1) : 0;
  }
  virtual LinkResult Op245(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op245(a1) : 0;
  }
  virtual LinkResult Op246(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op246(a1) : 0;
  }
  virtual LinkResult Op247(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op247(a1) : 0;
  }
  virtual LinkResult Op248(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op248(a1) : 0;
  }
  virtual LinkResult Op249(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op249(a1) : 0;
  }
  // d points to the IOptionsLink part of the delegate, which need not be at the start of the
  // object when its class has several bases. A link should be assigned through the normal implicit
  // conversion, which adjusts the address; a raw cast through an integer or void pointer skips
  // that step, and the call would go through the wrong table.
  virtual LinkResult Op250(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op250(a1) : 0;
  }
  virtual LinkResult Op251(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op251(a1) : 0;
  }
  virtual LinkResult Op252(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op252(a1) : 0;
  }
  virtual LinkResult Op253(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op253(a1) : 0;
  }
  virtual LinkResult Op254(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op254(a1) : 0;
  }
  virtual LinkResult Op255(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op255(a1) : 0;
  }
  virtual LinkResult Op256(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op256(a1) : 0;
  }
  virtual LinkResult Op257(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op257(a1) : 0;
  }
  virtual LinkResult Op258(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op258(a1) : 0;
  }
  virtual LinkResult Op259(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op259(a1) : 0;
  }
  virtual LinkResult Op260(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op260(a1) : 0;
  }
  virtual LinkResult Op261(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op261(a1) : 0;
  }
  virtual LinkResult Op262(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op262(a1) : 0;
  }
  virtual LinkResult Op263(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op263(a1) : 0;
  }
  virtual LinkResult Op264(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op264(a1) : 0;
  }
  virtual LinkResult Op265(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op265(a1) : 0;
  }
  virtual LinkResult Op266(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op266(a1) : 0;
  }
  virtual LinkResult Op267(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op267(a1) : 0;
  }
  virtual LinkResult Op268(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op268(a1) : 0;
  }
  virtual LinkResult Op269(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op269(a1) : 0;
  }
  virtual LinkResult Op270(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op270(a1) : 0;
  }
  virtual LinkResult Op271(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op271(a1) : 0;
  }
  virtual LinkResult Op272(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op272(a1) : 0;
  }
  virtual LinkResult Op273(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op273(a1) : 0;
  }
  virtual LinkResult Op274(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op274(a1) : 0;
  }
  virtual LinkResult Op275(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op275(a1) : 0;
  }
  virtual LinkResult Op276(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op276(a1) : 0;
  }
  virtual LinkResult Op277(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op277(a1) : 0;
  }
  virtual LinkResult Op278(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op278(a1) : 0;
  }
  virtual LinkResult Op279(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op279(a1) : 0;
  }
  // Last of the one-word run. Counting Op75, Op76, Op78, Op79, Op86 to Op88 and Op103 to Op105 as
  // well, 142 operations take a single word.
  virtual LinkResult Op280(LinkWord a1) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op280(a1) : 0;
  }
  // First of four two-word operations in a row, Op281 to Op284. Together with Op89 and Op106 they
  // are the only six that take two arguments; none takes more.
  virtual LinkResult Op281(LinkWord a1, LinkWord a2) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op281(a1, a2) : 0;
  }
  virtual LinkResult Op282(LinkWord a1, LinkWord a2) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op282(a1, a2) : 0;
  }
  virtual LinkResult Op283(LinkWord a1, LinkWord a2) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op283(a1, a2) : 0;
  }
  virtual LinkResult Op284(LinkWord a1, LinkWord a2) {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op284(a1, a2) : 0;
  }
  // Holds the last position, 285, which is kSlotCount - 1, and goes back to taking no argument. A
  // further operation belongs after this one, as Op286 with the count raised to 287, since
  // appending leaves the positions of the existing operations as they are.
  virtual LinkResult Op285() {
    IOptionsLink* d = GetPrimaryDelegate();
    return d ? d->Op285() : 0;
  }

  // Where requests go by default; null, the starting value, makes this object the end of its
  // chain. The pointer is not owned: it is neither deleted nor counted here, so whoever sets it
  // must keep the target alive or reset the field to null before the target goes away.
  IOptionsLink* m_linkA = nullptr;
  // The second neighbour, read only by GetLinkB and likewise not owned. The implicit copy
  // operations copy both link pointers, so a copied object forwards to the same neighbours as its
  // source until its links are set anew.
  IOptionsLink* m_linkB = nullptr;

 protected:
  // Protected and not virtual: code outside the class hierarchy cannot delete an object through an
  // IOptionsLink pointer, which would otherwise skip the derived destructor, nor create a bare
  // IOptionsLink variable. Lifetime is managed through the concrete class. Making it virtual would
  // also add to the virtual table and upset the count of 286.
  ~IOptionsLink() = default;
};
