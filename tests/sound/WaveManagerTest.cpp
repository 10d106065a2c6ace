// Wave images are parsed in place: every chunk, format body and data body
// must lie inside the image and the RIFF size, and a broken file is refused
// without a read past its end (the sanitizer build sees any such read).
#include "WaveImage.h"

#include "sound/CWaveManager.h"
#include "shell/CFileManager.h"
#include "tools/gfxkit/BfsWriter.h"
#include "platform/SoundOutput.h"
#include "../world/root/GameTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

namespace {

// Positions are kept as offsets from the start of the image, because the block the parser's
// pointers lead into is gone once Parse returns. They stay 0 for a refused image.
struct Parsed {
    bool ok = false;
    size_t formatAt = 0;
    size_t dataAt = 0;
    uint32_t length = 0;
};

// Parses a copy in a block of exactly its size.
Parsed Parse(const std::vector<uint8_t>& image)
{
    // With a block of the exact size, the first byte past the image is outside the allocation,
    // whereas a vector may have spare capacity there. An empty image gets a block of one byte, but
    // the parser is still told a size of 0.
    auto block = std::make_unique<uint8_t[]>(image.size() ? image.size() : 1);
    std::copy(image.begin(), image.end(), block.get());
    const uint8_t* pFormat = nullptr;
    const uint8_t* pData = nullptr;
    Parsed p;
    p.ok = CWaveManager::ParseWaveChunks(block.get(), image.size(), &pFormat, &pData, &p.length);
    // The two pointers are turned into offsets only after a success, since they may still be null
    // otherwise.
    if (p.ok) {
        p.formatAt = static_cast<size_t>(pFormat - block.get());
        p.dataAt = static_cast<size_t>(pData - block.get());
    }
    return p;
}

// The even count means that the data chunk gets no pad byte, which keeps the offsets below plain
// sums.
const std::vector<uint8_t> kSamples{1, 2, 3, 4, 5, 6, 7, 8};

TEST(WaveParser, FindsFormatAndDataInAnyOrderAndStepsOverPadBytes)
{
    // The RIFF header takes 12 bytes and a chunk header 8, so the format body is at 20. It ends at
    // 36, and the next chunk header puts the data at 44.
    Parsed p = Parse(WaveImage().Fmt(2, 22050, 16).Chunk("data", kSamples).Done());
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.formatAt, 20u);
    EXPECT_EQ(p.dataAt, 44u);
    EXPECT_EQ(p.length, 8u);

    // With the data first, its 8 bytes run from 20 to 28, and the next chunk header puts the
    // format body at 36.
    p = Parse(WaveImage().Chunk("data", kSamples).Fmt(1, 11025, 8).Done());
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.dataAt, 20u);
    EXPECT_EQ(p.formatAt, 36u);

    // A 3-byte chunk is followed by one pad byte.
    p = Parse(WaveImage().Fmt(1, 22050, 16).Chunk("LIST", {9, 9, 9}).Chunk("data", kSamples).Done());
    ASSERT_TRUE(p.ok);
    // The format ends at 36, the LIST header takes 8, its body with the pad byte 4, and the data
    // header 8, which makes 56. Without the step over the pad byte the parser would look for the
    // data header at 47 instead of 48.
    EXPECT_EQ(p.dataAt, 20u + 16 + 8 + 4 + 8);
}

TEST(WaveParser, RefusesBrokenImages)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    };
    // Builds a new image on each call, because Chunk and Done change the object they are called
    // on.
    auto whole = [] { return WaveImage().Fmt(1, 22050, 16).Chunk("data", kSamples); };
    // The sizes are written before the cut, so both the RIFF size and the data length claim three
    // bytes that are no longer there.
    std::vector<uint8_t> cut = whole().Done();
    cut.resize(cut.size() - 3);
    // Two cases turn on their numbers. A RIFF size of 40 ends at byte 48, inside the data that
    // runs from 44 to 52. The skipped chunk's length of 0xFFFFFFF0, added to its body offset of 44
    // in 32 bits, would wrap to 28 and seem to lie inside the image.
    const Case cases[] = {
        {"format of 12 bytes", WaveImage().Fmt(1, 22050, 16, 12).Chunk("data", kSamples).Done()},
        {"format of 14 bytes", WaveImage().Fmt(1, 22050, 16, 14).Chunk("data", kSamples).Done()},
        {"RIFF size past the file", whole().Done(1000)},
        {"data length past the file", WaveImage().Fmt(1, 22050, 16).Chunk("data", kSamples, 4000).Done()},
        {"data past the RIFF size", whole().Done(12 + 24 + 4)},
        {"format body past the end", WaveImage().Chunk("data", kSamples).Chunk("fmt ", {1, 0, 1, 0}, 16).Done()},
        {"cut file", cut},
        {"no data chunk", WaveImage().Fmt(1, 22050, 16).Chunk("LIST", {1, 2}).Done()},
        {"skipped chunk past the end", WaveImage().Fmt(1, 22050, 16).Chunk("LIST", {1, 2}, 0xFFFFFFF0u).Done()},
        {"not a wave", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"header only", WaveImage().Done()},
        {"empty", {}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Parse(c.image).ok) << c.what;
}

// Random damage to a good image: whatever the parser accepts lies inside it.
TEST(WaveParser, DamagedImagesNeverLeadOutside)
{
    // The odd-sized LIST chunk between format and data lets the damage also reach a skipped chunk
    // and its pad byte.
    const std::vector<uint8_t> good =
        WaveImage().Fmt(2, 22050, 16).Chunk("LIST", {1, 2, 3}).Chunk("data", kSamples).Done();
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 random(17);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<uint8_t> image = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            const size_t at = random() % image.size();
            switch (random() % 3) {
            case 0: image[at] = static_cast<uint8_t>(random()); break;
            case 1: image.resize(at); break;
            default: image[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
            }
            // A cut at 0 leaves nothing, and a further change would then take a remainder by a
            // size of 0.
            if (image.empty())
                break;
        }
        const Parsed p = Parse(image);
        // Refusing a damaged image is a valid outcome; the bounds matter only for what was
        // accepted.
        if (!p.ok)
            continue;
        ++accepted;
        EXPECT_LE(p.formatAt + 16, image.size());
        EXPECT_LE(p.dataAt + p.length, image.size());
    }
    // If no image were accepted, the two bounds above would never be checked and the test would
    // pass without testing them.
    EXPECT_GT(accepted, 0);
}

// The folder is named by the process alone, so tests run one after another in a process use the
// same name. Removing it in TearDown keeps the files of one test out of the next.
class WaveManagerFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("wave_manager_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (m_dir / name).string();
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    std::filesystem::path m_dir;
};

TEST_F(WaveManagerFiles, LoadsFromDiskAndArchiveAndKeepsFailuresOut)
{
    const std::vector<uint8_t> mono = WaveImage().Fmt(1, 22050, 8).Chunk("data", kSamples).Done();
    const std::vector<uint8_t> stereo = WaveImage().Fmt(2, 44100, 16).Chunk("data", {1, 2, 3, 4}).Done();
    std::vector<uint8_t> broken = mono;
    // The data chunk still declares eight bytes but only six are left, so the file is found in the
    // archive and then refused by the parser.
    broken.resize(broken.size() - 2);
    std::string error;
    const std::string archivePath = (m_dir / "Sounds.bfs").string();
    ASSERT_TRUE(tools::writeBfs({{"Stereo.wav", stereo}, {"Broken.wav", broken}}, archivePath, error)) << error;
    CFileManager archive;
    ASSERT_TRUE(archive.Open(archivePath.c_str()));

    CWaveManager waves(4);
    uint8_t channels = 0;
    uint32_t rate = 0;
    // Load returns the index of the new wave. A null archive means that the name is a path on
    // disk.
    EXPECT_EQ(waves.Load(nullptr, Write("mono.wav", mono).c_str(), &channels, &rate), 0);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 22050u);
    // The archive holds this file as Stereo.wav, so the lookup must ignore case.
    EXPECT_EQ(waves.Load(&archive, "stereo.WAV", &channels, &rate), 1);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100u);
    EXPECT_EQ(waves.Load(&archive, "Broken.wav", nullptr, nullptr), WAVE_LOAD_FAILED);
    EXPECT_EQ(waves.Load(&archive, "Missing.wav", nullptr, nullptr), WAVE_LOAD_FAILED);
    EXPECT_EQ(waves.Load(nullptr, (m_dir / "missing.wav").string().c_str(), nullptr, nullptr), WAVE_LOAD_FAILED);
    // The three failed loads took no index, so valid indices are 0 and 1, and GetEntry(2) below
    // gives null.
    EXPECT_EQ(waves.GetCount(), 2u);

    const WAVEENTRY* pEntry = waves.GetEntry(1);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->dwDataLength, 4u);
    EXPECT_EQ(pEntry->GetFormat().wBitsPerSample, 16);
    EXPECT_EQ(waves.GetEntry(2), nullptr);
    // Longest per format class: mono at another rate, more channels at 44100.
    EXPECT_EQ(waves.GetLongestIndex(1), 0);
    // The stereo wave at index 1 is the only one in class 2. Nothing loaded falls into class 0, so
    // that class has no longest wave.
    EXPECT_EQ(waves.GetLongestIndex(2), 1);
    EXPECT_EQ(waves.GetLongestIndex(0), WAVE_CLASS_NONE);

    waves.SetPriority(1, 5);
    waves.SetPriority(2, 9);  // beyond the count: ignored
    EXPECT_EQ(waves.GetEntry(1)->bPriority, 5);
    archive.Close();
}

// A rate far from the device's would make the converted sample many times the
// file's size (a 1 Hz wave some 176,000 times): such waves are refused at
// load with a log line, and the converter refuses them whatever its caller.
TEST_F(WaveManagerFiles, WavesOutsideWhatTheOutputTakesAreRefusedWithALogLine)
{
    const std::vector<uint8_t> samples(100000, 128);
    // Each limit is tried on itself and one step outside, which shows that both limits belong to
    // the range taken.
    const struct {
        uint16_t channels;
        uint32_t rate;
        bool bTaken;
    } cases[] = {
        {1, 1, false},
        {1, plat::kMinSampleRate - 1, false},
        {1, plat::kMinSampleRate, true},
        {2, plat::kMaxSampleRate, true},
        {2, plat::kMaxSampleRate + 1, false},
        {1, 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // Made anew for each case and before the load, so that a line logged for an earlier case
        // can't count for this one.
        LogCapture log;
        CWaveManager waves(2);
        const std::vector<uint8_t> image = WaveImage().Fmt(c.channels, c.rate, 8).Chunk("data", samples).Done();
        const uint16_t wIndex = waves.Load(nullptr, Write("rate.wav", image).c_str(), nullptr, nullptr);
        EXPECT_EQ(wIndex != WAVE_LOAD_FAILED, c.bTaken);
        EXPECT_EQ(log.Contains("outside what the sound output takes"), !c.bTaken);
        std::vector<uint8_t> out;
        // The converter gets the samples directly and not through the manager, so it has to refuse
        // the same formats by its own check.
        EXPECT_EQ(plat::convertToDeviceFormat(samples.data(), static_cast<uint32_t>(samples.size()),
                                              {c.channels, c.rate, 8}, out),
                  c.bTaken);
        // This also holds after a refusal: the output must not have grown past the limit before
        // the converter gave up.
        EXPECT_LE(out.size(), plat::kMaxDeviceSampleBytes);
    }
    // A long wave at a low rate that would pass the size bound only as an int that wrapped.
    EXPECT_FALSE(plat::isPlayableFormat({1, plat::kMinSampleRate, 8}, 0xFFFFFFF0u));
}

}  // namespace
