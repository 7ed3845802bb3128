// Whether the window keeps a multisampled framebuffer: only where the GL driver draws on a graphics chip.
#pragma once

#include <string_view>

namespace platform {

// The choice the window makes once its context names its renderer (GL_RENDERER).
class Multisampling {
public:
    // The sample counts a window may ask for; 0 is off.
    static constexpr int kAllowedSamples[] = {0, 2, 4, 8, 16};

    // True for `samples` of kAllowedSamples.
    static bool IsAllowed(int samples);
    // True for renderers that draw on the CPU (Mesa's llvmpipe, softpipe and swrast, and other software
    // rasterisers), where every extra sample costs frame time; an unnamed renderer counts as one.
    static bool IsSoftwareRenderer(std::string_view renderer);
    // The samples to keep after asking for `requested` on `renderer`: 0 on a software renderer or when
    // none were asked for, else `requested`.
    static int SamplesFor(int requested, std::string_view renderer);
};

}  // namespace platform
