#pragma once
// The changes a placing screen (sponsors, ground hoardings) made, newest
// last, kept to be taken back one at a time; the screen's undo and undo-all
// buttons show while there is a change to take back.
#include "screens/SponsorScreenParts.h"

#include <cstddef>
#include <optional>
#include <vector>

class CXClient;

namespace sponsor_parts {

template <class ENTRY>
class UndoHistory {
public:
    UndoHistory(CXClient& client, const BottomButtons& buttons) : m_pClient(&client), m_Buttons(buttons) {}

    // A change kept; the buttons show.
    void Record(const ENTRY& entry)
    {
        m_Entries.push_back(entry);
        ShowUndoButtons(*m_pClient, m_Buttons, true);
    }

    // Every change forgotten; the buttons are wiped off the screen.
    void Clear()
    {
        m_Entries.clear();
        ShowUndoButtons(*m_pClient, m_Buttons, false);
    }

    // Every change forgotten while the screen has no buttons (it is opening
    // or closing).
    void Forget() { m_Entries.clear(); }

    // The newest change taken off; the buttons go with the last one. None
    // when there is nothing to undo.
    std::optional<ENTRY> TakeLast()
    {
        if (m_Entries.empty())
            return std::nullopt;
        const ENTRY entry = m_Entries.back();
        m_Entries.pop_back();
        if (m_Entries.empty())
            ShowUndoButtons(*m_pClient, m_Buttons, false);
        return entry;
    }

    bool IsEmpty() const { return m_Entries.empty(); }
    size_t Count() const { return m_Entries.size(); }

private:
    CXClient* m_pClient;
    BottomButtons m_Buttons;
    std::vector<ENTRY> m_Entries;
};

}  // namespace sponsor_parts
