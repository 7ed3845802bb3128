// The window's multisampling choice by the renderer its context names: off wherever the GPU is the CPU.
#include <gtest/gtest.h>

#include <string>

#include "platform/gl/Multisampling.h"

namespace {

using platform::Multisampling;

TEST(Multisampling, KeptOnGraphicsChipsAndOffOnSoftwareRenderers) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // GL_RENDERER strings as drivers report them; a hardware driver built on LLVM is still hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"GDI Generic", true},
        {"Microsoft Basic Render Driver", true},
        {"", true},
        {"  ", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"Apple M1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Multisampling::IsSoftwareRenderer(c.renderer), c.software) << "'" << c.renderer << "'";
        EXPECT_EQ(Multisampling::SamplesFor(4, c.renderer), c.software ? 0 : 4) << "'" << c.renderer << "'";
    }
}

TEST(Multisampling, NothingAskedIsNothingKeptAndOnlyPowersOfTwoAreAsked) {
    for (const int asked : {0, 1, -4}) EXPECT_EQ(Multisampling::SamplesFor(asked, "NVIDIA GeForce RTX 3060"), 0);
    EXPECT_EQ(Multisampling::SamplesFor(16, "NVIDIA GeForce RTX 3060"), 16);
    for (const int samples : {0, 2, 4, 8, 16}) EXPECT_TRUE(Multisampling::IsAllowed(samples)) << samples;
    for (const int samples : {-2, 1, 3, 6, 32}) EXPECT_FALSE(Multisampling::IsAllowed(samples)) << samples;
}

}  // namespace
