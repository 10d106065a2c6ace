# Batched compilation (unity build) of the sanitizer tree.
#
# The sanitizer tree compiles each target's sources in batches: one compiler
# run reads the shared headers and compiles their inline code once for a whole
# batch instead of once per file. The everyday build compiles file by file as
# before; -DBRELLOX_UNITY_BUILD=OFF does the same in the sanitizer tree (one
# changed file then recompiles alone rather than with its batch).
#
# The files of a batch form one translation unit, so a name a file keeps to
# itself (anonymous namespace, static, macro left defined) must not be defined
# again by another file of its batch. Files that clash with a neighbour are
# compiled alone, and the targets whose files nearly all define the same small
# helpers (Game(), kRowHeight ...) file by file. Of the world's files, those
# that share a file-local name (Today(), kMaxDraws ...) with a neighbour compile
# alone; the rest compile in batches. A new clash shows up as a
# redefinition inside a unity_<n>_cxx.cxx of the sanitizer tree: add the file
# to the list below.

if(BRELLOX_SANITIZE)
  option(BRELLOX_UNITY_BUILD "Compile the sanitizer tree's sources in batches" ON)
endif()

set(BRELLOX_UNITY_BATCH_SIZE 8)

set(BRELLOX_UNITY_OFF_TARGETS screens popups)

# Relative to the source root.
set(BRELLOX_UNITY_ALONE
  editor/CAboutDlg.cpp
  editor/CEditorFileDlg.cpp
  editor/CEditorMessageBox.cpp
  editor/CPlayerDlg.cpp
  match/CMatchClubSetPieces.cpp
  match/CMatchEnginePlan.cpp
  match/CMatchEngineStadium.cpp
  match/actors/CAnimationLibrary.cpp
  match/actors/CMatchPerson.cpp
  match/actors/CMatchPersonContact.cpp
  match/actors/CMatchPersonMovement.cpp
  match/actors/CMatchPhysio.cpp
  match/actors/CMatchPlayerDecisions.cpp
  match/actors/CMatchPlayerGoalkeeper.cpp
  match/actors/CMatchPlayerKickChoice.cpp
  match/actors/CMatchPlayerKicking.cpp
  match/actors/CMatchPlayerOpenPlay.cpp
  match/actors/CMatchPlayerPositioning.cpp
  match/actors/CMatchPlayerSetPieces.cpp
  match/actors/CMatchPlayerTackles.cpp
  match/actors/CMatchPlayerTakeBall.cpp
  match/actors/CMatchReferee.cpp
  # Its EGL headers bring X11's macros (None, Success, Bool ...) with them.
  platform/Device3D.cpp
  platform/GlContext.cpp
  render3d/C3DEngine.cpp
  render3d/CCamera.cpp
  shell/CGameClient.cpp
  shell/CGameDay.cpp
  shell/CGameNavigationBar.cpp
  shell/CTableText.cpp
  tests/match/AnimationMovementTest.cpp
  tests/match/CommentaryTest.cpp
  tests/match/PersonTest.cpp
  tests/popups/AdvancedMatchDetailsTest.cpp
  tests/popups/ConfirmCancelPopupTest.cpp
  tests/popups/PlayerDetailsTest.cpp
  tests/render3d/AnimationTest.cpp
  tests/render3d/EngineTest.cpp
  tests/screens/ClubGeneralTest.cpp
  tests/screens/ClubPlayersTest.cpp
  tests/screens/ClubRecordsTest.cpp
  tests/screens/ClubScheduleTest.cpp
  tests/screens/CupTablesTest.cpp
  tests/screens/GroundDevelopmentPopupTest.cpp
  tests/screens/GroundDevelopmentTest.cpp
  tests/screens/GroundGeneralTest.cpp
  tests/screens/ManagerMarketTest.cpp
  tests/screens/MatchOrdersTest.cpp
  tests/screens/MerchandiseCateringTest.cpp
  tests/screens/PitchTacticsTest.cpp
  tests/screens/StaffScreensTest.cpp
  tests/screens/TakersAndRulesTest.cpp
  tests/screens/TeamSelectionTest.cpp
  tests/screens/TicketPricesTest.cpp
  tests/screens/TrainingIndividualTest.cpp
  tests/screens/TrainingTeamTest.cpp
  tests/screens/YouthDetailsTest.cpp
  # Its byte vector is named as the world file helpers' byte string is.
  tests/world/days/PlayerHistoryImageTest.cpp
  tests/xframework/CalendarTest.cpp
  tests/xframework/DropDownTest.cpp
  tests/xframework/PrintTest.cpp
  tools/gfxkit/GroundPreviewDesign.cpp
  tools/meshkit/KitShapes.cpp
  tools/meshkit/SceneryKit.cpp
  world/clubs/CClubDatabase.cpp
  world/clubs/CClubDatabaseMoney.cpp
  world/clubs/CClubDatabaseSeason.cpp
  world/clubs/CClubDatabaseSquad.cpp
  world/countries/CCountryDatabase.cpp
  world/countries/CDivisionFixtures.cpp
  world/countries/CDivisionPlayOffs.cpp
  world/countries/CDivisionSeason.cpp
  world/countries/CPlayOffTemplates.cpp
  world/cups/CCountryCups.cpp
  world/cups/CDatabaseHandlerCups.cpp
  world/days/CDatabaseHandlerDays.cpp
  world/days/CDivisionDays.cpp
  world/files/CSaveGameChecks.cpp
  world/files/CSaveGameFile.cpp
  world/files/CWorldFile.cpp
  world/grounds/CComponentScheduleDatabase.cpp
  world/humans/CScoutManager.cpp
  world/humans/CTacticsFileManager.cpp
  world/humans/CTrainingManager.cpp
  world/markets/CMarketNegotiations.cpp
  world/matches/CFastMatchEngine.cpp
  world/matches/CFastMatchEngineActions.cpp
  world/money/CMatchdaySales.cpp
  world/money/CFinanceMonthFile.cpp
  world/money/CHoardingsManager.cpp
  world/people/CManagerDatabase.cpp
  world/people/CPlayerDatabase.cpp
  world/people/CPlayerDatabaseInjuries.cpp
  world/people/CPlayerDatabaseMatch.cpp
  world/people/CStaffDatabase.cpp
  world/root/CGameTables.cpp
)

if(BRELLOX_SANITIZE AND BRELLOX_UNITY_BUILD)
  # Every target created from here on starts batched.
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${BRELLOX_UNITY_BATCH_SIZE})
  # In a batch every file is an included one, and GCC takes a test fixture
  # in an anonymous namespace, derived from by TEST_F, for a header's class
  # with a base that has no linkage.
  add_compile_options(-Wno-subobject-linkage)
endif()

# Applies the exceptions above; called once, after all folders have added
# their targets.
function(brellox_unity_exceptions)
  if(NOT (BRELLOX_SANITIZE AND BRELLOX_UNITY_BUILD))
    return()
  endif()
  foreach(target ${BRELLOX_UNITY_OFF_TARGETS})
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  endforeach()
  foreach(file ${BRELLOX_UNITY_ALONE})
    set(path ${CMAKE_SOURCE_DIR}/${file})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "BrelloxUnity.cmake lists ${file}, which does not exist")
    endif()
    # A source's properties belong to the folder whose CMakeLists.txt adds
    # it: the nearest one above the file.
    get_filename_component(dir ${path} DIRECTORY)
    while(NOT EXISTS ${dir}/CMakeLists.txt)
      get_filename_component(dir ${dir} DIRECTORY)
    endwhile()
    set_source_files_properties(${path} DIRECTORY ${dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
