#include "message_map.h"

UINT CommandOf(WPARAM wParam, LPARAM lParam)
{
    // The high word says where the command came from: 0 a menu or a
    // button's click (BN_CLICKED), 1 an accelerator; only controls send a handle.
    const auto id = static_cast<UINT>(wParam & 0xFFFF);
    const auto code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    const bool fromMenuOrAccelerator = lParam == 0 && code <= 1;
    const bool clicked = lParam != 0 && code == 0;
    return fromMenuOrAccelerator || clicked ? id : 0;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, entries};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

bool CCmdTarget::OnCmdMsg(UINT message, UINT id)
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->handler; ++entry) {
            if (entry->message == message && entry->id == id) {
                (this->*entry->handler)();
                return true;
            }
        }
    }
    return false;
}
