/*
 * Builds the ball, goal net, flag, small props, sky pieces and stadium stands as mesh files in
 * memory. Build reads all lines first: a single piece is made at once through a table of
 * functions, while stand kinds, sizes, segments, walls and textures are collected. It then
 * combines every kind with every size and segment, and makes one file per listed variant. The
 * stand builders share one set of material slots and the same front wall and tier heights, so that
 * sides, corners and roofs fit together. A malformed line throws KitError.
 */
#include "tools/meshkit/SceneryKit.h"

#include "tools/meshkit/KitShapes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

namespace tools {

namespace {

constexpr float kPi = 3.14159265f;

// An absent value gives the fallback, but a value with other than three numbers is an error. The
// alpha is 1 for colours read from the line.
D3DCOLORVALUE Colour(const KitLine& line, const std::string& name, D3DCOLORVALUE fallback)
{
    const std::vector<float> v = line.Numbers(name);
    if (v.empty())
        return fallback;
    if (v.size() != 3)
        throw KitError{line.Where(name + " needs three values")};
    return {v[0], v[1], v[2], 1};
}

XFileData Ball(const KitLine& line)
{
    XMeshData mesh;
    mesh.name = "ball";
    mesh.materials = {KitMaterial(1, 1, 1, line.Text("texture", ""))};
    // The helper writes its geometry into the mesh it was given, so the temporary can go before
    // the mesh is moved into the file. Twice as many segments as rings keeps the faces about as
    // wide as they are high.
    KitShapes(mesh).Sphere({0, 0, 0}, line.Number("radius", 13), static_cast<int>(line.Number("rings", 8)),
                           2 * static_cast<int>(line.Number("rings", 8)));
    return OneMeshFile(std::move(mesh));
}

// The goal mouth lies in the plane z = 0 and the net stretches towards positive z. Width is halved
// at once, because everything is laid out around x = 0.
XFileData Net(const KitLine& line)
{
    const float w = line.Number("width", 7.1f) / 2, h = line.Number("height", 2.3f), d = line.Number("depth", 2);
    const float p = line.Number("post", 0.06f);
    XMeshData mesh;
    mesh.name = "net";
    mesh.materials = {KitMaterial(1, 1, 1), KitMaterial(1, 1, 1, line.Text("texture", ""))};
    KitShapes shapes(mesh);
    // The posts stand outside the opening, so the inner width and height are exactly those given.
    // They run up past the crossbar's underside, and the bar fits between them without
    // overlapping.
    shapes.Box({-w - p, 0, -p}, {-w, h + p, 0});
    shapes.Box({w, 0, -p}, {w + p, h + p, 0});
    shapes.Box({-w, h, -p}, {w, h + p, 0});
    shapes.SetMaterial(1);
    // The net falls to three quarters of the height at the back: 2.3 becomes 1.725. The top, rear
    // and side faces all use this value so that their edges meet.
    const float back = h * 0.75f;
    const D3DVECTOR top[4] = {{-w, h, 0}, {w, h, 0}, {w, back, d}, {-w, back, d}};
    shapes.TwoSidedQuad(top, {0, 1, 0}, w * 4, d * 2);
    const D3DVECTOR rear[4] = {{-w, 0, d}, {w, 0, d}, {w, back, d}, {-w, back, d}};
    shapes.TwoSidedQuad(rear, {0, 0, 1}, w * 4, back * 2);
    // One side net for each end, with the normal pointing away from the middle. Its upper edge
    // follows the slope of the top net.
    for (float x : {-w, w}) {
        const D3DVECTOR side[4] = {{x, 0, 0}, {x, 0, d}, {x, back, d}, {x, h, 0}};
        shapes.TwoSidedQuad(side, {x > 0 ? 1.0f : -1.0f, 0, 0}, d * 2, h * 2);
    }
    return OneMeshFile(std::move(mesh));
}

XFileData Flag(const KitLine& line)
{
    const float h = line.Number("height", 3.75f), r = line.Number("pole", 0.04f), c = line.Number("cloth", 0.9f);
    XMeshData mesh;
    mesh.name = "flag";
    mesh.materials = {KitMaterial(0.95f, 0.95f, 0.95f), KitMaterial(1, 1, 1, line.Text("texture", ""))};
    KitShapes shapes(mesh);
    shapes.Prism(0, 0, 0, h, r, r, 6);
    shapes.SetMaterial(1);
    // The cloth hangs from the top of the pole, 0.7 times as high as it is wide. With the default
    // sizes it reaches from 3.12 up to 3.75.
    const D3DVECTOR cloth[4] = {{0, h - c * 0.7f, 0}, {c, h - c * 0.7f, 0}, {c, h, 0}, {0, h, 0}};
    shapes.TwoSidedQuad(cloth, {0, 0, -1});
    return OneMeshFile(std::move(mesh));
}

XFileData Card(const KitLine& line)
{
    const float w = line.Number("width", 8) / 2, h = line.Number("height", 11);
    const D3DCOLORVALUE c = Colour(line, "colour", {1, 0.85f, 0.05f, 1});
    XMeshData mesh;
    mesh.name = "card";
    mesh.materials = {KitMaterial(c.r, c.g, c.b, "", true)};
    // The card is centred on x and z and stands on y = 0, with a thickness of 0.4.
    KitShapes(mesh).Box({-w, 0, -0.2f}, {w, h, 0.2f});
    return OneMeshFile(std::move(mesh));
}

XFileData SprayCan(const KitLine& line)
{
    const float r = line.Number("radius", 3), h = line.Number("height", 16);
    const D3DCOLORVALUE body = Colour(line, "colour", {0.85f, 0.85f, 0.9f, 1});
    const D3DCOLORVALUE cap = Colour(line, "cap", {0.9f, 0.1f, 0.1f, 1});
    XMeshData mesh;
    mesh.name = "spraycan";
    mesh.materials = {KitMaterial(body.r, body.g, body.b), KitMaterial(cap.r, cap.g, cap.b)};
    KitShapes shapes(mesh);
    shapes.Prism(0, 0, 0, h, r, r, 8);
    shapes.SetMaterial(1);
    // The cap starts where the body ends and is as high as the body's radius. A radius of 3 and a
    // height of 16 give a cap from 16 to 19 with a radius of 2.4.
    shapes.Prism(0, 0, h, h + r, r * 0.8f, r * 0.8f, 8, 0.6f);
    return OneMeshFile(std::move(mesh));
}

XFileData Dome(const KitLine& line)
{
    XMeshData mesh;
    mesh.name = "dome";
    mesh.materials = {KitMaterial(1, 1, 1, line.Text("texture", ""), true)};
    // Rings and segments are read separately here, while the ball derives one from the other.
    KitShapes(mesh).Sphere({0, 0, 0}, line.Number("radius", 300), static_cast<int>(line.Number("rings", 8)),
                           static_cast<int>(line.Number("segments", 16)), true, true);
    return OneMeshFile(std::move(mesh));
}

// A closed ring of upright panels seen from the inside. The segment count is raised to at least 3
// so that the ring encloses an area.
XFileData Skyline(const KitLine& line)
{
    const float r = line.Number("radius", 160), h = line.Number("height", 32);
    const int n = std::max(3, static_cast<int>(line.Number("segments", 24)));
    XMeshData mesh;
    mesh.name = "skyline";
    mesh.materials = {KitMaterial(1, 1, 1, line.Text("texture", ""), true)};
    KitShapes shapes(mesh);
    for (int i = 0; i < n; ++i) {
        // Each panel computes its end angle with the same formula the next one uses for its start,
        // so neighbours share their edges. The middle angle serves the normal, which points at the
        // centre.
        const float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n, am = (a0 + a1) / 2;
        const D3DVECTOR q[4] = {{r * std::cos(a0), 0, r * std::sin(a0)}, {r * std::cos(a1), 0, r * std::sin(a1)},
                                {r * std::cos(a1), h, r * std::sin(a1)}, {r * std::cos(a0), h, r * std::sin(a0)}};
        // Four panels in a row show the four quarters of the picture, so 24 segments repeat it six
        // times. Only a count divisible by 4 ends on the last quarter and joins the first without
        // a break in the picture.
        shapes.SetUv({static_cast<float>(i % 4) / 4, 0, static_cast<float>(i % 4 + 1) / 4, 1});
        shapes.Quad(q, {-std::cos(am), 0, -std::sin(am)});
    }
    return OneMeshFile(std::move(mesh));
}

XFileData Dugout(const KitLine& line)
{
    const float w = line.Number("width", 6) / 2, d = line.Number("depth", 1.5f), h = line.Number("height", 2);
    const float t = 0.08f;
    XMeshData mesh;
    mesh.name = "dugout";
    mesh.materials = {KitMaterial(1, 1, 1, line.Text("texture", "")), KitMaterial(0.2f, 0.25f, 0.5f)};
    KitShapes shapes(mesh);
    // Four thin boxes form the back, roof and two ends, and the side at z = 0 stays open.
    shapes.Box({-w, 0, d - t}, {w, h, d});
    shapes.Box({-w, h - t, 0}, {w, h, d});
    shapes.Box({-w, 0, 0}, {-w + t, h, d});
    shapes.Box({w - t, 0, 0}, {w, h, d});
    shapes.SetMaterial(1);
    // The bench fits between the end walls and stops at the inside of the back wall. With a depth
    // of 1.5 it begins at 0.675.
    shapes.Box({-w + t, 0, d * 0.45f}, {w - t, 0.45f, d - t});
    return OneMeshFile(std::move(mesh));
}

// Depth and height are those of the whole stand, and the tiers share them equally.
struct StandKind {
    int tiers = 1;
    float depth = 1300, height = 700;
};

struct StandTextures {
    std::string seats, concrete, roof, scaffold;
    // The spectators' picture of a tier is this name, the tier's colour
    // slot digit and ".bmp"; empty, every tier shows the plain seats.
    std::string crowd;
};

// These values are positions in the list made by StandMaterials, so the two must change together.
// Crowd slots follow the fixed four, and a mesh may use only as many as it asked for.
enum StandMaterial : uint16_t { CONCRETE = 0, SEATS = 1, ROOF = 2, SCAFFOLD = 3, CROWD_TIER = 4 };
constexpr int kCrowdTiers = 3;

// The materials of a stand with so many tiers of spectators: a file names
// only the crowd pictures it shows.
std::vector<XMaterialData> StandMaterials(const StandTextures& t, int nCrowdTiers)
{
    std::vector<XMaterialData> materials{KitMaterial(1, 1, 1, t.concrete), KitMaterial(1, 1, 1, t.seats),
                                         KitMaterial(1, 1, 1, t.roof), KitMaterial(1, 1, 1, t.scaffold)};
    // At most three crowd materials are added, however many tiers there are. A crowd name of
    // "fans" gives "fans0.bmp", "fans1.bmp" and "fans2.bmp".
    for (int i = 0; i < std::min(nCrowdTiers, kCrowdTiers); ++i)
        materials.push_back(KitMaterial(1, 1, 1, t.crowd.empty() ? t.seats : t.crowd + std::to_string(i) + ".bmp"));
    return materials;
}

// The seating of a tier (0 the lowest).
uint16_t TierSeats(int nTier)
{
    return static_cast<uint16_t>(CROWD_TIER + std::min(nTier, kCrowdTiers - 1));
}

// The height at which the lowest seating begins. All stand builders use it, so their front walls
// line up.
constexpr float kFrontWall = 100;
// The step up at the front of each tier above the first. It is taken out of that tier's own rise,
// so an upper tier slopes less steeply than the lowest.
constexpr float kFascia = 150;

// The height of a stand's seating at depth z (the front of each tier raised
// by its fascia).
float SeatHeight(const StandKind& k, float z, bool bAtTierFront)
{
    const float tierDepth = k.depth / k.tiers, tierRise = k.height / k.tiers;
    // The very back of the stand would count as one tier too many, so the index is held to the
    // last tier.
    int tier = std::min(k.tiers - 1, static_cast<int>(z / tierDepth));
    // The half unit of slack absorbs rounding when z was computed as a multiple of the tier depth.
    // The lowest tier has no fascia and falls through to the slope.
    if (bAtTierFront && tier > 0 && z <= tier * tierDepth + 0.5f)
        return kFrontWall + tier * tierRise + kFascia;
    const float local = z - tier * tierDepth;
    const float start = kFrontWall + tier * tierRise + (tier > 0 ? kFascia : 0);
    const float end = kFrontWall + (tier + 1) * tierRise;
    return start + (end - start) * local / tierDepth;
}

// Scaffold poles over a rectangle of ground, up to the height given.
void Scaffold(KitShapes& shapes, float x0, float x1, float z0, float z1, float top)
{
    shapes.SetMaterial(SCAFFOLD);
    // Poles stand every 900 along x and every 600 along z, starting from the first corner. The
    // extra 1 keeps rounding from losing a pole that falls exactly on the far edge.
    for (float x = x0; x <= x1 + 1; x += 900)
        for (float z = z0; z <= z1 + 1; z += 600)
            shapes.Box({x - 12, 0, z - 12}, {x + 12, top, z + 12});
    // Horizontal bars run along x only, every 300 in height, and stop short of the top.
    for (float y = 300; y < top; y += 300)
        for (float z = z0; z <= z1 + 1; z += 600)
            shapes.Box({x0, y - 8, z - 8}, {x1, y + 8, z + 8});
}

// Lays the stand along x from 0 to its length, with the front at z = 0 and the tiers rising
// towards positive z. The variant decides how many tiers are built and what is added at the back.
XFileData SideStand(const StandKind& k, float length, const std::string& variant, const StandTextures& textures)
{
    XMeshData mesh;
    mesh.name = "stand";
    mesh.materials = StandMaterials(textures, k.tiers);
    KitShapes shapes(mesh);
    const float L = length, D = k.depth, top = kFrontWall + k.height;
    // "UC" builds the lowest tier and "UC2" all but the highest, though at least one; other
    // variants are complete. For three tiers that makes 1, 2 and 3.
    const int built = variant == "UC" ? 1 : variant == "UC2" ? std::max(1, k.tiers - 1) : k.tiers;
    const bool bScaffold = variant == "UC" || variant == "UC2";
    const float builtDepth = D * built / k.tiers;
    shapes.SetMaterial(CONCRETE);
    const D3DVECTOR front[4] = {{0, 0, 0}, {L, 0, 0}, {L, kFrontWall, 0}, {0, kFrontWall, 0}};
    shapes.Quad(front, {0, 0, -1}, L / 300, 1);
    const float tierDepth = D / k.tiers, tierRise = k.height / k.tiers;
    for (int i = 0; i < built; ++i) {
        const float z0 = i * tierDepth, z1 = (i + 1) * tierDepth;
        // A tier ends at the plain tier height and the next one begins a fascia higher. The
        // upright face between the two is drawn by the block below.
        const float y0 = SeatHeight(k, z0, true), y1 = kFrontWall + (i + 1) * tierRise;
        if (i > 0) {
            shapes.SetMaterial(CONCRETE);
            const D3DVECTOR fascia[4] = {{0, y0 - kFascia, z0}, {L, y0 - kFascia, z0}, {L, y0, z0}, {0, y0, z0}};
            shapes.Quad(fascia, {0, 0, -1}, L / 300, 1);
        }
        shapes.SetMaterial(TierSeats(i));
        const float dz = z1 - z0, dy = y1 - y0, n = std::sqrt(dz * dz + dy * dy);
        const D3DVECTOR slope[4] = {{0, y0, z0}, {L, y0, z0}, {L, y1, z1}, {0, y1, z1}};
        // The normal is the slope's direction turned a quarter in the y-z plane and brought to
        // length 1, so it points up and towards the pitch side.
        shapes.Quad(slope, {0, dz / n, -dy / n}, L / 250, n / 250);
    }
    // The ends follow the built profile; the back closes it.
    shapes.SetMaterial(CONCRETE);
    const float builtTop = kFrontWall + built * tierRise;
    for (float x : {0.0f, L}) {
        // The outline begins at the back bottom corner and goes round by the front. Each tier
        // boundary gives two points at the same depth, below and above the fascia, so the end wall
        // shows the same steps as the seating.
        std::vector<D3DVECTOR> profile{{x, 0, builtDepth}, {x, 0, 0}, {x, kFrontWall, 0}};
        for (int i = 1; i < built; ++i) {
            profile.push_back({x, kFrontWall + i * tierRise, i * tierDepth});
            profile.push_back({x, SeatHeight(k, i * tierDepth, true), i * tierDepth});
        }
        profile.push_back({x, builtTop, builtDepth});
        shapes.Fan(profile, {x > 0 ? 1.0f : -1.0f, 0, 0}, 1.0f / 300);
    }
    // Variant "B" carries the back wall 350 higher than the seating.
    const float backTop = variant == "B" ? builtTop + 350 : builtTop;
    const D3DVECTOR back[4] = {{L, 0, builtDepth}, {0, 0, builtDepth}, {0, backTop, builtDepth}, {L, backTop, builtDepth}};
    shapes.Quad(back, {0, 0, 1}, L / 300, backTop / 300);
    if (variant == "B") {
        // The raised part of the back wall faces away from the pitch, so a second face in the same
        // plane is needed to show it from the front.
        const D3DVECTOR screen[4] = {{0, builtTop, builtDepth}, {L, builtTop, builtDepth}, {L, backTop, builtDepth},
                                     {0, backTop, builtDepth}};
        shapes.Quad(screen, {0, 0, -1}, L / 300, 1);
    }
    if (bScaffold)
        Scaffold(shapes, 0, L, builtDepth, D, top);
    return OneMeshFile(std::move(mesh));
}

// Fills the square between two side stands. The seating ignores the tier steps and rises in one
// slope on each side of the diagonal.
XFileData CornerStand(const StandKind& k, const std::string& variant, const StandTextures& textures)
{
    XMeshData mesh;
    mesh.name = "corner";
    // Only one crowd material is requested, so the seats must use tier 0.
    mesh.materials = StandMaterials(textures, 1);
    KitShapes shapes(mesh);
    const bool bScaffold = variant == "UC" || variant == "UC2";
    const int built = variant == "UC" ? 1 : variant == "UC2" ? std::max(1, k.tiers - 1) : k.tiers;
    const float D = k.depth * static_cast<float>(built) / static_cast<float>(k.tiers);
    // The height is reduced in step with the built depth, which gives the same back height as a
    // side stand of the same variant. One tier out of three with a full height of 900 gives 100 +
    // 300 = 400.
    const float top = kFrontWall + k.height * D / k.depth;
    shapes.SetMaterial(TierSeats(0));
    // Two slopes meeting on the diagonal: one rising along x, one along z.
    const float n = std::sqrt(D * D + (top - kFrontWall) * (top - kFrontWall));
    // The two triangles share the edge from the inner front corner to the outer back corner. Each
    // normal leans towards the side from which its slope rises.
    shapes.Fan({{0, kFrontWall, 0}, {D, top, 0}, {D, top, D}}, {-(top - kFrontWall) / n, D / n, 0}, 1.0f / 250);
    shapes.Fan({{0, kFrontWall, 0}, {D, top, D}, {0, top, D}}, {0, D / n, -(top - kFrontWall) / n}, 1.0f / 250);
    shapes.SetMaterial(CONCRETE);
    const float backTop = variant == "B" ? top + 350 : top;
    const D3DVECTOR backX[4] = {{D, 0, 0}, {D, 0, D}, {D, backTop, D}, {D, backTop, 0}};
    shapes.Quad(backX, {1, 0, 0}, D / 300, backTop / 300);
    const D3DVECTOR backZ[4] = {{D, 0, D}, {0, 0, D}, {0, backTop, D}, {D, backTop, D}};
    shapes.Quad(backZ, {0, 0, 1}, D / 300, backTop / 300);
    const D3DVECTOR frontX[4] = {{0, 0, 0}, {D, 0, 0}, {D, kFrontWall, 0}, {0, kFrontWall, 0}};
    shapes.Quad(frontX, {0, 0, -1}, D / 300, 1);
    const D3DVECTOR frontZ[4] = {{0, 0, D}, {0, 0, 0}, {0, kFrontWall, 0}, {0, kFrontWall, D}};
    shapes.Quad(frontZ, {-1, 0, 0}, D / 300, 1);
    if (bScaffold)
        Scaffold(shapes, D, k.depth, 0, k.depth, kFrontWall + k.height);
    return OneMeshFile(std::move(mesh));
}

// A roof over the back of a stand: a tilted slab held by posts at the back.
XFileData Roof(const StandKind& k, float length, bool bCorner, const StandTextures& textures)
{
    XMeshData mesh;
    mesh.name = "roof";
    mesh.materials = StandMaterials(textures, 0);
    KitShapes shapes(mesh);
    const float D = k.depth, top = kFrontWall + k.height;
    // The roof leaves the front rows open: a depth of 1300 puts its edge at 255, and shallow
    // stands are held at 0. It rises from 300 above the seating at the front to 450 at the back.
    const float front = std::max(0.0f, D * 0.35f - 200), high = top + 450, low = top + 300;
    const float L = bCorner ? D : length;
    shapes.SetMaterial(ROOF);
    const float dz = D + 50 - front, dy = high - low, n = std::sqrt(dz * dz + dy * dy);
    const D3DVECTOR under[4] = {{0, low, front}, {L, low, front}, {L, high, D + 50}, {0, high, D + 50}};
    shapes.Quad(under, {0, -dz / n, dy / n}, L / 400, dz / 400);
    // The upper face is the lower one raised by 30, with its corners listed the other way round to
    // suit the opposite normal. The edge below closes the gap at the front.
    const D3DVECTOR over[4] = {{L, low + 30, front}, {0, low + 30, front}, {0, high + 30, D + 50}, {L, high + 30, D + 50}};
    shapes.Quad(over, {0, dz / n, -dy / n}, L / 400, dz / 400);
    const D3DVECTOR edge[4] = {{0, low, front}, {L, low, front}, {L, low + 30, front}, {0, low + 30, front}};
    shapes.Quad(edge, {0, 0, -1}, L / 400, 1);
    shapes.SetMaterial(CONCRETE);
    // Posts stand a quarter of the length apart but never closer than 600. A length of 4000 gives
    // five posts; 1300 gives three, at 0, 600 and 1200.
    for (float x = 0; x <= L + 1; x += std::max(L / 4, 600.0f))
        shapes.Box({x - 20, 0, D + 10}, {x + 20, high, D + 50});
    return OneMeshFile(std::move(mesh));
}

XFileData Wall(const KitLine& line, const StandTextures& textures)
{
    const float L = line.Number("length", 0), h = line.Number("height", 110);
    XMeshData mesh;
    mesh.name = "wall";
    mesh.materials = StandMaterials(textures, 0);
    KitShapes shapes(mesh);
    // A wall without a positive length is a square post for a corner. Build uses the same test to
    // decide that it is not set back.
    if (L > 0) {
        shapes.Box({0, 0, 0}, {L, h, 30});
    } else {
        shapes.Box({0, 0, 0}, {30, h, 30});
    }
    return OneMeshFile(std::move(mesh));
}

std::vector<std::string> Variants(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        out.push_back(part);
    // The loop gives no empty part after a final comma, yet an empty name means the plain stand
    // and must count. "B," therefore yields "B" and the plain one, while an empty text yields no
    // variants.
    if (!text.empty() && text.back() == ',')
        out.emplace_back();
    return out;
}

// The stands, roofs and walls of the sides and ends begin this far behind
// their segment's line, where the match puts its advertising boards, which
// would otherwise share their plane with the front walls. The corners reach
// beyond the boards' ends and keep to the line, so that they meet the sides.
constexpr float kSetback = 50;

// Takes the file by value, shifts the points and hands it back. Normals need no change, as a shift
// does not turn them. Only meshes directly in the top-level frames are moved.
XFileData SetBack(XFileData file, bool bCorner)
{
    if (bCorner)
        return file;
    for (XFrameData& frame : file.frames)
        for (XMeshData& mesh : frame.meshes)
            for (D3DVECTOR& p : mesh.positions)
                p.z += kSetback;
    return file;
}

// The file each command of a single piece builds.
struct SceneryMaker {
    const char* pszCommand;
    XFileData (*make)(const KitLine& line);
};
const SceneryMaker kSceneryMakers[] = {
    {"ball", Ball},         {"net", Net},   {"flag", Flag},       {"card", Card},
    {"spraycan", SprayCan}, {"dome", Dome}, {"skyline", Skyline}, {"dugout", Dugout},
};

}  // namespace

// The result holds the single pieces in source order, then the stands and roofs, then the walls.
// Stand lines may come in any order, because nothing is built from them until all have been read.
std::vector<KitFile> SceneryKit::Build(const std::vector<KitLine>& lines) const
{
    std::vector<KitFile> files;
    std::vector<std::pair<std::string, StandKind>> kinds;
    std::vector<std::pair<std::string, float>> sizes;
    // Pointers into the caller's list, which does not change during this call.
    std::vector<const KitLine*> segments, walls;
    StandTextures textures;
    for (const KitLine& line : lines) {
        const std::string name = line.words.empty() ? "" : line.words[0];
        if (line.words.size() != 1 && line.command != "standtextures")
            throw KitError{line.Where(line.command + " needs one name")};
        const auto maker = std::find_if(std::begin(kSceneryMakers), std::end(kSceneryMakers),
                                        [&line](const SceneryMaker& m) { return line.command == m.pszCommand; });
        if (maker != std::end(kSceneryMakers))
            files.push_back({name, maker->make(line)});
        else if (line.command == "standkind")
            kinds.push_back({name, StandKind{static_cast<int>(line.Number("tiers", 1)), line.Number("depth", 1300),
                                             line.Number("height", 700)}});
        else if (line.command == "standsize")
            sizes.push_back({name, line.Number("scale", 1)});
        else if (line.command == "segment")
            segments.push_back(&line);
        else if (line.command == "wall")
            walls.push_back(&line);
        else if (line.command == "standtextures")
            textures = {line.Text("seats", ""), line.Text("concrete", ""), line.Text("roof", ""), line.Text("scaffold", ""),
                        line.Text("crowd", "")};
        else
            throw KitError{line.Where("unknown command " + line.command)};
    }
    for (const auto& [prefix, kind] : kinds) {
        // The tier count is a divisor in the stand builders, so it must be tested before any is
        // called.
        if (kind.tiers < 1 || kind.tiers > 5)
            throw KitError{"stand kind " + prefix + " needs 1 to 5 tiers"};
        for (const auto& [digit, scale] : sizes) {
            // The scale changes depth and height only. Tier count and segment length stay, so
            // every size still fits the same ground plan.
            const StandKind sized{kind.tiers, kind.depth * scale, kind.height * scale};
            for (const KitLine* pSegment : segments) {
                const std::string segment = pSegment->words[0];
                const bool bCorner = pSegment->Number("corner", 0) != 0;
                const float length = pSegment->Number("length", 0);
                // A corner takes its extent from the depth and needs no length; a side has nothing
                // else to go by.
                if (!bCorner && length <= 0)
                    throw KitError{pSegment->Where("a side needs a length")};
                // The file name is put together from kind, size, segment and variant: "A", "2",
                // "N" and "UC" make "A2NUC.x".
                const std::string base = prefix + digit + segment;
                for (const std::string& variant : Variants(pSegment->Text("variants", ""))) {
                    files.push_back({base + variant + ".x",
                                     SetBack(bCorner ? CornerStand(sized, variant, textures)
                                                     : SideStand(sized, length, variant, textures),
                                             bCorner)});
                }
                // One roof serves all variants of a segment, and it is made even when the segment
                // lists none.
                if (pSegment->Number("roof", 0) != 0)
                    files.push_back({base + "R.x", SetBack(Roof(sized, length, bCorner, textures), bCorner)});
            }
        }
    }
    for (const KitLine* pWall : walls)
        files.push_back({"Wall" + pWall->words[0] + ".x", SetBack(Wall(*pWall, textures), pWall->Number("length", 0) <= 0)});
    return files;
}

}  // namespace tools
