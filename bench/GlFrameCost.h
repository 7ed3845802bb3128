// What one GL frame costs in wall time, main-thread CPU and whole-process CPU, and the bare frame to compare it with.
#pragma once

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "bench/BenchClocks.h"
#include "tests/gl/GlTestContext.h"

namespace kxbench {

// One frame's cost on three clocks; the process clock sees the GL driver's worker threads as well.
struct FrameCost {
    double wallMs = 0.0;
    double threadCpuMs = 0.0;
    double processCpuMs = 0.0;
};

// Runs `frame` and waits for the GL to finish it, timing all of it.
template <class Frame>
FrameCost MeasureGlFrame(Frame&& frame) {
    const double wall = WallMs(), thread = ThreadCpuMs(), process = ProcessCpuMs();
    frame();
    glFinish();  // count the rasterising too, not only the submission
    return {WallMs() - wall, ThreadCpuMs() - thread, ProcessCpuMs() - process};
}

// The least a frame can cost on this surface (`width` × `height`): clear, swap, finish.
inline FrameCost BareGlFrame(kxgl::GlTestContext& gl, int width = 540, int height = 960) {
    return MeasureGlFrame([&] {
        glViewport(0, 0, width, height);
        glClearColor(0.5f, 0.8f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.Swap();
    });
}

// True when `gl` has a context; otherwise marks the benchmark skipped.
inline bool GlReady(const kxgl::GlTestContext& gl, benchmark::State& state) {
    if (!gl.Ok()) state.SkipWithError("no offscreen OpenGL 3.3 context");
    return gl.Ok();
}

}  // namespace kxbench
