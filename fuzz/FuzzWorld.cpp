/*
 * The first call enters the scratch folder, where relative paths then resolve, and runs both table
 * builders before making the root; later calls return that same root.
 */
#include "fuzz/FuzzWorld.h"

#include "fuzz/FuzzInput.h"
#include "world/grounds/CStadiumTables.h"
#include "world/people/CPlayerDatabase.h"
#include "world/root/CDatabaseHandler.h"

#include <cstdlib>
#include <unistd.h>

namespace fuzz {

CDatabaseHandler& WorldRoot()
{
    static CDatabaseHandler* pHandler = [] {
        if (::chdir(ScratchFolder().c_str()) != 0)
            std::abort();
        CStadiumTables::BuildAttendanceCurve();
        CPlayerDatabase::InitialisePlayerValueTables();
        return new CDatabaseHandler;
    }();
    return *pHandler;
}

}  // namespace fuzz
