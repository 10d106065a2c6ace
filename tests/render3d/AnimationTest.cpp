// The .pa reader and writer, the animation manager and the models that play
// animations: stepped keys, frame timing, root motion, the held object's
// track and skinning.
#include "RenderTestSupport.h"

#include "render3d/CAnimationManager.h"
#include "render3d/CMeshManager.h"
#include "render3d/CModel.h"
#include "render3d/CObjectData.h"
#include "render3d/CPaFile.h"
#include "render3d/CXBoneFrame.h"
#include "render3d/CXFileWriter.h"
#include "render3d/VertexTransform.h"

#include "platform/SafeFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

namespace {

// Takes animations from written bytes through import to stepped models and skinned vertices, using
// small skeletons and tracks built in memory. The helpers share one numbering, bone n having name
// id n + 1 and slot n, so Chain(), Animation() and Slots() have to change together. In the
// Animated fixture Load() must come before Import(), because an animation is imported for the
// loaded object. A frame lasts 42 units of elapsed time, and the expected frames and remainders
// rest on that. The last two tests cover a model without a skeleton and a model's place in a draw
// list.
constexpr float kPi = 3.14159265f;

// The process id keeps test programs that run side by side apart. Within one process each instance
// has the same path and deletes it when it goes, so only one may live at a time.
class TempFolder {
public:
    TempFolder() : m_path(std::filesystem::temp_directory_path() / ("render3d_animation_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// A chain of bones "b0" > "b1" > ..., each carrying one triangle at its joint.
XFileData Chain(int nBones)
{
    std::vector<XFrameData> frames(static_cast<size_t>(nBones));
    for (int b = 0; b < nBones; ++b) {
        XFrameData& frame = frames[static_cast<size_t>(b)];
        frame.name = "b" + std::to_string(b);
        frame.hasTransform = true;
        frame.transform = IdentityMatrix();
        // The transform is relative to the parent, which puts joint b at 10 * b. The vertices are
        // written at that height already, bone 2's at y = 20, and the skinning test counts on
        // their being used as they stand.
        frame.transform.m[3][1] = b ? 10.0f : 0.0f;
        const float y = 10.0f * b;
        XMeshData mesh;
        mesh.positions = {{0, y, 0}, {5, y, 0}, {0, y, 5}};
        mesh.faces = {{0, 1, 2}};
        frame.meshes = {mesh};
    }
    // Works from the tail to the head because each child is copied into its parent by value. With
    // three bones b2 goes into b1 first, and then b1, already holding b2, goes into b0; the other
    // way round b2 would be lost.
    for (int b = nBones - 1; b > 0; --b)
        frames[static_cast<size_t>(b - 1)].frames = {frames[static_cast<size_t>(b)]};
    XFileData data;
    data.frames = {frames[0]};
    return data;
}

// Vertices are row vectors here, so the movement stands in the fourth row.
D3DMATRIX Translation(float x, float y, float z)
{
    D3DMATRIX m = IdentityMatrix();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// A key keeps four rows of three columns. The fourth column of such a matrix is 0, 0, 0, 1 and is
// put back on import.
PaKey Key(uint16_t frame, const D3DMATRIX& m)
{
    PaKey key;
    key.frame = frame;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            key.rows[r][c] = m.m[r][c];
    return key;
}

// One key per listed frame on every bone (bone b's key k moved by (k, b, 0)),
// root keys at the same frames moving forward (-z) 10 a frame.
PaFileData Animation(int nBones, const std::vector<uint16_t>& frames)
{
    PaFileData file;
    file.header = 7;
    for (int b = 0; b < nBones; ++b) {
        PaBoneBlock block;
        // Name ids count from 1 and slots from 0, the same step that Slots() undoes.
        block.nameId = static_cast<uint16_t>(b + 1);
        block.slot = static_cast<uint8_t>(b);
        for (size_t k = 0; k < frames.size(); ++k)
            block.keys.push_back(Key(frames[k], Translation(static_cast<float>(k), static_cast<float>(b), 0)));
        // Bone 0 carries the root track and the others their offset from the parent, 10 up as in
        // Chain(). For frames 0, 4 and 9 the last root key has z = -90.
        if (b == 0)
            for (uint16_t f : frames)
                block.rootKeys.push_back({f, 0, 0, -10.0f * f});
        else
            block.translation[1] = 10;
        file.bones.push_back(block);
    }
    return file;
}

CPaFile::SlotOfName Slots(int nBones)
{
    // The bone count is captured by value, so the returned function can be used after this call
    // has ended. Ids outside 1 to nBones give false and leave *pSlot as it was.
    return [nBones](uint16_t id, uint8_t* pSlot) {
        if (id < 1 || id > nBones)
            return false;
        *pSlot = static_cast<uint8_t>(id - 1);
        return true;
    };
}

void ExpectSameFile(const PaFileData& a, const PaFileData& b)
{
    // Comparing the written bytes covers what the writer puts into a file; a field that it leaves
    // out is not compared.
    EXPECT_EQ(CPaFile::Write(a), CPaFile::Write(b));
}

TEST(PaFile, WritesAndReadsBackWithAndWithoutAHeldObject)
{
    PaFileData plain = Animation(3, {0, 4, 9});
    PaFileData held = plain;
    held.propPositions = {{0, 1, 2, 3}, {5, 4, 5, 6}};
    held.propKeys = {Key(0, Translation(1, 2, 3)), Key(5, Translation(4, 5, 6))};
    for (const PaFileData* pFile : {&plain, &held}) {
        const std::vector<uint8_t> bytes = CPaFile::Write(*pFile);
        PaFileData read;
        std::string error;
        ASSERT_TRUE(CPaFile::Read(bytes.data(), bytes.size(), 3, Slots(3), &read, &error)) << error;
        EXPECT_EQ(read.header, 7);
        ASSERT_EQ(read.bones.size(), 3u);
        // Key 1 of a bone is moved by 1 in x, and the last root key stands at frame 9, which gives
        // -90 below.
        EXPECT_EQ(read.bones[2].keys[1].rows[3][0], 1.0f);
        EXPECT_EQ(read.bones[0].rootKeys.back().z, -90.0f);
        ExpectSameFile(read, *pFile);
    }
    // Without a held object the file ends at its count: 4 + 3 blocks + 4.
    const size_t blocks = (6 + 3 * 50 + 4 + 3 * 14) + 2 * (6 + 3 * 50 + 16);
    // A key takes 2 bytes for its frame and 48 for twelve floats, a root key 2 and 12. Bone 0's
    // block comes to 202 bytes and the other two to 172 each, so the file has 4 + 546 + 4 = 554.
    EXPECT_EQ(CPaFile::Write(plain).size(), 4 + blocks + 4);
}

TEST(PaFile, ReadsExactlyTheObjectsBlocksWhateverFollows)
{
    std::vector<uint8_t> bytes;
    PaFileData read;
    std::string error;
    PaFileData two = Animation(2, {0, 2});
    bytes = CPaFile::Write(two);
    // The reader is told to expect two bones and must stop after them and the held object's
    // tracks; the 40 bytes behind are neither read as data nor taken as an error.
    bytes.insert(bytes.end(), 40, 0xAB);
    ASSERT_TRUE(CPaFile::Read(bytes.data(), bytes.size(), 2, Slots(2), &read, &error)) << error;
    ExpectSameFile(read, two);
}

TEST(PaFile, RefusesUnknownBonesRepeatedSlotsEmptyTracksAndEveryShortFile)
{
    struct Case {
        const char* what;
        void (*damage)(PaFileData&);
        const char* message;
    };
    // Each case spoils one thing in an otherwise good file. In the third, bone 2 takes name id 2,
    // which Slots() turns into slot 1, and bone 1 has that already.
    const Case cases[] = {
        {"unknown id", [](PaFileData& f) { f.bones[1].nameId = 12; }, "unknown bone id 12"},
        {"id 0", [](PaFileData& f) { f.bones[1].nameId = 0; }, "unknown bone id 0"},
        {"slot twice", [](PaFileData& f) { f.bones[2].nameId = 2; }, "given twice"},
        {"no keys", [](PaFileData& f) { f.bones[1].keys.clear(); }, "has no keys"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that one case's damage does not reach the next.
        PaFileData file = Animation(3, {0, 3});
        c.damage(file);
        const std::vector<uint8_t> bytes = CPaFile::Write(file);
        PaFileData read;
        std::string error;
        EXPECT_FALSE(CPaFile::Read(bytes.data(), bytes.size(), 3, Slots(3), &read, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    PaFileData held = Animation(3, {0, 3});
    // Both of the held object's tracks have entries, so the cuts below fall inside each of them as
    // well as inside the bone blocks.
    held.propPositions = {{0, 1, 2, 3}, {3, 1, 2, 3}};
    held.propKeys = {Key(0, IdentityMatrix())};
    const std::vector<uint8_t> bytes = CPaFile::Write(held);
    // Tries each length from 0 to one byte short of the whole file; each must be refused and must
    // leave a message.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        // Each cut copy lives in its own allocation, so a read past its end is seen.
        const std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        PaFileData read;
        std::string error;
        EXPECT_FALSE(CPaFile::Read(shorter.data(), shorter.size(), 3, Slots(3), &read, &error)) << "cut at " << cut;
        EXPECT_FALSE(error.empty());
    }
}

TEST(PaFile, FuzzedFilesAreReadConsistentlyOrRefused)
{
    PaFileData file = Animation(4, {0, 3, 8});
    file.propPositions = {{0, 1, 2, 3}, {4, 1, 2, 3}, {8, 1, 2, 3}};
    file.propKeys = {Key(0, IdentityMatrix()), Key(4, IdentityMatrix())};
    const std::vector<uint8_t> original = CPaFile::Write(file);
    // The fixed seed gives the same 4000 trials on each run, so a failure can be repeated.
    std::mt19937 random(11);
    int taken = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        std::vector<uint8_t> bytes = original;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c) {
            const size_t at = random() % bytes.size();
            // Counts and ids are where damage matters most: small words.
            bytes[at] = static_cast<uint8_t>(random() % 3 == 0 ? random() % 8 : random() % 256);
        }
        // About one trial in five is cut as well. The modulo makes the new length smaller than the
        // old one, possibly 0.
        if (random() % 5 == 0)
            bytes.resize(random() % bytes.size());
        PaFileData read;
        std::string error;
        if (!CPaFile::Read(bytes.data(), bytes.size(), 4, Slots(4), &read, &error)) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++taken;
        ASSERT_EQ(read.bones.size(), 4u);
        // Four blocks with four different slots below 4 mean that each slot is filled exactly
        // once.
        std::vector<bool> seen(4, false);
        size_t keys = read.propKeys.size() + read.propPositions.size();
        for (const PaBoneBlock& block : read.bones) {
            ASSERT_LT(block.slot, 4);
            EXPECT_FALSE(seen[block.slot]);
            seen[block.slot] = true;
            EXPECT_FALSE(block.keys.empty());
            keys += block.keys.size() + block.rootKeys.size();
        }
        // Every key read came from bytes of the file.
        EXPECT_LE(keys * 14, bytes.size());
    }
    EXPECT_GT(taken, 0) << "some damage (to values, not counts) leaves a readable file";
}

// An object data with a chain skeleton and its animations.
class Animated : public ::testing::Test {
protected:
    void Load(int nBones, int nSlots)
    {
        ASSERT_TRUE(CXFileWriter::WriteFile(m_folder.Path("chain.x"), Chain(nBones)));
        m_object = m_objects.LoadSkinned(m_folder.Path("chain.x").c_str(), static_cast<uint16_t>(nSlots));
        ASSERT_NE(m_object, OBJECT_NOT_FOUND);
    }
    uint16_t Import(const PaFileData& file)
    {
        // Goes through the file format on purpose, so what a test puts into a PaFileData is seen
        // by the model only as far as the writer and the reader carry it.
        const std::vector<uint8_t> bytes = CPaFile::Write(file);
        return m_objects.GetAnimationManager().ImportPrecalculatedAnimation(bytes.data(), bytes.size(), "test",
                                                                            m_object);
    }
    CAnimationManager& Manager() { return m_objects.GetAnimationManager(); }

    // Declared before the object data, so the folder is removed after the object data is gone.
    TempFolder m_folder;
    CObjectData m_objects{10};
    uint16_t m_object = OBJECT_NOT_FOUND;
};

TEST_F(Animated, ImportGivesConsecutiveIndicesAndTheFrameRange)
{
    Load(3, 3);
    PaFileData file = Animation(3, {3, 10, 20});
    // Bone 2 runs on to frame 24 while the others stop at 20, and the root track is made to start
    // at 5. The range must still be 3 to 24, as the bones' own keys give it.
    file.bones[2].keys.push_back(Key(24, IdentityMatrix()));
    file.bones[0].rootKeys.front().frame = 5;
    EXPECT_EQ(Import(file), 0);
    EXPECT_EQ(Import(file), 1);
    const ANIMATION* pAnimation = Manager().GetAnimation(1);
    ASSERT_NE(pAnimation, nullptr);
    EXPECT_EQ(pAnimation->firstFrame, 3);
    EXPECT_EQ(pAnimation->lastFrame, 24);
    EXPECT_EQ(pAnimation->header, 7);
    // The 10 in y is the block's offset from the parent, not one of its keys.
    EXPECT_EQ(pAnimation->bones[1].matrix.m[3][1], 10.0f);
    EXPECT_EQ(pAnimation->bones[1].nameId, 2);
    // The file has no fourth column, so these two values come from the import.
    EXPECT_EQ(pAnimation->bones[1].keys[0].matrix.m[0][3], 0.0f);
    EXPECT_EQ(pAnimation->bones[1].keys[0].matrix.m[3][3], 1.0f);
    EXPECT_EQ(Manager().GetAnimation(2), nullptr);

    // A bad object, a missing file and an unknown bone leave the count as it was.
    const std::vector<uint8_t> bytes = CPaFile::Write(file);
    // Nothing has been loaded as object 5, although the object data was made with room for ten.
    EXPECT_EQ(Manager().ImportPrecalculatedAnimation(bytes.data(), bytes.size(), "x", 5), ANIMATION_IMPORT_FAILED);
    EXPECT_EQ(Manager().ImportPrecalculatedAnimation(m_folder.Path("none.pa").c_str(), m_object),
              ANIMATION_IMPORT_FAILED);
    file.bones[1].nameId = 40;
    EXPECT_EQ(Import(file), ANIMATION_IMPORT_FAILED);
    EXPECT_EQ(Manager().GetAnimationCount(), 2);
}

TEST_F(Animated, EachBoneKeepsItsOwnKeysWhateverTheOrderOfTheBlocks)
{
    // Tracks of different lengths, in a file order that is not the slots'.
    Load(3, 3);
    PaFileData file = Animation(3, {3, 10, 20});
    file.bones[2].keys.push_back(Key(24, Translation(9, 2, 0)));
    // The tracks now have three, two and four keys for bones 0, 1 and 2. With equal lengths, keys
    // stored under the wrong bone would be harder to notice.
    file.bones[1].keys.pop_back();
    std::reverse(file.bones.begin(), file.bones.end());
    const uint16_t wIndex = Import(file);
    ASSERT_NE(wIndex, ANIMATION_IMPORT_FAILED);
    const ANIMATION* pAnimation = Manager().GetAnimation(wIndex);
    ASSERT_NE(pAnimation, nullptr);
    for (const PaBoneBlock& block : file.bones) {
        // Looked up by slot and not by place in the file, since the blocks were written in
        // reverse.
        const auto& keys = pAnimation->bones[block.slot].keys;
        ASSERT_EQ(keys.size(), block.keys.size()) << "slot " << int(block.slot);
        for (size_t k = 0; k < keys.size(); ++k) {
            EXPECT_EQ(keys[k].frame, block.keys[k].frame) << "slot " << int(block.slot) << " key " << k;
            EXPECT_EQ(keys[k].matrix.m[3][0], block.keys[k].rows[3][0]) << "slot " << int(block.slot) << " key " << k;
            EXPECT_EQ(keys[k].matrix.m[3][1], block.keys[k].rows[3][1]) << "slot " << int(block.slot) << " key " << k;
        }
    }
    EXPECT_EQ(pAnimation->lastFrame, 24);
}

TEST_F(Animated, ImportReadsFromFilesAndNamesAreMatchedWithoutCase)
{
    Load(2, 2);
    const std::vector<uint8_t> bytes = CPaFile::Write(Animation(2, {0, 6}));
    ASSERT_TRUE(plat::writeWholeFile(m_folder.Path("walk.pa"), bytes.data(), bytes.size()));
    EXPECT_EQ(Manager().ImportPrecalculatedAnimation(m_folder.Path("walk.pa").c_str(), m_object), 0);
    // The skeleton calls the bone "b1". The result is its name id, 2, and the slot asked for below
    // is 1.
    EXPECT_EQ(Manager().FindBoneName("B1"), 2);
    uint8_t slot = 0;
    EXPECT_TRUE(Manager().GetBoneSlot(2, &slot));
    EXPECT_EQ(slot, 1);
}

TEST_F(Animated, DisplacementIsTheLastRootKeyAndTheHeadingTheRootBonesLastTurn)
{
    Load(2, 2);
    PaFileData file = Animation(2, {0, 8});
    // The root bone ends turned by a quarter about y (row-vector matrix).
    D3DMATRIX turned = IdentityMatrix();
    // A quarter turn in which x goes to -z and z goes to x. A turn by an angle a written this way
    // lowers the heading by a, so -pi/2 is expected.
    turned.m[0][0] = turned.m[2][2] = 0;
    turned.m[0][2] = -1;
    turned.m[2][0] = 1;
    file.bones[0].keys.back() = Key(8, turned);
    const uint16_t animation = Import(file);
    float d[3], heading;
    ASSERT_TRUE(Manager().GetAnimationDisplacement(animation, d, &heading));
    // The last root key stands at frame 8, 10 a frame along -z.
    EXPECT_EQ(d[2], -80.0f);
    EXPECT_NEAR(heading, -kPi / 2, 1e-5f);
    // Without root keys there is no way to report, and the call must say so by returning false.
    file.bones[0].rootKeys.clear();
    EXPECT_FALSE(Manager().GetAnimationDisplacement(Import(file), d, &heading));
}

TEST_F(Animated, ModelAdvancesWholeFramesAndKeepsTheRemainder)
{
    Load(2, 2);
    CModel model(m_objects, m_object, 0);
    ANIMATIONREQUEST request;
    request.animation = Import(Animation(2, {0, 5, 9, 40}));
    ASSERT_TRUE(model.SetAnimation(&request));
    // 100 is two frames of 42 and 16 over. The 26 given next fills that up to 42, which makes one
    // more frame and leaves nothing.
    uint32_t elapsed = 100;
    EXPECT_FALSE(model.Update(nullptr, &elapsed));
    EXPECT_EQ(model.GetCurrentFrame(), 2);
    EXPECT_EQ(model.GetRemainder(), 16);
    elapsed = 26;
    model.Update(nullptr, &elapsed);
    EXPECT_EQ(model.GetCurrentFrame(), 3);
    EXPECT_EQ(model.GetRemainder(), 0);
    // Counted from frame 3 to the last frame: 40 - 3 = 37.
    EXPECT_EQ(model.GetFramesLeft(), 37u);
    EXPECT_EQ(model.GetAnimationTimeLeft(), 37u * 42);

    // Stepped keys: frames 5 to 8 show key 1, frame 9 key 2.
    const int expected[] = {0, 0, 1, 1, 1, 1, 2};
    for (int frame = 3; frame <= 9; ++frame) {
        EXPECT_EQ(model.GetBoneMatrix(1)->m[3][0], static_cast<float>(expected[frame - 3])) << "frame " << frame;
        elapsed = 42;
        model.Update(nullptr, &elapsed);
    }
}

TEST_F(Animated, OneLongUpdateAdvancesByTheWholeFrameCount)
{
    Load(2, 2);
    CModel model(m_objects, m_object, 0);
    ANIMATIONREQUEST request;
    request.animation = Import(Animation(2, {0, 100, 299, 400}));
    ASSERT_TRUE(model.SetAnimation(&request));
    // One step across two keys. The count of 300 does not fit in a byte, and frame 300 lies just
    // past the key at 299, so key 2 must be showing.
    uint32_t elapsed = 300 * 42 + 5;
    EXPECT_FALSE(model.Update(nullptr, &elapsed));
    EXPECT_EQ(model.GetCurrentFrame(), 300);
    EXPECT_EQ(model.GetBoneMatrix(0)->m[3][0], 2.0f);
}

TEST_F(Animated, EachFrameShowsItsRootKeyTurnAndWayWhateverTheSteps)
{
    // Root-bone keys turning 0.25 more about y at each key; a repeated frame
    // in the second file (its later key wins) is read key by key.
    Load(2, 2);
    // In the second list the keys 1 and 2 share frame 3. From that frame on the turn must be 2 *
    // 0.25 = 0.5, that of the later key.
    const std::vector<uint16_t> ascending = {0, 3, 7, 12}, repeated = {0, 3, 3, 7, 12};
    const auto turnedFile = [](const std::vector<uint16_t>& frames) {
        PaFileData file = Animation(2, frames);
        for (size_t k = 0; k < frames.size(); ++k) {
            const float a = 0.25f * static_cast<float>(k);
            D3DMATRIX m = IdentityMatrix();
            m.m[0][0] = m.m[2][2] = std::cos(a);
            m.m[0][2] = -std::sin(a);
            m.m[2][0] = std::sin(a);
            file.bones[0].keys[k] = Key(frames[k], m);
        }
        return file;
    };
    const float start = kPi / 3;
    for (const auto& frames : {ascending, repeated}) {
        const uint16_t animation = Import(turnedFile(frames));
        // One frame a step, then steps of no frame, two and five frames.
        for (const std::vector<uint32_t>& steps :
             {std::vector<uint32_t>(11, 42), std::vector<uint32_t>{20, 22, 84, 210}}) {
            // A new model starts each list of steps from frame 0. The second list passes through
            // frames 0, 1, 3 and 8, as 20 is too short for a frame and 22 more completes it. Both
            // lists stop before the last frame, 12, because Update() must keep returning false.
            CModel model(m_objects, m_object, 0);
            model.SetPositionAndHeading(1000, 2000, start);
            ANIMATIONREQUEST request;
            request.animation = animation;
            ASSERT_TRUE(model.SetAnimation(&request));
            for (uint32_t elapsed : steps) {
                ANIMATIONREQUEST out;
                ASSERT_FALSE(model.Update(&out, &elapsed));
                const uint16_t frame = model.GetCurrentFrame();
                size_t k = 0;
                // Finds the last key at or before the frame. The <= carries the search over a
                // repeated frame to the later of its keys.
                while (k + 1 < frames.size() && frames[k + 1] <= frame)
                    ++k;
                const std::string at = "frame " + std::to_string(frame) + " of " + std::to_string(frames.size());
                EXPECT_NEAR(out.heading, start - 0.25f * static_cast<float>(k), 1e-5f) << at;
                // The root key's way forward, 10 a frame of its key, facing the start heading.
                const float way = 10.0f * frames[k];
                // The way is stepped, not blended, and keeps to the heading the animation started
                // with even though the root bone turns. At frame 8 the key of frame 7 holds: 70
                // forward at pi/3 gives about x = 1060.6 and y = 2035.
                EXPECT_NEAR(out.x, 1000 + way * std::sin(start), 1e-3f) << at;
                EXPECT_NEAR(out.y, 2000 + way * std::cos(start), 1e-3f) << at;
                EXPECT_EQ(model.GetBoneMatrix(0)->m[2][0], std::sin(0.25f * static_cast<float>(k))) << at;
                // The steps keep the world matrix what a new placement makes of it.
                const D3DMATRIX stepped = model.GetWorldMatrix();
                // Setting the same placement again builds the matrix from scratch. The entries are
                // compared exactly, so no rounding may gather from step to step.
                model.SetPlacement(model.GetPlacement());
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        EXPECT_EQ(stepped.m[r][c], model.GetWorldMatrix().m[r][c]) << at << " entry " << r << c;
            }
        }
    }
}

TEST_F(Animated, EndingMidUpdatePutsTheModelAtThePredictedEnd)
{
    Load(2, 2);
    PaFileData file = Animation(2, {0, 4, 8});
    D3DMATRIX turned = IdentityMatrix();
    turned.m[0][0] = turned.m[2][2] = 0;
    turned.m[0][2] = -1;
    turned.m[2][0] = 1;
    file.bones[0].keys.back() = Key(8, turned);
    CModel model(m_objects, m_object, 0);
    // Heading pi/2 faces +x, since x moves with the sine of the heading and y with its cosine.
    model.SetPositionAndHeading(1000, 2000, kPi / 2);
    ANIMATIONREQUEST request;
    request.animation = Import(file);
    // SetAnimation() also writes the place and heading where the animation will end back into the
    // request, and the next checks read them there.
    ASSERT_TRUE(model.SetAnimation(&request));
    // Facing +x, the 80 forward lead to x + 80; the turn of the root bone turns left.
    EXPECT_NEAR(request.x, 1080, 1e-3f);
    EXPECT_NEAR(request.y, 2000, 1e-3f);
    EXPECT_NEAR(request.heading, 0, 1e-5f);

    ANIMATIONREQUEST out;
    // Four frames lead to the root key of frame 4, which is 40 along the way.
    uint32_t elapsed = 4 * 42;
    EXPECT_FALSE(model.Update(&out, &elapsed));
    EXPECT_NEAR(out.x, 1040, 1e-3f);
    EXPECT_NEAR(out.y, 2000, 1e-3f);
    // Five frames from frame 4 go past the last one, 8. The model must stop at the predicted end
    // and hand back the 11 left over, so that the next animation can use them.
    elapsed = 5 * 42 + 11;
    EXPECT_TRUE(model.Update(&out, &elapsed));
    EXPECT_NEAR(out.x, 1080, 1e-3f);
    EXPECT_NEAR(out.heading, 0, 1e-5f);
    EXPECT_EQ(out.remainder, 11);
    EXPECT_NEAR(model.GetX(), 1080, 1e-3f);
    EXPECT_NEAR(model.GetWorldMatrix().m[3][0], 1080, 1e-3f);
    EXPECT_EQ(model.GetFramesLeft(), 0u);
    // Idle now: an update reports the end at once and gives the time back.
    elapsed = 30;
    EXPECT_TRUE(model.Update(&out, &elapsed));
    EXPECT_EQ(out.remainder, 30);
}

TEST_F(Animated, HeldObjectTrackShowsFromItsSecondKeyAndReportsTheLast)
{
    Load(2, 2);
    PaFileData file = Animation(2, {0, 10});
    // Each entry is a frame and a position. The position is reported with its last two parts
    // exchanged and one negated: (5, 6, 7) becomes (5, -7, 6).
    file.propPositions = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}};
    file.propKeys = {Key(0, IdentityMatrix()), Key(4, IdentityMatrix()), Key(8, IdentityMatrix())};
    const uint16_t held = Import(file);
    // One entry leaves no second key, so the file is imported again to show that the query for the
    // first key then returns false.
    file.propPositions.resize(1);
    file.propKeys.resize(1);
    const uint16_t single = Import(file);

    CModel model(m_objects, m_object, 0);
    float x, y, z;
    uint16_t frame = 0;
    ASSERT_TRUE(model.GetAnimationFirstKey(held, &x, &y, &z, &frame));
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, -7.0f);
    EXPECT_EQ(z, 6.0f);
    EXPECT_EQ(frame, 4);
    ASSERT_TRUE(model.GetAnimationLastKey(held, &x, &y, &z, nullptr));
    EXPECT_EQ(x, 9.0f);
    EXPECT_FALSE(model.GetAnimationFirstKey(single, &x, &y, &z, &frame));

    ANIMATIONREQUEST request;
    request.animation = held;
    request.handledObjectMode = 2;
    ASSERT_TRUE(model.SetAnimation(&request));
    D3DMATRIX matrix;
    // In this mode the result is 1 at frame 0, 2 at frame 2 and 3 at frame 5.
    EXPECT_EQ(model.GetCurrentFrameMatrix(&matrix), 1);
    uint32_t elapsed = 2 * 42;
    model.Update(nullptr, &elapsed);
    EXPECT_EQ(model.GetCurrentFrameMatrix(&matrix), 2);
    // At the origin with heading 0 the file's (1, 2, 3) lies at (1, -3, 2).
    EXPECT_NEAR(matrix.m[3][0], 1, 1e-4f);
    EXPECT_NEAR(matrix.m[3][1], -3, 1e-4f);
    EXPECT_NEAR(matrix.m[3][2], 2, 1e-4f);
    // Past frame 4 the last entry is the next one: mode 2 reports it.
    elapsed = 3 * 42;
    model.Update(nullptr, &elapsed);
    EXPECT_EQ(model.GetCurrentFrameMatrix(&matrix), 3);
    EXPECT_NEAR(matrix.m[3][0], 5, 1e-4f);
}

TEST_F(Animated, DrawnVerticesAreTheRestPoseThroughEachBonesKey)
{
    Load(3, 3);
    CModel model(m_objects, m_object, 0);
    PaFileData file = Animation(3, {0, 2, 4});
    // Bone 2 turns a quarter about y round the origin at frame 2.
    D3DMATRIX turned = IdentityMatrix();
    turned.m[0][0] = turned.m[2][2] = 0;
    turned.m[0][2] = -1;
    turned.m[2][0] = 1;
    // Replaces the key whole, so at frame 2 bone 2 turns without the small movement that
    // Animation() gave it.
    file.bones[2].keys[1] = Key(2, turned);
    ANIMATIONREQUEST request;
    request.animation = Import(file);
    ASSERT_TRUE(model.SetAnimation(&request));
    uint32_t elapsed = 2 * 42;
    model.Update(nullptr, &elapsed);
    ITEMMESHINFORMATION* pMesh = nullptr;
    ASSERT_TRUE(model.GetMesh(0, &pMesh));
    // The mesh refers to the model's own world matrix, so the vertices compared below do not
    // include the model's place in the world.
    EXPECT_EQ(pMesh->pMatrix, &model.GetWorldMatrix());
    const auto* pDrawn = static_cast<const D3DVERTEX*>(pMesh->pVertices);
    const D3DVERTEX* pRest = m_objects.GetMeshFrame(m_object)->GetVertices();
    for (const CXBoneFrame* pBone : *m_objects.GetBoneTable(m_object, 0)) {
        // The key is found by the bone's slot, not by its position in the table.
        const D3DMATRIX& key = *model.GetBoneMatrix(pBone->m_wSlot);
        for (uint16_t v : pBone->GetVertices()) {
            const D3DVERTEX want = TransformVertex(pRest[v], key, true);
            EXPECT_NEAR(pDrawn[v].x, want.x, 1e-4f);
            EXPECT_NEAR(pDrawn[v].y, want.y, 1e-4f);
            EXPECT_NEAR(pDrawn[v].z, want.z, 1e-4f);
        }
    }
    // Bone 2's corner (5, 20, 0) turned: x goes to -z.
    const uint16_t corner = m_objects.GetBoneTable(m_object, 0)->at(2)->GetVertices()[1];
    EXPECT_NEAR(pDrawn[corner].z, -5, 1e-4f);
    EXPECT_NEAR(pDrawn[corner].y, 20, 1e-4f);
}

TEST_F(Animated, AnimationsBeyondTheCountOrWithoutASkeletonDoNotStart)
{
    Load(2, 2);
    CModel model(m_objects, m_object, 0);
    ANIMATIONREQUEST request;
    // Nothing has been imported, so no index is valid. After the refusal the model stays idle, and
    // an update reports the end at once.
    request.animation = 3;
    EXPECT_FALSE(model.SetAnimation(&request));
    EXPECT_EQ(model.GetFramesLeft(), 0u);
    uint32_t elapsed = 42;
    EXPECT_TRUE(model.Update(nullptr, &elapsed));
}

TEST(StaticModel, OwnsItsRecordsTakesFlatNormalsAndMergesOtherObjects)
{
    TempFolder folder;
    XMeshData square;
    square.positions = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // One face with four corners, which the loaded object holds as two triangles.
    square.faces = {{0, 1, 2, 3}};
    XFrameData frame;
    frame.name = "square";
    frame.meshes = {square};
    XFileData data;
    data.frames = {frame};
    ASSERT_TRUE(CXFileWriter::WriteFile(folder.Path("square.x"), data));
    // This triangle lies in the plane x = 0, so its flat normal points along x and can be told
    // from the square's, which points along z.
    frame.meshes[0].positions = {{0, 0, 5}, {0, 20, 5}, {0, 20, 25}};
    frame.meshes[0].faces = {{0, 1, 2}};
    data.frames = {frame};
    ASSERT_TRUE(CXFileWriter::WriteFile(folder.Path("wall.x"), data));
    CObjectData objects(10);
    const uint16_t squareObject = objects.Load(folder.Path("square.x").c_str(), 0);
    const uint16_t wall = objects.Load(folder.Path("wall.x").c_str(), 0);
    ASSERT_NE(wall, OBJECT_NOT_FOUND);

    CModel model(objects, squareObject, CModel::CREATE_TRIANGLE_PLANES);
    ASSERT_EQ(model.GetMeshCount(), 1);
    ITEMMESHINFORMATION* pMesh = nullptr;
    ASSERT_TRUE(model.GetMesh(0, &pMesh));
    // ComputeFlatNormals() below writes to the model's vertices, and a copy keeps those changes
    // out of the loaded object.
    EXPECT_NE(pMesh->pVertices, objects.GetMeshRecord(squareObject, 0)->pVertices) << "the model's own copy";
    model.ComputeFlatNormals();
    // The sign depends on the order of the corners, so just the size of the normal's z is checked.
    for (uint32_t v = 0; v < pMesh->vertexCount; ++v)
        EXPECT_EQ(std::fabs(static_cast<const D3DVERTEX*>(pMesh->pVertices)[v].nz), 1.0f);
    // Two triangles, each a plane through z = 0.
    ASSERT_EQ(model.GetTrianglePlanes().size(), 8u);
    // A plane is four floats, the normal and then the distance. Entries 2 and 3 are the first
    // plane's z part and distance: 1 in size and 0 for z = 0.
    EXPECT_EQ(std::fabs(model.GetTrianglePlanes()[2]), 1.0f);
    EXPECT_EQ(model.GetTrianglePlanes()[3], 0.0f);

    model.Merge(wall);
    ASSERT_EQ(model.GetMeshCount(), 2);
    model.SetMeshTexture(7);
    // Merging added the wall as mesh 1, so the flat normals are computed again to cover it.
    model.ComputeFlatNormals();
    ASSERT_TRUE(model.GetMesh(1, &pMesh));
    EXPECT_EQ(pMesh->textureIndex, 7);
    EXPECT_EQ(std::fabs(static_cast<const D3DVERTEX*>(pMesh->pVertices)[0].nx), 1.0f);
}

class ModelInDrawList : public render3d_test::EngineTest {};

TEST_F(ModelInDrawList, AModelJoinsOnlyALayerThatExists)
{
    StartEngine(64, 48);
    TempFolder folder;
    ASSERT_TRUE(CXFileWriter::WriteFile(folder.Path("chain.x"), Chain(2)));
    CObjectData& objects = *m_engine->GetObjectData();
    const uint16_t object = objects.LoadSkinned(folder.Path("chain.x").c_str(), 2);
    ASSERT_NE(object, OBJECT_NOT_FOUND);
    // Adds the one layer this test uses, index 0; layer 3 below is therefore not there.
    m_engine->AddMeshManager();
    {
        // The model lives in this block alone, so the counts after it are taken once its
        // destructor has run.
        CModel model(objects, object, 0);
        // The results expected here are 3 for the refusal and 1 for joining layer 0. The flag and
        // the entry count show as well that the refused call changed nothing.
        EXPECT_EQ(model.AddToMeshManager(3), 3u);
        EXPECT_FALSE(model.GetFlags() & CModel::FLAG_IN_MESH_MANAGER);
        EXPECT_EQ(m_engine->GetMeshManager(0)->GetEntryCount(), 0u);
        EXPECT_EQ(model.AddToMeshManager(0), 1u);
        EXPECT_TRUE(model.GetFlags() & CModel::FLAG_IN_MESH_MANAGER);
        EXPECT_EQ(m_engine->GetMeshManager(0)->GetMeshCount(), model.GetMeshCount());
        // Draws a frame while the model is listed, so the list is used once before the model
        // leaves it.
        m_engine->Render();
    }
    // A model leaves its list when it goes.
    EXPECT_EQ(m_engine->GetMeshManager(0)->GetEntryCount(), 0u);
    EXPECT_EQ(m_engine->GetMeshManager(0)->GetMeshCount(), 0u);
}

}  // namespace
