/*
 * Keeps a manager's training week, camps and individual shares, and turns them into training
 * efforts for his players. The plan list, the baseline and the camp factors are static: the first
 * manager built fills the list and the baseline, and the last one destroyed releases them. A
 * plan's week goes through LoadTrainingPlan and SetWeekPlan into m_abyWeekPlan. CalculateWeek sums
 * that week, and GetPersonEfforts compares the sums with the baseline, so CalculateWeek has to run
 * after a change of plan before efforts are read. Save and Load must keep the same field order.
 */
#include "world/humans/CTrainingManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "common/ShellServices.h"
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"
#include "world/people/CYouthDatabase.h"
#include "platform/Files.h"
#include "platform/SafeFile.h"
#include "world/humans/CSaveGame.h"

CXList CTrainingManager::s_lstPlans;
int CTrainingManager::s_nBuiltInPlans = 0;
// Live managers. The plan list is built when this leaves zero and freed when it comes back to
// zero.
int CTrainingManager::s_nInstances = 0;
bool CTrainingManager::s_bBaselineDone = false;
// Totals of the "Normal" plan's week, the reference GetPersonEfforts subtracts from the current
// week.
TRAININGTOTAL CTrainingManager::s_aBaseline[TRAINING_TOTALS];
// Slots of the "Normal" plan that are not rest. Zero, as after an unreadable file, makes
// GetPersonEfforts leave the intensity unscaled.
int CTrainingManager::s_nBaselineActivities = 0;
// One set for all managers, so it holds the result of the latest CalculateWeek call, whichever
// manager made it.
TRAININGFACTORS CTrainingManager::s_Factors;

namespace {

// File names without extension, and the names shown when the text table has none. The order
// matters: the TRAINING_PLAN_ constants index this array, and DoDelegate uses them to index the
// plan list, which starts with these four.
const char* const kBuiltInPlans[] = {"Defensive", "Normal", "Offensive", "WeekOff"};
constexpr int kBuiltInCount = 4;
// Table texts of the built-in plans' display names, and the default name of
// a club's own plan.
constexpr int kPlanNamesSet = 17;
constexpr int kDefaultPlanNameSet = 114;
constexpr int kDefaultPlanNameItem = 24;
// Eleven percent in each of the nine areas comes to 99, an even split that stays within 100.
constexpr int kIndividualDefault = 11;
constexpr uint16_t kFirstTeamMark = 65535;
constexpr uint16_t kYouthMark = 0;
// Turns a sum over the seven days of a week into a daily average.
constexpr float kSeventh = 0.14285715f;

// What one slot of each activity kind (columns) adds to each total (rows).
constexpr int8_t kActivityTable[TRAINING_TOTALS][TRAINING_ACTIVITY_KINDS] = {
    {8, 8, 30, 8, 0, 0, 20, 0, 0, 0, 0, 0},       {8, 8, 0, 8, 0, 0, 20, 0, 0, 0, 0, 0},
    {8, 8, 0, 8, 0, 0, 0, 4, 0, 0, 0, 0},         {8, 8, 0, 8, 0, 18, 0, 4, 0, 0, 0, 0},
    {8, 8, 0, 8, 0, 18, 0, 20, 0, 0, 0, 0},       {8, 8, 30, 8, 0, 0, 0, 20, 0, 0, 0, 0},
    {0, 0, 0, 8, 20, 0, 0, 6, 14, 0, 0, 0},       {8, 8, 0, 8, 20, 0, 8, 4, 0, 0, 0, 0},
    {6, 6, 0, 8, 20, 18, 8, 6, 0, 0, 0, 0},       {6, 6, 0, 8, 20, 0, 8, 4, 0, 0, 0, 0},
    {8, 8, 8, 3, 20, 18, 8, 4, 14, 0, 0, 0},      {6, 6, 8, 3, 0, 0, 4, 4, 14, 24, 100, 0},
    {-4, -4, 0, -4, 0, 5, 0, 4, 0, 10, 0, 0},     {6, 6, 8, 2, 5, 5, 0, 4, 0, 0, 0, 0},
    {5, 5, 8, 2, 0, 18, 4, 4, 15, 22, 0, 0},      {5, 5, 8, 2, 0, 0, 4, 4, 15, 22, 0, 0},
    {5, 5, 0, 6, 0, 0, 4, 4, 14, 22, 0, 0},       {-4, -4, 0, 4, -5, 0, 4, 4, 0, 0, 0, 0},
    {5, 5, 0, 2, 0, 0, 8, 0, 14, 0, 0, 0},
};

// What one day adds to the week's sums in CalculateWeek. Row 0 of the table below also supplies
// the two factors of a day without a camp.
struct CAMPKINDTERMS {
    float fFactorA;
    float fFactorB;
    int nBonusA;
};
constexpr CAMPKINDTERMS kCampKinds[] = {{1.5f, 6.0f, 0}, {1.5f, 6.5f, 4}, {1.0f, 7.0f, 8}, {1.0f, 7.0f, 10}};
// Facility: {bonus B term, bonus A term}.
constexpr int kCampFacilities[][2] = {{0, -4}, {2, 0}, {8, 4}};
// Added to both camp bonuses. An index past the end of this table, or of the two above, is cut to
// the last row by CalculateWeek.
constexpr int kCampExtras[] = {4, 0, 0};

// Individual splits by style (rows) and position (columns), over the nine
// areas: Handling, Tackling, Passing, Dribbling, Heading, Shooting, Pace,
// Strength, Fitness.
constexpr uint8_t kIndividualStyles[3][4][TRAINING_AREAS] = {
    {{40, 15, 15, 5, 0, 0, 5, 10, 10},
     {5, 40, 20, 10, 0, 0, 5, 10, 10},
     {0, 30, 25, 15, 0, 5, 5, 10, 10},
     {0, 5, 5, 15, 20, 20, 20, 5, 10}},
    {{30, 15, 15, 5, 5, 5, 5, 10, 10},
     {5, 30, 20, 10, 5, 5, 5, 10, 10},
     {0, 20, 20, 20, 5, 5, 10, 10, 10},
     {0, 5, 5, 15, 10, 30, 20, 5, 10}},
    {{30, 25, 10, 0, 5, 5, 5, 10, 10},
     {0, 35, 15, 10, 5, 10, 5, 10, 10},
     {0, 20, 20, 10, 5, 15, 10, 10, 10},
     {0, 0, 0, 15, 10, 35, 25, 5, 10}},
};

// How player development reads the week. The attributes it trains (in its
// own order) and, for each, the week total that steers it and the training
// area (or -1) whose individual share adds to it.
struct TRAINEDATTRIBUTE {
    int nTotal;
    int nArea;
};
constexpr TRAINEDATTRIBUTE kTrainedAttributes[] = {
    {TRAINING_TOTAL_HANDLING, 0},      {TRAINING_TOTAL_TACKLING, 1},  {TRAINING_TOTAL_DRIBBLING, 3},
    {TRAINING_TOTAL_HEADING, 4},       {TRAINING_TOTAL_SHOOTING, 5},  {TRAINING_TOTAL_PASSING, 2},
    {TRAINING_TOTAL_PACE, 6},          {TRAINING_TOTAL_STRENGTH, 7},  {TRAINING_TOTAL_FITNESS, 8},
    {TRAINING_TOTAL_AGILITY, -1},      {TRAINING_TOTAL_AGGRESSION, -1}, {TRAINING_TOTAL_MORALE, -1},
    {TRAINING_TOTAL_WILLPOWER, -1},    {TRAINING_TOTAL_CONFIDENCE, -1}, {TRAINING_TOTAL_INTELLIGENCE, -1},
    {TRAINING_TOTAL_EMPATHY, -1},      {TRAINING_TOTAL_MARKING, -1},  {TRAINING_TOTAL_GREED, -1},
};
// GetPersonEfforts writes one value for each entry, in table order, and refuses an array of
// another length. A new entry therefore changes what its callers must pass.
constexpr int kTrainedCount = static_cast<int>(sizeof(kTrainedAttributes) / sizeof(kTrainedAttributes[0]));
// A full share of a training area is worth this much effort in a week as
// busy as the "Normal" plan; every area starts from the threshold, so that
// an area left out holds its level under a normal week.
constexpr float kAreaIntensity = 20.0f;
constexpr float kAreaBase = 1.5f;
// Attributes outside the areas take a steady effort that holds them.
constexpr float kOtherBase = 1.8f;
// Each slot value a week's plan puts into a total above or below the
// "Normal" plan's moves the effort this much.
constexpr float kPlanScale = 0.1f;

// May be null, so callers check it before use.
CDatabaseHandler* Root() { return CSaveGame::m_pDatabaseHandler; }

CDate GameDate()
{
    return Root() ? Root()->GetGameDate() : CDate();
}

// Built-in plans are read from the training folder as .ptp, the player's own from the save folder
// as .ctp. A record with szFile "Pressing" and byBuiltIn 0 gives Data\Saves\Pressing.ctp.
std::string PlanPath(const TRAININGPLAN& plan)
{
    char szPath[128];
    std::snprintf(szPath, sizeof szPath, plan.byBuiltIn ? "Data\\Training\\%s.ptp" : "Data\\Saves\\%s.ctp",
                  plan.szFile);
    return szPath;
}

// Ignores case for A to Z, as Windows does for file names, so "normal" finds "Normal". Other bytes
// must match exactly. Neither argument may be null.
bool SameName(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
        const char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
        if (ca != cb)
            return false;
        // The two characters are equal here, so a zero means that both names end together.
        if (!ca)
            return true;
    }
}

// The target must hold TRAINING_PLAN_TEXT bytes. Longer text is cut and still terminated; null
// gives an empty text.
void CopyText(char* pszOut, const char* pszIn)
{
    std::snprintf(pszOut, TRAINING_PLAN_TEXT, "%s", pszIn ? pszIn : "");
}

}  // namespace

namespace {

// Lowest byte first, put together byte by byte so that neither alignment nor the machine's byte
// order matters. The bytes 44, 1, 0, 0 give 44 + 256 = 300.
uint32_t BookingWord(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

uint32_t TRAININGCAMP::GetID() const
{
    return BookingWord(abyBooking);
}

uint32_t TRAININGCAMP::GetPrice() const
{
    return BookingWord(abyBooking + 4);
}

// The reverse of BookingWord: the ID goes into bytes 0 to 3 and the price into bytes 4 to 7. Save
// writes the array as it stands, so this order is also the file's.
void TRAININGCAMP::SetBooking(uint32_t dwId, uint32_t dwPrice)
{
    for (int i = 0; i < 4; ++i) {
        abyBooking[i] = static_cast<uint8_t>(dwId >> (8 * i));
        abyBooking[4 + i] = static_cast<uint8_t>(dwPrice >> (8 * i));
    }
}

bool TRAININGCAMP::Covers(const CDate& day) const
{
    // A camp of n days covers n calendar days from its start, the same days
    // that a cup date clashes with.
    return !(day < Start) && day < CDate(Start.GetValue(), byLength);
}

// ---- the run's plan list ----

CTrainingManager::CTrainingManager(CSaveGame* pOwner) : m_pOwner(pOwner)
{
    // The count is raised after the test, so just the manager that finds no other alive builds the
    // list.
    if (s_nInstances++ == 0)
        ListPlans();
    if (!s_bBaselineDone) {
        s_bBaselineDone = true;
        uint8_t abyNormal[TRAINING_WEEK_SLOTS];
        // ReadPlanFile leaves the week alone when it fails, so this fill turns a missing file into
        // a week of rest instead of undefined bytes.
        std::fill(std::begin(abyNormal), std::end(abyNormal), TRAINING_KIND_REST);
        ReadPlanFile("Data\\Training\\Normal.ptp", abyNormal);
        SumWeek(abyNormal, s_aBaseline);
        s_nBaselineActivities = static_cast<int>(
            std::count_if(std::begin(abyNormal), std::end(abyNormal), [](uint8_t k) { return k != TRAINING_KIND_REST; }));
    }
    std::fill(std::begin(m_abyWeekPlan), std::end(m_abyWeekPlan), TRAINING_KIND_REST);
    std::fill(std::begin(m_abyClubWeek), std::end(m_abyClubWeek), TRAINING_KIND_REST);
    // Gives the totals a defined state until the first CalculateWeek.
    ResetWeekTotals();
}

CTrainingManager::~CTrainingManager()
{
    FreeCamps();
    // Camps belong to one manager, plans to all of them. Clearing the baseline flag makes the next
    // first manager read "Normal" again.
    if (--s_nInstances == 0) {
        FreePlans();
        s_bBaselineDone = false;
    }
}

// The list holds plain pointers, so the records are deleted before the nodes go. A manager's
// m_pCurrentPlan is not reset here, so none may still point into the list afterwards.
void CTrainingManager::FreePlans()
{
    for (TRAININGPLAN* pPlan : s_lstPlans.Items<TRAININGPLAN>())
        delete pPlan;
    s_lstPlans.RemoveAll();
    s_nBuiltInPlans = 0;
}

// Puts the four built-in plans at the head and the player's own after them, in the order the
// folder listing gives. DoDelegate relies on those first positions.
void CTrainingManager::ListPlans()
{
    FreePlans();
    int nNames = 0;
    const char* const* ppszNames = GetTableTextSet(kPlanNamesSet, &nNames);
    for (int i = 0; i < kBuiltInCount; ++i) {
        auto* pPlan = new TRAININGPLAN;
        // The shown name may be translated while szFile stays the fixed file name, so lookups and
        // saved games do not depend on the language.
        CopyText(pPlan->szName, ppszNames && i < nNames && ppszNames[i] ? ppszNames[i] : kBuiltInPlans[i]);
        CopyText(pPlan->szFile, kBuiltInPlans[i]);
        pPlan->byBuiltIn = 1;
        s_lstPlans.AddTail(pPlan);
    }
    s_nBuiltInPlans = kBuiltInCount;
    for (const std::string& file : plat::listFiles("Data\\Saves", "*.ctp")) {
        // Drops the four characters of ".ctp".
        const std::string stem = file.substr(0, file.size() - 4);
        // A name that does not fit with its terminator would be cut by CopyText and then point to
        // another file, so it is left out.
        if (stem.empty() || stem.size() >= TRAINING_PLAN_TEXT)
            continue;
        auto* pPlan = new TRAININGPLAN;
        CopyText(pPlan->szName, stem.c_str());
        CopyText(pPlan->szFile, stem.c_str());
        s_lstPlans.AddTail(pPlan);
    }
}

// Searches by file name, not by the name shown, and ignores case. Null finds nothing.
TRAININGPLAN* CTrainingManager::FindPlan(const char* pszFile)
{
    if (!pszFile)
        return nullptr;
    return s_lstPlans.FindItem<TRAININGPLAN>([pszFile](const TRAININGPLAN* p) { return SameName(p->szFile, pszFile); });
}

// Adds a record in memory alone; no file is written. SaveTrainingPlan writes the file afterwards
// and takes the record back if that fails.
TRAININGPLAN* CTrainingManager::GetOrAddPlan(const char* pszFile)
{
    if (TRAININGPLAN* pPlan = FindPlan(pszFile))
        return pPlan;
    auto* pPlan = new TRAININGPLAN;
    CopyText(pPlan->szName, pszFile);
    CopyText(pPlan->szFile, pszFile);
    s_lstPlans.AddTail(pPlan);
    return pPlan;
}

// Deletes just what the list really held. A pointer to m_ClubPlan, which is a member and not
// allocated by itself, is therefore left alone.
void CTrainingManager::RemovePlanRecord(TRAININGPLAN* pPlan)
{
    if (s_lstPlans.RemoveItem(pPlan))
        delete pPlan;
}

// An index outside the table counts as 0, so an unknown activity adds nothing. Table values can be
// negative.
int CTrainingManager::GetActivityValue(int nTotal, int nKind)
{
    if (nTotal < 0 || nTotal >= TRAINING_TOTALS || nKind < 0 || nKind >= TRAINING_ACTIVITY_KINDS)
        return 0;
    return kActivityTable[nTotal][nKind];
}

// Reads into a local week and copies it out at the very end, so a false return leaves the caller's
// week as it was. The constructor and LoadTrainingPlan both count on this.
bool CTrainingManager::ReadPlanFile(const char* pszPath, uint8_t* pabyWeek)
{
    std::vector<uint8_t> bytes;
    if (!plat::readWholeFile(pszPath, bytes))
        return false;
    CBinaryReader reader(bytes);
    uint16_t wMagic = 0, wVersion = 0;
    uint8_t abyWeek[TRAINING_WEEK_SLOTS];
    reader.ReadU16(wMagic);
    reader.ReadU16(wVersion);
    if (!reader.Failed() && wMagic != TRAINING_PLAN_MAGIC)
        DebugLog(1, "[CTrainingManager::LoadTrainingPlan] This is not a valid Training Plan Data file!");
    if (!reader.Failed() && wVersion != TRAINING_PLAN_VERSION) {
        DebugLog(1, "[CTrainingManager::LoadTrainingPlan] Unknown File Version!");
        return false;
    }
    if (!reader.ReadBytes(abyWeek, sizeof abyWeek)) {
        DebugLog(1, "[CTrainingManager::LoadTrainingPlan] %s is cut short", pszPath);
        return false;
    }
    // A kind outside the table would read past it: such a file is not a plan.
    for (uint8_t byKind : abyWeek)
        if (byKind >= TRAINING_ACTIVITY_KINDS) {
            DebugLog(1, "[CTrainingManager::LoadTrainingPlan] %s holds activity kind %u", pszPath, byKind);
            return false;
        }
    std::memcpy(pabyWeek, abyWeek, sizeof abyWeek);
    return true;
}

// Writes two 16-bit words and then the week, the layout ReadPlanFile expects. The callback returns
// false after a failed write, so that writeFileSafely learns of it.
bool CTrainingManager::WritePlanFile(const char* pszPath, const uint8_t* pabyWeek)
{
    return plat::writeFileSafely(pszPath, [pabyWeek](FILE* pFile) {
        CBinaryWriter writer(pFile);
        writer.WriteU16(TRAINING_PLAN_MAGIC);
        writer.WriteU16(TRAINING_PLAN_VERSION);
        writer.WriteBytes(pabyWeek, TRAINING_WEEK_SLOTS);
        return !writer.Failed();
    });
}

// ---- one manager's plan ----

CClubDatabase* CTrainingManager::GetClub() const
{
    // Null without an owner. Callers treat that as having no club and do nothing or return 0.
    return m_pOwner ? m_pOwner->GetClub() : nullptr;
}

// The club should already have its players and youths, because the individual entries are made
// from its lists.
void CTrainingManager::ResetForNewGame()
{
    const char* const* ppszTexts = nullptr;
    int nTexts = 0;
    ppszTexts = GetTableTextSet(kDefaultPlanNameSet, &nTexts);
    const char* pszDefault =
        ppszTexts && kDefaultPlanNameItem < nTexts && ppszTexts[kDefaultPlanNameItem] ? ppszTexts[kDefaultPlanNameItem]
                                                                                     : "New Training Plan";
    m_ClubPlan = TRAININGPLAN();
    CopyText(m_ClubPlan.szName, pszDefault);
    CopyText(m_ClubPlan.szFile, pszDefault);
    m_ClubPlan.byBuiltIn = 0;
    m_pCurrentPlan = FindPlan(kBuiltInPlans[TRAINING_PLAN_NORMAL]);
    LoadTrainingPlan(m_pCurrentPlan);
    // Must come after LoadTrainingPlan, which dates a changed week with the game date. This puts
    // the fixed starting date back, and GetDaysSincePlanChange counts from it.
    m_PlanDate = CDate(1995, 1, 1);
    m_byModified = 0;
    FreeCamps();
    InitialiseIndividualTraining();
    ResetWeekTotals();
}

// Removes the record from the list; the file on disk is not touched here.
void CTrainingManager::RemovePlan(const char* pszFile)
{
    TRAININGPLAN* pPlan = FindPlan(pszFile);
    if (!pPlan)
        return;
    // Moves this manager to the club's own plan before the record is deleted, so that
    // m_pCurrentPlan does not point to freed memory. The week itself stays as it is.
    if (pPlan == m_pCurrentPlan)
        SetCurrentPlan(nullptr);
    RemovePlanRecord(pPlan);
}

// With a plan, changes the pointer alone; LoadTrainingPlan has to follow to bring in that plan's
// week. With null, the present week becomes the club's own plan, is marked as modified and is kept
// in m_abyClubWeek, from where LoadTrainingPlan can take it again.
void CTrainingManager::SetCurrentPlan(TRAININGPLAN* pPlan)
{
    if (pPlan) {
        m_pCurrentPlan = pPlan;
        return;
    }
    m_byModified = 1;
    if (std::memcmp(m_abyClubWeek, m_abyWeekPlan, TRAINING_WEEK_SLOTS) != 0)
        std::memcpy(m_abyClubWeek, m_abyWeekPlan, TRAINING_WEEK_SLOTS);
    m_pCurrentPlan = &m_ClubPlan;
}

// With a null plan, pszFile names the target, which is found in the list or added to it. With a
// plan given, pszFile is not used and the week goes to that plan's own file. Built-in plans are
// refused both ways. The saved plan does not become the current one; the caller has to choose it.
TRAININGPLAN* CTrainingManager::SaveTrainingPlan(const char* pszFile, TRAININGPLAN* pPlan)
{
    bool bAdded = false;
    if (!pPlan) {
        // The length is checked before the lookup because a longer name would be cut when stored,
        // and the file would get another name than the one asked for.
        if (!pszFile || !CSaveGame::IsValidFileName(pszFile) || std::strlen(pszFile) >= TRAINING_PLAN_TEXT) {
            DebugLog(1, "[CTrainingManager::SaveTrainingPlan] \"%s\" is not a plan name", pszFile ? pszFile : "");
            return nullptr;
        }
        pPlan = FindPlan(pszFile);
        if (pPlan && pPlan->byBuiltIn) {
            DebugLog(1, "[CTrainingManager::SaveTrainingPlan] \"%s\" is a built-in plan", pszFile);
            return nullptr;
        }
        if (!pPlan) {
            pPlan = GetOrAddPlan(pszFile);
            bAdded = true;
        }
    }
    if (pPlan->byBuiltIn || !WritePlanFile(PlanPath(*pPlan).c_str(), m_abyWeekPlan)) {
        DebugLog(1, "[CTrainingManager::SaveTrainingPlan] %s could not be written", PlanPath(*pPlan).c_str());
        // A record made for this call goes again, so that the list offers no plan without a file.
        // One that was there before stays.
        if (bAdded)
            RemovePlanRecord(pPlan);
        return nullptr;
    }
    m_byModified = 0;
    return pPlan;
}

// Takes the club's own plan from memory and any other from its file. It does not change
// m_pCurrentPlan, and an unreadable file leaves the week as it was.
void CTrainingManager::LoadTrainingPlan(TRAININGPLAN* pPlan)
{
    if (!pPlan)
        return;
    uint8_t abyWeek[TRAINING_WEEK_SLOTS];
    if (pPlan == &m_ClubPlan)
        std::memcpy(abyWeek, m_abyClubWeek, TRAINING_WEEK_SLOTS);
    else if (!ReadPlanFile(PlanPath(*pPlan).c_str(), abyWeek))
        return;
    // Another plan is a change of the week like one made by hand: it is
    // dated, so that the reminder to review the plan goes.
    SetWeekPlan(abyWeek);
}

void CTrainingManager::SetWeekPlan(const uint8_t* pabyWeek)
{
    // The same week again is no change, so the plan date stays.
    if (!pabyWeek || std::memcmp(pabyWeek, m_abyWeekPlan, TRAINING_WEEK_SLOTS) == 0)
        return;
    // All slots are checked before anything is written, so a bad week changes neither the date nor
    // the plan. The totals keep the old week until CalculateWeek runs.
    for (int i = 0; i < TRAINING_WEEK_SLOTS; ++i)
        if (pabyWeek[i] >= TRAINING_ACTIVITY_KINDS)
            return;
    m_PlanDate = GameDate();
    std::memcpy(m_abyWeekPlan, pabyWeek, TRAINING_WEEK_SLOTS);
}

int CTrainingManager::GetDaysSincePlanChange() const
{
    return GameDate().DaysBetween(m_PlanDate);
}

// Sets one bit for each of three activity kinds that fills at least three slots. Kinds 0, 2 and 1
// give the bits 1, 2 and 4, so the bits do not follow the kind numbers. Four slots of kind 1 and
// three of kind 2 give 4 + 2 = 6. SetWeekPlan does not call this, so the flags have to be updated
// after a change.
void CTrainingManager::UpdateEmphasisFlags()
{
    auto count = [this](uint8_t byKind) { return std::count(std::begin(m_abyWeekPlan), std::end(m_abyWeekPlan), byKind); };
    m_byEmphasis = 0;
    if (count(0) >= 3)
        m_byEmphasis |= 1;
    if (count(2) >= 3)
        m_byEmphasis |= 2;
    if (count(1) >= 3)
        m_byEmphasis |= 4;
}

int CTrainingManager::GetKind11SlotCount() const
{
    return static_cast<int>(std::count(std::begin(m_abyWeekPlan), std::end(m_abyWeekPlan), TRAINING_KIND_FREE));
}

// Counts what is not rest. Both the workload and the intensity of individual training grow with
// this number.
int CTrainingManager::GetPlannedActivityCount() const
{
    return TRAINING_WEEK_SLOTS -
           static_cast<int>(std::count(std::begin(m_abyWeekPlan), std::end(m_abyWeekPlan), TRAINING_KIND_REST));
}

// ---- camps ----

void CTrainingManager::FreeCamps()
{
    for (TRAININGCAMP* pCamp : m_lstCamps.Items<TRAININGCAMP>())
        delete pCamp;
    m_lstCamps.RemoveAll();
}

// Takes over the camp, which must come from new because this class deletes it. Overlaps are not
// checked here; FindClashingCamp answers that beforehand.
void CTrainingManager::AddTrainingCamp(TRAININGCAMP* pCamp)
{
    if (pCamp)
        m_lstCamps.AddTail(pCamp);
}

void CTrainingManager::RemoveTrainingCamp(int nIndex)
{
    if (LPXLISTNODE pNode = m_lstCamps.GetAt(nIndex)) {
        // The camp is reached through the node, so it goes first. Pointers to it from FindCamp or
        // GetNextTrainingCamp are no longer valid afterwards.
        delete static_cast<TRAININGCAMP*>(pNode->pData);
        m_lstCamps.Remove(pNode);
    }
}

// Start with a null position and pass the same variable again for each step. Null comes back at
// the end, and a further call would begin at the head again. The node at the position must not be
// removed during the walk, since the next step reads its pNext.
TRAININGCAMP* CTrainingManager::GetNextTrainingCamp(LPXLISTNODE& pPosition) const
{
    pPosition = pPosition ? pPosition->pNext : m_lstCamps.GetHead();
    return pPosition ? static_cast<TRAININGCAMP*>(pPosition->pData) : nullptr;
}

TRAININGCAMP* CTrainingManager::FindCamp(uint32_t dwCampId) const
{
    return m_lstCamps.FindItem<TRAININGCAMP>([dwCampId](const TRAININGCAMP* p) { return p->GetID() == dwCampId; });
}

// Tests the days from start up to and including start + nDays, so nDays = 0 asks about a single
// day. A camp of 3 days from day 10 clashes with single days 10 to 12 and not with 13. pnIndex is
// written on a clash alone and counts from the head of the list.
bool CTrainingManager::FindClashingCamp(const CDate& start, int nDays, int* pnIndex) const
{
    int nIndex = 0;
    for (const TRAININGCAMP* pCamp : m_lstCamps.Items<TRAININGCAMP>()) {
        if (!(CDate(start.GetValue(), nDays) < pCamp->Start) && start < CDate(pCamp->Start.GetValue(), pCamp->byLength)) {
            if (pnIndex)
                *pnIndex = nIndex;
            return true;
        }
        ++nIndex;
    }
    return false;
}

// ---- individual training ----

namespace {

// The first of the people (as many as there are entries) on the default
// shares, each entry marked with wTicks; the entries past them left empty.
template <typename Person>
void StartIndividualEntries(const CXList* pPeople, INDIVIDUALTRAINING (&aEntries)[TRAINING_ENTRIES], uint16_t wTicks)
{
    // Clears old entries first, so without a club the whole array ends up empty.
    std::fill(std::begin(aEntries), std::end(aEntries), INDIVIDUALTRAINING());
    if (!pPeople)
        return;
    int n = 0;
    for (const Person* pPerson : pPeople->Items<Person>()) {
        if (n == TRAINING_ENTRIES)
            break;
        INDIVIDUALTRAINING& entry = aEntries[n++];
        entry.dwPlayerId = pPerson->m_idPerson;
        std::fill(std::begin(entry.abyAreas), std::end(entry.abyAreas), kIndividualDefault);
        entry.wTicks = wTicks;
    }
}

}  // namespace

// Replaces all shares set so far. People beyond TRAINING_ENTRIES get no entry, and
// GetPersonEfforts returns false for them.
void CTrainingManager::InitialiseIndividualTraining()
{
    const CClubDatabase* pClub = GetClub();
    StartIndividualEntries<CPlayerDatabase>(pClub ? &pClub->m_lstPlayers : nullptr, m_aFirstTeam, kFirstTeamMark);
    StartIndividualEntries<CYouthDatabase>(pClub ? &pClub->m_lstYouths : nullptr, m_aYouth, kYouthMark);
}

namespace {

// Looks for a free entry among the first nUsable, which is the size of the squad, so the person
// should already be in the club's list. With 20 players on entries 0 to 19 and the newcomer
// counted, nUsable is 21 and entry 20 is found; with 20 the search would end before it. When none
// is free, nothing happens.
void TakeFreeEntry(INDIVIDUALTRAINING* pEntries, int nUsable, uint32_t dwId, uint16_t wMark)
{
    // A squad can be larger than the array; the limit keeps the search inside it.
    nUsable = std::clamp(nUsable, 0, TRAINING_ENTRIES);
    for (int i = 0; i < nUsable; ++i)
        if (pEntries[i].dwPlayerId == 0) {
            pEntries[i].dwPlayerId = dwId;
            std::fill(std::begin(pEntries[i].abyAreas), std::end(pEntries[i].abyAreas), kIndividualDefault);
            pEntries[i].wTicks = wMark;
            return;
        }
}

template <typename Entry>
Entry* FindEntry(Entry* pEntries, uint32_t dwId)
{
    // An ID of 0 marks a free entry, so a search for 0 would otherwise return one as if it were a
    // person's.
    if (dwId == 0)
        return nullptr;
    for (int i = 0; i < TRAINING_ENTRIES; ++i)
        if (pEntries[i].dwPlayerId == dwId)
            return &pEntries[i];
    return nullptr;
}

}  // namespace

void CTrainingManager::AddPlayerEntry(ID_PLAYER idPlayer)
{
    const CClubDatabase* pClub = GetClub();
    // Someone who already has an entry keeps it and its shares.
    if (pClub && !FindPlayerEntry(idPlayer))
        TakeFreeEntry(m_aFirstTeam, pClub->m_lstPlayers.GetCount(), idPlayer, kFirstTeamMark);
}

void CTrainingManager::AddYouthEntry(uint32_t dwYouthId)
{
    const CClubDatabase* pClub = GetClub();
    if (pClub && !FindYouthEntry(dwYouthId))
        TakeFreeEntry(m_aYouth, pClub->m_lstYouths.GetCount(), dwYouthId, kYouthMark);
}

void CTrainingManager::RemovePlayerEntry(ID_PLAYER idPlayer)
{
    // Clearing the ID frees the entry without moving the others. The old shares stay in it until
    // TakeFreeEntry sets them to the default.
    if (INDIVIDUALTRAINING* pEntry = FindPlayerEntry(idPlayer))
        pEntry->dwPlayerId = 0;
}

void CTrainingManager::RemoveYouthEntry(uint32_t dwYouthId)
{
    if (INDIVIDUALTRAINING* pEntry = FindYouthEntry(dwYouthId))
        pEntry->dwPlayerId = 0;
}

INDIVIDUALTRAINING* CTrainingManager::FindPlayerEntry(uint32_t dwId) { return FindEntry(m_aFirstTeam, dwId); }
INDIVIDUALTRAINING* CTrainingManager::FindYouthEntry(uint32_t dwId) { return FindEntry(m_aYouth, dwId); }
const INDIVIDUALTRAINING* CTrainingManager::FindPlayerEntry(uint32_t dwId) const { return FindEntry(m_aFirstTeam, dwId); }
const INDIVIDUALTRAINING* CTrainingManager::FindYouthEntry(uint32_t dwId) const { return FindEntry(m_aYouth, dwId); }

// The array must hold TRAINING_ENTRIES entries, since that many are copied whatever the squad
// size. Shares are taken unchecked.
void CTrainingManager::SetFirstTeamEntries(const INDIVIDUALTRAINING* pEntries)
{
    if (pEntries)
        std::copy(pEntries, pEntries + TRAINING_ENTRIES, m_aFirstTeam);
}

void CTrainingManager::SetYouthEntries(const INDIVIDUALTRAINING* pEntries)
{
    if (pEntries)
        std::copy(pEntries, pEntries + TRAINING_ENTRIES, m_aYouth);
}

// Style 0 goes with the defensive plan, 1 with the normal and 2 with the offensive one, as
// DoDelegate pairs them. Any other style, or no database, changes nothing.
void CTrainingManager::ResetIndividualTraining(int nStyle)
{
    if (nStyle < 0 || nStyle > 2)
        return;
    CDatabaseHandler* pRoot = Root();
    if (!pRoot)
        return;
    auto apply = [nStyle](INDIVIDUALTRAINING& entry, const CPersonDatabase* pPerson) {
        // An ID that the database does not know keeps its present shares.
        if (!pPerson)
            return;
        // Positions above 3 share the last row, since the table has four.
        const int nPosition = std::min<int>(pPerson->m_byPosition, 3);
        std::copy(std::begin(kIndividualStyles[nStyle][nPosition]), std::end(kIndividualStyles[nStyle][nPosition]),
                  entry.abyAreas);
    };
    for (INDIVIDUALTRAINING& entry : m_aFirstTeam)
        if (entry.dwPlayerId)
            apply(entry, pRoot->GetPlayerFromID(entry.dwPlayerId));
    for (INDIVIDUALTRAINING& entry : m_aYouth)
        if (entry.dwPlayerId)
            apply(entry, pRoot->GetYouthFromID(entry.dwPlayerId));
}

// Uses the middle style, the one that goes with the normal plan, and limits the position to the
// four rows. The returned value is the same for all positions.
float CTrainingManager::SetDefaultIndividualTraining(INDIVIDUALTRAINING& entry, int nPosition)
{
    nPosition = std::clamp(nPosition, 0, 3);
    std::copy(std::begin(kIndividualStyles[1][nPosition]), std::end(kIndividualStyles[1][nPosition]), entry.abyAreas);
    return 6.0f;
}

// Applies the plan and the individual style the manager has delegated. The settings run against
// the style numbers: 1 gives style 2 and 3 gives style 0. Without an owner the setting counts as
// 0, which is logged and changes nothing.
void CTrainingManager::DoDelegate()
{
    const uint8_t byDelegation = m_pOwner ? m_pOwner->GetDelegation(SAVEGAME_DELEGATION_TRAINING) : 0;
    int nPlan = 0;
    int nStyle = 0;
    switch (byDelegation) {
    case 1:
        nPlan = TRAINING_PLAN_OFFENSIVE;
        nStyle = 2;
        break;
    case 2:
        nPlan = TRAINING_PLAN_NORMAL;
        nStyle = 1;
        break;
    case 3:
        nPlan = TRAINING_PLAN_DEFENSIVE;
        nStyle = 0;
        break;
    default:
        DebugLog(1, "[CTrainingManager::DoDelegate] Unknown Delegation Style");
        return;
    }
    if (LPXLISTNODE pNode = s_lstPlans.GetAt(nPlan)) {
        // The plan has to be set first, because the next line loads whatever m_pCurrentPlan points
        // to.
        SetCurrentPlan(static_cast<TRAININGPLAN*>(pNode->pData));
        LoadTrainingPlan(m_pCurrentPlan);
    }
    ResetIndividualTraining(nStyle);
}

// ---- the week ----

int CTrainingManager::GetWorkload() const
{
    const CClubDatabase* pClub = GetClub();
    if (!pClub)
        return 0;
    const int nPlayers = pClub->m_lstPlayers.GetCount() + pClub->m_lstYouths.GetCount();
    // Without coaches the whole load falls on no one: count one coach, so
    // that the load shows as heavy rather than dividing by nothing.
    const int nCoaches = std::max(pClub->GetStaffCount(0), 1);
    // NOLINTNEXTLINE(bugprone-integer-division): whole players a coach
    const double dShare = static_cast<double>(nPlayers / nCoaches);
    // Coaches count twice, in the people each one trains and in the divisor. With 30 people and 10
    // planned slots, two coaches give 10 * 15 / 600 * 100 = 25, while one gives 10 * 30 / 300 *
    // 100 = 100.
    return static_cast<int>(GetPlannedActivityCount() * dShare / (nCoaches * 300.0) * 100.0);
}

// Grades how far the workload lies above the target, 0 being the heaviest. A workload of 175
// against a target of 50 differs by 125 and gives 1; differences from 20 to 120 give 2, smaller
// ones 4. The value 3 is not returned.
int CTrainingManager::GetWorkloadBand(int nTarget) const
{
    const int d = GetWorkload() - nTarget;
    if (d > 200)
        return 0;
    if (d < 20)
        return 4;
    if (d > 120)
        return 1;
    return 2;
}

// Clears the totals and adds up the table values of all slots. wCount rises for rest slots too, so
// wSum / wCount is the average over the whole week, not over the active slots.
void CTrainingManager::SumWeek(const uint8_t* pabyWeek, TRAININGTOTAL* pTotals)
{
    for (int i = 0; i < TRAINING_TOTALS; ++i)
        pTotals[i] = TRAININGTOTAL();
    for (int nSlot = 0; nSlot < TRAINING_WEEK_SLOTS; ++nSlot)
        for (int i = 0; i < TRAINING_TOTALS; ++i) {
            pTotals[i].wSum = static_cast<uint16_t>(pTotals[i].wSum + GetActivityValue(i, pabyWeek[nSlot]));
            ++pTotals[i].wCount;
        }
}

// Sums a week of rest rather than zeroing the fields, so that wCount is filled as for a real week.
void CTrainingManager::ResetWeekTotals()
{
    uint8_t abyRest[TRAINING_WEEK_SLOTS];
    std::fill(std::begin(abyRest), std::end(abyRest), TRAINING_KIND_REST);
    SumWeek(abyRest, m_aTotals);
}

// Works out the camp factors for the seven days from start and the totals of the present plan. The
// totals do not depend on the camps.
void CTrainingManager::CalculateWeek(const CDate& start)
{
    float fA = 0.0f;
    float fB = 0.0f;
    int8_t nBonusA = 0;
    int8_t nBonusB = 0;
    for (int nDay = 0; nDay < TRAINING_DAYS; ++nDay) {
        const CDate day(start.GetValue(), nDay);
        // The first camp in the list that covers the day counts; a second one on the same day is
        // ignored.
        const TRAININGCAMP* pCamp =
            m_lstCamps.FindItem<TRAININGCAMP>([&day](const TRAININGCAMP* p) { return p->Covers(day); });
        if (!pCamp) {
            fA += kCampKinds[0].fFactorA;
            fB += kCampKinds[0].fFactorB;
            continue;
        }
        const CAMPKINDTERMS& kind = kCampKinds[std::min<int>(pCamp->byKind, 3)];
        const int* pFacility = kCampFacilities[std::min<int>(pCamp->byFacility, 2)];
        const int nExtra = kCampExtras[std::min<int>(pCamp->byExtra, 2)];
        fA += kind.fFactorA;
        fB += kind.fFactorB;
        // The narrow type is just wide enough: the best camp adds 10 + 4 + 4 = 18 a day, and seven
        // such days make 126 of at most 127. Larger table values would need a wider type.
        nBonusA = static_cast<int8_t>(nBonusA + kind.nBonusA + pFacility[1] + nExtra);
        nBonusB = static_cast<int8_t>(nBonusB + pFacility[0] + nExtra);
    }
    // Three days in a camp of kind 2 and four without one give A = (4 * 1.5 + 3 * 1.0) / 7, about
    // 1.29, and B = (4 * 6.0 + 3 * 7.0) / 7, about 6.43.
    s_Factors.fFactorA = fA * kSeventh;
    s_Factors.fFactorB = fB * kSeventh;
    // The bonus is spread over the whole week, so a short camp is worth less. Three days of kind 2
    // with facility 2 and extra 0 add 16 a day to A: 48 / 7 * 0.01, about 0.069.
    s_Factors.fCampBonusA = nBonusA ? nBonusA * kSeventh * 0.01f : 0.0f;
    s_Factors.fCampBonusB = nBonusB ? nBonusB * kSeventh * 0.01f : 0.0f;
    SumWeek(m_abyWeekPlan, m_aTotals);
}

// Fills afEfforts in the order of kTrainedAttributes from the totals of the last CalculateWeek. It
// returns false and writes nothing when the person has no entry or nCount is not the table's
// length.
bool CTrainingManager::GetPersonEfforts(const CPersonDatabase& person, bool bYouth, float* afEfforts,
                                        int nCount) const
{
    const INDIVIDUALTRAINING* pEntry = bYouth ? FindYouthEntry(person.m_idPerson) : FindPlayerEntry(person.m_idPerson);
    if (!pEntry || nCount != kTrainedCount)
        return false;
    // The busier the week against the "Normal" plan, the more each share of
    // the individual split is worth.
    const float fIntensity = s_nBaselineActivities > 0
                                 ? kAreaIntensity * GetPlannedActivityCount() / static_cast<float>(s_nBaselineActivities)
                                 : kAreaIntensity;
    for (int i = 0; i < kTrainedCount; ++i) {
        const TRAINEDATTRIBUTE& trained = kTrainedAttributes[i];
        const TRAININGTOTAL& week = m_aTotals[trained.nTotal];
        const TRAININGTOTAL& normal = s_aBaseline[trained.nTotal];
        const float fWeek = week.wCount ? static_cast<float>(week.wSum) / week.wCount : 0.0f;
        const float fNormal = normal.wCount ? static_cast<float>(normal.wSum) / normal.wCount : 0.0f;
        // The plan counts by its distance from "Normal": a slot average of 8 against 5 adds 0.3,
        // and a lower average takes effort away.
        const float fPlan = (fWeek - fNormal) * kPlanScale;
        // With a week equal to "Normal", a share of 30 gives 0.30 * 20 + 1.5 = 7.5, and an
        // attribute outside the areas gets 1.8. With half as many activities again, the intensity
        // is 30 and the same share gives 10.5 before the plan's part.
        afEfforts[i] = trained.nArea >= 0
                           ? pEntry->abyAreas[trained.nArea] * 0.01f * fIntensity + kAreaBase + fPlan
                           : kOtherBase + fPlan;
    }
    return true;
}

// ---- the .sav body ----

bool CTrainingManager::Save(CBinaryWriter& writer) const
{
    // Zeroed over its full length because the whole field is written, whatever the length of the
    // name. No current plan is stored as an empty name.
    char szCurrent[2 * TRAINING_PLAN_TEXT] = {};
    if (m_pCurrentPlan)
        std::snprintf(szCurrent, sizeof szCurrent, "%s", m_pCurrentPlan->szFile);
    writer.WriteBytes(szCurrent, sizeof szCurrent);
    writer.WriteBytes(m_abyWeekPlan, TRAINING_WEEK_SLOTS);
    auto writeEntries = [&writer](const INDIVIDUALTRAINING* pEntries) {
        for (int i = 0; i < TRAINING_ENTRIES; ++i) {
            writer.WriteU32(pEntries[i].dwPlayerId);
            writer.WriteBytes(pEntries[i].abyAreas, TRAINING_AREAS);
            // A filler byte that Load skips; without it the following fields would shift.
            writer.WriteU8(0);
            writer.WriteU16(pEntries[i].wTicks);
        }
    };
    writeEntries(m_aFirstTeam);
    writeEntries(m_aYouth);
    writer.WriteU8(m_byEmphasis);
    writer.WriteU32(m_PlanDate.GetValue());
    writer.WriteBytes(m_abyClubWeek, TRAINING_WEEK_SLOTS);
    writer.WriteBytes(m_ClubPlan.szName, TRAINING_PLAN_TEXT);
    writer.WriteBytes(m_ClubPlan.szFile, TRAINING_PLAN_TEXT);
    writer.WriteU8(m_ClubPlan.byBuiltIn);
    writer.WriteU8(m_byModified);
    // The date takes two places in the layout. Load reads both and keeps this second one.
    writer.WriteU32(m_PlanDate.GetValue());
    // The count comes first so that Load can check it before it reads any camp. A camp's fields
    // must add up to TRAINING_CAMP_BYTES, the size used in that check.
    writer.WriteU32(static_cast<uint32_t>(m_lstCamps.GetCount()));
    for (const TRAININGCAMP* pCamp : m_lstCamps.Items<TRAININGCAMP>()) {
        writer.WriteBytes(pCamp->abyBooking, sizeof pCamp->abyBooking);
        writer.WriteU32(pCamp->Start.GetValue());
        writer.WriteU8(pCamp->byKind);
        writer.WriteU8(pCamp->byFacility);
        writer.WriteU8(pCamp->byExtra);
        writer.WriteU8(pCamp->byLength);
    }
    return !writer.Failed();
}

namespace {

// Forces a terminator into the last byte, so that a damaged file cannot leave a text that runs
// past its field.
bool ReadPlanText(CBinaryReader& reader, char* pszText, size_t nBytes)
{
    if (!reader.ReadBytes(pszText, nBytes))
        return false;
    pszText[nBytes - 1] = '\0';
    return true;
}

// The same limit SetWeekPlan applies, needed here because Load reads the weeks straight into the
// members.
bool ValidWeek(const uint8_t* pabyWeek)
{
    return std::all_of(pabyWeek, pabyWeek + TRAINING_WEEK_SLOTS, [](uint8_t k) { return k < TRAINING_ACTIVITY_KINDS; });
}

}  // namespace

// Reads the fields in the order Save writes them, directly into this manager. After a false return
// he is partly overwritten and should not be used further. The week totals are not stored, so
// CalculateWeek has to run before efforts are read.
bool CTrainingManager::Load(CBinaryReader& reader)
{
    char szCurrent[2 * TRAINING_PLAN_TEXT] = {};
    ReadPlanText(reader, szCurrent, sizeof szCurrent);
    reader.ReadBytes(m_abyWeekPlan, TRAINING_WEEK_SLOTS);
    auto readEntries = [&reader](INDIVIDUALTRAINING* pEntries) {
        for (int i = 0; i < TRAINING_ENTRIES; ++i) {
            reader.ReadU32(pEntries[i].dwPlayerId);
            reader.ReadBytes(pEntries[i].abyAreas, TRAINING_AREAS);
            reader.Skip(1);
            pEntries[i].byUnused = 0;
            reader.ReadU16(pEntries[i].wTicks);
        }
    };
    readEntries(m_aFirstTeam);
    readEntries(m_aYouth);
    reader.ReadU8(m_byEmphasis);
    uint32_t dwDate = 0;
    reader.ReadU32(dwDate);
    reader.ReadBytes(m_abyClubWeek, TRAINING_WEEK_SLOTS);
    ReadPlanText(reader, m_ClubPlan.szName, TRAINING_PLAN_TEXT);
    ReadPlanText(reader, m_ClubPlan.szFile, TRAINING_PLAN_TEXT);
    reader.ReadU8(m_ClubPlan.byBuiltIn);
    reader.ReadU8(m_byModified);
    reader.ReadU32(dwDate);
    m_PlanDate = CDate(dwDate);
    uint32_t dwCamps = 0;
    reader.ReadU32(dwCamps);
    // One check covers all the reads above, before the camp count is put to use.
    if (reader.Failed() || !ValidWeek(m_abyWeekPlan) || !ValidWeek(m_abyClubWeek)) {
        DebugLog(0, "[CTrainingManager::Load] The training section is cut short or damaged");
        return false;
    }
    // Compares the count with what the reader still holds, so that a damaged number cannot start a
    // huge run of allocations.
    if (!reader.CheckCount(dwCamps, TRAINING_CAMP_BYTES)) {
        DebugLog(0, "[CTrainingManager::Load] %u training camps cannot follow", dwCamps);
        return false;
    }
    FreeCamps();
    for (uint32_t i = 0; i < dwCamps; ++i) {
        auto* pCamp = new TRAININGCAMP;
        // The camp joins the list before its fields are read, so FreeCamps releases it even if
        // reading fails halfway.
        m_lstCamps.AddTail(pCamp);
        reader.ReadBytes(pCamp->abyBooking, sizeof pCamp->abyBooking);
        reader.ReadU32(dwDate);
        pCamp->Start = CDate(dwDate);
        // Kind, facility and extra are taken as they come; CalculateWeek limits them to its
        // tables.
        reader.ReadU8(pCamp->byKind);
        reader.ReadU8(pCamp->byFacility);
        reader.ReadU8(pCamp->byExtra);
        reader.ReadU8(pCamp->byLength);
    }
    if (reader.Failed())
        return false;
    // The club's own plan is this record's; any other is found in the run's
    // list, and "Normal" stands in for a plan whose file has gone.
    m_ClubPlan.byBuiltIn = 0;
    // A listed plan goes before the club's own when both have the same file name. Either way just
    // the pointer is set: the week stays the one read from the save, even if the plan's file has
    // changed since.
    if (SameName(szCurrent, m_ClubPlan.szFile) && !FindPlan(szCurrent))
        m_pCurrentPlan = &m_ClubPlan;
    else if (!(m_pCurrentPlan = FindPlan(szCurrent)))
        m_pCurrentPlan = FindPlan(kBuiltInPlans[TRAINING_PLAN_NORMAL]);
    return true;
}
