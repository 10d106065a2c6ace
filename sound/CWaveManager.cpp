/*
 * Reads whole wave files into memory, checks them and keeps them for playing. Load takes the bytes
 * from an archive member or a loose file, has ParseWaveChunks find the format and sample data,
 * asks the platform whether it can play them, and only then appends the entry. The entry's
 * pointers lead into its own image, so nothing is copied out of it. A failed load appends nothing,
 * so indexes stay dense. Load also records the longest wave of each format class.
 */
#include "sound/CWaveManager.h"

#include "shell/CFileManager.h"

#include "common/DebugLog.h"
#include "platform/Files.h"
#include "platform/SoundOutput.h"

#include <cstring>
#include <memory>

namespace {

// Larger wave files are refused rather than read whole into memory.
constexpr long kMaxWaveBytes = 64L * 1024 * 1024;
// GetFormat reads up to byte 15 of the format body (two bytes at offset 14), so a shorter body
// would be read past its end.
constexpr uint32_t kMinFormatBytes = 16;

// Puts the value together byte by byte, so neither alignment nor the byte order of the machine
// matters. The bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t ReadLE16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before the shift; a top byte of 0x80 or more would otherwise be shifted
// into the sign bit of an int.
uint32_t ReadLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The size is checked before the buffer is made, and a short read fails, so an image is never
// accepted partly filled.
bool ReadArchiveMember(CFileManager* pArchive, const char* pszName, std::vector<uint8_t>& image)
{
    long nSize = 0;
    bool bFound = false;
    FILE* pFile = pArchive->Get(pszName, &nSize, &bFound);
    if (!bFound || !pFile || nSize <= 0 || nSize > kMaxWaveBytes)
        return false;
    image.resize(static_cast<size_t>(nSize));
    return std::fread(image.data(), 1, image.size(), pFile) == image.size();
}

bool ReadLooseFile(const char* pszName, std::vector<uint8_t>& image)
{
    const int64_t nSize = plat::fileSize(pszName);
    if (nSize <= 0 || nSize > kMaxWaveBytes)
        return false;
    return plat::readWholeFile(pszName, image);
}

// Gives the index into the longest-wave tables. Mono at 44100 Hz is 0 and stereo at 22050 Hz is 3;
// a channel count of 0 is classed with mono.
int FormatClass(const WAVEFORMAT& format)
{
    const bool bMono = format.nChannels <= 1;
    const bool b44k = format.nSamplesPerSec == 44100;
    return bMono ? (b44k ? 0 : 1) : (b44k ? 2 : 3);
}

}  // namespace

// Without a parsed format body the result has all fields zero.
WAVEFORMAT WAVEENTRY::GetFormat() const
{
    WAVEFORMAT format;
    if (!pFormat)
        return format;
    format.wFormatTag = ReadLE16(pFormat);
    format.nChannels = ReadLE16(pFormat + 2);
    format.nSamplesPerSec = ReadLE32(pFormat + 4);
    format.nAvgBytesPerSec = ReadLE32(pFormat + 8);
    format.nBlockAlign = ReadLE16(pFormat + 12);
    format.wBitsPerSample = ReadLE16(pFormat + 14);
    return format;
}

CWaveManager::CWaveManager(uint32_t dwCapacity) : CSoundList(dwCapacity) {}

// Deletes the entries as WAVEENTRY, which also frees each image; pointers got from GetEntry are
// dead after this.
CWaveManager::~CWaveManager()
{
    for (uint32_t i = 0; i < m_dwCount; ++i)
        delete static_cast<WAVEENTRY*>(m_Items.GetAt(static_cast<int>(i)));
    m_dwCount = 0;
}

// Walks the chunks from byte 12, just after the RIFF header, until each wanted body is found, in
// either order. In a plain file the "fmt " chunk at 12 has a 16-byte body at 20, so "data" starts
// at 36 and its samples at 44. The outputs count only when the result is true: a file with a
// format but no data fails with *ppFormat already set.
bool CWaveManager::ParseWaveChunks(const uint8_t* pImage, size_t nImageSize, const uint8_t** ppFormat,
                                   const uint8_t** ppData, uint32_t* pdwDataLength)
{
    if (ppFormat)
        *ppFormat = nullptr;
    if (ppData)
        *ppData = nullptr;
    if (pdwDataLength)
        *pdwDataLength = 0;
    if (!pImage || nImageSize < 12 || std::memcmp(pImage, "RIFF", 4) != 0 || std::memcmp(pImage + 8, "WAVE", 4) != 0)
        return false;
    // The image ends at the RIFF size; a size past the bytes there are is a
    // cut or damaged file.
    const uint64_t qwRiffEnd = 8ull + ReadLE32(pImage + 4);
    if (qwRiffEnd > nImageSize)
        return false;
    // The sum above is made in 64 bits, so a huge RIFF size cannot wrap round to a small end. An
    // end below 12 skips the loop and fails.
    const size_t nEnd = static_cast<size_t>(qwRiffEnd);
    bool bFormatFound = false;
    bool bDataFound = false;
    size_t nPos = 12;
    while (nPos < nEnd) {
        // A chunk header must lie whole inside the image.
        if (nEnd - nPos < 8)
            return false;
        const uint8_t* pChunk = pImage + nPos;
        const uint32_t dwLength = ReadLE32(pChunk + 4);
        const size_t nBody = nPos + 8;
        // The header check above keeps nBody at or below nEnd, so this cannot go below zero.
        // Comparing lengths with it avoids adding an unchecked length to a position.
        const size_t nAvailable = nEnd - nBody;
        // Only the first "fmt " and the first "data" chunk count; later ones are stepped over like
        // unknown chunks.
        if (std::memcmp(pChunk, "fmt ", 4) == 0 && ppFormat && !bFormatFound) {
            if (dwLength < kMinFormatBytes || dwLength > nAvailable)
                return false;
            *ppFormat = pImage + nBody;
            bFormatFound = true;
            if (bDataFound || (!ppData && !pdwDataLength))
                return true;
        } else if (std::memcmp(pChunk, "data", 4) == 0 && (ppData || pdwDataLength) && !bDataFound) {
            if (dwLength > nAvailable)
                return false;
            if (ppData)
                *ppData = pImage + nBody;
            if (pdwDataLength)
                *pdwDataLength = dwLength;
            bDataFound = true;
            if (bFormatFound || !ppFormat)
                return true;
        }
        // Chunks start at even offsets, so an odd length is followed by a pad byte: a body at 20
        // with length 5 puts the next header at 26.
        const uint64_t qwNext = static_cast<uint64_t>(nBody) + dwLength + (dwLength & 1u);
        if (qwNext >= nEnd)
            return false;
        nPos = static_cast<size_t>(qwNext);
    }
    return false;
}

uint16_t CWaveManager::Load(CFileManager* pArchive, const char* pszName, uint8_t* pbChannels,
                            uint32_t* pdwSampleRate)
{
    // Indexes are 16-bit and 9999 is the failure mark: the store stays below it.
    const uint32_t dwIndex = m_dwCount;
    auto pEntry = std::make_unique<WAVEENTRY>();
    bool bRead = false;
    if (pszName && dwIndex < WAVE_LOAD_FAILED)
        bRead = pArchive ? ReadArchiveMember(pArchive, pszName, pEntry->Image) : ReadLooseFile(pszName, pEntry->Image);
    // The parsed pointers lead into Image's buffer, so Image must not be resized or replaced after
    // this.
    if (!bRead || !ParseWaveChunks(pEntry->Image.data(), pEntry->Image.size(), &pEntry->pFormat, &pEntry->pData,
                                   &pEntry->dwDataLength)) {
        DebugLog(0, "Unable to load file %s", pszName ? pszName : "(null)");
        return WAVE_LOAD_FAILED;
    }
    const WAVEFORMAT format = pEntry->GetFormat();
    // A rate far from the device's would make the converted sample many times
    // the file's size.
    if (!plat::isPlayableFormat({format.nChannels, format.nSamplesPerSec, format.wBitsPerSample}, pEntry->dwDataLength)) {
        DebugLog(0, "[CWaveManager::Load] %s is refused: %u Hz, %u channels, %u bits and %u bytes are outside what the "
                    "sound output takes (%u to %u Hz)",
                 pszName, format.nSamplesPerSec, format.nChannels, format.wBitsPerSample, pEntry->dwDataLength,
                 plat::kMinSampleRate, plat::kMaxSampleRate);
        return WAVE_LOAD_FAILED;
    }
    // The outs are written only for an accepted wave; after a failure they keep the caller's
    // values.
    if (pbChannels)
        *pbChannels = static_cast<uint8_t>(format.nChannels & 0xFF);
    if (pdwSampleRate)
        *pdwSampleRate = format.nSamplesPerSec;
    const uint32_t dwLength = pEntry->dwDataLength;
    // The store owns the entry from here on. Its index is the count taken at the start, so nothing
    // may be appended in between.
    Append(pEntry.release());
    const int nClass = FormatClass(format);
    // Strictly greater, so of two equally long waves the one loaded first stays recorded.
    if (dwLength > m_LongestLength[nClass]) {
        m_LongestLength[nClass] = dwLength;
        m_LongestIndex[nClass] = static_cast<uint16_t>(dwIndex);
    }
    return static_cast<uint16_t>(dwIndex);
}

void CWaveManager::SetPriority(uint16_t wIndex, uint8_t bPriority)
{
    if (wIndex >= m_dwCount)
        return;
    static_cast<WAVEENTRY*>(m_Items.GetAt(wIndex))->bPriority = bPriority;
}

// The pointer is lent: the store keeps the entry and deletes it in its destructor.
const WAVEENTRY* CWaveManager::GetEntry(uint16_t wIndex) const
{
    return wIndex < m_dwCount ? static_cast<const WAVEENTRY*>(m_Items.GetAt(wIndex)) : nullptr;
}
