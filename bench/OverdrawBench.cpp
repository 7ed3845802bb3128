// Where a rendered level's pixels go: fragments each pass of the frame lets through (and, for the opaque
// meshes, rasterises before the depth test), per phase, counted by wrapping the GL's draw entry points.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchClocks.h"
#include "bench/BotRecording.h"
#include "bench/GlFrameCost.h"
#include "content/GameData.h"
#include "platform/gl/GlShaderSources.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/MemoryProgressStore.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/gl/GlTestContext.h"

namespace {

// The frame's passes as the renderer draws them, told apart by the program and state at each draw.
enum Pass { kOpaque, kBackdrop, kShadows, kWorldUi, kSpritesParticles, kTransparent, kScreenUi, kPassCount };
constexpr std::array<const char*, kPassCount> kPassNames{"opaque",  "backdrop",    "shadows", "world_ui",
                                                         "sprites", "transparent", "screen_ui"};

struct Counts {
    std::array<double, kPassCount> passed{};  // fragments through the depth test
    std::array<double, kPassCount> draws{};
    double opaqueRasterised = 0.0;  // opaque fragments before the depth test
};

struct Wrap {
    decltype(epoxy_glDrawElementsInstanced) drawElementsInstanced = nullptr;
    decltype(epoxy_glDrawElementsInstancedBaseInstance) drawElementsInstancedBaseInstance = nullptr;
    decltype(epoxy_glDrawArrays) drawArrays = nullptr;
    GLuint query = 0;
    Counts frame;
    int skip = -1;  // a pass left undrawn this frame, to see its cost
    bool counting = false;
} g;

bool Has(GLint program, const char* uniform) { return glGetUniformLocation(static_cast<GLuint>(program), uniform) >= 0; }

Pass Classify() {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (Has(program, "uTop")) return kBackdrop;
    if (Has(program, "uTransform")) {  // every build of the UI program, text or images
        // Screen UI puts every quad on the near plane: its transform drops z.
        GLfloat m[16];
        glGetUniformfv(static_cast<GLuint>(program), glGetUniformLocation(static_cast<GLuint>(program), "uTransform"), m);
        return m[10] == 0.0f ? kScreenUi : kWorldUi;
    }
    if (!glIsEnabled(GL_BLEND)) return kOpaque;
    if (Has(program, "uMode")) {
        GLint mode = -1;
        glGetUniformiv(static_cast<GLuint>(program), glGetUniformLocation(static_cast<GLuint>(program), "uMode"), &mode);
        if (mode == static_cast<GLint>(platform::GlShadeMode::BlobShadow)) return kShadows;
    }
    return glIsEnabled(GL_CULL_FACE) ? kTransparent : kSpritesParticles;
}

// The fragments `draw` lets through.
template <class Draw>
double SamplesPassed(Draw&& draw) {
    glBeginQuery(GL_SAMPLES_PASSED, g.query);
    draw();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint n = 0;
    glGetQueryObjectuiv(g.query, GL_QUERY_RESULT, &n);
    return n;
}

template <class Draw>
void Counted(Draw&& draw) {
    const Pass pass = Classify();
    if (pass == g.skip) return;
    if (!g.counting) {
        draw();
        return;
    }
    if (pass == kOpaque) {
        // Once more without depth test or writes, to count what the rasteriser covers.
        GLboolean colour[4];
        glGetBooleanv(GL_COLOR_WRITEMASK, colour);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_ALWAYS);
        g.frame.opaqueRasterised += SamplesPassed(draw);
        glColorMask(colour[0], colour[1], colour[2], colour[3]);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
    }
    g.frame.passed[pass] += SamplesPassed(draw);
    g.frame.draws[pass] += 1;
}

void GLAPIENTRY CountedDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                             GLsizei instances) {
    Counted([&] { g.drawElementsInstanced(mode, count, type, indices, instances); });
}

// Desktop GL draws each batch from its first instance.
void GLAPIENTRY CountedDrawElementsInstancedBaseInstance(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                                         GLsizei instances, GLuint baseInstance) {
    Counted([&] { g.drawElementsInstancedBaseInstance(mode, count, type, indices, instances, baseInstance); });
}

void GLAPIENTRY CountedDrawArrays(GLenum mode, GLint first, GLsizei count) {
    Counted([&] { g.drawArrays(mode, first, count); });
}

constexpr int kRenderedLevel = 30;

// Level 30 replayed at 540 × 960 with every draw counted (argument -1): per phase, the mean over frames
// of each pass's fragments as screen-fulls and its draws. With argument `skip` ≥ 0 nothing is counted
// and every other frame leaves that pass out: the whole-process CPU median of whole frames against that
// of frames without it is the pass's cost (neighbouring frames show nearly the same and see the same
// machine load; leaving the opaque pass out also moves what the backdrop fills).
void BM_ReplayedLevelOverdraw(benchmark::State& state) {
    const int width = 540, height = 960;
    const int skip = static_cast<int>(state.range(0));
    kxgl::GlTestContext gl(width, height);
    if (!kxbench::GlReady(gl, state)) return;
    platform::MemoryProgressStore store;
    platform::PlayerPrefs::Install(&store);
    const auto data = std::make_shared<const Drovane::GameData>(Drovane::GameData::Load().Value());
    const kxbench::BotRecording rec = kxbench::RecordBotLevel(data, kRenderedLevel);
    glGenQueries(1, &g.query);
    // The entry points resolve on their first call and overwrite themselves then: resolve them first.
    glDrawArrays(GL_TRIANGLES, 0, 0);
    glDrawElementsInstanced(GL_TRIANGLES, 0, GL_UNSIGNED_INT, nullptr, 0);
    glDrawElementsInstancedBaseInstance(GL_TRIANGLES, 0, GL_UNSIGNED_INT, nullptr, 0, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
    g.drawElementsInstanced = epoxy_glDrawElementsInstanced;
    g.drawElementsInstancedBaseInstance = epoxy_glDrawElementsInstancedBaseInstance;
    g.drawArrays = epoxy_glDrawArrays;
    const bool counting = skip < 0;
    g.counting = counting;
    epoxy_glDrawElementsInstanced = CountedDrawElementsInstanced;
    epoxy_glDrawElementsInstancedBaseInstance = CountedDrawElementsInstancedBaseInstance;
    epoxy_glDrawArrays = CountedDrawArrays;
    for (auto _ : state) {
        auto engine = kxbench::LevelEngine(
            data, rec.level, rec.engineSeed,
            [&](platform::Engine&) {
                platform::RenderWorld::Get().SetBackend(std::make_unique<platform::GlRenderBackend>([&gl] { gl.Swap(); }));
            },
            {width, height});
        std::array<Counts, 3> sums{};  // other, bounce, tank
        std::array<double, 3> frames{};
        std::array<std::vector<double>, 3> cpu, cpuWithout;
        platform::PointerState before;
        for (size_t frame = 0; frame < rec.pointer.size(); ++frame) {
            kxbench::PushRecordedFrame(*engine, before, rec.pointer[frame]);
            before = rec.pointer[frame];
            g.frame = {};
            const bool without = skip >= 0 && frame % 2 == 1;
            g.skip = without ? skip : -1;
            const kxbench::FrameCost cost = kxbench::MeasureGlFrame([&] { engine->Tick(1.0f / 60.0f); });
            const auto phase = static_cast<size_t>(kxbench::PhaseOf(*engine));
            for (size_t p = 0; p < kPassCount; ++p) {
                sums[phase].passed[p] += g.frame.passed[p];
                sums[phase].draws[p] += g.frame.draws[p];
            }
            sums[phase].opaqueRasterised += g.frame.opaqueRasterised;
            frames[phase] += 1;
            (without ? cpuWithout : cpu)[phase].push_back(cost.processCpuMs);
        }
        const double pixels = static_cast<double>(width) * height;
        const std::array<const char*, 3> phaseNames{"other", "bounce", "tank"};
        for (size_t ph = 1; ph < 3; ++ph) {
            const double n = frames[ph] > 0 ? frames[ph] : 1.0;
            const std::string suffix = std::string("_") + phaseNames[ph];
            state.counters["process_cpu_ms" + suffix] = kxbench::Median(cpu[ph]);
            if (!counting) {
                state.counters["process_cpu_ms_without" + suffix] = kxbench::Median(cpuWithout[ph]);
                state.counters["pass_cpu_ms" + suffix] = kxbench::Median(cpu[ph]) - kxbench::Median(cpuWithout[ph]);
                continue;
            }
            double total = 0.0;
            for (size_t p = 0; p < kPassCount; ++p) {
                state.counters[std::string(kPassNames[p]) + suffix] =
                    sums[ph].passed[p] / n / pixels;
                state.counters[std::string(kPassNames[p]) + "_draws" + suffix] = sums[ph].draws[p] / n;
                total += sums[ph].passed[p];
            }
            state.counters["opaque_rasterised" + suffix] = sums[ph].opaqueRasterised / n / pixels;
            state.counters["all_passes" + suffix] = total / n / pixels;
        }
        platform::RenderWorld::Get().SetBackend(nullptr);
        engine.reset();
    }
    epoxy_glDrawElementsInstanced = g.drawElementsInstanced;
    epoxy_glDrawElementsInstancedBaseInstance = g.drawElementsInstancedBaseInstance;
    epoxy_glDrawArrays = g.drawArrays;
    glDeleteQueries(1, &g.query);
    platform::PlayerPrefs::Install(nullptr);
}
// -1 counts every pass; 0 … 6 leave one pass out of every other frame.
BENCHMARK(BM_ReplayedLevelOverdraw)->DenseRange(-1, kPassCount - 1)->ArgName("skip")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
