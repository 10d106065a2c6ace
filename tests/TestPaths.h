#pragma once
// The folders and programs the tests use. Each test program finds them when it
// runs, from the build tree it stands in (its bin/ folder) and the checkout that
// tree was set up for, instead of having them compiled in: a checkout moved or
// copied elsewhere then compiles no test again. Every test source sees this
// header first (brellox_test_folder), so the tests name these as before.

namespace test_paths {

// The build tree, the folder above the test program's own.
const char* BuildDir();
// The checkout the build tree was set up for.
const char* SourceDir();
// A file or folder under the build tree or under the checkout.
const char* InBuild(const char* pszPath);
const char* InSource(const char* pszPath);

}  // namespace test_paths

#define BRELLOX_GAME_DIR (::test_paths::InBuild("game"))
#define BRELLOX_BIN_DIR (::test_paths::InBuild("bin"))
#define WORLDTOOL (::test_paths::InBuild("bin/worldtool"))
#define SCENEVIEW (::test_paths::InBuild("bin/sceneview"))
#define BRELLOX_SOURCE_DIR (::test_paths::SourceDir())
#define BRELLOX_TEST_FIXTURES (::test_paths::InSource("tests/fixtures"))
#define BRELLOX_DATA_SOURCE (::test_paths::InSource("data"))
#define MESH_SOURCES (::test_paths::InSource("data/meshes"))
#define GALLERY_GOLDEN_DIR (::test_paths::InSource("tests/gallery/golden"))
#define SCENE_GOLDEN_DIR (::test_paths::InSource("tests/tools/meshkit/golden"))
