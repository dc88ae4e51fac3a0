/*
 * Lists the members of the interface objects' dispatch interface once, as a macro list, and hands
 * that list to YREL_DISPINTERFACE together with the interface's GUID. Code that needs the members
 * in another form can run the same list through a macro of its own, so names, DISPIDs and
 * signatures stay in one place. A caller picks an object by name or position, sends it command
 * strings and gets a yes/no result, with the answer text in a separate by-reference argument.
 */
#pragma once
// The automation interface of the interface objects and of their collection
// (coclass Interfaces). Count, existence, items and the reboot of all answer
// for the whole process's registry, whichever object is asked. DISPIDs are
// positional and a contract; yes/no answers are I2 holding 0 or 1.
#include "platform/com/DispatchInterface.h"

// A property that is read and written takes two entries under one DISPID, so 30 DISPIDs make 32
// entries and TraceGet, the 28th entry, has DISPID 26: read the number, don't count lines. The
// waiting sends differ in what the caller sets: nothing, a timeout in milliseconds (2000 for two
// seconds), a character code, or both. In bSendCmdWait4AnswerCT the character precedes the
// timeout; both are integers, so a swapped pair still converts. Put no // comment between entries:
// the backslashes join the lines first, and it would swallow the rest of the list.
#define IINTERFACES_MEMBERS(M)                                                                            \
  M(METHOD, 1, lCount, (RETVAL LONG * count))                                                             \
  M(METHOD, 2, bExists, (BSTR strName, RETVAL SHORT * exists))                                            \
  M(METHOD, 3, pItem, (VARIANT NameOrPosition, RETVAL IDispatch * *item))                                 \
  M(METHOD, 4, bRebootAll, (RETVAL SHORT * result))                                                       \
  M(METHOD, 5, lGetLastErrorCode, (RETVAL LONG * code))                                                   \
  M(METHOD, 6, HideErrorMessages, (SHORT bHide))                                                          \
  M(METHOD, 7, strName, (RETVAL BSTR * name))                                                             \
  M(METHOD, 8, strStatus, (RETVAL BSTR * status))                                                         \
  M(METHOD, 9, lStatus, (RETVAL LONG * status))                                                           \
  M(METHOD, 10, strSummary, (RETVAL BSTR * summary))                                                      \
  M(METHOD, 11, bReboot, (RETVAL SHORT * result))                                                         \
  M(METHOD, 12, bSendCmd, (BSTR pstrCmd, RETVAL SHORT * result))                                          \
  M(METHOD, 13, bSendCmdWait4Answer, (BSTR pstrCmd, BSTR * pstrAnswer, RETVAL SHORT * result))            \
  M(METHOD, 14, strFirmwareVersion, (RETVAL BSTR * version))                                              \
  M(METHOD, 15, Reset, (RETVAL SHORT * result))                                                           \
  M(METHOD, 16, bSendCmdWait4AnswerTout, (BSTR pstrCmd, BSTR * pstrAnswer, LONG lToutms, RETVAL SHORT * result)) \
  M(METHOD, 17, SuspendUpdate, ())                                                                        \
  M(METHOD, 18, ResumeUpdate, ())                                                                         \
  M(METHOD, 19, bSendCmdWait4AnswerToChar, (BSTR pstrCmd, BSTR * pstrAnswer, SHORT Char, RETVAL SHORT * result)) \
  M(METHOD, 20, strKind, (RETVAL BSTR * kind))                                                            \
  M(METHOD, 21, strAddress, (RETVAL BSTR * address))                                                      \
  M(METHOD, 22, SetCanTraceMode, (LONG lMode))                                                            \
  M(METHOD, 23, GetCanTraceMode, (RETVAL LONG * mode))                                                    \
  M(PROPGET, 24, bEnableReadEb, (RETVAL SHORT * enabled))                                                 \
  M(PROPPUT, 24, bEnableReadEb, (SHORT enabled))                                                          \
  M(PROPGET, 25, lTraceFlags, (RETVAL LONG * flags))                                                      \
  M(PROPPUT, 25, lTraceFlags, (LONG flags))                                                               \
  M(METHOD, 26, TraceGet, (RETVAL BSTR * text))                                                           \
  M(METHOD, 27, bTraceNode, (BSTR strNodeAddr, RETVAL SHORT * result))                                    \
  M(METHOD, 28, strControl, (RETVAL BSTR * control))                                                      \
  M(METHOD, 29, PurgeReceiveQueue, ())                                                                    \
  M(METHOD, 30, bSendCmdWait4AnswerCT,                                                                    \
    (BSTR pstrCmd, BSTR * pstrAnswer, SHORT Char, LONG lToutms, RETVAL SHORT * result))
// The GUID parts are one 32-bit, two 16-bit and eight 8-bit values, in registry form
// {2D6C51A8-7E43-4B19-8F3A-51C09E2764B3}. An interface copied from this one needs a new GUID,
// since QueryInterface tells interfaces apart by nothing else.
YREL_DISPINTERFACE(IInterfaces, IINTERFACES_MEMBERS, 0x2D6C51A8, 0x7E43, 0x4B19, 0x8F, 0x3A, 0x51, 0xC0, 0x9E, 0x27,
                   0x64, 0xB3);
