# Precompiled headers of the sanitizer tree.
#
# The world (whose files compile alone where they share a file-local name with
# a neighbour), the popups (which compile file by file) and the largest test
# programs read the same heavy headers in every compiler run: in the sanitizer
# tree each of these targets compiles them once. The screens go without: such
# a header is large enough that loading it in each file's run costs what it
# saves. The everyday build compiles without them, so a file that forgets an
# include still fails there. -DBRELLOX_PRECOMPILED_HEADERS=OFF leaves them
# out of the sanitizer tree too.
#
# The headers are named by include path, not by full path, so that a moved
# checkout's tree compiles nothing again for them.

if(BRELLOX_SANITIZE)
  option(BRELLOX_PRECOMPILED_HEADERS "Precompile the heavy shared headers in the sanitizer tree" ON)
endif()

# What most files of each target include.
set(BRELLOX_PCH_world
  <algorithm> <cstdio> <cstring> <string> <vector>
  <common/DebugLog.h> <common/CBinaryFile.h> <platform/Random.h>
  <world/root/CDatabaseHandler.h> <world/countries/CCountryDatabase.h>
  <world/countries/CDivisionDatabase.h> <world/clubs/CClubDatabase.h>
  <world/humans/CSaveGame.h> <world/people/CPlayerDatabase.h>
  <world/news/CNewspaperManager.h>)
set(BRELLOX_PCH_popups
  <algorithm> <cstdio> <string> <vector>
  <common/DebugLog.h> <world/root/CDatabaseHandler.h> <world/clubs/CClubDatabase.h>
  <world/humans/CSaveGame.h> <world/countries/CDivisionDatabase.h>
  <world/countries/CCountryDatabase.h> <world/people/CPlayerDatabase.h>
  <xframework/CXButton.h> <xframework/CXScrollBar.h> <xframework/CXListBox.h>
  <xframework/CXComboBox.h> <shell/CGame.h> <shell/ScreenIDs.h> <shell/CTableText.h>
  <shell/ScreenDrawing.h> <shell/CGameNavigationBar.h> <shell/CGameTitlebar.h>
  <shell/FormattingFunctions.h> <shell/CGamePopup.h> <xframework/CXStatic.h> <xframework/CXEdit.h>)
set(BRELLOX_PCH_test_screens
  <tests/TestPaths.h> <algorithm> <string> <vector> <gtest/gtest.h>
  <world/root/CDatabaseHandler.h> <world/clubs/CClubDatabase.h> <world/humans/CSaveGame.h>
  <world/countries/CDivisionDatabase.h> <world/countries/CCountryDatabase.h>
  <world/people/CPlayerDatabase.h> <xframework/CXListBox.h> <xframework/CXComboBox.h>
  <xframework/CXButton.h> <shell/CGame.h> <shell/ScreenIDs.h>)

set(BRELLOX_TEST_FIRST_HEADER ${CMAKE_SOURCE_DIR}/tests/TestPaths.h)

set(BRELLOX_PCH_test_world_root
  <tests/TestPaths.h> <algorithm> <cstring> <map> <set> <string> <vector> <gtest/gtest.h>
  <world/root/CDatabaseHandler.h> <world/root/CEventsDatabase.h> <world/clubs/CClubDatabase.h>
  <world/countries/CCountryDatabase.h> <world/countries/CDivisionDatabase.h>
  <world/cups/CCupFixturesDatabase.h> <world/humans/CSaveGame.h>
  <world/people/CPlayerDatabase.h> <world/people/CStaffDatabase.h> <world/people/CPeoplePools.h>)

# Test programs built with the same flags share one precompiled header: the
# screens' and the popups' (the same libraries), and the world topics' (the
# world alone).
set(BRELLOX_PCH_REUSE_test_popups test_screens)
file(GLOB topics LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/world/*)
foreach(topic ${topics})
  get_filename_component(name ${topic} NAME)
  if(EXISTS ${topic}/CMakeLists.txt AND NOT name STREQUAL "root")
    set(BRELLOX_PCH_REUSE_test_world_${name} test_world_root)
    list(APPEND BRELLOX_PCH_REUSERS test_world_${name})
  endif()
endforeach()
list(APPEND BRELLOX_PCH_REUSERS test_popups)

# Applies the lists above; called once, after all folders have added their
# targets.
function(brellox_precompiled_headers)
  if(NOT (BRELLOX_SANITIZE AND BRELLOX_PRECOMPILED_HEADERS))
    return()
  endif()
  foreach(target world popups test_screens test_world_root)
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${BRELLOX_PCH_${target}})
    endif()
  endforeach()
  foreach(target ${BRELLOX_PCH_REUSERS})
    if(TARGET ${target} AND TARGET ${BRELLOX_PCH_REUSE_${target}})
      target_precompile_headers(${target} REUSE_FROM ${BRELLOX_PCH_REUSE_${target}})
    endif()
  endforeach()
  # A precompiled header serves only a compiler run that reads it before any
  # other code, so a test program's forced first header moves into it.
  foreach(target test_screens test_world_root ${BRELLOX_PCH_REUSERS})
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    list(FIND options ${BRELLOX_TEST_FIRST_HEADER} at)
    if(at GREATER 0)
      math(EXPR flag "${at} - 1")
      list(REMOVE_AT options ${flag} ${at})
      set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
    endif()
  endforeach()
endfunction()
