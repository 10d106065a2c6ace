#pragma once
// The player popup: one player's names, birth date, nationality, shirt
// number, position and role, with his 22 ratings shown (not edited). OK and
// apply store the changes; cancel drops them, except a shirt-number swap
// with a squad mate, which is made as soon as the number field is left.
// It also holds the three drop-down fillers the main screen shares.
#include "editor/CEditorMessageBox.h"

#include "common/CDate.h"

#include "xframework/CXPopup.h"

#include <memory>
#include <string>

class CEditorDocument;
class CPlayerDatabase;
class CXComboBox;
class CXEdit;

class CPlayerDlg : public CXPopup {
public:
    CPlayerDlg();

    // Opens the popup over the owner for this player.
    bool Edit(CEditorDocument* pDocument, CPlayerDatabase* pPlayer);
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnClicked(uint32_t dwID) override;
    void OnSelChange(uint32_t dwID) override;
    void OnEditChange(CXControl* pControl) override;
    void OnEditEnd(uint32_t dwID) override;
    void OnLButtonUp(uint32_t flags, int x, int y) override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;

    // The nationalities 1-101 in order (row = nationality - 1), the four
    // positions and "Any", the sixteen roles and "Any"; the given row is
    // selected without telling the owner.
    static void FillCountryCombo(CXComboBox* pCombo, int nRow);
    static void FillPositionCombo(CXComboBox* pCombo, int nRow);
    static void FillRoleCombo(CXComboBox* pCombo, int nRow);
    // A combo's selection, shown row and owner left untold.
    static void SelectQuietly(CXComboBox* pCombo, int nRow);

    // True when the last OK or apply stored the player.
    bool WasStored() const { return m_bStored; }

private:
    void ShowPlayer();
    // False, with the reason told and nothing stored, while a field refuses
    // its text.
    bool StorePlayer();
    // Swaps the typed shirt number with the mate who wore it: the message
    // telling so, or empty when nobody wore it.
    std::string CheckShirtNumber();
    // OK and apply are on while there are changes and no field refuses its
    // text.
    void MarkChanged(bool bChanged);
    void UpdateStore();
    DATERECORD ShownBirthDate() const;
    // Why the field's text cannot be stored, or empty when it can: a value
    // the record already holds is never refused.
    std::string Refusal(uint32_t dwID) const;
    std::string FirstRefusal() const;
    std::string DialogFullName() const;
    CXEdit* Edit(uint32_t dwID) const;
    CXComboBox* Combo(uint32_t dwID) const;

    CEditorDocument* m_pDocument = nullptr;
    CPlayerDatabase* m_pPlayer = nullptr;
    bool m_bStored = false;
    bool m_bShowing = false;
    bool m_bChanged = false;
    // A field left by a press on another control: its refusal, or the
    // shirt-number swap it made, is told once the press is over, so that the
    // message box does not take the release from the control pressed (which
    // would stay held).
    uint32_t m_dwRefusedField = 0;
    std::string m_PendingSwap;
    // The fill behind a drop-down's chosen row in its open list.
    std::unique_ptr<CXSurface> m_pSelection;
    CEditorMessageBox m_Notice;
};
