# Profile-guided optimisation of the everyday build.
#
# The profiled tree builds a second, training tree in pgo-train/ under it
# (the same flags plus instrumentation, without link-time optimisation, which
# the profile does not need), plays the starting world headless there with its
# own worldtool and data, and compiles all of its code from the profile that
# run leaves in pgo-train/profile. -fprofile-prefix-path drops each tree's own
# folder from the profile's file names, so the two trees' objects meet.
#
# The training runs when its profile is missing (a fresh tree, or after
# `rm -rf build/pgo-train`), not on every edit: an edited file is compiled
# from the profile it no longer matches, and its changed functions are
# optimised as they would be without one.

option(BRELLOX_PGO_TRAINING "Internal: this is the instrumented training tree of a profiled build" OFF)
mark_as_advanced(BRELLOX_PGO_TRAINING)
if(NOT DEFINED BRELLOX_PGO)
  # Only the everyday build type: plain Release stays unprofiled, so that
  # instruction counts of a change are not skewed by a profile of the code
  # before it.
  if(NOT BRELLOX_SANITIZE AND NOT BRELLOX_PGO_TRAINING AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    set(pgo_default ON)
  else()
    set(pgo_default OFF)
  endif()
  option(BRELLOX_PGO "Compile from the profile of a played season (trained in pgo-train/)" ${pgo_default})
endif()
if(BRELLOX_PGO AND (BRELLOX_SANITIZE OR BRELLOX_PGO_TRAINING OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
  message(FATAL_ERROR "BRELLOX_PGO needs GCC and a tree that is neither a sanitizer nor a training tree")
endif()

# Two seasons, so that the turn of a season and a second season's world are
# in the profile; the seed is one the byte-identity checks do not use.
set(BRELLOX_PGO_TRAIN_DAYS 730)
set(BRELLOX_PGO_TRAIN_SEED 3)

if(BRELLOX_PGO_TRAINING)
  set(profile_dir ${CMAKE_BINARY_DIR}/profile)
  # Debug information changes no counter and would only fill the disk.
  add_compile_options(-fprofile-generate=${profile_dir} -fprofile-prefix-path=${CMAKE_BINARY_DIR} -g0)
  add_link_options(-fprofile-generate=${profile_dir})
elseif(BRELLOX_PGO)
  set(BRELLOX_PGO_TRAIN_DIR ${CMAKE_BINARY_DIR}/pgo-train)
  set(BRELLOX_PGO_STAMP ${BRELLOX_PGO_TRAIN_DIR}/profile.stamp)
  set(profile_dir ${BRELLOX_PGO_TRAIN_DIR}/profile)
  # Partial training: code the season never runs (the 3-D match, the screens,
  # the editor) is optimised for speed as usual, not for size.
  set(pgo_use_flags -fprofile-use=${profile_dir} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
      -fprofile-partial-training)
  # A file edited since the training is still built: moved lines keep their
  # counts, and a function whose branches changed drops them, quietly (each
  # edit would otherwise warn once for every function below it).
  add_compile_options(${pgo_use_flags} -Wno-missing-profile -Wno-coverage-mismatch)
  add_link_options(${pgo_use_flags})

  set(train_worldtool ${BRELLOX_PGO_TRAIN_DIR}/bin/worldtool${CMAKE_EXECUTABLE_SUFFIX})
  add_custom_command(
    OUTPUT ${BRELLOX_PGO_STAMP}
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${BRELLOX_PGO_TRAIN_DIR} -G ${CMAKE_GENERATOR}
            -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
            -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
            -DCMAKE_C_FLAGS=${CMAKE_C_FLAGS} -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}
            -DBRELLOX_PGO=OFF -DBRELLOX_PGO_TRAINING=ON
    # Generating the training world runs the instrumented tool too: only the
    # season's play is kept, and no old profile is merged into the new.
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${profile_dir}
    COMMAND ${CMAKE_COMMAND} --build ${BRELLOX_PGO_TRAIN_DIR} --target worldtool_data
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${profile_dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BRELLOX_PGO_TRAIN_DIR}/run
    COMMAND ${train_worldtool} run --data ${BRELLOX_PGO_TRAIN_DIR}/game --days ${BRELLOX_PGO_TRAIN_DAYS}
            --seed ${BRELLOX_PGO_TRAIN_SEED} --out ${BRELLOX_PGO_TRAIN_DIR}/run/world.bin
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${BRELLOX_PGO_TRAIN_DIR}/run
    COMMAND ${CMAKE_COMMAND} -E touch ${BRELLOX_PGO_STAMP}
    COMMENT "Training the profile: ${BRELLOX_PGO_TRAIN_DAYS} days of the starting world in ${BRELLOX_PGO_TRAIN_DIR}"
    USES_TERMINAL
    VERBATIM)
  add_custom_target(pgo_profile DEPENDS ${BRELLOX_PGO_STAMP})
endif()

# Every target that compiles waits for the profile, and every object is
# compiled again when the profile is trained again.
function(brellox_pgo_attach dir)
  if(NOT BRELLOX_PGO)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    add_dependencies(${target} pgo_profile)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(absolute)
    foreach(source ${sources})
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
      list(APPEND absolute ${source})
    endforeach()
    set_source_files_properties(${absolute} TARGET_DIRECTORY ${target}
      PROPERTIES OBJECT_DEPENDS ${BRELLOX_PGO_STAMP})
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    brellox_pgo_attach(${child})
  endforeach()
endfunction()
