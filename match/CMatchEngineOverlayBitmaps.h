#pragma once
// The 2-D pictures drawn over the match view, kept while the device is on.
#include "match/CMatchEngine.h"

class CMatchEngineOverlayBitmaps {
public:
    explicit CMatchEngineOverlayBitmaps(CMatchEngine& engine) : m_Engine(engine) {}

    void LoadOverlayBitmaps();
    void FreeOverlayBitmaps();
    CXSurface* GetOverlayBitmap(int nWhich) const;

private:
    CMatchEngine& m_Engine;
};
