#include "platform/Device3D.h"
#include "platform/GlContext.h"
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kSide = 16;

std::unique_ptr<plat::Device3D> MakeDevice()
{
    std::string why;
    auto device = plat::Device3D::create(kSide, kSide, true, true, true, &why);
    EXPECT_TRUE(device) << "no 3-D device: " << why;
    return device;
}

// The device's picture after clearing to the colour.
uint16_t ClearedPixel(plat::Device3D& device, uint32_t argb)
{
    plat::Surface target(kSide, kSide, plat::PixelFormat::Rgb565);
    device.clear(argb, true);
    EXPECT_TRUE(device.readBack(target));
    return target.pixel(kSide / 2, kSide / 2);
}

// Each device works in its own context whichever was made or used last, and
// after the window has taken the thread from them.
TEST(Device3D, DevicesTakeTheThreadInTurnAndAfterTheWindow)
{
    auto first = MakeDevice();
    auto second = MakeDevice();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->rendererName().find(" by "), std::string::npos) << "the way is not told";
    const uint16_t red = plat::colorToPixel(plat::RGB(255, 0, 0), plat::PixelFormat::Rgb565);
    const uint16_t blue = plat::colorToPixel(plat::RGB(0, 0, 255), plat::PixelFormat::Rgb565);
    const uint16_t green = plat::colorToPixel(plat::RGB(0, 255, 0), plat::PixelFormat::Rgb565);
    EXPECT_EQ(ClearedPixel(*first, 0xFFFF0000), red);
    EXPECT_EQ(ClearedPixel(*second, 0xFF0000FF), blue);
    plat::Surface target(kSide, kSide, plat::PixelFormat::Rgb565);
    ASSERT_TRUE(first->readBack(target));
    EXPECT_EQ(target.pixel(1, 1), red) << "the second device drew into the first";
    plat::GlContext::releaseCurrent();
    EXPECT_EQ(ClearedPixel(*first, 0xFF00FF00), green);
    plat::GlContext::releaseCurrent();
    ASSERT_TRUE(second->readBack(target));
    EXPECT_EQ(target.pixel(1, 1), blue);
    // A device going leaves the other drawing.
    first.reset();
    EXPECT_EQ(ClearedPixel(*second, 0xFFFF0000), red);
}

TEST(Device3D, WithNoRendererAllowedTheReasonNamesEveryWayTried)
{
    std::string why;
    EXPECT_FALSE(plat::Device3D::create(kSide, kSide, true, false, false, &why));
    EXPECT_NE(why.find("not allowed"), std::string::npos) << why;
    EXPECT_NE(why.find("GLX on X11"), std::string::npos) << why;
    // The ways are probed again for a device that may be had.
    EXPECT_TRUE(MakeDevice());
}

}  // namespace
