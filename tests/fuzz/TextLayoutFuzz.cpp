// Arbitrary bytes as UTF-8 text: measured and laid out by the baked font, then drawn as a wrapped label.
// Broken sequences and missing glyphs draw nothing; everything that is drawn sits on the line it measured.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gl/FontAtlas.h"
#include "platform/os/FontLocator.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/gl/GlUiTestSupport.h"

namespace {

using kxfuzz::Check;

constexpr float kSize = 40.0f;

struct Rig {
    kxgl::GlTestWorld world;
    platform::FontAtlas font;
    platform::UiLabel* label = nullptr;
};

Rig& TheRig() {
    static const std::unique_ptr<Rig> rig = [] {
        kxfuzz::ScratchDir();
        auto r = std::make_unique<Rig>();
        Check(r->world.gl.Ok(), "an offscreen GL context opens", r->world.gl.Error());
        Check(r->font.Load(platform::FontLocator::FindBoldSans()), "the game's font loads");
        platform::GameObject* canvas = kxgl::AddScreenCanvas(*r->world.engine);
        platform::GameObject* box = kxgl::AddRectObject(*r->world.engine, canvas, {40.0f, 400.0f}, {300.0f, 200.0f});
        r->label = box->AddComponent<platform::UiLabel>([](platform::UiLabel& l) { l.fontSize = kSize; });
        return r;
    }();
    return *rig;
}

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Rig& rig = TheRig();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const float width = rig.font.Measure(text, kSize);
    Check(std::isfinite(width) && width >= 0.0f, "a measured width is finite and not negative");
    std::vector<platform::GlyphQuad> quads;
    rig.font.Layout(text, kSize, {0.0f, 0.0f}, quads);
    Check(quads.size() <= size, "no byte draws more than one glyph");
    // Padding round a glyph box, at this size, in text units.
    const float pad = rig.font.PadTexels() / rig.font.TexelsPerUnit(kSize) + kSize;
    float previous = -pad;
    for (const platform::GlyphQuad& q : quads) {
        Check(Finite(q.min) && Finite(q.max), "glyph boxes are finite");
        Check(q.min.x >= previous - 1e-3f, "glyphs run left to right");
        Check(q.min.x >= -pad && q.max.x <= width + pad, "glyphs stay on the measured line");
        previous = q.min.x;
    }
    // Splitting before an ASCII byte never changes how the rest decodes, so widths add up.
    for (size_t cut = size / 2; cut < size; ++cut)
        if (static_cast<unsigned char>(text[cut]) < 0x80) {
            const float sum = rig.font.Measure(text.substr(0, cut), kSize) + rig.font.Measure(text.substr(cut), kSize);
            Check(std::fabs(sum - width) <= 1e-3f * std::max(1.0f, width), "widths of two halves add up to the whole");
            break;
        }

    // The same bytes wrapped into a label and drawn.
    rig.label->SetText(text);
    rig.world.backend->RenderFrame(*rig.world.engine, platform::RenderWorld::Get());
    return 0;
}
