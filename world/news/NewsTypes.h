/*
 * One macro list feeds both the enum of letter numbers and the lookup table, so a number, its name
 * and its sender are stated once. A caller goes from a letter's number through FindNewsType or
 * GetNewsSender to the sender, and from there through FindNewsSender to the script and mail
 * folder. The data behind the returned pointers and span is constant and static: it lasts for the
 * program's run and is not the caller's to free. An unknown number gives null or -1, and -1 passed
 * on to FindNewsSender gives null again, so the lookups can be chained.
 */
#pragma once
// Every kind of news item a human is sent, in one list: its name, the
// number it is saved and scripted under (the mail script's entry) and the
// sender who writes it. The world posts items by these names; the shell
// files each by its sender. A new letter is a row here, its words in the
// sender's mail script and the code that posts it.
#include <cstdint>
#include <span>

// Who writes a letter. A filed item keeps its sender as its category.
enum NEWSSENDER : uint8_t {
    // The values index the sender table in NewsTypes.cpp, whose rows must stand in this same
    // order. They are written out because a filed item keeps the number: a sender inserted in the
    // middle would shift the later ones and relabel items already filed.
    NEWSSENDER_CHAIRMAN = 0,
    NEWSSENDER_TRAINER = 1,
    NEWSSENDER_PHYSIO = 2,
    NEWSSENDER_ACCOUNTANT = 3,
    NEWSSENDER_SCOUT = 4,
    // A LOAN_ prefix does not tell the sender: LOAN_REFUSED (190) is written by another chairman,
    // LOAN_GRANTED (223) by the bank, whose own refusal is BANK_LOAN_REFUSED (224).
    NEWSSENDER_BANK = 5,
    NEWSSENDER_GOVERNING_BODY = 6,
    // Nor does a CONTRACT_REFUSED_ prefix: 70 to 74 come from the player, 208 to 210 from the
    // other chairman. Take the sender from the row.
    NEWSSENDER_PLAYER = 7,
    // Sender and folder numbers differ: sender 8 files to folder 5, and sender 5, the bank, to
    // folder 2.
    NEWSSENDER_OTHER_CHAIRMAN = 8,
    // Stands apart from the other staff senders, 1 to 4, yet files to the same folder 1. A range
    // test on the sender number would miss it; compare folders instead.
    NEWSSENDER_STAFF = 9,
    // A bound, not a sender: it sizes the table and is the first value FindNewsSender refuses. A
    // sender added before it needs a table row as well, since an array with a row too few still
    // compiles and its last entry is zero-filled: a null script and folder 0.
    NEWSSENDER_COUNT = 10
};

// X(name, number, sender) for every kind.
#define NEWS_TYPE_ROWS(X)                                   \
    X(SCOUT_REPORT, 2, SCOUT)                               \
    X(STAFF_UNDERUSED, 6, STAFF)                            \
    X(STAFF_OVERLOADED, 7, STAFF)                           \
    X(STAFF_TAKEN_ELSEWHERE, 8, STAFF)                      \
    X(STAFF_STAYS_PUT, 9, STAFF)                            \
    X(STAFF_DECIDED, 10, STAFF)                             \
    X(CONTRACT_RUN_OUT, 67, PLAYER)                         \
    X(RETIRING, 68, PLAYER)                                 \
    X(RELEASED_PLAYER_JOINED, 69, PLAYER)                   \
    X(CONTRACT_REFUSED_AMBITION, 70, PLAYER)                \
    X(BETTER_CONTRACT, 71, PLAYER)                          \
    X(CONTRACT_REFUSED_COMPETITION, 72, PLAYER)             \
    X(CONTRACT_REFUSED_FIRST_TEAM, 73, PLAYER)              \
    X(CONTRACT_REFUSED_LAST_TIME, 74, PLAYER)               \
    X(CONTRACT_TEN_WEEKS, 75, PLAYER)                       \
    X(CONTRACT_FOUR_WEEKS, 76, PLAYER)                      \
    X(YOUTH_READY, 81, TRAINER)                             \
    X(YOUTH_NOT_READY, 82, TRAINER)                         \
    X(NEW_PLAYER_BEFORE_MATCH, 83, TRAINER)                 \
    X(WORK_PERMIT_LAPSED, 89, TRAINER)                      \
    X(WORK_PERMIT_GRANTED, 90, TRAINER)                     \
    X(LEFT_OLD_CLUB, 93, CHAIRMAN)                          \
    X(KNOCKED_OUT, 95, CHAIRMAN)                            \
    X(APPLIED_ELSEWHERE_HEARD, 103, CHAIRMAN)               \
    X(PLAYER_JOINED, 104, CHAIRMAN)                         \
    X(PLAYER_LEFT, 105, CHAIRMAN)                           \
    X(EXCHANGE_PLAYER_JOINED, 106, CHAIRMAN)                \
    X(EXCHANGE_PLAYER_LEFT, 107, CHAIRMAN)                  \
    X(SIGNING_PAID_OFF, 108, CHAIRMAN)                      \
    X(SIGNING_OVERPAID, 109, CHAIRMAN)                      \
    X(CANNOT_BUY, 116, CHAIRMAN)                            \
    X(WILL_NOT_SELL, 117, CHAIRMAN)                         \
    X(CANNOT_BORROW, 118, CHAIRMAN)                         \
    X(WILL_NOT_LEND, 119, CHAIRMAN)                         \
    X(ENTERED_EUROPEAN_CUP, 128, CHAIRMAN)                  \
    X(DEBTS_TOO_LARGE, 129, CHAIRMAN)                       \
    X(RESIGNED_SQUAD_TOO_SMALL, 130, CHAIRMAN)              \
    X(SQUAD_TOO_THIN, 131, CHAIRMAN)                        \
    X(SACKED_FOR_DEFEATS, 132, CHAIRMAN)                    \
    X(SACKED_OVER_DEBTS, 133, CHAIRMAN)                     \
    X(FELL_OUT_OF_LEAGUE, 134, CHAIRMAN)                    \
    X(SACKED, 135, CHAIRMAN)                                \
    X(BOARD_ANSWER, 137, CHAIRMAN)                          \
    X(FANS_RESTLESS, 138, CHAIRMAN)                         \
    X(FANS_DELIGHTED, 139, CHAIRMAN)                        \
    X(BOARD_UNHAPPY, 140, CHAIRMAN)                         \
    X(BOARD_DELIGHTED, 141, CHAIRMAN)                       \
    X(FINANCES_GRAVE, 142, CHAIRMAN)                        \
    X(FINANCES_STRAINED, 143, CHAIRMAN)                     \
    X(FUNDS_LOW, 144, CHAIRMAN)                             \
    X(SPONSORS_TO_SIGN, 146, CHAIRMAN)                      \
    X(CONTRACT_ENDED, 147, CHAIRMAN)                        \
    X(GATE, 150, CHAIRMAN)                                  \
    X(WELCOME_TO_CLUB, 152, CHAIRMAN)                       \
    X(TARGET_MET, 153, CHAIRMAN)                            \
    X(TARGET_MISSED, 154, CHAIRMAN)                         \
    X(CHAMPIONS, 160, CHAIRMAN)                             \
    X(PROMOTED, 161, CHAIRMAN)                              \
    X(RELEGATED, 162, CHAIRMAN)                             \
    X(GROUND_WORK_STARTS, 163, CHAIRMAN)                    \
    X(GROUND_WORK_CANCELLED, 165, CHAIRMAN)                 \
    X(STAFF_LIST_FULL, 166, CHAIRMAN)                       \
    X(STAFF_WAGE_BUDGET, 167, CHAIRMAN)                     \
    X(NO_STAFF_OF_KIND, 169, CHAIRMAN)                      \
    X(STAFF_KIND_MISSING, 170, CHAIRMAN)                    \
    X(STAFF_SHORT, 171, CHAIRMAN)                           \
    X(BID_ACCEPTED, 177, OTHER_CHAIRMAN)                    \
    X(BID_REFUSED, 178, OTHER_CHAIRMAN)                     \
    X(BID_LAPSED_NO_TERMS, 179, OTHER_CHAIRMAN)             \
    X(BID_LAPSED_UNCONFIRMED, 180, OTHER_CHAIRMAN)          \
    X(BID_COUNTERED, 181, OTHER_CHAIRMAN)                   \
    X(TERMS_AGREED, 182, OTHER_CHAIRMAN)                    \
    X(LOAN_REFUSED, 190, OTHER_CHAIRMAN)                    \
    X(LOAN_REFUSED_PLAYER_STAYS, 191, OTHER_CHAIRMAN)       \
    X(LOAN_LENT, 192, OTHER_CHAIRMAN)                       \
    X(LOAN_FAR_BELOW, 193, OTHER_CHAIRMAN)                  \
    X(LOAN_REFUSED_STANDING, 194, OTHER_CHAIRMAN)           \
    X(LOAN_REFUSED_IN_PLANS, 195, OTHER_CHAIRMAN)           \
    X(LOAN_REFUSED_SMALL_SQUAD, 196, OTHER_CHAIRMAN)        \
    X(LOAN_OFFER_MADE, 197, OTHER_CHAIRMAN)                 \
    X(BUY_OFFER_WITHDRAWN, 198, OTHER_CHAIRMAN)             \
    X(LOAN_OFFER_WITHDRAWN, 199, OTHER_CHAIRMAN)            \
    X(BUY_OFFER_LAPSED, 200, OTHER_CHAIRMAN)                \
    X(LOAN_OFFER_LAPSED, 201, OTHER_CHAIRMAN)               \
    X(INVITED_TO_APPLY, 202, OTHER_CHAIRMAN)                \
    X(POST_OFFERED, 203, OTHER_CHAIRMAN)                    \
    X(APPLICATION_TURNED_DOWN, 204, OTHER_CHAIRMAN)         \
    X(APPLICATION_NOT_CONSIDERED, 205, OTHER_CHAIRMAN)      \
    X(FRIENDLY_ACCEPTED, 206, OTHER_CHAIRMAN)               \
    X(FRIENDLY_REFUSED, 207, OTHER_CHAIRMAN)                \
    X(CONTRACT_REFUSED_INJURY_PAY, 208, OTHER_CHAIRMAN)     \
    X(CONTRACT_REFUSED_RELEASE_CLAUSE, 209, OTHER_CHAIRMAN) \
    X(CONTRACT_REFUSED_VALUE_COVER, 210, OTHER_CHAIRMAN)    \
    X(FEE_BID_ACCEPTED, 211, OTHER_CHAIRMAN)                \
    X(BID_REFUSED_LAST_TIME, 212, OTHER_CHAIRMAN)           \
    X(OVERDRAFT_REFUSED, 215, BANK)                         \
    X(OVERDRAFT_GRANTED, 216, BANK)                         \
    X(OVERDRAFT_CHANGE_REFUSED, 217, BANK)                  \
    X(OVERDRAFT_CHANGE_GRANTED, 218, BANK)                  \
    X(OVER_OVERDRAFT_LIMIT, 219, BANK)                      \
    X(IN_THE_RED, 220, BANK)                                \
    X(TWO_WEEKS_IN_THE_RED, 221, BANK)                      \
    X(OVERDRAFT_GRANTED_IN_PART, 222, BANK)                 \
    X(LOAN_GRANTED, 223, BANK)                              \
    X(BANK_LOAN_REFUSED, 224, BANK)                         \
    X(LOAN_PAYMENTS_GRANTED, 225, BANK)                     \
    X(LOAN_PAYMENTS_REFUSED, 226, BANK)                     \
    X(LOAN_FURTHER_GRANTED, 227, BANK)                      \
    X(LOAN_FURTHER_REFUSED, 228, BANK)                      \
    X(TOO_MANY_REQUESTS, 229, BANK)                         \
    X(LOAN_TOO_LARGE, 230, BANK)                            \
    X(BOARDS_MANY_EMPTY, 233, ACCOUNTANT)                   \
    X(BOARDS_ALL_EMPTY, 234, ACCOUNTANT)                    \
    X(SPONSOR_PLACE_EMPTY, 235, ACCOUNTANT)                 \
    X(INJURY_COVER, 240, ACCOUNTANT)                        \
    X(INSURANCE_PAID, 241, ACCOUNTANT)                      \
    X(LEVEL_PAYMENT, 242, ACCOUNTANT)                       \
    X(FEE_BID_REFUSED, 247, GOVERNING_BODY)                 \
    X(APPLIED_UNDER_CONTRACT, 248, GOVERNING_BODY)          \
    X(PLAYER_OF_PERIOD, 250, GOVERNING_BODY)                \
    X(MANAGER_AWARD, 251, GOVERNING_BODY)                   \
    X(SEASON_AWARD, 252, GOVERNING_BODY)                    \
    X(IN_BEST_ELEVEN, 253, GOVERNING_BODY)                  \
    X(SEASON_ELEVEN, 254, GOVERNING_BODY)                   \
    X(BLOCKED_PERIOD_STARTS, 262, GOVERNING_BODY)           \
    X(BLOCKED_PERIOD_ENDS, 263, GOVERNING_BODY)             \
    X(NEW_SEASON_FIXTURES, 265, GOVERNING_BODY)             \
    X(EXTRA_FIXTURE, 266, GOVERNING_BODY)                   \
    X(FRIENDLY_CALLED_OFF, 267, GOVERNING_BODY)             \
    X(LOAN_SAME_DIVISION, 269, GOVERNING_BODY)              \
    X(SEASON_LOANS_USED, 270, GOVERNING_BODY)               \
    X(INJURED, 276, PHYSIO)                                 \
    X(RECOVERED, 277, PHYSIO)                               \
    X(PHYSIO_CLEARED_INJURY, 278, PHYSIO)

// Numbers run from 2 to 278 with gaps, which is more than a byte holds. A new row goes where its
// number falls, so a kind numbered 11 would stand between STAFF_DECIDED (10) and CONTRACT_RUN_OUT
// (67). The lookups take a plain uint16_t, so a number that is no enumerator can be asked about
// too.
enum NEWSTYPE : uint16_t {
    // Has no row in the list, so FindNewsType(0) gives null and GetNewsSender(0) gives -1.
    NEWS_NONE = 0,  // no letter (yet) chosen; never posted
// Uses the name and number and drops the sender: the GATE row becomes NEWS_GATE = 150 here, while
// the table's own macro turns the same row into NEWS_GATE, NEWSSENDER_CHAIRMAN and the text
// "GATE".
#define NEWS_TYPE_ENUM(name, number, sender) NEWS_##name = (number),
    // Two rows of one name fail to compile here, but two of one number would pass, as enumerators
    // may share a value. The static_assert in NewsTypes.cpp stops those.
    NEWS_TYPE_ROWS(NEWS_TYPE_ENUM)
#undef NEWS_TYPE_ENUM
};

// Filled by position from the table's macro, so the order of these members must match the order of
// the values there.
struct NEWSTYPEROW {
    // The search key: the table is sorted by it and no two rows share it.
    NEWSTYPE eType;
    // Can be handed straight to FindNewsSender, which finds a row for any of the senders in the
    // list.
    NEWSSENDER eSender;
    // The row's name as text, without the NEWS_ prefix. A string literal, so there is nothing to
    // free.
    const char* pszName;
};

// Every row, by number.
std::span<const NEWSTYPEROW> GetNewsTypes();
// The row of a number; null for a number no kind has.
const NEWSTYPEROW* FindNewsType(uint16_t wType);
// The sender of a number; -1 for a number no kind has.
int GetNewsSender(uint16_t wType);

// What each sender has of his own: the mail script his letters are written
// in and the mail folder they are filed to (the staff share one).
struct NEWSSENDERROW {
    // A bare file name such as PendingMailBank.fmc, with no directory.
    const char* pszScript;
    // Runs from 0 to 5. Folder 1 is shared by five senders, so a folder cannot be turned back into
    // a sender; keep the sender number where that matters.
    int nMailFolder;
};
// The row of a sender; null outside 0 to NEWSSENDER_COUNT - 1.
const NEWSSENDERROW* FindNewsSender(int nSender);
