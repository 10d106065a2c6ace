#pragma once
// Who signs a filed letter: the person of the sender's post by name, with
// his post (a chairman's with his club). A chairman is named from his country's name pools, the
// same name for the same club on every letter; the bank and the governing
// body sign by office. The mail list's sender is the same signer, so that
// the list and the letter never name two different writers.
#include <string>

class CClubDatabase;
class CDatabaseHandler;
class CNewsItem;

struct LETTERSIGNATURE {
    std::string name;  // empty when the post has nobody to name
    std::string role;  // the post; a chairman's "post, club"
    std::string from;  // the signer in the mail list: the post, a chairman's with his club's short name
};

// The signature of a letter filed in its sender's category; pOwnClub is
// the club of the human who reads it (null without one).
LETTERSIGNATURE GetLetterSignature(const CNewsItem& item, CDatabaseHandler* pDatabase, const CClubDatabase* pOwnClub);

// The chairman of a club, "First Last"; empty when the club's country has
// no name pools.
std::string GetChairmanName(const CClubDatabase& club, const CDatabaseHandler& database);
