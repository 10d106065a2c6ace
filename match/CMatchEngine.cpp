/*
 * Builds a football match, runs it in fixed ticks and takes it down again. StartGame settles the
 * clubs, ground, weather and rules, then BuildMatch creates the ball, clubs, officials, sounds and
 * scene; EndGame undoes this and also runs first when an earlier match is still there. UpdateAt
 * scales real time by the speed factor and passes it to RunTicks, where Tick moves the ball and
 * the animations by part steps and PostTick runs the game logic once for each whole tick. The
 * helpers made in the constructor are given the engine and do the work for cameras, crowd, rules,
 * replay and stadium. The rest answers questions about paths, zones and collisions, and sets
 * views, speed and volumes.
 */
#include "match/CMatchEngine.h"
#include "match/CMatchEngineCamera.h"
#include "match/CMatchEngineCrowd.h"
#include "match/CMatchEngineMarkers.h"
#include "match/CMatchEngineOverlayBitmaps.h"
#include "match/CMatchEnginePlan.h"
#include "match/CMatchEnginePlayerModels.h"
#include "match/CMatchEngineReplay.h"
#include "match/CMatchEngineRestarts.h"
#include "match/CMatchEngineRules.h"
#include "match/CMatchEngineShadows.h"
#include "match/CMatchEngineStadium.h"

#include "common/DebugLog.h"
#include "common/LanguageFiles.h"
#include "match/CCommentary.h"
#include "match/CCrowdSounds.h"
#include "match/CMatchBall.h"
#include "match/CMatchClub.h"
#include "match/actors/CMatchPerson.h"
#include "match/actors/CMatchPhysio.h"
#include "match/actors/CMatchPlayer.h"
#include "match/actors/CMatchPlayerTackles.h"
#include "match/actors/CMatchReferee.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "render3d/C3DEngine.h"
#include "render3d/CModel.h"
#include "shell/CFileManager.h"
#include "sound/CSoundManager.h"
#include "world/clubs/CClubDatabase.h"
#include "world/countries/CCountryDatabase.h"
#include "world/grounds/CGroundDatabase.h"
#include "world/humans/CSaveGame.h"
#include "world/money/CHoardingsManager.h"
#include "world/root/CDatabaseHandler.h"
#include "xframework/CXSurface.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

CMatchEngine g_MatchEngine;
CMatchBall* g_pMatchBall = nullptr;
// Both points have a negative y and so lie off the pitch, beyond the side at y = 0 and half way
// along its length.
const CVector CMatchEngine::kStartPoint(5000, -500, 0);
const CVector CMatchEngine::kPhysioPoint(5000, -1500, 0);

namespace {

// Persons with this move type are passed over by PersonBlocksPath and IsPointOccupied, so they
// obstruct neither a way nor a place.
constexpr uint8_t kSeatedMoveType = 12;

// The margin widens the pitch: with a margin of 25, x = -25 still counts as within. The
// insidePitch test in TestBallCollision narrows it instead.
bool WithinPitch(const CVector& p, int32_t nMargin)
{
    return p.x + nMargin >= 0 && p.x - nMargin <= PITCH_LENGTH && p.y + nMargin >= 0 && p.y - nMargin <= PITCH_WIDTH;
}

// A box round a way that holds every point IsNearPath can accept, so that
// the persons far from the way are passed over without its arithmetic. Along
// the way it accepts |cross| < (limit + 1) x a length at most 1.12 times the
// true one, and at an end a distance within the limit: both lie within twice
// (limit + 1) of the way. Only points whose squared distances cannot wrap
// are passed over.
class NearPathBox {
public:
    NearPathBox(const CVector& a, const CVector& b, int32_t nLimit)
    {
        // An unusable box rules nobody out, so the caller then makes the exact test for every
        // person. The result stays the same and just takes longer.
        m_bUsable = nLimit >= 0 && nLimit <= kMostLimit && Plain(a) && Plain(b);
        if (!m_bUsable)
            return;
        // A limit of 50 gives a reach of 102 on all four sides of the box round a and b.
        const int32_t nReach = 2 * (nLimit + 1);
        m_nLeft = std::min(a.x, b.x) - nReach, m_nRight = std::max(a.x, b.x) + nReach;
        m_nBottom = std::min(a.y, b.y) - nReach, m_nTop = std::max(a.y, b.y) + nReach;
    }
    // True proves that the point is too far away; false proves nothing and still calls for
    // IsNearPath.
    bool RulesOut(const CVector& p) const
    {
        return m_bUsable && Plain(p) && (p.x < m_nLeft || p.x > m_nRight || p.y < m_nBottom || p.y > m_nTop);
    }

private:
    // The limits IsNearPath works out exactly; beyond them it measures.
    static constexpr int32_t kMostLimit = 1 << 20;
    // Within this of the origin no square of a difference, nor their sum, wraps.
    static constexpr int32_t kPlainReach = 15000;
    // Two plain coordinates differ by at most 30000. Its square is 900,000,000, and two of those
    // add up to 1,800,000,000, which still fits a signed 32-bit number.
    static bool Plain(const CVector& p)
    {
        return p.x >= -kPlainReach && p.x <= kPlainReach && p.y >= -kPlainReach && p.y <= kPlainReach;
    }
    bool m_bUsable = false;
    int32_t m_nLeft = 0, m_nRight = 0, m_nBottom = 0, m_nTop = 0;
};

}  // namespace

CMatchEngine::CMatchEngine()
{
    // The helpers receive the engine while it is still being built, so a helper's constructor
    // cannot count on those created below it.
    m_pCamera = std::make_unique<CMatchEngineCamera>(*this);
    m_pCrowd = std::make_unique<CMatchEngineCrowd>(*this);
    m_pMarkers = std::make_unique<CMatchEngineMarkers>(*this);
    m_pOverlayBitmaps = std::make_unique<CMatchEngineOverlayBitmaps>(*this);
    m_pPlan = std::make_unique<CMatchEnginePlan>(*this);
    m_pPlayerModels = std::make_unique<CMatchEnginePlayerModels>(*this);
    m_pReplay = std::make_unique<CMatchEngineReplay>(*this);
    m_pRestarts = std::make_unique<CMatchEngineRestarts>(*this);
    m_pRules = std::make_unique<CMatchEngineRules>(*this);
    m_pShadows = std::make_unique<CMatchEngineShadows>(*this);
    m_pStadium = std::make_unique<CMatchEngineStadium>(*this);
}

CMatchEngine::~CMatchEngine()
{
    // The clubs' players reach back into the engine: they go first.
    m_pHomeClub.reset();
    m_pAwayClub.reset();
    // The global is cleared only if it still points at this engine's ball; a ball that another
    // engine has put there since is left alone.
    if (g_pMatchBall == m_pBall.get())
        g_pMatchBall = nullptr;
}

// Looks up the records for a match between two clubs of the database and stores what BuildMatch
// will read from the members. Returns false if a club is unknown, if both are the same, or if
// BuildMatch fails.
bool CMatchEngine::StartGame(CDatabaseHandler& database, ID_CLUB idHome, ID_CLUB idAway, uint8_t byCommentary,
                             const ITEMMATCHRULESINFORMATION& rules, uint32_t dwCallerValue, const uint32_t* pdwSeed)
{
    CClubDatabase* pHome = database.GetClubFromID(idHome);
    CClubDatabase* pAway = database.GetClubFromID(idAway);
    // The refusal comes before any member is changed, so a match that is already running is not
    // disturbed by it.
    if (!pHome || !pAway || pHome == pAway) {
        DebugLog(6, "[CMatchEngine::StartGame] Clubs %u and %u cannot play a match", unsigned(idHome), unsigned(idAway));
        return false;
    }
    m_pHomeClubRecord = pHome;
    m_pAwayClubRecord = pAway;
    m_pGround = pHome->GetGround();
    // Venue values 2 and 3 move the match to the national ground of the home club's country.
    // Without a country or such a ground it stays at the home club's own.
    if (rules.byVenue == 2 || rules.byVenue == 3) {
        CCountryDatabase* pCountry = pHome->GetCountry();
        if (pCountry && pCountry->GetNationalGround())
            m_pGround = pCountry->GetNationalGround();
    }
    // Needs m_pGround, which decides whether the pitch is protected from snow, and must come
    // before BuildMatch, which sets up the precipitation from the result.
    SetUpWeather(database, pHome);
    m_dwMatchDate = database.GetGameDate().GetValue();
    CSaveGame* pHomeManager = database.GetSaveGameForClub(pHome);
    m_pHomeHoardings = pHomeManager ? &pHomeManager->GetHoardings() : nullptr;
    m_MatchRules = rules;
    // The rule is a number of extra people beyond the eleven: 5 gives 16 a side.
    m_nPeoplePerSide = 11 + rules.abyRules[2];
    m_dwCallerValue = dwCallerValue;
    m_byCommentaryWanted = byCommentary;  // taken up by the commentary banks
    return BuildMatch(&database, pdwSeed, plat::milliseconds());
}

// Just stores the volumes, for BuildMatch and LoadCommentary to read. ApplySoundVolumes is the one
// that also changes sounds already playing.
void CMatchEngine::SetSoundVolumes(uint16_t wCommentary, uint16_t wAmbient)
{
    m_wCommentaryVolume = wCommentary;
    m_wAmbientVolume = wAmbient;
}

// Unpacks the weather byte: bits 0 and 1 hold the third value, bits 2 to 4 the category, bits 5
// and 6 the second value and bit 7 the fog. For example 0x48 is category 2 with second value 2,
// third value 0 and no fog; by day that gives sky setting 2, a divisor of 75000 and 300 particles
// in full view or 75 otherwise.
MATCHWEATHER CMatchEngine::MakeWeather(uint8_t byWeather, bool bEvening, bool bSnowProtectedPitch, bool bFullView)
{
    MATCHWEATHER w;
    w.byWeather = byWeather;
    w.bFog = (byWeather & 0x80) != 0;
    w.byCategory = (byWeather >> 2) & 7;
    w.bySecondValue = (byWeather >> 5) & 3;
    w.byThirdValue = byWeather & 3;
    w.bEvening = bEvening;
    // Fog overrides the sky of the category and skips its snow level as well, but the
    // precipitation below still follows the category.
    if (w.bFog) {
        w.bySkySetting = bEvening ? 8 : 5;
    } else {
        switch (w.byCategory) {
        case 1: w.bySkySetting = bEvening ? 7 : 6; break;
        case 2:
        case 5: w.bySkySetting = bEvening ? 0 : 2; break;
        case 3:
        case 4:
            w.bySkySetting = bEvening ? 0 : 4;
            w.bySnowLevel = bSnowProtectedPitch ? 1 : 2;
            break;
        default: w.bySkySetting = bEvening ? 9 : 3; break;
        }
    }
    // Category 3 has a snow level above but no precipitation here, so its snow lies without
    // falling; category 4 has both.
    switch (w.byCategory) {
    case 1: w.bPrecipitation = true, w.nParticleCount = bFullView ? 200 : 50; break;
    case 2: w.bPrecipitation = true, w.nParticleCount = bFullView ? 300 : 75; break;
    case 4:
        w.bPrecipitation = true, w.nParticleCount = bFullView ? 200 : 50;
        w.dwPrecipitationInterval = 200;
        break;
    default: break;
    }
    const float afDivisors[4] = {0.0f, 125000.0f, 75000.0f, 50000.0f};
    // The divisor is 0 in every evening match and for second value 0, so whoever divides by it has
    // to test for 0 first.
    w.fSkyTurnDivisor = bEvening ? 0.0f : afDivisors[w.bySecondValue];
    return w;
}

// Takes the weather from the country of the current saved game, else from the home club's country,
// and falls back to a weather byte of 0 when neither is there.
void CMatchEngine::SetUpWeather(CDatabaseHandler& database, const CClubDatabase* pHome)
{
    uint8_t byWeather = 0;
    if (CSaveGame* pSaveGame = database.GetCurrentSaveGame(); pSaveGame && pSaveGame->GetCountry())
        byWeather = pSaveGame->GetCountry()->GetWeather();
    else if (pHome && pHome->GetCountry())
        byWeather = pHome->GetCountry()->GetWeather();  // no human manager: the home country's weather
    const int nDay = database.GetGameDate().GetDayOfWeek();
    // Day numbers 0 and 6 give a daytime match, all others an evening one.
    const bool bEvening = nDay != 0 && nDay != 6;
    const bool bProtected = m_pGround && m_pGround->GetPitchConditionComponent(1);
    m_Weather = MakeWeather(byWeather, bEvening, bProtected, m_bFullView);
}

// Builds a match without a database: BuildMatch then creates the ball and the officials but no
// clubs, and the referee's StartMatch is not called. Weather and rules keep the values the members
// already have.
bool CMatchEngine::StartGame(const uint32_t* pdwSeed, uint32_t dwRealTimeNow)
{
    m_pHomeClubRecord = m_pAwayClubRecord = nullptr;
    m_pGround = nullptr;
    m_pHomeHoardings = nullptr;
    return BuildMatch(nullptr, pdwSeed, dwRealTimeNow);
}

// Creates the whole match from the members set by StartGame. A missing commentary is tolerated,
// but a crowd sound manager that cannot be created ends the build with false. The order matters:
// the ball comes before the clubs, the clubs before the person lists, and the rings before the
// match is started.
bool CMatchEngine::BuildMatch(CDatabaseHandler* pDatabase, const uint32_t* pdwSeed, uint32_t dwRealTimeNow)
{
    // The ball serves as the sign that a match exists, since EndGame removes it.
    if (m_pBall)
        EndGame();  // a match left over is taken down first
    // The seed must be set before the first draw below. With the same seed the draws repeat in the
    // same order, so a draw added or removed shifts all those after it.
    m_dwSeed = pdwSeed ? *pdwSeed : uint32_t(std::time(nullptr));
    plat::srand(m_dwSeed);
    plat::tellSrand(m_dwSeed);

    m_dwEngineClock = 0;
    m_dwMatchTime = 0;
    m_bMatchClockRunning = false;
    m_byMatchPeriod = MATCHPERIOD_BEFOREKICKOFF;
    m_byMatchEvent = MATCHEVENT_NONE;
    m_byRandomTenth = uint8_t(plat::rand() % 10);
    m_bReplaying = false;
    m_bSkippingFinished = true;
    m_bAttemptOnTarget = false;
    m_CameraSubject = CAMERASUBJECTRECORD();
    m_Caption = CAPTIONRECORD{kNoCaption, nullptr, nullptr};
    m_bTurning = m_bCameraDrag = m_bRightDrag = m_bBallPicked = m_bInputActive = false;
    Replay().ResetPeriodProgress();
    m_dwNextFiveMinuteMark = kFiveMinutes;
    m_dwNextHomeReview = kFiveMinutes / 2;
    m_bIntervalReviewed = false;
    m_dwLastSecondMark = 0;
    m_bySoundStage = 0;
    m_dwCrowdMood = 1;
    m_dwCrowdExcitement = 1;
    m_byLastAtmosphereSlot = 255;
    m_byCameraMode = C3DEngine::Is3DAvailable() ? CAMERA_ORBIT : CAMERA_NO_3D;
    m_abyRequestedSubstitution[0] = m_abyRequestedSubstitution[1] = 0;
    m_vFocusPoint.Set(5000, GOAL_CENTRE_Y, 0);
    m_nLastZoneTold = m_nLastEventTold = -1;
    m_pClubInPossession = nullptr;
    m_dwZoneTellings = 0;
    for (uint8_t& by : m_abyShootOut)
        by = 0;
    m_byResultCode = kNoResult;
    Restarts().BuildGridCells();
    for (auto& placed : m_abDistancePlaced)
        for (bool& b : placed)
            b = false;
    for (uint16_t& w : m_awPlayerDistancesKnown)
        w = 0;

    // Falling snow (category 4) or rain, with the weather's pace and density.
    m_Precipitation.Setup(!m_Weather.bPrecipitation ? CPrecipitation::NONE
                          : m_Weather.byCategory == 4 ? CPrecipitation::SNOW
                                                      : CPrecipitation::RAIN,
                          m_Weather.dwPrecipitationInterval, m_Weather.nParticleCount);
    m_Precipitation.Resize(m_ViewRect.nRight - m_ViewRect.nLeft, m_ViewRect.nBottom - m_ViewRect.nTop);
    m_p3DEngine = std::make_unique<C3DEngine>();
    // The engine object exists even without 3-D, but the textures, lights, cameras and pitch mesh
    // are prepared only when 3-D is available.
    if (C3DEngine::Is3DAvailable()) {
        m_p3DEngine->SetNumberOfFaceManagers(4);
        // Shadows and markers multiply the grass under them.
        C3DEngine::EnableBlendModes(true);
        Stadium().LoadTextures();
        Stadium().SetupMaterials();
        Stadium().SetupLights();
        Camera().SetupCameras();
        Stadium().BuildPitchMesh();
        UpdateFog();
    }

    // Match type 0 gets neither sound managers nor ring buffers. Here a manager that cannot be
    // created is just dropped, and LoadCommentary then finds none and leaves the commentary off.
    if (m_byMatchType != 0) {
        m_pCommentarySoundManager = std::make_unique<CSoundManager>(1, true, true, nullptr);
        if (!m_pCommentarySoundManager->Create())
            m_pCommentarySoundManager.reset();
    }
    // Commentary needs its banks as well as its sound manager.
    LoadCommentary();

    m_pBall = std::make_unique<CMatchBall>(*this);
    // Set at once, so that the clubs, players and officials built below can already reach the ball
    // through the global.
    g_pMatchBall = m_pBall.get();
    m_EventInfo = ITEMMATCHEVENTINFORMATION{};

    // The lists hold plain pointers to persons owned elsewhere, so they are emptied before new
    // clubs and officials take the place of old ones.
    ClearPersons();
    if (m_pBenchGrid)
        m_pBenchGrid->ResetGrid();
    if (pDatabase && m_pHomeClubRecord && m_pAwayClubRecord) {
        m_pHomeClub = std::make_unique<CMatchClub>(m_pHomeClubRecord, true,
                                                   pDatabase->GetSaveGameForClub(m_pHomeClubRecord), *this,
                                                   m_pAwayClubRecord);
        m_pAwayClub = std::make_unique<CMatchClub>(m_pAwayClubRecord, false,
                                                   pDatabase->GetSaveGameForClub(m_pAwayClubRecord), *this,
                                                   m_pHomeClubRecord);
        // The clubs can be linked only now, because each needs the other to exist.
        m_pHomeClub->SetOpponent(m_pAwayClub.get());
        m_pAwayClub->SetOpponent(m_pHomeClub.get());
        // The lift is worked out from both line-ups before either is changed, then given to both
        // alike. Lifting one club first would falsify the comparison.
        const SkillPoints lift =
            CMatchClub::GetSkillLift(m_pHomeClub->GetStartersSkillLevels(), m_pAwayClub->GetStartersSkillLevels());
        m_pHomeClub->LiftSkills(lift);
        m_pAwayClub->LiftSkills(lift);
        ApplyTeamOrders();
        // Slots may be empty and are passed over, so fewer persons than the squad count can be
        // added.
        for (int i = 0; i < m_pHomeClub->GetSquadCount(); ++i)
            if (CMatchPlayer* p = m_pHomeClub->GetSlot(i))
                AddHomePerson(p);
        for (int i = 0; i < m_pAwayClub->GetSquadCount(); ++i)
            if (CMatchPlayer* p = m_pAwayClub->GetSlot(i))
                AddAwayPerson(p);
    }
    m_pMatchReferee = std::make_unique<CMatchReferee>(*this, m_MatchRules);
    // The physio waits out of the update by the touch-line until the referee
    // sends him on.
    m_pMatchPhysio = std::make_unique<CMatchPhysio>(*this);
    m_pMatchPhysio->SetActive(false);
    m_pMatchPhysio->SetBasePosition(kPhysioPoint);
    m_pMatchPhysio->SetPosition(kPhysioPoint);
    // ClearPersons has set these pointers to null above. The engine's unique pointers keep the
    // ownership, and the assistants belong to the referee.
    SetOfficials(m_pMatchReferee.get(), &m_pMatchReferee->GetAssistant(0), &m_pMatchReferee->GetAssistant(1),
                 m_pMatchPhysio.get());
    PlayerModels().SetupPolygonPlayers();
    Shadows().BuildShadowMeshes();
    m_bSoundOn = true;
    m_bPaused = false;

    // Dropped whatever the match type, because type 0 creates no new ones below and must not keep
    // those of an earlier match.
    m_pCameraSubjectRing.reset();
    m_pCrowdSoundRing.reset();
    m_pCaptionRing.reset();
    for (auto& pRing : m_apCommentaryRings)
        pRing.reset();
    if (m_byMatchType != 0) {
        m_pCameraSubjectRing = std::make_unique<CRingBuffer<CAMERASUBJECTRECORD>>(1000);
        *m_pCameraSubjectRing->Write(0) = CAMERASUBJECTRECORD();  // a seek always finds a state
        m_pCrowdSoundRing = std::make_unique<CRingBuffer<CROWDSOUNDRECORD>>(500);
        for (auto& pRing : m_apCommentaryRings)
            pRing = std::make_unique<CRingBuffer<COMMENTARYSOUNDRECORD>>(500);
        m_pCaptionRing = std::make_unique<CRingBuffer<CAPTIONRECORD>>(50);
        m_bCrowdSoundsOn = m_wAmbientVolume > 0;
        m_pCrowdSoundManager = std::make_unique<CSoundManager>(4, true, true, nullptr);
        // By now most of the match exists, so EndGame has to take it down before the failure is
        // reported.
        if (!m_pCrowdSoundManager->Create()) {
            DebugLog(6, "[CMatchEngine::StartGame] Crowd sound manager not created");
            EndGame();
            return false;
        }
        // The ambient volume 0 means no crowd at all.
        if (m_bCrowdSoundsOn)
            Crowd().LoadCrowdSounds();
    } else {
        m_bCrowdSoundsOn = false;
    }

    m_fSpeedFactor = kMinSpeed;
    m_dwTickAccumulator = 0;
    m_pBall->Reset();
    Stadium().SetupObjects();
    if (m_pHomeClub && m_pAwayClub)
        m_pMatchReferee->StartMatch();
    ActivatePlayers();
    // There are no crowd sounds when the ambient volume is 0, the match type is 0 or loading them
    // failed.
    if (m_pCrowdSounds)
        CCrowdSounds::ApplyVolume(m_pCrowdSoundManager.get(), m_wAmbientVolume);

    // An elapsed time of 0 works out the camera target for the first picture before any time has
    // passed.
    if (C3DEngine::Is3DAvailable())
        Camera().UpdateCameraTarget(0);
    m_dwStartRealTime = m_dwLastRealTime = dwRealTimeNow;
    m_dwTickAccumulator = 0;
    m_dwRealElapsed = 0;
    m_dwMatchTime = 0;
    return true;
}

// Takes the match down in order of dependence: first the lists of plain pointers, then the persons
// they point to, then the ball, the stadium objects and the 3-D engine. Resetting an empty pointer
// does nothing, so this also works on the half-built match that a failed BuildMatch leaves.
void CMatchEngine::EndGame()
{
    DebugLog(0, "[CMatchEngine::EndGame] Start");
    ClearPersons();
    m_pMatchReferee.reset();  // his assistants with him
    // Goes before m_pCommentarySoundManager, which it was given when it was loaded.
    m_pCommentary.reset();
    m_pHomeClub.reset();  // their players with them
    m_pAwayClub.reset();
    m_pMatchPhysio.reset();
    // The global must let go before the ball is destroyed, or it would point at freed memory.
    if (g_pMatchBall == m_pBall.get())
        g_pMatchBall = nullptr;
    m_pBall.reset();
    m_aZones.clear();
    m_pSprayCan.reset();
    // Has to come while the 3-D engine still exists.
    Stadium().DestroyObjects();
    // The boards went with the objects; the hoardings belong to a human's
    // record that a loaded game may free before the next match is built.
    m_pHomeHoardings = nullptr;
    DebugLog(0, "[CMatchEngine::EndGame] Starting 3D Destruction");
    m_p3DEngine.reset();
    DebugLog(0, "[CMatchEngine::EndGame] Ending 3D Destruction");
    // The animations are freed through the class, not through one person, so this waits until the
    // clubs and officials are gone.
    CMatchPerson::FreeAnimations();
    m_pCameraSubjectRing.reset();
    m_pCrowdSoundRing.reset();
    for (auto& pRing : m_apCommentaryRings)
        pRing.reset();
    m_pCaptionRing.reset();
    m_pCrowdSoundManager.reset();  // a sound manager ends its sounds as it goes
    m_pCrowdSounds.reset();
    m_pCommentarySoundManager.reset();
    DebugLog(0, "[CMatchEngine::EndGame] End");
}

// Takes over ownership: a can that was there before is destroyed, and a null pointer just removes
// it.
void CMatchEngine::SetSprayCan(std::unique_ptr<MATCHPROP> pCan)
{
    m_pSprayCan = std::move(pCan);
}

// Stores plain pointers without owning them; any may be null. Whoever destroys an official must
// clear them first, as EndGame does through ClearPersons.
void CMatchEngine::SetOfficials(CMatchPerson* pReferee, CMatchPerson* pAssistant0, CMatchPerson* pAssistant1,
                                CMatchPerson* pPhysio)
{
    m_pReferee = pReferee;
    m_apAssistants[0] = pAssistant0;
    m_apAssistants[1] = pAssistant1;
    m_pPhysio = pPhysio;
}

// Forgets the persons without destroying any. It has to run before their owners are reset, since
// ForEachPerson would otherwise follow dead pointers.
void CMatchEngine::ClearPersons()
{
    m_apHome.clear();
    m_apAway.clear();
    SetOfficials(nullptr, nullptr, nullptr, nullptr);
    Rules().SetFollowedRestart(MATCHEVENT_NONE, nullptr);
}

void CMatchEngine::ActivatePlayers()
{
    const size_t nHome = m_apHome.size();
    for (size_t i = 0; i < nHome + m_apAway.size(); ++i) {
        // One index runs over both lists: values below nHome are home persons, the rest are away
        // persons after subtracting nHome.
        CMatchPerson* p = i < nHome ? m_apHome[i] : m_apAway[i - nHome];
        if (m_bShowLineUps) {
            p->SetActive(true);
            // The sides come out one after the other. With 16 home persons the last of them has a
            // delay of 15 and the first away person 0 + 16 + 1.5 = 17.5.
            p->SetDecisionDelay(i < nHome ? float(i) : float(i - nHome) + float(nHome) + 1.5f);
            // The kick-off waits until the starters are out in their places.
            if (auto* pPlayer = dynamic_cast<CMatchPlayer*>(p); pPlayer && pPlayer->GetSpecialRole() != ROLE_BENCH)
                pPlayer->StartWalkOut();
        } else {
            // Without line-ups everybody starts at once from the base position, and nobody walks
            // out.
            p->ResetToBasePosition();
            p->SetActive(true);
        }
    }
    Crowd().StartCrowdLoop();
}

// Visits the home side, the away side, the physio, the referee and the assistants in that order,
// passing over officials that are null. The visit cannot be cut short, so a caller looking for one
// match must carry a flag, and f must not add or remove persons while the lists are being walked.
template <typename F> void CMatchEngine::ForEachPerson(F f) const
{
    for (CMatchPerson* p : m_apHome)
        f(p);
    for (CMatchPerson* p : m_apAway)
        f(p);
    if (m_pPhysio)
        f(m_pPhysio);
    for (CMatchPerson* p : {m_pReferee, m_apAssistants[0], m_apAssistants[1]})
        if (p)
            f(p);
}

void CMatchEngine::Update()
{
    // Highlights mode runs on to the next moment worth seeing.
    if (!m_bPaused && !m_bReplaying && m_byMatchType == 1 && !Replay().IsHighlightMoment(nullptr)) {
        // The match screen disables its controls while the skip runs in its view.
        if (!m_bFullView)
            TellViewChanged();
        Replay().SkipToHighlight();
        if (!m_bFullView)
            TellViewChanged();
    }
    UpdateAt(plat::milliseconds());
}

void CMatchEngine::UpdateAt(uint32_t dwNow)
{
    // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFFF0 to 0x10
    // it gives 32.
    uint32_t dwElapsed = dwNow - m_dwLastRealTime;
    // Kept unscaled for the camera, which therefore follows real time whatever the speed of the
    // match, and goes on while the match is paused.
    m_dwRealElapsed = dwElapsed;
    if (m_fSpeedFactor != 1.0f) {
        const double fScaled = double(dwElapsed) * m_fSpeedFactor;
        // Capped because converting a double too large for 32 bits is undefined in C++.
        dwElapsed = fScaled >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(fScaled);
    }
    // Also moved on while the match is paused, so the time of a pause is not made up for
    // afterwards.
    m_dwLastRealTime = dwNow;
    if (!m_bPaused && !m_bTickStop)
        RunTicks(dwElapsed);
    if (C3DEngine::Is3DAvailable())
        Camera().UpdateCameraTarget(m_dwRealElapsed);
}

// Splits the elapsed time at the tick borders, so that PostTick runs exactly at the end of each
// whole tick. Were a tick 100 ms, 70 ms waiting and 250 ms new would make 320: a step of 30
// completes the first tick, two full steps follow, and a step of 20 is left over. PostTick would
// run three times.
void CMatchEngine::RunTicks(uint32_t dwElapsed)
{
    const uint32_t dwOld = m_dwTickAccumulator;
    m_dwTickAccumulator += dwElapsed;
    if (m_dwTickAccumulator < MATCH_TICK_MS) {
        // The engine clock itself stands still between ticks; the time passed on is the clock plus
        // what has gathered since. PostTick is what moves the clock forward.
        Tick(uint16_t(dwElapsed), m_dwEngineClock + m_dwTickAccumulator);
        return;
    }
    // When exactly one tick was waiting the step is 0 and Tick does nothing, but PostTick still
    // has to run for that tick.
    Tick(uint16_t(MATCH_TICK_MS - dwOld), m_dwEngineClock + MATCH_TICK_MS);
    PostTick();
    m_dwTickAccumulator -= MATCH_TICK_MS;
    while (m_dwTickAccumulator > MATCH_TICK_MS) {
        Tick(MATCH_TICK_MS, m_dwEngineClock + MATCH_TICK_MS);
        PostTick();
        m_dwTickAccumulator -= MATCH_TICK_MS;
    }
    // An accumulator of exactly one tick waits for the next frame, whose
    // first step is then 0.
    Tick(uint16_t(m_dwTickAccumulator), m_dwEngineClock + m_dwTickAccumulator);
}

// Moves what must look smooth between the ticks; decisions are left to PostTick.
void CMatchEngine::Tick(uint16_t wStep, uint32_t dwTime)
{
    if (wStep == 0)
        return;
    if (m_pBall)
        m_pBall->Update(wStep, dwTime);
    ForEachPerson([wStep](CMatchPerson* p) { p->UpdateAnimation(wStep); });
}

// Runs one tick of game logic in a fixed order: reviews, ball prediction, distance tables,
// pressure, clubs, loose ball, persons, rule checks and camera. Later steps rely on what the
// earlier ones stored. The result is false on every path.
bool CMatchEngine::PostTick()
{
    // Both sound managers wait until the stage reaches 2; BuildMatch and Enable3DDevice set it
    // back to 0.
    if (m_bySoundStage >= 2) {
        if (m_pCommentarySoundManager)
            m_pCommentarySoundManager->Update(m_dwEngineClock);
        if (m_pCrowdSoundManager)
            m_pCrowdSoundManager->Update(m_dwEngineClock);
    }
    // During a replay the engine clock goes on, but the match time, the reviews and all the game
    // logic stand still.
    if (m_bReplaying) {
        Replay().PlayBackReplay();
        m_dwEngineClock += MATCH_TICK_MS;
        return false;
    }
    // The mark is set to the present clock and not moved by a fixed second, so a long gap brings
    // one call and no catching up.
    if (m_dwEngineClock - m_dwLastSecondMark > 1000) {
        m_dwLastSecondMark = m_dwEngineClock;
        if (m_pAwayClub)
            m_pAwayClub->UpdatePerSecond();
        if (m_pHomeClub)
            m_pHomeClub->UpdatePerSecond();
    }
    // Each manager reviews his side every five minutes, the home one half
    // way between the away one's reviews: at the same reviews both sides
    // made their changes at the same stoppages.
    if (m_dwEngineClock > m_dwNextFiveMinuteMark) {
        // The mark moves by a fixed amount, so the reviews do not drift by the ticks they come
        // late.
        m_dwNextFiveMinuteMark += kFiveMinutes;
        ReviewSide(m_pAwayClub.get());
    }
    if (m_dwEngineClock > m_dwNextHomeReview) {
        m_dwNextHomeReview += kFiveMinutes;
        ReviewSide(m_pHomeClub.get());
    }
    // The interval is a review of its own: some managers change there.
    const bool bInterval = m_byMatchPeriod == MATCHPERIOD_SECONDHALF && m_byMatchEvent == MATCHEVENT_HALFTIME;
    // The half-time event lasts for many ticks, and the flag keeps the review to one per match.
    // BuildMatch clears it.
    if (bInterval && !m_bIntervalReviewed) {
        m_bIntervalReviewed = true;
        ReviewSide(m_pHomeClub.get());
        ReviewSide(m_pAwayClub.get());
    }
    if (m_pBall) {
        m_pBall->UpdatePrediction();
        m_pBall->TellHeldShot();
    }
    // The tables come first because the pressure balance, and the players' decisions after it, go
    // by these distances.
    UpdateDistanceTables();
    UpdatePressureBalance();
    for (CMatchClub* pClub : {m_pHomeClub.get(), m_pAwayClub.get()})
        if (pClub)
            pClub->UpdatePerTick();
    if (m_pHomeClub && m_pAwayClub)
        Restarts().SetupEventPositions();
    // Done before the persons are updated, so that a player who takes the ball here already acts
    // on it in this same tick.
    CheckLooseBallTouch();
    Replay().UpdateCaption();
    ForEachPerson([this](CMatchPerson* p) {
        // The physio is left out while he waits. All others are updated even when inactive.
        if (p != m_pPhysio || p->IsActive())
            p->Update();
    });
    // Both checks belong to open play and are skipped while a stoppage or restart is going on.
    if (m_byMatchEvent == MATCHEVENT_NONE) {
        Rules().CheckSixSecondRule();
        Rules().CheckOffsideInvolvement();
    }
    Replay().UpdateCameraSubject();
    // Moved on at the end, so that all the steps above see the same time.
    m_dwEngineClock += MATCH_TICK_MS;
    if (m_bMatchClockRunning)
        m_dwMatchTime += MATCH_TICK_MS;
    return false;
}

// Lets a club without a saved game consider a substitution. The wish is one byte holding two
// numbers, with 0 for none: 0x3A is passed on as 10 from the low four bits and 3 from the high
// four. It is stored even if the club may not substitute at the moment.
void CMatchEngine::ReviewSide(CMatchClub* pClub)
{
    // A computer-run club's wish goes to the referee, who makes the change.
    if (!pClub || pClub->GetSaveGame())
        return;
    const int nSide = pClub == m_pHomeClub.get() ? 0 : 1;
    const uint8_t byWish = pClub->FiveMinuteReview();
    m_abyRequestedSubstitution[nSide] = byWish;
    if (byWish && m_pMatchReferee && pClub->MaySubstitute())
        m_pMatchReferee->RequestSubstitution(nSide, byWish & 15, byWish >> 4);
}

// Measures each player's distance to the ball and notes where the first eleven slots of both sides
// stand. The distances between opponents are not worked out here but by GetPlayerDistance when
// asked for.
void CMatchEngine::UpdateDistanceTables()
{
    if (!m_pHomeClub || !m_pAwayClub)
        return;
    for (CMatchClub* pClub : {m_pHomeClub.get(), m_pAwayClub.get()}) {
        for (int i = 0; i < pClub->GetOnPitchCount(); ++i) {
            CMatchPlayer* p = pClub->GetSlot(i);
            if (!p || !m_pBall)
                continue;
            const CVector& at = p->GetPosition();
            p->SetBallDistance(IntegerRoot(at.SquaredDistance2D(m_pBall->GetPosition())), at, m_pBall->GetPosition());
        }
    }
    const CMatchClub* apClubs[2] = {m_pHomeClub.get(), m_pAwayClub.get()};
    for (int nSide = 0; nSide < 2; ++nSide)
        for (int i = 0; i < 11; ++i) {
            const CMatchPlayer* p = i < apClubs[nSide]->GetOnPitchCount() ? apClubs[nSide]->GetSlot(i) : nullptr;
            // A slot beyond the number on the pitch, or an empty one, is marked as not placed, so
            // GetPlayerDistance does not use an old position.
            m_abDistancePlaced[nSide][i] = p != nullptr;
            if (p)
                m_aDistancePlaces[nSide][i] = p->GetPosition();
        }
    // Forgets the distances kept from the last tick; without this they would be returned for the
    // new positions.
    for (uint16_t& w : m_awPlayerDistancesKnown)
        w = 0;
}

// Works out a number from 0 to 100 that rises as the away side is nearer to the ball than the home
// side, with 50 as even. The home club gets 100 minus it as its threat bias and the away club the
// number itself.
void CMatchEngine::UpdatePressureBalance()
{
    if (!m_pHomeClub || !m_pAwayClub)
        return;
    if (m_byMatchEvent != MATCHEVENT_NONE) {
        const CMatchClub* pRestartClub = m_pMatchReferee ? m_pMatchReferee->GetRestartClub() : nullptr;
        // At a stoppage the side that restarts decides, not the distances: 0 if it is the home
        // club, 100 in all other cases, also when no restart club is known.
        m_byPressureBalance = pRestartClub == m_pHomeClub.get() ? 0 : 100;
    } else {
        m_anLowestBallDistance[0] = m_pHomeClub->GetLowestBallDistance(-1);
        m_anLowestBallDistance[1] = m_pAwayClub->GetLowestBallDistance(-1);
        // With the nearest home player at 900 and the nearest away player at 300, 600 / 15 = 40
        // gives a balance of 90. A lead of 750 or more reaches the end of the scale, and one below
        // 15 counts as even.
        const int64_t d = (int64_t(m_anLowestBallDistance[0]) - m_anLowestBallDistance[1]) / 15;
        m_byPressureBalance = d >= 50 ? 100 : d <= -50 ? 0 : uint8_t(d + 50);
    }
    m_pHomeClub->SetThreatBias(uint8_t(100 - m_byPressureBalance));
    m_pAwayClub->SetThreatBias(m_byPressureBalance);
}

// Works out a distance when it is first asked for in a tick and keeps it for the next time. It
// uses the places noted by UpdateDistanceTables, so the answer does not change while players move
// within the tick. Slots out of range or not placed give 999999999, which loses every search for
// the nearest. Though const, it writes to the tables, so two threads must not call it together.
int32_t CMatchEngine::GetPlayerDistance(int nHomeSlot, int nAwaySlot) const
{
    if (nHomeSlot < 0 || nHomeSlot >= 11 || nAwaySlot < 0 || nAwaySlot >= 11)
        return 999999999;
    // One bit for each away slot in the word of the home slot; eleven of the sixteen bits are
    // used.
    const uint16_t wBit = uint16_t(1u << nAwaySlot);
    int32_t& nDistance = m_anPlayerDistances[nHomeSlot][nAwaySlot];
    if (!(m_awPlayerDistancesKnown[nHomeSlot] & wBit)) {
        m_awPlayerDistancesKnown[nHomeSlot] |= wBit;
        nDistance = m_abDistancePlaced[0][nHomeSlot] && m_abDistancePlaced[1][nAwaySlot]
                        ? IntegerRoot(m_aDistancePlaces[0][nHomeSlot].SquaredDistance2D(m_aDistancePlaces[1][nAwaySlot]))
                        : 999999999;
    }
    return nDistance;
}

void CMatchEngine::ApplyTeamOrders()
{
    if (m_pHomeClub)
        m_pHomeClub->ApplyTeamOrders();
    if (m_pAwayClub)
        m_pAwayClub->ApplyTeamOrders();
}

int CMatchEngine::Enable3DDevice()
{
    DebugLog(0, "[CMatchEngine::Enable3DDevice] Start");
    // The device has to be back before the textures and bitmaps below can be loaded onto it.
    if (m_p3DEngine)
        m_p3DEngine->RestoreDevice();
    Stadium().ApplyHoardingTextures();
    OverlayBitmaps().LoadOverlayBitmaps();
    // Time starts afresh, so the period without a device is not played through in one go at the
    // next update.
    m_dwRealElapsed = 0;
    m_dwTickAccumulator = 0;
    m_dwLastRealTime = plat::milliseconds();
    m_bySoundStage = 0;
    Crowd().StartCrowdLoop();
    DebugLog(0, "[CMatchEngine::Enable3DDevice] End");
    return 0;
}

int CMatchEngine::Disable3DDevice()
{
    DebugLog(0, "[CMatchEngine::Disable3DDevice] Start");
    // The reverse of Enable3DDevice: the bitmaps are freed while their device is still there.
    OverlayBitmaps().FreeOverlayBitmaps();
    if (m_p3DEngine)
        m_p3DEngine->ReleaseDevice();
    DebugLog(0, "[CMatchEngine::Disable3DDevice] End");
    return 0;
}

void CMatchEngine::SetViewport(int32_t x, int32_t y, int32_t nWidth, int32_t nHeight)
{
    // An empty view is refused and the old one kept, which also avoids dividing by a width of 0
    // below.
    if (nWidth <= 0 || nHeight <= 0) {
        DebugLog(6, "[CMatchEngine::SetViewport] Empty view %d x %d", nWidth, nHeight);
        return;
    }
    // Height over width, so a view of 800 x 600 gives 0.75.
    m_fAspectRatio = float(nHeight) / float(nWidth);
    m_ViewRect = {x, y, x + nWidth, y + nHeight};
    m_Precipitation.Resize(nWidth, nHeight);
    if (m_p3DEngine)
        m_p3DEngine->CreateViewport(x, y, nWidth, nHeight);
}

void CMatchEngine::SetPitchMapRect(const MATCHRECT& rect)
{
    m_PitchMapRect = rect;
    const int32_t nWidth = rect.nRight - rect.nLeft, nHeight = rect.nBottom - rect.nTop;
    // The plan lays the pitch's length across the rectangle's width. The
    // scales are rounded up so that the whole pitch fits, and what is left
    // over is shared on both sides.
    m_wPitchMapScaleX = nWidth > 0 ? uint16_t((PITCH_LENGTH + nWidth - 1) / nWidth) : 0;
    m_wPitchMapScaleY = nHeight > 0 ? uint16_t((PITCH_WIDTH + nHeight - 1) / nHeight) : 0;
    // For a pitch length of 10000 on a width of 300 the scale is (10000 + 299) / 300 = 34 units to
    // a pixel. The pitch then takes 294 pixels, and the origin is (300 - 294) / 2 = 3. An empty
    // rectangle has scale 0 and is kept out of the division.
    m_nPlanOriginX = m_wPitchMapScaleX ? (nWidth - PITCH_LENGTH / m_wPitchMapScaleX) / 2 : 0;
    m_nPlanOriginY = m_wPitchMapScaleY ? (nHeight - PITCH_WIDTH / m_wPitchMapScaleY) / 2 : 0;
}

void CMatchEngine::SetRadarRect(const MATCHRECT& rect)
{
    m_RadarRect = rect;
    const int32_t nWidth = rect.nRight - rect.nLeft, nHeight = rect.nBottom - rect.nTop;
    // The pitch with a margin of 650 and 500 each side.
    m_fRadarScaleX = nWidth > 0 ? 11300.0f / float(nWidth) : 0.0f;
    m_fRadarScaleY = nHeight > 0 ? 8500.0f / float(nHeight) : 0.0f;
    // The margin turned into pixels: a width of 226 gives 50 units to a pixel and a marker 13
    // pixels wide.
    m_nRadarMarkerWidth = m_fRadarScaleX > 0.0f ? int32_t(650.0f / m_fRadarScaleX) : 0;
    m_nRadarMarkerHeight = m_fRadarScaleY > 0.0f ? int32_t(500.0f / m_fRadarScaleY) : 0;
}

// Fills in a fog for every mode with 3-D, in clear weather too, where it is just darker and ends
// farther away. Without 3-D it returns false and leaves fog as it was.
bool CMatchEngine::MakeFog(uint8_t byCameraMode, const MATCHWEATHER& weather, FOG& fog)
{
    if (byCameraMode == CAMERA_NO_3D)
        return false;
    fog.fStart = byCameraMode == CAMERA_ORBIT ? 2000.0f : 0.0f;
    if (weather.bFog) {
        fog.fEnd = 11000.0f;
        fog.dwColour = 0xFF7F7F7F;
    } else {
        fog.fEnd = weather.bEvening ? 17000.0f : 22000.0f;
        fog.dwColour = 0xFF190019;
    }
    return true;
}

void CMatchEngine::UpdateFog()
{
    // The fog depends on the camera mode and the weather, so a change of either takes effect only
    // when this runs again.
    if (MakeFog(m_byCameraMode, m_Weather, m_Fog) && m_p3DEngine)
        m_p3DEngine->SetFog(m_Fog.fStart, m_Fog.fEnd, m_Fog.dwColour);
}

// Turned into a change so that the limits and the sound switch are handled in one place.
void CMatchEngine::SetSpeedFactor(float fSpeed) { ChangeSpeedFactor(fSpeed - m_fSpeedFactor); }

void CMatchEngine::ChangeSpeedFactor(float fDelta)
{
    const float fResult = m_fSpeedFactor + fDelta;
    m_fSpeedFactor = fResult < kMinSpeed ? kMinSpeed : fResult > kMaxSpeed ? kMaxSpeed : fResult;
    m_bSoundOn = fResult <= kSoundSpeedLimit;
}

void CMatchEngine::SetupZones()
{
    // A list of exactly ZONE_COUNT zones is what the other methods test for before they use one.
    // Until this has run, and again after EndGame, they do without zones.
    m_aZones.assign(ZONE_COUNT, CMatchBoundingZone());
    const uint32_t dwDugout = ZONE_OUTSIDE | ZONE_INSIDE | ZONE_MIN_X | ZONE_MAX_X | ZONE_MIN_Y | ZONE_TOP;
    m_aZones[ZONE_DUGOUT_LOW].Create({3150, -390, 0}, {350, 110, 200}, 0.2f, dwDugout, 10);
    m_aZones[ZONE_DUGOUT_HIGH].Create({6850, -390, 0}, {350, 110, 200}, 0.2f, dwDugout, 10);
    // ZONE_MAX_Y is left out here as for the dugouts, because that is the side towards the pitch.
    // The nets below likewise leave out the side in x that faces the field.
    m_aZones[ZONE_TUNNEL].Create({5000, -1000, 0}, {100, 500, 450}, 0.8f,
                                 ZONE_INSIDE | ZONE_MIN_X | ZONE_MAX_X | ZONE_MIN_Y | ZONE_TOP, 0);
    const uint32_t dwPost = ZONE_OUTSIDE | ZONE_MIN_X | ZONE_MAX_X | ZONE_MIN_Y | ZONE_MAX_Y;
    m_aZones[ZONE_POST_LOW_1].Create({-8, 3326, 0}, {8, 8, 300}, 0.8f, dwPost, 0);
    m_aZones[ZONE_POST_LOW_2].Create({-8, 4174, 0}, {8, 8, 300}, 0.8f, dwPost, 0);
    m_aZones[ZONE_POST_HIGH_1].Create({10008, 3326, 0}, {8, 8, 300}, 0.8f, dwPost, 0);
    m_aZones[ZONE_POST_HIGH_2].Create({10008, 4174, 0}, {8, 8, 300}, 0.8f, dwPost, 0);
    const uint32_t dwBar = ZONE_OUTSIDE | ZONE_MIN_X | ZONE_MAX_X | ZONE_BOTTOM | ZONE_TOP;
    // The numbers fit together: 3750 - 432 = 3318 and 3750 + 432 = 4182 are the outer edges of the
    // posts at 3326 and 4174, which reach 8 to each side. Whoever moves a post has to change the
    // bar and the net as well.
    m_aZones[ZONE_BAR_LOW].Create({-8, 3750, 284}, {8, 432, 16}, 0.8f, dwBar, 0);
    m_aZones[ZONE_BAR_HIGH].Create({10008, 3750, 284}, {8, 432, 16}, 0.8f, dwBar, 0);
    const uint32_t dwNet = ZONE_OUTSIDE | ZONE_INSIDE | ZONE_MIN_Y | ZONE_MAX_Y | ZONE_TOP;
    // 3750 - 416 = 3334 and 3750 + 416 = 4166 are the inner edges of the posts, so the net fills
    // the space between them, up to the 284 at which the bar is placed.
    m_aZones[ZONE_NET_LOW].Create({-100, 3750, 0}, {100, 416, 284}, 0.1f, dwNet | ZONE_MIN_X, 15);
    m_aZones[ZONE_NET_HIGH].Create({10100, 3750, 0}, {100, 416, 284}, 0.1f, dwNet | ZONE_MAX_X, 15);
}

// Reads the selection as one index whose ranges depend on the number of home persons. With 16 of
// them, 0 to 15 are home, 16 to 31 away, 32 the referee, and 33 and 34 the assistants. Other
// values, or an away place that is not filled, give the last player to touch the ball, then the
// first home person, or null if there is none.
CMatchPerson* CMatchEngine::GetSelectedPerson() const
{
    const int n = int(m_apHome.size());
    const int i = m_nSelectedPerson;
    if (i >= 0 && i < n)
        return m_apHome[size_t(i)];
    if (i >= n && i < 2 * n && size_t(i - n) < m_apAway.size())
        return m_apAway[size_t(i - n)];
    if (i == 2 * n)
        return m_pReferee;
    if (i == 2 * n + 1)
        return m_apAssistants[0];
    if (i == 2 * n + 2)
        return m_apAssistants[1];
    if (m_pBall && m_pBall->GetLastToucher())
        return m_pBall->GetLastToucher();
    return m_apHome.empty() ? nullptr : m_apHome[0];
}

// Gives the approximate distance of p from the way from a to b. Points behind the start count as
// out of reach, while points past the end are measured to b, so the two ends cannot be exchanged.
int32_t CMatchEngine::GetDistanceToPath(const CVector& p, const CVector& a, const CVector& b)
{
    // A way without length has no direction and would lead to a division by 0 below.
    if (a.x == b.x && a.y == b.y)
        return IntegerRoot(uint32_t(p.SquaredDistance2D(a)));
    const int64_t c = int64_t(b.x) - a.x, d = int64_t(b.y) - a.y;
    const int64_t pa = int64_t(p.x) - a.x, pb = int64_t(p.y) - a.y;
    if (c * pa + d * pb < 0)
        return 999999999;  // behind the start
    if ((int64_t(b.x) - p.x) * c + (int64_t(b.y) - p.y) * d < 0)
        return IntegerRoot(uint32_t(p.SquaredDistance2D(b)));
    const int64_t ac = c < 0 ? -c : c, ad = d < 0 ? -d : d;
    // Estimates the length without a root, as the longer side plus half the shorter. For a way of
    // (300, 400) this is 550 instead of 500, and the point (300, 0) seen from a start at (0, 0)
    // gets 120000 / 550 = 218 instead of 240.
    const int64_t nLength = (ac > ad ? ac : ad) + (ac > ad ? ad : ac) / 2;
    const int64_t nCross = pa * d - pb * c;
    return TruncateToInt(double((nCross < 0 ? -nCross : nCross) / nLength));
}

// Tells whether a zone or a row of boards stands in the way from a to b. Nets and dugouts are
// tested only if bIncludeGoals is set. The search stops at the first obstacle in the order tested,
// which need not be the nearest one along the way.
bool CMatchEngine::IsPathBlocked(const CVector& a, const CVector& b, int32_t nMargin, bool bIncludeGoals,
                                 float* pfHitTime) const
{
    // With both ends within the widened pitch the straight way between them stays within it too,
    // so nothing further is tested.
    if (m_aZones.size() != ZONE_COUNT || (WithinPitch(a, nMargin) && WithinPitch(b, nMargin)))
        return false;
    const CVector delta = b - a;
    if (bIncludeGoals) {
        // The start alone picks the end of the pitch; the net and dugout of the other half are not
        // looked at.
        const bool bLowEnd = a.x < 5000;
        if (m_aZones[bLowEnd ? ZONE_NET_LOW : ZONE_NET_HIGH].IsSegmentBlocked(a, delta, nMargin, pfHitTime) ||
            m_aZones[bLowEnd ? ZONE_DUGOUT_LOW : ZONE_DUGOUT_HIGH].IsSegmentBlocked(a, delta, nMargin, pfHitTime))
            return true;
    }
    for (const auto& pRow : m_pBoardRows)
        if (pRow && pRow->IsSegmentBlocked(a, delta, nMargin, pfHitTime))
            return true;
    return m_aZones[ZONE_TUNNEL].IsSegmentBlocked(a, delta, nMargin, pfHitTime);
}

// The quick tests stand before the distance, and the mover never blocks himself.
bool CMatchEngine::PersonBlocksPath(const CMatchPerson* p, const CVector& a, const CVector& b, int32_t nLimit,
                                    const CMatchPerson* pMover) const
{
    return p && p != pMover && p->IsActive() && p->GetMoveType() != kSeatedMoveType &&
           IsNearPath(p->GetPosition(), a, b, nLimit);
}

// Must give the same answer as GetDistanceToPath(p, a, b) <= nLimit, but without the division, so
// a change to the length estimate or to the handling of the ends has to be made in both.
// NearPathBox relies on it as well.
bool CMatchEngine::IsNearPath(const CVector& p, const CVector& a, const CVector& b, int32_t nLimit)
{
    // Asked for every person on every way tried: along the way, the whole
    // distance is |cross| / length, within the limit exactly when |cross| is
    // under (limit + 1) lengths. Other cases, and limits whose product could
    // overflow, go through GetDistanceToPath.
    constexpr int32_t kMostLimit = 1 << 20;
    if ((a.x == b.x && a.y == b.y) || nLimit < 0 || nLimit > kMostLimit)
        return GetDistanceToPath(p, a, b) <= nLimit;
    const int64_t c = int64_t(b.x) - a.x, d = int64_t(b.y) - a.y;
    const int64_t pa = int64_t(p.x) - a.x, pb = int64_t(p.y) - a.y;
    if (c * pa + d * pb < 0 || (int64_t(b.x) - p.x) * c + (int64_t(b.y) - p.y) * d < 0)
        return GetDistanceToPath(p, a, b) <= nLimit;
    const int64_t ac = c < 0 ? -c : c, ad = d < 0 ? -d : d;
    const int64_t nLength = (ac > ad ? ac : ad) + (ac > ad ? ad : ac) / 2;
    const int64_t nCross = pa * d - pb * c;
    // With a cross product of 120000 and a length of 550, limit 218 accepts since 219 x 550 =
    // 120450 is larger, and limit 217 refuses since 218 x 550 = 119900 is not. That agrees with
    // the rounded-down distance of 218.
    return (nCross < 0 ? -nCross : nCross) < (int64_t(nLimit) + 1) * nLength;
}

bool CMatchEngine::IsPathBlockedByPerson(const CVector& a, const CVector& b, int32_t nMargin,
                                         const CMatchPerson* pMover) const
{
    // The same 25 is added to the ball's radius in TestBallCollision.
    const int32_t nLimit = nMargin + 25;
    const NearPathBox box(a, b, nLimit);
    bool bBlocked = false;
    ForEachPerson([&](CMatchPerson* p) {
        // ForEachPerson cannot stop early, so once the way is blocked the flag spares the
        // remaining persons the tests.
        bBlocked = bBlocked || (p && !box.RulesOut(p->GetPosition()) && PersonBlocksPath(p, a, b, nLimit, pMover));
    });
    return bBlocked;
}

// At half-time and full time everyone counts as crowded, wherever he stands.
bool CMatchEngine::IsPersonCrowded(const CMatchPerson* pPerson) const
{
    if (m_byMatchEvent == MATCHEVENT_HALFTIME || m_byMatchEvent == MATCHEVENT_FULLTIME)
        return true;
    return IsPointOccupied(pPerson->GetPosition(), pPerson);
}

bool CMatchEngine::IsPointOccupied(const CVector& point, const CMatchPerson* pExcept) const
{
    auto near = [&point, pExcept](const CMatchPerson* p) {
        // Below 2501 means at most 50 away, since 50 x 50 = 2500; comparing squares saves the
        // root. The physio is not among those looked at here, though IsPathBlockedByPerson does
        // include him.
        return p && p != pExcept && p->IsActive() && p->GetMoveType() != kSeatedMoveType &&
               uint32_t(point.SquaredDistance2D(p->GetPosition())) < 2501;
    };
    for (const CMatchPerson* p : m_apHome)
        if (near(p))
            return true;
    for (const CMatchPerson* p : m_apAway)
        if (near(p))
            return true;
    return near(m_pReferee) || near(m_apAssistants[0]) || near(m_apAssistants[1]);
}

// More than a question: the point is moved out of nets and dugouts and back within the play
// bounds, and the result tells whether that happened. Without the zones the point is left as it
// is.
bool CMatchEngine::IsPointInZone(CVector& point, int32_t nMargin) const
{
    if (m_aZones.size() != ZONE_COUNT)
        return false;
    // A point pushed out of a net is finished with; dugouts, tunnel and bounds are not looked at
    // any more.
    if (m_aZones[ZONE_NET_LOW].PushPointOut(point, nMargin) || m_aZones[ZONE_NET_HIGH].PushPointOut(point, nMargin))
        return true;
    bool bMoved = m_aZones[ZONE_DUGOUT_LOW].PushPointOut(point, nMargin);
    // The call stands before bMoved on purpose: the other way round it would be skipped whenever
    // the first dugout had moved the point.
    bMoved = m_aZones[ZONE_DUGOUT_HIGH].PushPointOut(point, nMargin) || bMoved;
    const CMatchBoundingZone& tunnel = m_aZones[ZONE_TUNNEL];
    // A point in the tunnel skips the clamp to the play bounds below.
    if (tunnel.Contains(point))
        return tunnel.PushPointOut(point, nMargin) || bMoved;
    const MATCHRECT& r = kPlayBounds;
    bool bClamped = false;
    // The bounds are narrowed by the margin, so a person of that size stays wholly inside them.
    if (point.x < r.nLeft + nMargin)
        point.x = r.nLeft + nMargin, bClamped = true;
    else if (point.x > r.nRight - nMargin)
        point.x = r.nRight - nMargin, bClamped = true;
    if (point.y < r.nTop + nMargin)
        point.y = r.nTop + nMargin, bClamped = true;
    else if (point.y > r.nBottom - nMargin)
        point.y = r.nBottom - nMargin, bClamped = true;
    return bClamped || bMoved;
}

// Asks the zones in turn for a way round, and the first that answers wins. A result of false does
// not mean an unchanged target, because the tunnel rule at the end may still have replaced it.
bool CMatchEngine::FindPathAroundZones(const CMatchPerson* pPerson, const CVector& from, CVector& target) const
{
    if (m_aZones.size() != ZONE_COUNT)
        return false;
    for (int n : {ZONE_NET_LOW, ZONE_NET_HIGH, ZONE_TUNNEL, ZONE_DUGOUT_LOW, ZONE_DUGOUT_HIGH})
        if (m_aZones[n].FindPathAround(pPerson, from, target))
            return true;
    // A target in the tunnel but more than 75 from its middle line is exchanged for the mouth, so
    // that persons enter along the middle.
    if (m_aZones[ZONE_TUNNEL].Contains(target) && (target.x < 4925 || target.x > 5075))
        target.Set(5000, -500, 0);  // the tunnel mouth
    return false;
}

// Tests the ball's way in this step against the goal, dugout, boards and tunnel, then against
// footballers, and last against the outer bounds. The first hit ends the test, so the order
// decides when several are possible.
bool CMatchEngine::TestBallCollision(BALLCOLLISIONQUERY& query, float fTickSeconds) const
{
    const int32_t r = query.nRadius;
    auto insidePitch = [r](const CVector& p) {
        return p.x >= r && p.x <= PITCH_LENGTH - r && p.y >= r && p.y <= PITCH_WIDTH - r;
    };
    // The zones are passed over when the ball, with its radius, is inside the pitch at both ends
    // of its step, as it mostly is in play.
    if (m_aZones.size() == ZONE_COUNT && !(insidePitch(*query.pStart) && insidePitch(*query.pPosition))) {
        const bool bLowEnd = query.pStart->x < 5000;
        const int anEnd[2][5] = {
            {ZONE_POST_LOW_1, ZONE_POST_LOW_2, ZONE_BAR_LOW, ZONE_NET_LOW, ZONE_DUGOUT_LOW},
            {ZONE_POST_HIGH_1, ZONE_POST_HIGH_2, ZONE_BAR_HIGH, ZONE_NET_HIGH, ZONE_DUGOUT_HIGH}};
        // Posts and bar stand before the net, so a ball that meets both is handled by the frame.
        for (int n : anEnd[bLowEnd ? 0 : 1])
            if (m_aZones[n].TestBallCollision(query))
                return true;
        for (const auto& pRow : m_pBoardRows)
            if (pRow && pRow->TestBallCollision(query))
                return true;
        if (m_aZones[ZONE_TUNNEL].TestBallCollision(query))
            return true;
    }
    if (query.bTestPersons) {
        bool bStopped = false;
        auto stops = [&](const CMatchPerson* p) {
            return p && p != query.pMover && p->IsActive() && p->GetPersonType() == PERSONTYPE_FOOTBALLER &&
                   GetDistanceToPath(p->GetPosition(), *query.pStart, *query.pPosition) <= r + 25;
        };
        for (const CMatchPerson* p : m_apHome)
            bStopped = bStopped || stops(p);
        for (const CMatchPerson* p : m_apAway)
            bStopped = bStopped || stops(p);
        // A footballer in the way puts the ball back to where the step began, and the impact time
        // is set to the whole tick.
        if (bStopped) {
            *query.pPosition = *query.pStart;
            query.fImpactTime = fTickSeconds;
            return true;
        }
    }
    const CVector& p = *query.pPosition;
    const MATCHRECT& b = kPlayBounds;
    const bool bInTunnel = m_aZones.size() == ZONE_COUNT && m_aZones[ZONE_TUNNEL].Contains(p);
    // Tested only for a ball on the ground, so one still in the air may fly beyond the bounds. It
    // is sent back with 500 towards the pitch and 1000 upwards; the tunnel is exempt.
    if (p.z == 0 && !bInTunnel && (p.x < b.nLeft || p.x > b.nRight || p.y < b.nTop || p.y > b.nBottom)) {
        // A ball that ran off beyond the stands comes back into play.
        if (p.x < b.nLeft)
            query.pVelocity->Set(500, 0, 1000);
        else if (p.x > b.nRight)
            query.pVelocity->Set(-500, 0, 1000);
        else if (p.y < b.nTop)
            query.pVelocity->Set(0, 500, 1000);
        else
            query.pVelocity->Set(0, -500, 1000);
        return true;
    }
    return false;
}

// The touch check of a loose ball: of the footballers whom the ball passed
// within reach in this tick, the one it came to first takes it.
void CMatchEngine::CheckLooseBallTouch()
{
    // A ball with a holder is not loose, and in a replay nobody may take it.
    if (!m_pBall || m_pBall->GetHolder() || m_bReplaying)
        return;
    CMatchPlayer* pFirst = nullptr;
    int32_t nFirst = 0;
    for (CMatchClub* pClub : {m_pHomeClub.get(), m_pAwayClub.get()}) {
        if (!pClub)
            continue;
        for (int i = 0; i < pClub->GetOnPitchCount(); ++i) {
            CMatchPlayer* p = pClub->GetSlot(i);
            int32_t nAlong = 0;
            // At a stoppage only the player sent to fetch the ball for the
            // restart picks it up; the others leave it lying.
            const bool bFetching =
                p && (m_byMatchEvent == MATCHEVENT_NONE || p->GetSpecialRole() == ROLE_EVENT_PLAYER ||
                      p->GetSpecialRole() == ROLE_FETCHER);
            // The smallest nAlong wins. With equal values the player looked at first keeps the
            // ball, which puts the home side before the away side.
            if (bFetching && p->IsActive() && p->Tackles().CanReachLooseBall(&nAlong) && (!pFirst || nAlong < nFirst))
                pFirst = p, nFirst = nAlong;
        }
    }
    // Taken only after all have been compared, so that the taking cannot influence the tests of
    // the others.
    if (pFirst)
        pFirst->Tackles().TakeLooseBall();
}

// The commentary bank, loaded at set-up, and the commentary and crowd
// volumes, also while the match runs.
void CMatchEngine::LoadCommentary()
{
    // Begins with no commentary, so each early return below leaves it off and the match goes on
    // without it.
    m_pCommentary.reset();
    m_bCommentary = false;
    if (m_wCommentaryVolume < 1 || !m_pCommentarySoundManager) {
        DebugLog(6, "[CMatchEngine::StartGame] Commentary not created");
        return;
    }
    const char* pszLanguage = m_Language.c_str();
    const std::string table = LanguageFile("Data\\Tables", pszLanguage, "commentary.frm");
    const std::string first = LanguageFile("Sounds", pszLanguage, "comment1.bfs");
    const std::string second = LanguageFile("Sounds", pszLanguage, "comment2.bfs");
    m_pCommentary = std::make_unique<CCommentary>();
    if (!m_pCommentary->Load(table.c_str(), first.c_str(), second.c_str(), m_pCommentarySoundManager.get())) {
        m_pCommentary.reset();
        DebugLog(6, "[CMatchEngine::StartGame] Commentary not created");
        return;
    }
    // The bank is kept loaded even if commentary was not asked for; only the flag stays off.
    m_bCommentary = m_byCommentaryWanted != 0;
    ApplyCommentaryVolume();
}

void CMatchEngine::ApplyCommentaryVolume()
{
    if (m_pCommentarySoundManager)
        m_pCommentarySoundManager->SetAllVolumes(m_wCommentaryVolume);
}

void CMatchEngine::ApplySoundVolumes(uint16_t wCommentary, uint16_t wAmbient)
{
    SetSoundVolumes(wCommentary, wAmbient);
    ApplyCommentaryVolume();
    // Ends what is being spoken, but the bank stays loaded for a later change of volume.
    if (wCommentary < 1 && m_pCommentarySoundManager)
        m_pCommentarySoundManager->EndAllSounds();
    // The crowd needs its sounds and the replay buffers' manager; a match
    // without them (no 3-D match kept) stays silent.
    if (!m_pCrowdSoundManager)
        return;
    // Noted before the flag changes, so that the loop is started just when the crowd goes from off
    // to on and not again at each change of volume. The test of m_pCrowdSounds covers a crowd that
    // was switched on but could not be loaded.
    const bool bWasOn = m_bCrowdSoundsOn && m_pCrowdSounds;
    m_bCrowdSoundsOn = wAmbient > 0;
    if (!m_bCrowdSoundsOn) {
        m_pCrowdSoundManager->EndAllSounds();
        return;
    }
    // A match begun with an ambient volume of 0 has no crowd sounds yet, so they are loaded when
    // first wanted. If that fails the crowd stays silent, and the next change of volume tries
    // again.
    if (!m_pCrowdSounds && !Crowd().LoadCrowdSounds())
        return;
    CCrowdSounds::ApplyVolume(m_pCrowdSoundManager.get(), wAmbient);
    if (!bWasOn)
        Crowd().StartCrowdLoop();
}

bool CMatchEngine::TakeWaitingMessage(plat::Message& message)
{
    return Replay().TakeWaitingMessage(message);
}

uint8_t CMatchEngine::GetFinalScoreCode() const
{
    return Restarts().GetGoalScoreCode();
}
