// The set pieces on the board: the corner or free-kick routine shown, the
// lists of saved routines, the taker box and saving and loading set pieces.
#include "screens/CClientPitchTactics.h"

#include "screens/PitchTacticsLook.h"
#include "shell/CTableText.h"

#include "world/people/CPlayerDatabase.h"
#include "platform/DeviceContext.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CTacticsFileManager.h"
#include "xframework/CXComboBox.h"
#include "xframework/DrawingFunctions.h"

#include <algorithm>
#include <cstdio>

using namespace pitch_tactics_look;

using B = CPitchTacticsBoard;

// Runs fill on the combo box dwID with m_bInitialised held false, so code that tests the flag can
// tell a refill from a choice by the user. If the control is missing or is not a combo box, fill
// is never called and the flag stays untouched.
void CClientPitchTactics::RefillChoice(uint32_t dwID, const std::function<void(CXComboBox&)>& fill)
{
    auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(dwID));
    if (!pCombo)
        return;
    // The old value is put back afterwards instead of plain true, so a refill made while the flag
    // is still false does not switch it on early.
    const bool bWasInitialised = m_bInitialised;
    m_bInitialised = false;
    pCombo->StartRefill();
    fill(*pCombo);
    m_bInitialised = bWasInitialised;
}

// Rows are added in the order of the saved list, and LoadSetPieces later takes the row number as
// an index into that same list, so the two orders must stay equal. Every ID except ID_FREE_KICKS
// gets the corner list.
void CClientPitchTactics::FillSetPieceList(uint32_t dwID)
{
    RefillChoice(dwID, [dwID](CXComboBox& combo) {
        const CXList* pList =
            dwID == ID_FREE_KICKS ? CTacticsFileManager::GetFreeKickSets() : CTacticsFileManager::GetCornerSets();
        if (pList)
            for (const SETPIECERECORD* pSet : pList->Items<SETPIECERECORD>())
                combo.AddString(kRowText, "%s", pSet->szName);
        combo.SetAutoRedraw(true);
    });
}

void CClientPitchTactics::FillRoutineList()
{
    RefillChoice(ID_ROUTINE, [this](CXComboBox& combo) {
        // The text counts from one and the item data from zero: routine 0 is shown as "#1" and
        // carries 0.
        for (int i = 0; i < SETPIECE_ROUTINES; ++i)
            combo.SetItemData(combo.AddString(kRowText, "#%d", i + 1), static_cast<uint32_t>(i));
        combo.SetAutoRedraw(true);
        combo.SetCurSel(m_SetPieces.GetRoutine());
    });
}

// Returns null without a human or outside the set piece modes, so callers have to test the result.
// The pointer leads to the routine itself, not a copy: StoreRoutinePositions and Undo write
// through it.
SETPIECEROUTINE* CClientPitchTactics::GetCurrentRoutine() const
{
    if (!m_pHuman || !IsSetPieceMode(m_nMode))
        return nullptr;
    return m_SetPieces.GetRoutine(*m_pHuman, m_nMode == PITCHTACTICS_MODE_CORNERS, m_nSet);
}

BOARDPOINT CClientPitchTactics::SetPieceSpot() const
{
    return m_SetPieces.GetSpot(m_nMode == PITCHTACTICS_MODE_CORNERS, m_nSet);
}

// Copies the current routine onto the board, the opposite direction to StoreRoutinePositions.
// Places moved on the board since the last store are not kept by this call, so store first where
// they matter.
void CClientPitchTactics::LayOutSetPiece()
{
    if (const SETPIECEROUTINE* pRoutine = GetCurrentRoutine())
        m_Board.LoadSetPiece(*pRoutine, SetPieceSpot(), m_nSet);
}

// Writes the board back into whichever routine is current now. It must run before the area, side,
// routine or m_nSet changes, or the places would land in the wrong routine.
void CClientPitchTactics::StoreRoutinePositions()
{
    if (SETPIECEROUTINE* pRoutine = GetCurrentRoutine())
        m_Board.StoreSetPiece(*pRoutine, SetPieceSpot(), m_nSet);
}

// Closes the routine being left: its places are stored, then the old choice is packed as an undo
// step of its own. Both need the old choice still in m_SetPieces, so SetFreeKick and SetCorner
// call this before choosing the new one.
void CClientPitchTactics::LeaveSetPiece(bool bCorner, bool bRecordUndo)
{
    StoreRoutinePositions();
    if (bRecordUndo)
        PushUndo(bCorner ? UNDO_CORNER : UNDO_FREE_KICK, 0,
                 bCorner ? m_SetPieces.PackCorner() : m_SetPieces.PackFreeKick(), true);
}

void CClientPitchTactics::ShowChosenSetPiece()
{
    LayOutSetPiece();
    FillRoutineList();
    DrawTakerBox();
}

// An area or routine out of range is ignored before anything is stored or recorded. Otherwise the
// order is fixed: leave the old choice, choose the new one, then show it.
void CClientPitchTactics::SetFreeKick(int nArea, int nRoutine, bool bRecordUndo)
{
    if (nArea < 0 || nArea >= B::kFreeKickAreas || nRoutine < 0 || nRoutine >= SETPIECE_ROUTINES)
        return;
    LeaveSetPiece(false, bRecordUndo);
    m_SetPieces.ChooseFreeKick(nArea, nRoutine);
    ShowChosenSetPiece();
}

void CClientPitchTactics::SetCorner(int nSide, int nRoutine, bool bRecordUndo)
{
    if (nSide < 0 || nSide > 1 || nRoutine < 0 || nRoutine >= SETPIECE_ROUTINES)
        return;
    LeaveSetPiece(true, bRecordUndo);
    m_SetPieces.ChooseCorner(nSide, nRoutine);
    ShowChosenSetPiece();
}

// Redraws the box with a cut of the pitch around the kick, the taker's marker and number on top,
// and the name below. It does nothing until both the drawing surface and the background exist.
void CClientPitchTactics::DrawTakerBox()
{
    if (!m_pDrawingSurface || !m_pDrawingSurface->m_pSurface || !m_pBackground || !m_pBackground->m_pSurface)
        return;
    plat::Surface* pDraw = m_pDrawingSurface->m_pSurface;
    // The box and the taker's name under it.
    const plat::Rect box{0, kTakerTop - 1, kButtonLeft + kButtonWidth, kTakerBottom + 18};
    // The background is restored first, so a mode that has no taker leaves the area empty and no
    // old name shows through.
    pDraw->bltFast(box.left, box.top, *m_pBackground->m_pSurface, &box, plat::BLTFAST_WAIT);
    // A negative nPieceX means that no case below applied, and the method stops after the erase.
    int nPieceX = -1, nPieceY = 0;
    const CPlayerDatabase* pTaker = nullptr;
    const SETPIECEROUTINE* pRoutine = GetCurrentRoutine();
    if (m_nMode == PITCHTACTICS_MODE_CORNERS && m_nSet == B::SET_ATTACKING) {
        nPieceX = 340;
        nPieceY = m_SetPieces.GetCornerSide() == 0 ? 0 : 220;
        // A missing routine or a taker byte of kPlayers or more is looked up as 255; a null result
        // draws the pitch piece without marker or name.
        pTaker = pRoutine && pRoutine->byTaker < B::kPlayers ? GetTeamPlayer(pRoutine->byTaker) : GetTeamPlayer(255);
    } else if (m_nMode == PITCHTACTICS_MODE_FREE_KICKS) {
        const BOARDPOINT spot = SetPieceSpot();
        // Moves the cut so the spot lies inside it, and clamps it to the offsets used here. A spot
        // 100 right of kPitchLeft gives 76; one 10 right would give -14 and becomes 0.
        nPieceX = std::clamp(spot.x - B::kPitchLeft - 24, 0, 340);
        nPieceY = std::clamp(spot.y - B::kPitchTop - 34, 0, 220);
        pTaker = pRoutine && pRoutine->byTaker < B::kPlayers ? GetTeamPlayer(pRoutine->byTaker) : GetTeamPlayer(255);
    } else if (m_nMode == PITCHTACTICS_MODE_PENALTY && m_nSet == B::SET_ATTACKING && m_pHuman) {
        nPieceX = 340;
        nPieceY = 110;
        pTaker = m_pHuman->GetSetPiecePlayer(6);
    }
    if (nPieceX < 0 || !m_pPitch || !m_pPitch->m_pSurface)
        return;
    // The piece has exactly the size of the box, so the pitch is copied without scaling.
    const plat::Rect piece{nPieceX, nPieceY, nPieceX + kTakerRight - kTakerLeft, nPieceY + kTakerBottom - kTakerTop};
    pDraw->bltFast(kTakerLeft, kTakerTop, *m_pPitch->m_pSurface, &piece, plat::BLTFAST_WAIT);
    plat::DeviceContext* pFrameDC = pDraw->getDC();
    DrawRectOutline(pFrameDC, kTakerLeft, kTakerTop, kTakerRight, kTakerBottom, kRowText, 1);
    pDraw->releaseDC(pFrameDC);
    if (pTaker && m_pMarkers && m_pMarkers->m_pSurface) {
        // The marker sheet holds its cells side by side, picked by position: position 2 reads from
        // 2 * kMarkerSize to 3 * kMarkerSize. Values above 3 use the last cell.
        const int nCell = std::clamp<int>(pTaker->m_byPosition, 0, 3);
        const plat::Rect cell{nCell * kMarkerSize, 0, (nCell + 1) * kMarkerSize, kMarkerSize};
        pDraw->bltFast((kTakerLeft + kTakerRight - kMarkerSize) / 2, (kTakerTop + kTakerBottom - kMarkerSize) / 2,
                       *m_pMarkers->m_pSurface, &cell, plat::BLTFAST_SRCCOLORKEY);
        plat::DeviceContext* pDC = pDraw->getDC();
        pDC->setBkMode(plat::TRANSPARENT);
        pDC->selectFont(g_hSmallBoldFont);
        pDC->setTextColor(plat::RGB(0, 0, 0));
        char szNumber[8];
        std::snprintf(szNumber, sizeof szNumber, "%d", pTaker->m_bySquadNumber);
        plat::Rect rcNumber{(kTakerLeft + kTakerRight - kMarkerSize) / 2, (kTakerTop + kTakerBottom - kMarkerSize) / 2,
                            (kTakerLeft + kTakerRight + kMarkerSize) / 2, (kTakerTop + kTakerBottom + kMarkerSize) / 2};
        pDC->drawText(szNumber, -1, &rcNumber, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
        pDC->selectFont(g_hSmallFont);
        pDC->setTextColor(kRowText);
        plat::Rect rc{kTakerLeft, kTakerBottom + 2, kButtonLeft + kButtonWidth, kTakerBottom + 18};
        pDC->drawText(pTaker->GetShortName(), -1, &rc, plat::DT_LEFT | plat::DT_SINGLELINE);
        pDraw->releaseDC(pDC);
    }
}

// Needs m_pHuman, which is used without a test. The board is stored first so that the save
// includes places just moved. Any mode other than corners saves free kicks.
void CClientPitchTactics::SaveSetPieces(const std::string& name)
{
    StoreRoutinePositions();
    const bool bCorners = m_nMode == PITCHTACTICS_MODE_CORNERS;
    const bool bSaved = bCorners ? m_pHuman->SaveCorners(name.c_str()) : m_pHuman->SaveFreeKicks(name.c_str());
    // On failure the list of saved sets is left as it was, so it gains no entry for a set that was
    // not written.
    if (!bSaved) {
        ShowGameMessageBox(CGameMessageBox::MODE_OK, MESSAGE_NOT_WRITTEN);
        return;
    }
    if (bCorners)
        CTacticsFileManager::GetOrAddCornerSet(name.c_str());
    else
        CTacticsFileManager::GetOrAddFreeKickSet(name.c_str());
    const uint32_t dwList = bCorners ? ID_CORNERS : ID_FREE_KICKS;
    FillSetPieceList(dwList);
    const CXList* pList = bCorners ? CTacticsFileManager::GetCornerSets() : CTacticsFileManager::GetFreeKickSets();
    int nRow = 0;
    if (pList)
        for (const SETPIECERECORD* pSet : pList->Items<SETPIECERECORD>()) {
            // Selects the row of the saved name, comparing exact characters. The flag is lowered
            // again as in RefillChoice, because this selection happens after the refill has
            // restored it.
            if (name == pSet->szName)
                if (auto* pCombo = dynamic_cast<CXComboBox*>(FindControl(dwList))) {
                    const bool bWasInitialised = m_bInitialised;
                    m_bInitialised = false;
                    pCombo->SetCurSel(nRow);
                    m_bInitialised = bWasInitialised;
                }
            ++nRow;
        }
}

void CClientPitchTactics::LoadSetPieces(uint32_t dwID, int nRow)
{
    const CXList* pList =
        dwID == ID_FREE_KICKS ? CTacticsFileManager::GetFreeKickSets() : CTacticsFileManager::GetCornerSets();
    // The row is the list index; a row without a node, or a missing list, leaves everything
    // unchanged.
    const LPXLISTNODE pNode = pList ? pList->GetAt(nRow) : nullptr;
    if (!pNode)
        return;
    const SETPIECERECORD* pSet = static_cast<const SETPIECERECORD*>(pNode->pData);
    // Pending board changes go to the formation before the loaded set replaces what is laid out.
    if (m_bBoardChanged)
        StoreBoardToFormation();
    const bool bShipped = pSet->byBuiltIn != 0;
    if (dwID == ID_FREE_KICKS)
        m_pHuman->LoadFreeKicks(pSet->szName, bShipped);
    else
        m_pHuman->LoadCorners(pSet->szName, bShipped);
    LayOutSetPiece();
    // The recorded steps belong to the routines just replaced, so they are dropped and cannot be
    // applied to the loaded ones.
    m_Undo.clear();
    UpdateUndoButtons();
    DrawTakerBox();
}
