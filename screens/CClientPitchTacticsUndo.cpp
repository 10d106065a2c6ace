// Undoing the board's steps one group at a time, copying and pasting the
// selected players' places, and the roles the base points give.
#include "screens/CClientPitchTactics.h"

#include "screens/PitchTacticsLook.h"

#include "world/humans/CSaveGame.h"
#include "xframework/CXButton.h"

#include <algorithm>

using namespace pitch_tactics_look;

using B = CPitchTacticsBoard;

// Call this before the change is made: nOld, the current formation and, for UNDO_PATH, a full copy
// of the routine are taken as they stand now. bGroup marks the first record of a step; further
// records of the same step pass false.
void CClientPitchTactics::PushUndo(uint8_t byKind, uint8_t byIndex, int32_t nOld, bool bGroup, int nEntry, int nSet)
{
    UNDORECORD record;
    record.byKind = byKind;
    record.byGroup = bGroup ? 1 : 0;
    record.byIndex = byIndex;
    record.nOld = nOld;
    record.nEntry = static_cast<int16_t>(nEntry);
    record.bySet = static_cast<uint8_t>(nSet);
    record.pFormation = m_pHuman ? m_pHuman->GetCurrentFormation() : nullptr;
    if (byKind == UNDO_PATH)
        if (const SETPIECEROUTINE* pRoutine = GetCurrentRoutine())
            record.pRoutine = std::make_shared<SETPIECEROUTINE>(*pRoutine);
    m_Undo.push_back(std::move(record));
    UpdateUndoButtons();
}

void CClientPitchTactics::UpdateUndoButtons()
{
    for (uint32_t dwID : {ID_UNDO, ID_UNDO_ALL})
        if (auto* pButton = dynamic_cast<CXButton*>(FindControl(dwID)))
            pButton->Enable(m_Undo.empty());
    if (auto* pPaste = dynamic_cast<CXButton*>(FindControl(ID_PASTE)))
        pPaste->Enable(!m_bCopied);
}

// Pops records from the newest back until one with byGroup set has been undone. Three places
// pasted at once carry the flags 1, 0, 0, so they are undone as 0, 0, 1 and the loop stops there.
// Of the recorded formations, only the custom one is selected again, and only if another is
// current.
void CClientPitchTactics::Undo()
{
    bool bRolesReset = false;
    while (!m_Undo.empty()) {
        const UNDORECORD record = m_Undo.back();
        m_Undo.pop_back();
        // Keeps the index inside the player arrays. The bench cases below clamp byIndex again to
        // kSubstitutes instead of using i.
        const int i = std::clamp<int>(record.byIndex, 0, B::kPlayers - 1);
        switch (record.byKind) {
        case UNDO_MODE:
            DoModeChange(record.nOld, false);
            break;
        case UNDO_BASE:
            m_Board.m_aBase[i] = Unpack(record.nOld);
            // The roles are read only after the whole group is undone. Without that, the next
            // CheckRoleChange would compare with the roles from before the undo and reset the zone
            // places.
            bRolesReset = true;
            break;
        case UNDO_BALL_ZONE:
            m_nBallZone = std::clamp(record.nOld, 0, B::kZones - 1);
            break;
        case UNDO_MARKING:
            m_Board.m_abyMarking[i] = static_cast<uint8_t>(record.nOld);
            break;
        case UNDO_RANGE:
            m_Board.m_anRange[i] = static_cast<int16_t>(record.nOld);
            break;
        case UNDO_POSITION:
            // A negative entry marks a place in a set piece; otherwise the entry and set pick the
            // zone table that was edited, whatever is shown now.
            if (record.nEntry < 0)
                m_Board.m_aSetPiece[i] = Unpack(record.nOld);
            else
                m_Board.m_aZone[std::clamp<int>(record.nEntry, 0, B::kEntries - 1)][record.bySet & 1][i] =
                    Unpack(record.nOld);
            break;
        case UNDO_OPPOSITION:
            ChooseOpposition(record.nOld, false);
            break;
        case UNDO_SET:
            m_nSet = record.nOld & 1;
            if (m_nMode == PITCHTACTICS_MODE_CORNERS)
                LayOutSetPiece();
            break;
        case UNDO_FRONT:
            m_bEditOwnTeam = record.nOld & 1;
            break;
        case UNDO_FREE_KICK:
            // The earlier choice has to be unpacked first, since LayOutSetPiece finds its routine
            // and spot through m_SetPieces.
            m_SetPieces.UnpackFreeKick(record.nOld);
            LayOutSetPiece();
            break;
        case UNDO_CORNER:
            m_SetPieces.UnpackCorner(record.nOld);
            LayOutSetPiece();
            break;
        case UNDO_PATH:
            // Writes the saved copy over the current routine, and is skipped if no routine is
            // current or none was recorded.
            if (SETPIECEROUTINE* pRoutine = GetCurrentRoutine(); pRoutine && record.pRoutine)
                *pRoutine = *record.pRoutine;
            break;
        case UNDO_SUBSTITUTION:
            m_Board.m_aGrid[m_nSide][std::clamp<int>(record.byIndex, 0, B::kSubstitutes - 1)].byReplaced =
                static_cast<uint8_t>(record.nOld);
            break;
        case UNDO_STRIP: {
            // One value holds two things: the top byte is the strip and the low 24 bits the packed
            // bench place. 0x02001234 gives strip 2 and the place packed as 0x001234.
            const int k = std::clamp<int>(record.byIndex, 0, B::kSubstitutes - 1);
            m_Board.m_aGrid[m_nSide][k].byStrip = static_cast<uint8_t>(record.nOld >> 24);
            m_Board.m_aBench[m_nSide][k] = Unpack(record.nOld & 0x00FFFFFF);
            break;
        }
        case UNDO_SWAP: {
            // A swap is its own reverse: byIndex and nOld are the two player slots, and exchanging
            // them once more restores both.
            const int j = std::clamp(record.nOld, 0, B::kPlayers - 1);
            CPlayerDatabase* p = GetTeamPlayer(i);
            SetTeamPlayer(i, GetTeamPlayer(j));
            SetTeamPlayer(j, p);
            break;
        }
        default:
            break;
        }
        // The formation current when the step was made comes back.
        if (m_pHuman && record.pFormation && record.pFormation != m_pHuman->GetCurrentFormation() &&
            record.pFormation == &m_pHuman->GetCustomFormation())
            m_pHuman->SelectFormation(record.pFormation);
        if (record.byGroup)
            break;
    }
    // The roles the restored base points give are the ones to compare with.
    if (bRolesReset)
        m_Board.GetRoles(m_abyRolesBefore.data());
    // In the set piece modes the board and the routine must agree, so places undone on the board
    // are written to the routine as well.
    if (IsSetPieceMode(m_nMode))
        StoreRoutinePositions();
    m_bBoardChanged = true;
    ShowModeControls();
    UpdateUndoButtons();
    DrawTakerBox();
    DrawPlayerPanel();
}

// Keeps one point per player, with (-1, -1) for those not selected. Bit i of m_wSelection stands
// for player i, so a selection of 5 copies players 0 and 2. Copying with nothing selected clears
// m_bCopied and leaves nothing to paste.
void CClientPitchTactics::Copy()
{
    for (int i = 0; i < B::kPlayers; ++i)
        m_aCopy[static_cast<size_t>(i)] = m_wSelection & (1u << i) ? EditedPoint(i) : Pt(-1, -1);
    m_bCopied = m_wSelection != 0;
    UpdateUndoButtons();
}

// Gives each copied player his copied place in the mode now shown, so places can be carried from
// one zone or routine to another.
void CClientPitchTactics::Paste()
{
    if (!m_bCopied)
        return;
    bool bFirst = true;
    for (int i = 0; i < B::kPlayers; ++i) {
        const BOARDPOINT& copied = m_aCopy[static_cast<size_t>(i)];
        BOARDPOINT& target = EditedPoint(i);
        // Players not copied or already in place are skipped, so a paste that moves nobody records
        // no undo step.
        if (copied.x == -1 || copied == target)
            continue;
        // bFirst stays true until a place really changes. It limits this call to once per paste
        // and marks the first record as the start of the group.
        if (bFirst && !IsSetPieceMode(m_nMode))
            MakeCustomOnFirstChange();
        const int nEntry = IsSetPieceMode(m_nMode) ? -1 : CurrentEntry();
        // Recorded before target is overwritten, as Pack must see the old place.
        PushUndo(m_nMode == PITCHTACTICS_MODE_FORMATION ? UNDO_BASE : UNDO_POSITION, static_cast<uint8_t>(i),
                 Pack(target), bFirst, nEntry, OwnSet());
        target = copied;
        bFirst = false;
    }
    if (!bFirst) {
        if (m_nMode == PITCHTACTICS_MODE_FORMATION)
            CheckRoleChange();
        else if (IsSetPieceMode(m_nMode))
            StoreRoutinePositions();
    }
}

// Compares the roles the base points give now with those last remembered. Equal roles leave the
// zone places alone; a difference discards all of them, so small moves that keep the roles cost
// nothing.
void CClientPitchTactics::CheckRoleChange()
{
    std::array<uint8_t, B::kPlayers> roles{};
    m_Board.GetRoles(roles.data());
    if (roles == m_abyRolesBefore)
        return;
    // Remembered at once, so the next call with the same roles returns early and does not reset
    // the zones again.
    m_abyRolesBefore = roles;
    // New roles: every zone place starts again from the base points.
    m_Board.ResetZonesToBase();
    m_bBoardChanged = true;
    if (!m_bRolesMessageShown) {
        // Set before the box opens, so the message comes up once however often the roles change
        // while the flag stays set.
        m_bRolesMessageShown = true;
        ShowGameMessageBox(CGameMessageBox::MODE_OK, MESSAGE_ROLES_CHANGED);
    }
}
