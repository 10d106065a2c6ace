#pragma once
// Footballers of two clubs of the starting world in a match whose players
// the test places itself: records given skill values for the next match
// set up (put back afterwards), everyone not named kept out of play, the
// ball with the first named player, and models for those who must animate.
#include "../world/humans/HumanWorld.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CPlayerDatabase.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/CMatchEngine.h"
#include "match/actors/CMatchPlayer.h"
#include "platform/Random.h"
#include "render3d/CObjectData.h"
#include "match/actors/CMatchPlayerDecisions.h"
#include "match/actors/CMatchPlayerKickChoice.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

// Where a player stands, x measured from the goal the home side defends.
struct PLACE {
    bool bHome;
    int nSlot;
    int32_t nForward;
    int32_t y;
};

class FootballerFixture : public humans_test::StartingWorldSuite {
protected:
    static constexpr double kPi = 3.14159265358979323846;
    static inline const std::string kMeshes = std::string(BRELLOX_GAME_DIR) + "/MatchMeshes/";

    void SetUp() override { ASSERT_NE(s_pWorld, nullptr) << "the generated starting world did not load"; }
    void TearDown() override
    {
        m_Engine.EndGame();
        // Last set first, so that a record set twice gets its first values back.
        for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it)
            std::copy(std::begin(it->second), std::end(it->second), it->first->m_awAttributes);
    }

    void Start(uint32_t dwSeed)
    {
        ITEMMATCHRULESINFORMATION rules;
        ASSERT_TRUE(m_Engine.StartGame(*s_pWorld, 1, 2, 1, rules, 0, &dwSeed));
        m_pHome = m_Engine.GetHomeClub();
        m_pAway = m_Engine.GetAwayClub();
        m_pBall = m_Engine.GetBall();
        ASSERT_TRUE(m_pHome && m_pAway && m_pBall);
        m_Engine.SetMatchEvent(MATCHEVENT_NONE);  // open play
    }
    // Gives a record new skill values for the next match set up; they are
    // put back afterwards.
    void SetAttributes(CPlayerDatabase* p, std::initializer_list<std::pair<PLAYER_ATTRIBUTE, uint16_t>> values)
    {
        std::array<uint16_t, PLAYER_ATTRIBUTE_COUNT> kept;
        std::copy(std::begin(p->m_awAttributes), std::end(p->m_awAttributes), kept.begin());
        m_Saved.emplace_back(p, kept);
        for (const auto& [attribute, value] : values)
            p->m_awAttributes[attribute] = value;
    }
    CMatchClub* Club(bool bHome) const { return bHome ? m_pHome : m_pAway; }
    CVector At(int32_t nForward, int32_t y) const
    {
        return CVector(m_pHome->AttacksHighEnd() ? nForward : PITCH_LENGTH - nForward, y, 0);
    }
    // The striker's shot at the keeper, read the moment it is struck: it
    // reaches him in fFlight seconds.
    void StrikeShotAt(CMatchPlayer& keeper, CMatchPlayer& striker, float fFlight)
    {
        m_Engine.SetMatchClockRunning(true);
        m_pBall->SetPossessor(nullptr);
        m_pBall->StartBallInfo(BALLCAUSE_SHOT, &striker);
        striker.SetLastKickTime(m_Engine.GetMatchTime());
        keeper.SetInterceptPoint(keeper.GetPosition(), fFlight);
    }
    // Everybody not named stands in a row at halfway far beyond a touch
    // line, out of play; the named players stand where given, the first of
    // them with the ball.
    void Arrange(const std::vector<PLACE>& places)
    {
        for (bool bHome : {true, false})
            for (int i = 0; i < Club(bHome)->GetOnPitchCount(); ++i)
                Club(bHome)->GetSlot(i)->SetPosition(CVector(4500 + 100 * i, bHome ? -3000 : -3500, 0));
        for (const PLACE& place : places)
            Player(place.bHome, place.nSlot)->SetPosition(At(place.nForward, place.y));
        CMatchPlayer* pHolder = Player(places[0].bHome, places[0].nSlot);
        m_pBall->SetPosition(pHolder->GetPosition().x, pHolder->GetPosition().y, 0, false);
        m_pBall->SetPossessor(pHolder);
        m_Engine.PostTick();  // the distance tables
    }
    CMatchPlayer* Player(bool bHome, int nSlot) const { return Club(bHome)->GetSlot(nSlot); }
    // The kick candidates that open play offers the player on the ball in
    // his zone, competing on one rating: the pass first, then clearing in
    // defence, crossing on the wings, shooting in the centre up front.
    static uint8_t Decide(CMatchPlayer& p)
    {
        p.Decisions().UpdatePressure();
        p.KickChoice().SetKickTarget(p.GetPosition());
        p.KickChoice().TryPassToTeamMates();
        switch (p.GetClub()->GetZone(p.GetPosition().x, p.GetPosition().y)) {
        case 1:
            p.KickChoice().TryClear(), p.KickChoice().TryLongBall();
            break;
        case 2:
            p.KickChoice().TryLongBall(), p.KickChoice().TryClear(), p.KickChoice().TryMakeRun();
            break;
        case 4:
            p.KickChoice().TryCross();
            break;
        case 5:
            p.KickChoice().ChooseShotTarget();
            break;
        default: ADD_FAILURE() << "no zone"; break;
        }
        return p.GetBestKickRating() > -1.0f ? p.GetDecision() : 255;
    }
    void GiveModels()
    {
        m_wPlayerMesh = m_Objects.LoadSkinned((kMeshes + "PlayerX1.x").c_str(), 15);
        ASSERT_NE(m_wPlayerMesh, OBJECT_NOT_FOUND);
        CMatchPerson::LoadAnimations(m_Objects, m_wPlayerMesh, kMeshes);
        for (CMatchClub* pClub : {m_pHome, m_pAway})
            for (int i = 0; i < pClub->GetSquadCount(); ++i)
                if (CMatchPlayer* p = pClub->GetSlot(i))
                    p->SetupModel(m_wPlayerMesh);
    }

    CMatchEngine m_Engine;
    CMatchClub* m_pHome = nullptr;
    CMatchClub* m_pAway = nullptr;
    CMatchBall* m_pBall = nullptr;
    CObjectData m_Objects{10};
    uint16_t m_wPlayerMesh = 0;
    std::vector<std::pair<CPlayerDatabase*, std::array<uint16_t, PLAYER_ATTRIBUTE_COUNT>>> m_Saved;
};
