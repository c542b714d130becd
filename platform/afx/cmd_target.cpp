/*
 * Routes a command to its handler: OnCmdMsg splits nCode into message and code, looks them up with
 * the ID in the object's chain of message maps, and calls the entry's function as its signature
 * demands. The virtual GetMessageMap picks the map where the search starts.
 */
#include "platform/afx/cmd_target.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace kavo::afx {

// An object's own map is searched before its base maps, and the first match wins. ID 105 matches
// an entry whose range is 100 to 110.
const AFX_MSGMAP_ENTRY* findMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != Sig::End; ++e)
            if (e->nMessage == message && e->nCode == code && e->nID <= id && id <= e->nLastID)
                return e;
    return nullptr;
}

} // namespace kavo::afx

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, kavo::afx::Sig::End, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    using kavo::afx::Sig;
    // For example, 0x004E0005 gives message 0x004E (WM_NOTIFY) and code 5, while 0 gives
    // WM_COMMAND and code 0.
    UINT message = HIWORD(UINT(nCode)) ? HIWORD(UINT(nCode)) : WM_COMMAND;
    UINT code = LOWORD(UINT(nCode));
    const AFX_MSGMAP_ENTRY* e = kavo::afx::findMessageEntry(GetMessageMap(), message, code, nID);
    if (!e)
        return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = e->pfn;
        return TRUE;
    }
    switch (e->nSig) {
    case Sig::Void:
        kavo::afx::callPmsg<void>(this, e->pfn);
        return TRUE;
    case Sig::BoolVoid:
        // The handler's own answer is returned, so it can decline the command with FALSE.
        return kavo::afx::callPmsg<BOOL>(this, e->pfn);
    case Sig::CommandRange:
        kavo::afx::callPmsg<void, UINT>(this, e->pfn, nID);
        return TRUE;
    case Sig::Notify: {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        if (!notify)
            return FALSE;
        kavo::afx::callPmsg<void, NMHDR*, LRESULT*>(this, e->pfn, notify->pNMHDR, notify->pResult);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
