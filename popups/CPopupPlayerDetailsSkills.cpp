// The skills page of the player details popup: ten skills as bars with the
// lowest and highest value of the last year marked, and the same skills week
// by week on the graph. Another club's player is seen through the human
// club's scout report: only up to the report's day, each value off by the
// report's error for it.
#include "popups/CPopupPlayerDetails.h"

#include "popups/PopupLook.h"
#include "popups/SkillHistory.h"
#include "shell/CGame.h"

#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/humans/CScoutManager.h"
#include "xframework/CXButton.h"
#include "xframework/CXGraph.h"
#include "xframework/CXSurface.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kWidth = 536;
constexpr int kLabels = 36;
using skill_history::kLineTable;

}  // namespace

bool CPopupPlayerDetails::HasScoutReport() const
{
    CSaveGame* pHuman = Human();
    return m_pPlayer && pHuman && pHuman->GetScoutManager().FindReport(m_pPlayer->m_idPerson);
}

void CPopupPlayerDetails::SetUpGraph()
{
    CXGraph* pGraph = Graph();
    CDatabaseHandler* pDatabase = Database();
    if (!pGraph || !pDatabase || !m_pPlayer)
        return;
    int anErrors[kSkillLines] = {};
    CDate reportDate;
    CSaveGame* pHuman = Human();
    if (const SCOUTREPORT* pReport = pHuman ? pHuman->GetScoutManager().FindReport(m_pPlayer->m_idPerson) : nullptr) {
        std::copy(std::begin(pReport->anErrors), std::end(pReport->anErrors), anErrors);
        reportDate = pReport->Date;
    }
    // Another club's player is known only as far as the scout saw him.
    skill_history::FillGraph(*pGraph, *pDatabase, *m_pPlayer, IsOwnPlayer(), reportDate, anErrors,
                             "CPopupPlayerDetails");
}

void CPopupPlayerDetails::GetSkillValues(int anValues[kSkillLines]) const
{
    const CXGraph* pGraph = Graph();
    const bool bOwn = IsOwnPlayer();
    for (int i = 0; i < kSkillLines; ++i) {
        if (bOwn && m_pPlayer)
            anValues[i] = m_pPlayer->m_awAttributes[kLineTable[i].nAttribute] / 100;
        else
            anValues[i] = skill_history::GetLastValue(pGraph, i);
    }
}

void CPopupPlayerDetails::ShowSkillsPage()
{
    BeginPage(PAGE_SKILLS);
    m_pBackground->ShadeRect(10, 60, kWidth - 20, 160, 2);
    popup_look::DrawLabels(m_pBackground, kLabels);
    int anValues[kSkillLines];
    GetSkillValues(anValues);
    skill_history::DrawSkillBars(m_pBackground, Graph(), anValues);
    skill_history::LabelToggles(*this, kToggleIDs, anValues, IsOwnPlayer() || HasScoutReport());
    uint32_t page[kSkillLines + 1];
    std::copy(std::begin(kToggleIDs), std::end(kToggleIDs), page);
    page[kSkillLines] = ID_GRAPH;
    EndPage(page, std::size(page));
    skill_history::ShowGraph(Graph());
}
