#pragma once
// The current screen's animated icon in the title bar, beside the date: a
// bitmap of the animation archive ("GFX\Anim.BFS") holding frames of
// 104 x 56, four to a row, shown at 100 ms a frame. Each screen sets its
// section's icon on entry; the title bar draws it.
class CFileManager;
class CXAnimation;
class CXSurface;

constexpr int kScreenAnimationFrameWidth = 104;
constexpr int kScreenAnimationFrameHeight = 56;
constexpr int kScreenAnimationFramesPerRow = 4;
constexpr unsigned kScreenAnimationFramePeriod = 100;
// Its place in the title bar.
constexpr int kScreenAnimationX = 532;
constexpr int kScreenAnimationY = 26;

// Frees the icon there was, then loads the named one. A missing or damaged
// archive, a missing bitmap or one too small for its frames is logged and
// leaves no icon; a null name only clears it. True when an icon shows.
bool SetScreenAnimation(const char* pszBitmap, int nFrameCount);
// The icon shown, null for none.
CXAnimation* GetScreenAnimation();
void FreeScreenAnimation();

// Loads a bitmap of an open archive onto a new surface; null when the
// archive is not open, lacks the member or the member is not a bitmap.
CXSurface* LoadArchiveBitmap(CFileManager* pArchive, const char* pszName, bool bColorKey);
