/*
 * Finds the handler for a message by walking an object's chain of maps, and runs command handlers
 * through that same search.
 */
#include "platform/MessageMap.h"

const MessageMap CCmdTarget::messageMap = {nullptr, nullptr};

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    // Entries for other messages hold zeros in these fields, so their code and id are not
    // compared.
    const bool bMatchesIds = nMessage == WM_COMMAND || nMessage == WM_NOTIFY;
    for (const MessageMap* pMap = GetMessageMap(); pMap != nullptr; pMap = pMap->pBaseMap)
    {
        // The root's map has null entries, so the pointer is tested before it is read.
        for (const MessageMapEntry* pEntry = pMap->pEntries; pEntry && pEntry->pfnThunk; ++pEntry)
        {
            if (pEntry->nMessage != nMessage)
                continue;
            if (bMatchesIds && (pEntry->nCode != nCode || pEntry->nID != nID))
                continue;
            return pEntry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, UINT nCode)
{
    const MessageMapEntry* pEntry = FindMessageEntry(WM_COMMAND, nCode, nID);
    if (pEntry == nullptr)
        return FALSE;
    pEntry->pfnThunk(this, MAKEWPARAM(nID, nCode), 0);
    return TRUE;
}
