#pragma once
// Clubs 1 and 2 of a database that holds nothing else, so that a match can be
// set up between them without the starting world.
#include "world/clubs/CClubDatabase.h"
#include "world/root/CDatabaseHandler.h"

#include <gtest/gtest.h>

#include <memory>

class BareClubsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Database.Identifiers().ResetClubTable(3);
        for (ID_CLUB id = 1; id <= 2; ++id) {
            m_Clubs[id - 1] = std::make_unique<CClubDatabase>();
            m_Clubs[id - 1]->m_wClubId = id;
            m_Database.Identifiers().SetClubInTable(id, m_Clubs[id - 1].get());
        }
    }
    // The table lets go of the clubs before they are freed.
    void TearDown() override
    {
        for (ID_CLUB id = 1; id <= 2; ++id)
            m_Database.Identifiers().SetClubInTable(id, nullptr);
    }

    CDatabaseHandler m_Database;
    std::unique_ptr<CClubDatabase> m_Clubs[2];
};
