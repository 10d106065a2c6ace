#pragma once
// What a club tells the world: news items for the human who runs it and
// stories for its country's newspaper.
#include <cstdint>

#include "world/news/NewsTypes.h"

class CClubDatabase;
class CNewsItem;
class CNewspaperStory;

class CClubNews {
public:
    explicit CClubNews(const CClubDatabase& club) : m_Club(club) {}

    // A news item for the club's human; null when no human runs it.
    CNewsItem* AddNewsItem(NEWSTYPE eType) const;
    // A pending story naming the club, its country and division, when the
    // papers follow its division (the top one, or one a human plays in).
    CNewspaperStory* AddNewspaperStory(uint8_t byKind, uint16_t wType) const;

private:
    const CClubDatabase& m_Club;
};
