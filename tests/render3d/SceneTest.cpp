/*
 * Renders one frame of a striped pitch with a red box standing on it, then checks a handful of
 * pixels in the result. The picture needs the engine started first, then materials and a texture
 * loaded from a bitmap written to a temporary folder, then the meshes added and the camera set up,
 * and last the render. The checks use colour margins rather than exact values, except for the sky,
 * which must match exactly.
 */
#include "RenderTestSupport.h"

#include "platform/PngWriter.h"
#include "render3d/CCamera.h"
#include "render3d/CMeshManager.h"
#include "render3d/CTextureManager.h"

#include <unistd.h>

#include <array>

using render3d_test::EngineTest;

namespace {

// A box of six faces, each facing outwards.
struct Box {
    // Four vertices for each of the six faces, none shared between faces, because a corner needs a
    // different normal on each face it touches.
    std::array<D3DVERTEX, 24> vertices{};
    std::array<uint16_t, 36> indices{};
    // Points into the two arrays above, so the Box has to outlive the render, and the mesh of a
    // copied Box would still point at the original's arrays.
    ITEMMESHINFORMATION mesh;

    Box(D3DVECTOR lo, D3DVECTOR hi)
    {
        const D3DVECTOR normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (int f = 0; f < 6; ++f) {
            const D3DVECTOR n = normals[f];
            // Corners of the face in a turning order.
            D3DVECTOR c[4];
            for (int k = 0; k < 4; ++k) {
                // The pairs (a, b) run (0,0), (1,0), (1,1), (0,1), which walks round the edge of
                // the face instead of crossing it.
                const bool a = k == 1 || k == 2, b = k >= 2;
                float v[3];
                const float nn[3] = {n.x, n.y, n.z};
                const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
                int axis = 0;
                // Stops because each normal has exactly one component that is not zero; an
                // all-zero normal would run past the array.
                while (nn[axis] == 0)
                    ++axis;
                // The two remaining axes in cyclic order: for a face along z (axis 2), u is x and
                // w is y.
                const int u = (axis + 1) % 3, w = (axis + 2) % 3;
                v[axis] = nn[axis] > 0 ? h[axis] : l[axis];
                v[u] = a ? h[u] : l[u];
                v[w] = b ? h[w] : l[w];
                c[k] = D3DVECTOR{v[0], v[1], v[2]};
                vertices[f * 4 + k] = D3DVERTEX{v[0], v[1], v[2], n.x, n.y, n.z, 0, 0};
            }
            // Opposite faces get their corners in the same order, which turns the other way when
            // seen from outside, so the normal is passed along with them. Face 5 uses vertices 20
            // to 23 and indices 30 to 35.
            render3d_test::FrontFacingQuad(c, n, static_cast<uint16_t>(f * 4), &indices[static_cast<size_t>(f * 6)]);
        }
        mesh.pVertices = vertices.data();
        mesh.vertexCount = 24;
        mesh.pIndices = indices.data();
        mesh.indexCount = 36;
        mesh.flags = MESH_VISIBLE | MESH_SCENE_VIEW;
    }
};

class Scene : public EngineTest {};

TEST_F(Scene, PitchAndLitBoxUnderAnOrbitingCamera)
{
    StartEngine(320, 240);
    const auto folder = std::filesystem::temp_directory_path() / ("render3d_scene_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Grass in two shades of stripes with a white line down the middle.
    std::vector<uint8_t> grass(64 * 64);
    // Rows 0 to 15 take shade 0, rows 16 to 31 shade 1, and so on; columns 31 and 32 are the white
    // line.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            grass[static_cast<size_t>(y * 64 + x)] = (x == 31 || x == 32) ? 2 : ((y / 16) % 2);
    render3d_test::WriteFile(folder / "grass.bmp",
                             render3d_test::MakeBmp8(64, 64, {0x002E8B3A, 0x00267A31, 0x00F0F0F0}, grass));

    LightAsDaylight();
    m_engine->SetFog(4000, 9000, 0xFF87A9D8);

    D3DMATERIAL grassMaterial{};
    grassMaterial.dwSize = sizeof grassMaterial;
    grassMaterial.diffuse = {1, 1, 1, 1};
    grassMaterial.ambient = {1, 1, 1, 1};
    D3DMATERIAL shirt = grassMaterial;
    shirt.diffuse = {0.9f, 0.1f, 0.1f, 1};
    shirt.ambient = {0.9f, 0.1f, 0.1f, 1};

    // The pitch: 105 x 68 metres in centimetres, the texture repeated.
    std::array<D3DVERTEX, 4> pitchVertices{{{-5250, -3400, 0, 0, 0, 1, 0, 0},
                                            {5250, -3400, 0, 0, 0, 1, 4, 0},
                                            {5250, 3400, 0, 0, 0, 1, 4, 3},
                                            {-5250, 3400, 0, 0, 0, 1, 0, 3}}};
    std::array<uint16_t, 6> pitchIndices{0, 2, 1, 0, 3, 2};
    ITEMMESHINFORMATION pitch;
    pitch.pVertices = pitchVertices.data();
    pitch.vertexCount = 4;
    pitch.pIndices = pitchIndices.data();
    pitch.indexCount = 6;
    pitch.flags = MESH_VISIBLE | MESH_SCENE_VIEW;
    pitch.materialIndex = m_engine->AddMaterial(&grassMaterial);
    pitch.textureIndex = m_engine->GetTextureManager()->LoadTexture((folder / "grass.bmp").c_str(), 0, nullptr);
    ASSERT_NE(pitch.textureIndex, NO_TEXTURE);

    Box player(D3DVECTOR{-60, -60, 0}, D3DVECTOR{60, 60, 360});
    player.mesh.materialIndex = m_engine->AddMaterial(&shirt);

    m_engine->AddMeshManager();
    m_engine->GetMeshManager(0)->Add(&pitch, MESH_ENTRY_RECORD);
    m_engine->GetMeshManager(0)->Add(&player.mesh, MESH_ENTRY_RECORD);
    m_engine->SetNumberOfCameras(1);
    // A point inside the box, which is 360 high, so the middle pixel (160, 120) has to show the
    // box.
    const float target[3] = {0, 0, 150};
    m_engine->GetCamera(0)->SetupOrbit(2500, -0.6f, 0.3f, target, 7, 50, 20000);
    m_engine->GetCamera(0)->m_ucMode = 200;  // a still picture
    m_engine->Render();
    ASSERT_TRUE(plat::writePng(*m_target, "render3d_scene.png"));
    std::filesystem::remove_all(folder);

    auto colour = [this](int x, int y) { return plat::pixelToColor(m_target->pixel(x, y), plat::PixelFormat::Rgb565); };
    // The expected colour is the RGB of the fog, put through the same 5-6-5 conversion so that
    // lost low bits do not count as a difference.
    EXPECT_EQ(m_target->pixel(160, 2), plat::colorToPixel(plat::RGB(0x87, 0xA9, 0xD8), plat::PixelFormat::Rgb565))
        << "sky above the far touch line";
    const plat::COLORREF grassNear = colour(100, 200);
    EXPECT_GT(plat::GetGValue(grassNear), plat::GetRValue(grassNear) + 40);
    EXPECT_GT(plat::GetGValue(grassNear), plat::GetBValue(grassNear) + 40);
    const plat::COLORREF body = colour(160, 120);
    EXPECT_GT(plat::GetRValue(body), 40) << "the box stands at the centre of the view";
    // The shirt material is 0.9 red to 0.1 green and blue, a ratio of 9; asking for 3 leaves room
    // for light, fog and rounding.
    EXPECT_GT(plat::GetRValue(body), 3 * plat::GetGValue(body));
    EXPECT_GT(plat::GetRValue(body), 3 * plat::GetBValue(body));
    // Its sunlit side is brighter than its shaded side.
    EXPECT_GT(plat::GetRValue(colour(155, 120)), plat::GetRValue(colour(165, 120)) + 30);
}

}  // namespace
