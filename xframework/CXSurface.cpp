/*
 * Does the 16-bit pixel work of the surfaces: loading bitmaps into them, copying with clipping,
 * and blending, darkening, gradients and dotted lines done pixel by pixel. The display's masks set
 * the pixel layout and the colour key for all of it. The pixel loops run between LockPixels and
 * unlock, step through rows by the pitch that LockPixels stores, and stay on the surface by
 * clipping first or by testing each pixel. The larger effects build on the smaller ones: BlendRect
 * on FillGradient and BlendBlt, DrawPanelShadow on BltModulated.
 */
#include "xframework/CXSurface.h"

#include "xframework/CXManager.h"

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"
#include "platform/DeviceContext.h"
#include "platform/Random.h"

#include <algorithm>
#include <memory>

namespace {

uint16_t g_wBlueTable[256];
uint16_t g_wGreenTable[256];
uint16_t g_wRedTable[256];
// The green mask the tables were built for; 0 before the first build.
uint32_t g_dwTablesBuiltFor = 0;

// The low five bits of the mask are ignored. Anything but 0x3E0 counts as 5-6-5, including a mask
// still at zero.
bool Is555() { return (g_dwGBitMask & ~31u) == 0x3E0; }

plat::PixelFormat DisplayFormat() { return Is555() ? plat::PixelFormat::Rgb555 : plat::PixelFormat::Rgb565; }

// The key is compared with raw pixels, so it has to be in the display's own layout.
// DrawPanelShadow relies on a fill of full red and blue matching it.
uint16_t ColourKey() { return static_cast<uint16_t>(g_dwRBBitMask & 0xFFFF); }

struct RGBChannels {
    int r;
    int g;
    int b;
};

// Green runs to 63 in 5-6-5 but to 31 in 5-5-5, so channels may only be mixed or packed under the
// same b555. In 5-6-5, 0xF81F splits into 31, 0, 31.
RGBChannels Split(uint16_t p, bool b555)
{
    if (b555)
        return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
    return {(p >> 11) & 31, (p >> 5) & 63, p & 31};
}

// Channels are masked, not clamped: a red of 32 would wrap to 0, so callers keep each value within
// its bits.
uint16_t Pack(int r, int g, int b, bool b555)
{
    if (b555)
        return static_cast<uint16_t>(((r & 31) << 10) | ((g & 31) << 5) | (b & 31));
    return static_cast<uint16_t>(((r & 31) << 11) | ((g & 63) << 5) | (b & 31));
}

// The pitch counts bytes, so the step is taken on a byte pointer; y must not be negative, as it is
// cast to size_t.
uint16_t* Row(uint16_t* pBase, uint32_t dwPitch, int y)
{
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pBase) + static_cast<size_t>(y) * dwPitch);
}

// Narrows an area of nWidth x nHeight, read at the source origins and written
// at the destination origin, to the part that lies inside every surface.
// Answers false when nothing is left.
struct AreaPart {
    int x;  // origin on the surface
    int y;
    int w;  // surface size
    int h;
};
bool ClipArea(AreaPart* parts, int nParts, int& nWidth, int& nHeight)
{
    // One common skip moves all origins together, which keeps source and destination pixels
    // paired. With a source at x -3, a destination at 5 and width 10, the skip is 3: the origins
    // become 0 and 8 and the width 7.
    int skipX = 0, skipY = 0;
    for (int i = 0; i < nParts; ++i) {
        skipX = std::max(skipX, -parts[i].x);
        skipY = std::max(skipY, -parts[i].y);
    }
    for (int i = 0; i < nParts; ++i) {
        parts[i].x += skipX;
        parts[i].y += skipY;
    }
    nWidth -= skipX;
    nHeight -= skipY;
    // Origins are now at least zero, so only the far sides can stick out. In a destination 12
    // wide, an origin of 8 cuts the width to 4.
    for (int i = 0; i < nParts; ++i) {
        nWidth = std::min(nWidth, parts[i].w - parts[i].x);
        nHeight = std::min(nHeight, parts[i].h - parts[i].y);
    }
    return nWidth > 0 && nHeight > 0;
}

}  // namespace

void BuildColourTables()
{
    const bool b555 = Is555();
    // Each index is masked to its channel's bits, so ShadePixel may pass in bits of a neighbouring
    // channel. Blue index 255 counts as 31 and gives 20, two thirds cut to a whole number.
    for (int i = 0; i < 256; ++i) {
        const auto five = static_cast<uint16_t>(static_cast<float>(i & 31) * 0.6666667f);
        const auto six = static_cast<uint16_t>(static_cast<float>(i & 63) * 0.6666667f);
        g_wBlueTable[i] = five;
        g_wGreenTable[i] = static_cast<uint16_t>((b555 ? five : six) << 5);
        g_wRedTable[i] = static_cast<uint16_t>(five << (b555 ? 10 : 11));
    }
    g_dwTablesBuiltFor = g_dwGBitMask;
}

uint16_t ShadePixel(uint16_t wPixel)
{
    // Shading before the display is set up, or after its layout changed,
    // still uses tables of the current layout.
    if (g_dwTablesBuiltFor != g_dwGBitMask)
        BuildColourTables();
    const int nRed = Is555() ? (wPixel >> 10) & 255 : wPixel >> 11;
    // The table entries are already shifted into separate bit fields, so adding them cannot carry
    // from one channel into the next. In 5-6-5, 0xFFFF gives red 20, green 42 and blue 20, which
    // is 0xA554.
    return static_cast<uint16_t>(g_wGreenTable[(wPixel >> 5) & 255] + g_wRedTable[nRed] + g_wBlueTable[wPixel & 255]);
}

// Reads one narrow kind of bitmap: a 40-byte info header, no palette, uncompressed, 16, 24 or 32
// bits. The caller owns the result and must delete it; each failure returns null. A negative
// nMemberSize means the size of the enclosing member is not checked.
HBITMAP LoadBitmapFromFile(FILE* pFile, int64_t nMemberSize)
{
    if (!pFile)
        return nullptr;
    CBinaryReader reader(pFile);
    uint16_t wType = 0, wReserved1 = 0, wReserved2 = 0;
    uint32_t dwFileSize = 0, dwOffBits = 0;
    plat::BitmapInfoHeader info;
    // The fields are read in the order they have in the file, so these calls cannot be rearranged.
    reader.ReadU16(wType);
    reader.ReadU32(dwFileSize);
    reader.ReadU16(wReserved1);
    reader.ReadU16(wReserved2);
    reader.ReadU32(dwOffBits);
    reader.ReadU32(info.size);
    reader.ReadI32(info.width);
    reader.ReadI32(info.height);
    reader.ReadU16(info.planes);
    reader.ReadU16(info.bitCount);
    reader.ReadU32(info.compression);
    reader.ReadU32(info.sizeImage);
    reader.ReadI32(info.xPelsPerMeter);
    reader.ReadI32(info.yPelsPerMeter);
    reader.ReadU32(info.clrUsed);
    reader.ReadU32(info.clrImportant);
    if (reader.Failed()) {
        DebugLog(0, "[LoadBitmapFromFile] The file ends inside the bitmap headers");
        return nullptr;
    }
    // 0x4D42 is the letters BM read as a little-endian number.
    if (wType != 0x4D42) {
        DebugLog(0, "[LoadBitmapFromFile] Not a bitmap file (signature 0x%04X)", wType);
        return nullptr;
    }
    // The two headers take 14 + 40 = 54 bytes. Requiring the pixels at 54 means the reader already
    // stands on them and needs no seek.
    if (info.size != 40 || info.planes != 1 || dwOffBits != 54 || info.clrUsed != 0) {
        DebugLog(0, "[LoadBitmapFromFile] Unsupported bitmap header (size %u, planes %u, pixels at %u, %u colours)",
                 info.size, info.planes, dwOffBits, info.clrUsed);
        return nullptr;
    }
    if (info.compression != plat::BI_RGB ||
        (info.bitCount != 16 && info.bitCount != 24 && info.bitCount != 32)) {
        DebugLog(0, "[LoadBitmapFromFile] Unsupported bitmap: %u bits per pixel, compression %u", info.bitCount,
                 info.compression);
        return nullptr;
    }
    // A negative height is allowed, as it marks a bitmap stored top row first. The limits hold
    // both signs within kMaxSide before any size is worked out.
    if (info.width <= 0 || info.height == 0 || info.width > plat::Bitmap::kMaxSide ||
        info.height > plat::Bitmap::kMaxSide || info.height < -plat::Bitmap::kMaxSide) {
        DebugLog(0, "[LoadBitmapFromFile] Bad bitmap size %d x %d", info.width, info.height);
        return nullptr;
    }
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, which round up to 3 words,
    // or 12 bytes. The sums use 64 bits so that they cannot overflow.
    const int64_t nStride = ((static_cast<int64_t>(info.width) * info.bitCount + 31) / 32) * 4;
    const int64_t nImageBytes = nStride * std::abs(static_cast<int64_t>(info.height));
    // Signed on purpose: a declared size below 54 turns negative and fails the match below instead
    // of wrapping to a huge count.
    const int64_t nPixelBytes = static_cast<int64_t>(dwFileSize) - 54;
    // The pixel bytes the file declares must be the bitmap's rows, no more and
    // no less, and they must be there to read.
    if (nPixelBytes != nImageBytes) {
        DebugLog(0, "[LoadBitmapFromFile] File size %u does not match a %d x %d bitmap of %u bits", dwFileSize,
                 info.width, info.height, info.bitCount);
        return nullptr;
    }
    if ((nMemberSize >= 0 && static_cast<int64_t>(dwFileSize) > nMemberSize) || reader.Remaining() < nImageBytes) {
        DebugLog(0, "[LoadBitmapFromFile] The bitmap is longer than its file (%u bytes)", dwFileSize);
        return nullptr;
    }
    HBITMAP hBitmap = plat::Bitmap::create(info);
    // The section must have exactly the checked number of bytes, because the read below fills it
    // in one go. Deleting a null pointer here does nothing.
    if (!hBitmap || static_cast<int64_t>(hBitmap->imageSize()) != nImageBytes) {
        delete hBitmap;
        DebugLog(0, "[LoadBitmapFromFile] Could not create the bitmap section");
        return nullptr;
    }
    if (!reader.ReadBytes(hBitmap->bits(), static_cast<size_t>(nImageBytes))) {
        delete hBitmap;
        DebugLog(0, "[LoadBitmapFromFile] Could not read the bitmap's pixels");
        return nullptr;
    }
    return hBitmap;
}

CXSurface::~CXSurface()
{
    delete m_pSurface;
    m_pSurface = nullptr;
}

// Replaces any earlier surface, so pointers to the old one are dead after this call. On a bad size
// m_pSurface stays null although m_nWidth and m_nHeight already hold the request; that is why the
// other methods test m_pSurface and not the size alone.
plat::Surface* CXSurface::Create(int nWidth, int nHeight, bool /*bSystemMemory*/, bool bColorKey)
{
    delete m_pSurface;
    m_pSurface = nullptr;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    if (nWidth <= 0 || nHeight <= 0 || nWidth > 8192 || nHeight > 8192) {
        DebugLog(0, "[CXSurface::Create] CreateSurface FAILED, rc = %ld", static_cast<long>(plat::kErrInvalidParams & 0xFFFF));
        return nullptr;
    }
    m_pSurface = new plat::Surface(nWidth, nHeight, DisplayFormat());
    m_dwPitch = static_cast<uint32_t>(m_pSurface->pitch());
    if (bColorKey)
        m_pSurface->setColorKey(ColourKey());
    return m_pSurface;
}

// Makes the surface in the bitmap's own size, so CopyBitmap copies without scaling. The result
// tells whether the surface was made.
bool CXSurface::CreateFromBitmap(FILE* pFile, bool bSystemMemory, bool bColorKey, int64_t nMemberSize)
{
    HBITMAP hBitmap = LoadBitmapFromFile(pFile, nMemberSize);
    if (!hBitmap)
        return false;
    const bool bMade = Create(hBitmap->width(), hBitmap->height(), bSystemMemory, bColorKey) != nullptr;
    if (bMade)
        CopyBitmap(hBitmap, 0, 0, 0, 0);
    delete hBitmap;
    return bMade;
}

// Keeps the present surface and its size, and CopyBitmap stretches the picture to fit.
bool CXSurface::LoadFromBitmapFile(FILE* pFile, int64_t nMemberSize)
{
    HBITMAP hBitmap = LoadBitmapFromFile(pFile, nMemberSize);
    if (!hBitmap)
        return false;
    CopyBitmap(hBitmap, 0, 0, 0, 0);
    delete hBitmap;
    return true;
}

bool CXSurface::CopyBitmap(HBITMAP hBitmap, int nSrcX, int nSrcY, int nSrcWidth, int nSrcHeight)
{
    if (!hBitmap || !m_pSurface)
        return false;
    m_pSurface->restore();
    plat::DeviceContext memoryDC;
    // The bitmap is only borrowed. memoryDC ends with this method, before the callers above delete
    // the bitmap.
    memoryDC.selectBitmap(hBitmap);
    // Zero stands for the bitmap's full width or height. Whatever part is chosen is stretched over
    // the whole surface.
    if (nSrcWidth == 0)
        nSrcWidth = hBitmap->width();
    if (nSrcHeight == 0)
        nSrcHeight = hBitmap->height();
    plat::DeviceContext* pDC = m_pSurface->getDC();
    const bool bDone = pDC->stretchBlt(0, 0, m_pSurface->width(), m_pSurface->height(), memoryDC, nSrcX, nSrcY,
                                       nSrcWidth, nSrcHeight);
    m_pSurface->releaseDC(pDC);
    return bDone;
}

// Finds the raw pixel value of a colour by letting the device context write it to the top left
// pixel, reading that back through a lock, and then restoring the pixel. The device context is
// released before the lock and fetched again after it. 0xFFFFFFFF means there is no surface, and
// no 16-bit pixel can equal it.
uint32_t CXSurface::ColorMatch(COLORREF crColor)
{
    if (!m_pSurface || m_nWidth <= 0 || m_nHeight <= 0)
        return 0xFFFFFFFF;
    plat::DeviceContext* pDC = m_pSurface->getDC();
    const COLORREF crKept = pDC->getPixel(0, 0);
    pDC->setPixel(0, 0, crColor);
    m_pSurface->releaseDC(pDC);
    int nPitch = 0;
    const uint16_t* pPixels = m_pSurface->lock(&nPitch);
    const uint32_t dwValue = pPixels[0];
    m_pSurface->unlock();
    pDC = m_pSurface->getDC();
    pDC->setPixel(0, 0, crKept);
    m_pSurface->releaseDC(pDC);
    return dwValue;
}

plat::Result CXSurface::Fill(COLORREF crColor)
{
    if (!m_pSurface)
        return plat::kErrInvalidParams;
    // The fill takes a raw pixel value, not a COLORREF, so the colour is converted first.
    const uint32_t dwValue = ColorMatch(crColor);
    return m_pSurface->blt(nullptr, nullptr, nullptr, plat::BLT_COLORFILL | plat::BLT_WAIT,
                           static_cast<uint16_t>(dwValue));
}

namespace {

// The whole source at (x, y), cut to the destination on every side.
plat::Result ClippedBlit(CXSurface* pDest, CXSurface* pSource, int x, int y, uint32_t dwFlags)
{
    if (!pDest || !pSource || !pDest->m_pSurface || !pSource->m_pSurface)
        return plat::kErrInvalidParams;
    plat::Rect rcSource{0, 0, pSource->m_nWidth, pSource->m_nHeight};
    // Nothing left is the blit's own to answer.
    CXSurface::ClipToArea(rcSource, x, y, pDest->m_nWidth, pDest->m_nHeight);
    return pDest->m_pSurface->bltFast(x, y, *pSource->m_pSurface, &rcSource, dwFlags);
}

}  // namespace

bool CXSurface::ClipToArea(plat::Rect& source, int& x, int& y, int nAreaWidth, int nAreaHeight)
{
    // A negative position moves the source's near edge inward by the same amount. With a source
    // 0-50, x -10 and an area 30 wide, left becomes 10 and x 0.
    if (x < 0) {
        source.left -= x;
        x = 0;
    }
    if (y < 0) {
        source.top -= y;
        y = 0;
    }
    // Uses the left and x adjusted above, so this has to come second: in that example right
    // becomes min(50, 10 + 30 - 0) = 40, leaving 30 columns.
    source.right = std::min(source.right, source.left + nAreaWidth - x);
    source.bottom = std::min(source.bottom, source.top + nAreaHeight - y);
    return source.right > source.left && source.bottom > source.top;
}

plat::Result CXSurface::BlitKeyed(CXSurface* pDest, CXSurface* pSource, int x, int y)
{
    return ClippedBlit(pDest, pSource, x, y, plat::BLTFAST_SRCCOLORKEY | plat::BLTFAST_WAIT);
}

plat::Result CXSurface::Blit(CXSurface* pDest, CXSurface* pSource, int x, int y)
{
    return ClippedBlit(pDest, pSource, x, y, plat::BLTFAST_WAIT);
}

// Stores the pitch anew at each lock, because Row needs the one that belongs to these pixels. The
// surface must exist, and the caller must unlock m_pSurface afterwards.
uint16_t* CXSurface::LockPixels()
{
    int nPitch = 0;
    uint16_t* pPixels = m_pSurface->lock(&nPitch);
    m_dwPitch = static_cast<uint32_t>(nPitch);
    return pPixels;
}

void CXSurface::BlendArea(CXSurface* pA, CXSurface* pB, int nAX, int nAY, int nBX, int nBY, int nDestX, int nDestY,
                          int nWidth, int nHeight, float fFactor, bool bKeyed)
{
    if (!m_pSurface || !pA || !pB || !pA->m_pSurface || !pB->m_pSurface)
        return;
    AreaPart parts[3] = {{nAX, nAY, pA->m_nWidth, pA->m_nHeight},
                         {nBX, nBY, pB->m_nWidth, pB->m_nHeight},
                         {nDestX, nDestY, m_nWidth, m_nHeight}};
    if (!ClipArea(parts, 3, nWidth, nHeight))
        return;
    uint16_t* pAPixels = pA->LockPixels();
    uint16_t* pBPixels = pB->LockPixels();
    // When A is also the destination, its lock is shared; the unlocking below makes the same test
    // so that locks and unlocks stay in pairs.
    uint16_t* pDest = pA == this ? pAPixels : LockPixels();
    const bool b555 = Is555();
    const uint16_t wKey = ColourKey();
    for (int j = 0; j < nHeight; ++j) {
        const uint16_t* pRowA = Row(pAPixels, pA->m_dwPitch, parts[0].y + j) + parts[0].x;
        const uint16_t* pRowB = Row(pBPixels, pB->m_dwPitch, parts[1].y + j) + parts[1].x;
        uint16_t* pRowD = Row(pDest, m_dwPitch, parts[2].y + j) + parts[2].x;
        for (int i = 0; i < nWidth; ++i) {
            const uint16_t a = pRowA[i], b = pRowB[i];
            // Skipped pixels leave the destination as it was. In BlendRect, where A and the
            // destination are the same place, that is already A's pixel.
            if (a == b || (bKeyed && b == wKey))
                continue;
            const RGBChannels ca = Split(a, b555), cb = Split(b, b555);
            // Moves each channel from A towards B and cuts the step towards zero: 10 to 20 at 0.25
            // gives 12, and 20 to 10 gives 18. A factor from 0 to 1 keeps the result between both
            // channels, as Pack needs.
            pRowD[i] = Pack(ca.r + static_cast<int>(static_cast<float>(cb.r - ca.r) * fFactor),
                            ca.g + static_cast<int>(static_cast<float>(cb.g - ca.g) * fFactor),
                            ca.b + static_cast<int>(static_cast<float>(cb.b - ca.b) * fFactor), b555);
        }
    }
    if (pA != this)
        m_pSurface->unlock();
    pB->m_pSurface->unlock();
    pA->m_pSurface->unlock();
}

void CXSurface::BlendBlt(CXSurface* pA, CXSurface* pB, int nAX, int nAY, int nBX, int nBY, int nDestX, int nDestY,
                         int nWidth, int nHeight, float fFactor)
{
    BlendArea(pA, pB, nAX, nAY, nBX, nBY, nDestX, nDestY, nWidth, nHeight, fFactor, false);
}

void CXSurface::BlendBltKeyed(CXSurface* pA, CXSurface* pB, int nAX, int nAY, int nBX, int nBY, int nDestX,
                              int nDestY, int nWidth, int nHeight, float fFactor)
{
    BlendArea(pA, pB, nAX, nAY, nBX, nBY, nDestX, nDestY, nWidth, nHeight, fFactor, true);
}

void CXSurface::BltModulated(CXSurface* pSource, int x, int y)
{
    if (!pSource)
        return;
    BltModulatedRect(pSource, 0, 0, std::min(m_nWidth, pSource->m_nWidth), std::min(m_nHeight, pSource->m_nHeight),
                     x, y);
}

void CXSurface::BltModulatedRect(CXSurface* pSource, int nSrcX, int nSrcY, int nWidth, int nHeight, int nDestX,
                                 int nDestY)
{
    if (!m_pSurface || !pSource || !pSource->m_pSurface)
        return;
    AreaPart parts[2] = {{nSrcX, nSrcY, pSource->m_nWidth, pSource->m_nHeight}, {nDestX, nDestY, m_nWidth, m_nHeight}};
    if (!ClipArea(parts, 2, nWidth, nHeight))
        return;
    uint16_t* pSrcPixels = pSource->LockPixels();
    uint16_t* pDest = pSource == this ? pSrcPixels : LockPixels();
    const bool b555 = Is555();
    const uint16_t wKey = ColourKey();
    for (int j = 0; j < nHeight; ++j) {
        const uint16_t* pRowS = Row(pSrcPixels, pSource->m_dwPitch, parts[0].y + j) + parts[0].x;
        uint16_t* pRowD = Row(pDest, m_dwPitch, parts[1].y + j) + parts[1].x;
        for (int i = 0; i < nWidth; ++i) {
            const uint16_t s = pRowS[i];
            // Key pixels leave the destination at full light.
            if (s == wKey)
                continue;
            // The source's blue channel over 32 is the light left on the destination.
            const float m = static_cast<float>(s & 31) * 0.03125f;
            const RGBChannels d = Split(pRowD[i], b555);
            // A source blue of 16 gives 0.5 and turns a channel of 31 into 15. The highest blue,
            // 31, gives 0.96875, so even there 31 drops to 30.
            pRowD[i] = Pack(static_cast<int>(static_cast<float>(d.r) * m), static_cast<int>(static_cast<float>(d.g) * m),
                            static_cast<int>(static_cast<float>(d.b) * m), b555);
        }
    }
    if (pSource != this)
        m_pSurface->unlock();
    pSource->m_pSurface->unlock();
}

void CXSurface::FillGradient(int x, int y, int nWidth, int nHeight, COLORREF crFrom, COLORREF crTo)
{
    if (!m_pSurface || nWidth <= 0 || nHeight <= 0)
        return;
    // Channels are kept in 1/256 steps so that slow gradients do not lose their fractions. From 0
    // to 200 over 100 pixels the step is 512, and 50 steps reach 25600, which is 100.
    const int nFrom[3] = {plat::GetRValue(crFrom) * 256, plat::GetGValue(crFrom) * 256, plat::GetBValue(crFrom) * 256};
    const int nTo[3] = {plat::GetRValue(crTo), plat::GetGValue(crTo), plat::GetBValue(crTo)};
    int nStep[3];
    for (int c = 0; c < 3; ++c)
        nStep[c] = static_cast<int>(static_cast<float>(nTo[c] - nFrom[c] / 256) / static_cast<float>(nWidth) * 256.0f);
    // Each pixel may run ahead by up to a tenth of the width, which breaks up visible bands. The
    // minimum of 1 avoids a remainder by zero when the width is below 10.
    const int nJitter = std::max(1, nWidth / 10);
    const bool b555 = Is555();
    // The whole gradient is computed, but only pixels on the surface are written.
    uint16_t* pPixels = LockPixels();
    for (int j = 0; j < nHeight; ++j) {
        const int py = y + j;
        for (int i = 0; i < nWidth; ++i) {
            // The random number is drawn before the bounds test, so the count of numbers used
            // depends on the rectangle's size and not on how much of it is visible.
            const int nSteps = i + plat::paintRand() % nJitter;
            const int px = x + i;
            if (px < 0 || py < 0 || px >= m_nWidth || py >= m_nHeight)
                continue;
            int v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = std::clamp(nFrom[c] + nStep[c] * nSteps, 0, 255 * 256 + 255);
            // Dividing by 2048 removes the 256 scale and cuts 8 bits to 5; 1024 leaves green its 6
            // bits. The clamp's top, 65535, gives 31 and 63, so Pack never wraps.
            Row(pPixels, m_dwPitch, py)[px] =
                Pack(v[0] / 2048, b555 ? v[1] / 2048 : v[1] / 1024, v[2] / 2048, b555);
        }
    }
    m_pSurface->unlock();
}

void CXSurface::BlendRect(int x, int y, int nWidth, int nHeight, COLORREF crFrom, COLORREF crTo, float fFactor)
{
    if (nWidth <= 0 || nHeight <= 0)
        return;
    auto pTemporary = std::make_unique<CXSurface>();
    if (!pTemporary->Create(nWidth + 2, nHeight, true, false))
        return;
    pTemporary->FillGradient(0, 0, nWidth, nHeight, crFrom, crTo);
    // This surface is both A and the destination. The gradient is built at full size and cut only
    // here, so a rectangle partly off the left shows the matching right part.
    BlendBlt(this, pTemporary.get(), x, y, 0, 0, x, y, nWidth, nHeight, fFactor);
}

void CXSurface::DrawShadedBar(int x, int y, int nWidth, int nHeight, COLORREF crColor)
{
    if (!m_pSurface)
        return;
    plat::DeviceContext* pDC = m_pSurface->getDC();
    for (int i = 0; i < nHeight; ++i) {
        // The colour gets lighter towards the middle row and darker again after it: at height 10,
        // row 0 adds 0, row 5 adds 40, row 6 adds 32 and row 9 adds 8. The cap at 255 stops the
        // cast from wrapping.
        const int nRaise = (i <= nHeight / 2 ? i : nHeight - i) * 8;
        const auto lift = [nRaise](int c) { return static_cast<uint8_t>(std::min(255, c + nRaise)); };
        plat::Pen pen(plat::PS_SOLID, 1,
                      plat::RGB(lift(plat::GetRValue(crColor)), lift(plat::GetGValue(crColor)),
                                lift(plat::GetBValue(crColor))));
        pDC->selectPen(&pen);
        pDC->moveTo(x, y + i);
        pDC->lineTo(x + nWidth, y + i);
        // The pen ends with this pass of the loop, so it must not stay selected.
        pDC->selectPen(nullptr);
    }
    m_pSurface->releaseDC(pDC);
}

void CXSurface::ShadeRect(int x, int y, int nWidth, int nHeight, int /*nLevel*/)
{
    if (!m_pSurface)
        return;
    AreaPart part{x, y, m_nWidth, m_nHeight};
    if (!ClipArea(&part, 1, nWidth, nHeight))
        return;
    // Works in place, so shading the same area again darkens it further: a channel of 31 goes to
    // 20, then 13.
    uint16_t* pPixels = LockPixels();
    for (int j = 0; j < nHeight; ++j) {
        uint16_t* pRow = Row(pPixels, m_dwPitch, part.y + j) + part.x;
        for (int i = 0; i < nWidth; ++i)
            pRow[i] = ShadePixel(pRow[i]);
    }
    m_pSurface->unlock();
}

void CXSurface::DrawDottedLine(int x, int y, int nLength, bool bHorizontal)
{
    if (!m_pSurface)
        return;
    uint16_t* pPixels = LockPixels();
    // One dot per two pixels, with an odd last pixel left out: length 7 gives dots at 0, 2 and 4.
    for (int i = 0; i < nLength / 2; ++i) {
        const int px = bHorizontal ? x + 2 * i : x;
        const int py = bHorizontal ? y : y + 2 * i;
        // Dots that fall off the surface (an outline on its right or bottom edge) are left out.
        if (px >= 0 && py >= 0 && px < m_nWidth && py < m_nHeight)
            Row(pPixels, m_dwPitch, py)[px] = 0xFFFF;
    }
    m_pSurface->unlock();
}

void CXSurface::DrawRectOutline(const plat::Rect& rc)
{
    // The far lines lie on rc.right and rc.bottom themselves, so a rectangle 0-10 also touches
    // column and row 10. Each call locks and unlocks on its own, so no lock may be held here.
    DrawDottedLine(rc.left, rc.top, rc.right - rc.left, true);
    DrawDottedLine(rc.left, rc.top, rc.bottom - rc.top, false);
    DrawDottedLine(rc.right, rc.top, rc.bottom - rc.top, false);
    DrawDottedLine(rc.left, rc.bottom, rc.right - rc.left, true);
}

void CXSurface::DrawPanelShadow(CXSurface* pSheet, int x, int y, int nWidth, int nHeight)
{
    constexpr int kTileW = 12, kTileH = 13;
    // Left edges of five tiles that lie side by side in the sheet, each 12 wide and 13 high.
    constexpr int kTopRight = 0, kRightEdge = 12, kBottomRight = 24, kBottomEdge = 36, kBottomLeft = 48;
    if (!pSheet || !pSheet->m_pSurface || !m_pSurface)
        return;
    auto pTile = std::make_unique<CXSurface>();
    if (!pTile->Create(kTileW, kTileH, true, true))
        return;
    auto lay = [&](int nTileX, int nCols, int nRows, int px, int py) {
        // The tile is reused, and a partial piece does not cover it. Filling it with the key
        // colour first makes BltModulated skip the rest, where the previous piece would otherwise
        // darken the panel again.
        if (nCols < kTileW || nRows < kTileH)
            pTile->Fill(plat::RGB(255, 0, 255));
        const plat::Rect rc{nTileX, 0, nTileX + nCols, nRows};
        if (pTile->m_pSurface->bltFast(0, 0, *pSheet->m_pSurface, &rc, plat::BLTFAST_WAIT) == plat::kOk)
            BltModulated(pTile.get(), px, py);
    };
    // Edge pieces start at 1 because a corner tile fills the first place. For width 30 the bottom
    // has the corner at x, a full tile at x + 12, 6 columns at x + 24 and the right corner at x +
    // 30. With at least one whole tile each way the pieces do not overlap, which matters because
    // modulating twice darkens twice.
    const int nCols = nWidth / kTileW, nColRest = nWidth % kTileW;
    const int nRows = nHeight / kTileH, nRowRest = nHeight % kTileH;
    lay(kBottomLeft, kTileW, kTileH, x, y + nHeight);
    for (int k = 1; k < nCols; ++k)
        lay(kBottomEdge, kTileW, kTileH, x + kTileW * k, y + nHeight);
    if (nColRest != 0)
        lay(kBottomEdge, nColRest, kTileH, x + kTileW * nCols, y + nHeight);
    lay(kBottomRight, kTileW, kTileH, x + nWidth, y + nHeight);
    for (int k = 1; k < nRows; ++k)
        lay(kRightEdge, kTileW, kTileH, x + nWidth, y + kTileH * k);
    if (nRowRest != 0)
        lay(kRightEdge, kTileW, nRowRest, x + nWidth, y + kTileH * nRows);
    lay(kTopRight, kTileW, kTileH, x + nWidth, y);
}
