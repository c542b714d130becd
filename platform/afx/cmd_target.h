#pragma once
// The base of objects that receive commands: the root of the message tables, and the
// routing of commands (menu items, control notifications) to the table entries.

#include "platform/afx/msg_map.h"
#include "platform/afx/object.h"

// Filled by OnCmdMsg instead of calling the handler, when a caller only asks who would
// handle a command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Routes command nID with notification nCode to the entry of this object's tables.
    // The high word of nCode names the message (0: WM_COMMAND; WM_NOTIFY, whose pExtra is
    // an AFX_NOTIFY; or a reflected message, WM_REFLECT_BASE + ...), the low word the code.
    // TRUE when an entry took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
