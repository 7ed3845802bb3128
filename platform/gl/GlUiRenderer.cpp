// UI batching: quads of images, fills and outlined text in one reused buffer, a call per texture run.
#include "platform/gl/GlUiRenderer.h"

#include <system_error>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/os/FontLocator.h"
#include "platform/render/Bounds.h"
#include "platform/render/Frustum.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTextFit.h"
#include "platform/ui/UiWorldCanvas.h"

namespace platform {

namespace {

constexpr uint64_t kSweepEveryFrames = 300;
constexpr uint64_t kKeepUnusedFrames = 600;

const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aText;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
flat out float vText;
void main() {
    vUv = aUv;
    vColor = aColor;
    vText = aText;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// Output is premultiplied. Text gets a soft dark rim, dropped a little, so light labels read on light
// ground; the atlas carries the rim in its second channel. Whether a quad is text comes with its
// vertices, so a plate and the label on it share one draw. IMAGES_ONLY and TEXT_ONLY build the two
// halves on their own: a software rasteriser runs both sides of the branch for a block of pixels, so
// every plate pixel of the general program also pays for the atlas sample and every glyph pixel for
// the image's.
const char* const kFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vText;
uniform sampler2D uTexture;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
#ifndef TEXT_ONLY
#ifndef IMAGES_ONLY
    if (vText < 0.5) {
#endif
        vec4 c = texture(uTexture, vUv) * vColor;
        fragColor = vec4(c.rgb * c.a, c.a);
        return;
#ifndef IMAGES_ONLY
    }
#endif
#endif
#ifndef IMAGES_ONLY
    vec2 glyph = texture(uFont, vUv).rg;
    float a = glyph.r;
    float rim = glyph.g;
    float textA = a * vColor.a;
    float rimA = smoothstep(0.0, 0.6, rim) * 0.6 * vColor.a;
    vec3 rimRgb = vec3(0.06, 0.05, 0.12);
    float outA = textA + rimA * (1.0 - textA);
    fragColor = vec4(vColor.rgb * textA + rimRgb * rimA * (1.0 - textA), outA);
#endif
}
)";

// The point on the box's border in direction θ (clockwise from straight up) from its centre.
glm::vec2 RadialPoint(const glm::vec2& center, const glm::vec2& half, float theta) {
    const glm::vec2 d{std::sin(theta), std::cos(theta)};
    float t = 1e30f;
    if (std::fabs(d.x) > 1e-6f) t = std::min(t, half.x / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-6f) t = std::min(t, half.y / std::fabs(d.y));
    return center + d * t;
}

}  // namespace

GlUiRenderer::GlUiRenderer() = default;
GlUiRenderer::~GlUiRenderer() = default;

bool GlUiRenderer::Init(const std::filesystem::path& programDir) {
    programDir_ = programDir;
    if (!Build(general_, "ui", kFragment)) return false;

    vao_ = std::make_unique<GlHandle>(GlHandle::Kind::VertexArray);
    vbo_ = std::make_unique<GlHandle>(GlHandle::Kind::Buffer);
    glBindVertexArray(vao_->Id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_->Id());
    vboCapacity_ = 4096;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, text)));
    glBindVertexArray(0);

    // Painted sprites almost never have a power-of-two side (nor has the gradient): flat colour shares their variant.
    textures_ = std::make_unique<GlTextureCache>(3);
    vertices_.reserve(vboCapacity_);
    batches_.reserve(64);
    glyphs_.reserve(64);

    // Finding and baking the font is all CPU work: it runs beside the scene's build, and the first
    // frame that draws takes it (text is skipped if it failed; everything else draws).
    StartFontBake([] {
        auto font = std::make_unique<FontAtlas>();
        const std::string path = FontLocator::FindBoldSans();
        if (path.empty() || !font->Bake(path)) font.reset();
        return font;
    });
    return true;
}

bool GlUiRenderer::Build(Shader& shader, const char* name, const char* fragment) {
    shader.program = std::make_unique<GlProgram>(name, kVertex, fragment, programDir_);
    if (!shader.program->Ok()) {
        shader.program.reset();
        return false;
    }
    shader.transform = shader.program->Uniform("uTransform");
    // The atlas has a unit of its own, so a run never rebinds it.
    glUseProgram(shader.program->Id());
    glUniform1i(shader.program->Uniform("uTexture"), 0);
    glUniform1i(shader.program->Uniform("uFont"), 1);
    glUseProgram(0);
    return true;
}

void GlUiRenderer::Prepare() {
    TakeFont();
    // After the first frame is shown, so start-up compiles nothing more, and one a frame, so a first
    // launch (nothing cached) spreads the compiles over two frames; if one fails the general program
    // goes on drawing its half.
    if (variantsBuilt_ >= 2 || frame_ <= variantsBuilt_) return;
    static const std::string images = std::string("#define IMAGES_ONLY\n") + kFragment;
    static const std::string text = std::string("#define TEXT_ONLY\n") + kFragment;
    if (variantsBuilt_++ == 0)
        Build(images_, "ui_images", images.c_str());
    else
        Build(text_, "ui_text", text.c_str());
}

const GlUiRenderer::Shader& GlUiRenderer::ShaderFor(const Batch& batch) const {
    if (!Split()) return general_;
    const Shader& own = batch.text ? text_ : images_;
    return own.program ? own : general_;
}

void GlUiRenderer::StartFontBake(std::function<std::unique_ptr<FontAtlas>()> bake) {
#ifdef __EMSCRIPTEN__
    // The page runs without threads, where an asynchronous task would never start: the next frame bakes it.
    fontBake_ = std::async(std::launch::deferred, std::move(bake));
#else
    // Where no thread can be started, the next frame bakes it.
    try {
        fontBake_ = std::async(std::launch::async, bake);
    } catch (const std::system_error&) {
        fontBake_ = std::async(std::launch::deferred, std::move(bake));
    }
#endif
}

void GlUiRenderer::TakeFont() {
    if (fontBake_.valid()) {
        // The first bake is waited for. A wider one is taken when done; the old atlas draws meanwhile.
        if (font_ && fontBake_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
        std::unique_ptr<FontAtlas> baked = fontBake_.get();
        if (baked && baked->Upload()) font_ = std::move(baked);
    }
    // Text met characters the atlas lacks (a name with accents, say): a wider atlas is baked for them.
    if (font_ && font_->Wants())
        StartFontBake([request = font_->Widened()] {
            auto font = std::make_unique<FontAtlas>();
            if (!font->Bake(request)) font.reset();
            return font;
        });
}

void GlUiRenderer::Begin() {
    vertices_.clear();
    batches_.clear();
    clipped_ = false;
}

void GlUiRenderer::Push(GLuint texture, bool text, Vertex v) {
    const auto sameClip = [this](const Batch& b) {
        return b.clipped == clipped_ && (!clipped_ || (b.clip.min == clip_.min && b.clip.max == clip_.max));
    };
    // Text reads only the atlas, so it joins any run, and a run of text alone takes the next image's
    // texture; once text and images have programs of their own, a run holds one kind only.
    Batch* last = batches_.empty() || !sameClip(batches_.back()) ? nullptr : &batches_.back();
    if (!last || (Split() && last->text != text) || (!text && last->texture != texture && last->texture != 0)) {
        batches_.push_back({0, static_cast<GLsizei>(vertices_.size()), 0, text, clipped_, clip_});
        last = &batches_.back();
    }
    if (!text) last->texture = texture;
    v.text = text ? 1.0f : 0.0f;
    vertices_.push_back(v);
    last->count += 1;
}

void GlUiRenderer::EmitQuad(GLuint texture, bool text, const Plane& plane, const glm::vec2& min, const glm::vec2& max,
                            const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color) {
    auto at = [&](float x, float y, float u, float v) {
        return Vertex{glm::vec3(plane.toSpace * glm::vec4(x, y, 0.0f, 1.0f)), {u, v}, color, 0.0f};
    };
    const Vertex a = at(min.x, min.y, uvMin.x, uvMin.y), b = at(max.x, min.y, uvMax.x, uvMin.y);
    const Vertex c = at(max.x, max.y, uvMax.x, uvMax.y), d = at(min.x, max.y, uvMin.x, uvMax.y);
    for (const Vertex* v : {&a, &b, &c, &a, &c, &d}) Push(texture, text, *v);
}

void GlUiRenderer::EmitTriangle(GLuint texture, const Plane& plane, const glm::vec2 p[3], const glm::vec2 uv[3],
                                const glm::vec4& color) {
    for (int i = 0; i < 3; ++i)
        Push(texture, false, Vertex{glm::vec3(plane.toSpace * glm::vec4(p[i], 0.0f, 1.0f)), uv[i], color, 0.0f});
}

void GlUiRenderer::EmitImage(const UiImage& image, const UiBox& box, float alpha, const Plane& plane) {
    glm::vec4 color = image.DrawColor();
    color.a *= alpha;
    const glm::vec2 size = box.Size();
    if (color.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
    const GLuint texture = textures_->Get(image.sprite, frame_);
    const float fill = image.type == UiImageType::Filled ? image.FillAmount() : 1.0f;
    if (fill <= 0.0f) return;
    if (fill >= 1.0f || image.fillMethod == UiFillMethod::Horizontal) {
        EmitQuad(texture, false, plane, box.min, {box.min.x + size.x * fill, box.max.y}, {0, 0}, {fill, 1}, color);
    } else if (image.fillMethod == UiFillMethod::Vertical) {
        EmitQuad(texture, false, plane, box.min, {box.max.x, box.min.y + size.y * fill}, {0, 0}, {1, fill}, color);
    } else {
        // A pie from straight up, clockwise; the box's corners split it so every edge stays on the border.
        const glm::vec2 c = box.Center(), half = 0.5f * size;
        const float end = fill * 6.2831853f;
        const float corner = std::atan2(half.x, half.y);
        const float cuts[] = {corner, 3.1415927f - corner, 3.1415927f + corner, 6.2831853f - corner};
        auto uvOf = [&](const glm::vec2& p) { return (p - box.min) / size; };
        float from = 0.0f;
        for (int i = 0; i <= 4 && from < end; ++i) {
            const float to = i < 4 ? std::min(cuts[i], end) : end;
            const glm::vec2 p[3] = {c, RadialPoint(c, half, from), RadialPoint(c, half, to)};
            const glm::vec2 uv[3] = {uvOf(p[0]), uvOf(p[1]), uvOf(p[2])};
            EmitTriangle(texture, plane, p, uv, color);
            from = to;
        }
    }
}

bool GlUiRenderer::TurnedPlane(const UiFrame& frame, const Plane& outer, Plane& plane, UiBox& box) {
    const glm::vec2 lengths{glm::length(frame.axes[0]), glm::length(frame.axes[1])};
    if (!(lengths.x > 1e-6f && lengths.y > 1e-6f)) return false;
    const glm::vec2 x = frame.axes[0] / lengths.x, y = frame.axes[1] / lengths.y;
    const glm::mat4 local(glm::vec4(x, 0.0f, 0.0f), glm::vec4(y, 0.0f, 0.0f), glm::vec4(0.0f, 0.0f, 1.0f, 0.0f),
                          glm::vec4(frame.origin, 0.0f, 1.0f));
    plane.toSpace = outer.toSpace * local;
    // At true size in canvas units, so text keeps its canvas size as it does unturned.
    box = {frame.rectMin * lengths, frame.rectMax * lengths};
    return true;
}

void GlUiRenderer::EmitElement(const Component& element, const UiFrame& frame, const UiBox& alignedBox, float alpha,
                               float alignedFontScale, const Plane& outer) {
    // Unturned elements keep the plain box path; a turned one draws its own rectangle in a turned plane.
    Plane plane = outer;
    UiBox box = alignedBox;
    float fontScale = alignedFontScale;
    if (!frame.AxisAligned()) {
        if (!TurnedPlane(frame, outer, plane, box)) return;
        fontScale = 1.0f;
    }
    if (const auto* image = dynamic_cast<const UiImage*>(&element))
        EmitImage(*image, box, alpha, plane);
    else if (const auto* label = dynamic_cast<const UiLabel*>(&element))
        EmitLabel(*label, box, alpha, fontScale, plane);
}

void GlUiRenderer::BreakLines(std::string_view text, float size, float width) {
    // Explicit breaks, and words wrapped greedily where a line would outgrow the rectangle.
    lines_.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view rest = text.substr(start, end - start);
        while (true) {
            if (font_->Measure(rest, size) <= width) break;
            // The longest run of words that fits; a first word wider than the rectangle stands alone.
            size_t cut = rest.find(' ');
            if (cut == std::string_view::npos) break;
            for (size_t space = rest.find(' ', cut + 1); space != std::string_view::npos;
                 space = rest.find(' ', space + 1)) {
                if (font_->Measure(rest.substr(0, space), size) > width) break;
                cut = space;
            }
            lines_.push_back(rest.substr(0, cut));
            rest = rest.substr(cut + 1);
        }
        lines_.push_back(rest);
        start = end + 1;
    }
}

void GlUiRenderer::EmitLabel(const UiLabel& label, const UiBox& box, float alpha, float fontScale, const Plane& plane) {
    if (!font_ || (label.Text().empty() && !label.CaretShown())) return;
    glm::vec4 color = label.DrawColor();
    color.a *= alpha;
    const float size = label.fontSize * fontScale;
    if (color.a <= 0.0f || size <= 0.0f) return;
    if (label.overflow == TextOverflow::Ellipsis) {
        lines_.clear();
        const auto measure = [this, size](std::string_view line) { return font_->Measure(line, size); };
        lines_.push_back(UiTextFit::Ellipsize(label.Text(), box.Size().x, measure, fitted_));
    } else {
        BreakLines(label.Text(), size, box.Size().x);
    }
    const int lines = static_cast<int>(lines_.size());
    const float lineHeight = font_->LineHeight(size);
    const float ascent = font_->Ascent(size);
    const float block = ascent - font_->Descent(size) + static_cast<float>(lines - 1) * lineHeight;
    const int a = static_cast<int>(label.alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float top = row == 0 ? box.max.y : row == 1 ? box.Center().y + 0.5f * block : box.min.y + block;
    float baseline = top - ascent;
    glyphs_.clear();
    glm::vec2 lineEnd{box.min.x, baseline};
    for (const std::string_view line : lines_) {
        const float width = column == 0 && !label.CaretShown() ? 0.0f : font_->Measure(line, size);
        const float x = column == 0 ? box.min.x : column == 1 ? box.Center().x - 0.5f * width : box.max.x - width;
        font_->Layout(line, size, {x, baseline}, glyphs_);
        lineEnd = {x + width, baseline};
        baseline -= lineHeight;
    }
    // Text reads the atlas on its own unit; its main unit holds the white texture, never a leftover binding.
    for (const GlyphQuad& g : glyphs_) EmitQuad(0, true, plane, g.min, g.max, g.uvMin, g.uvMax, color);
    if (label.CaretShown()) {
        const GLuint white = textures_->Get(nullptr, frame_);
        // A plain bar from descent to ascent just after the last character, in the text's colour.
        const float half = std::max(1.0f, 0.04f * size);
        const glm::vec2 min{lineEnd.x + half, lineEnd.y + font_->Descent(size)};
        EmitQuad(white, false, plane, min, {min.x + 2.0f * half, lineEnd.y + ascent}, {0, 0}, {1, 1}, color);
    }
}

bool GlUiRenderer::SameRun(const Batch& a, const Batch& b) {
    return a.text == b.text && (a.text || a.texture == b.texture) && a.clipped == b.clipped &&
           (!a.clipped || (a.clip.min == b.clip.min && a.clip.max == b.clip.max));
}

GlUiRenderer::Extent GlUiRenderer::ExtentOf(const Batch& batch, const glm::mat4& transform) const {
    Extent e{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (GLsizei i = batch.first; i < batch.first + batch.count; ++i) {
        const glm::vec4 p = transform * glm::vec4(vertices_[static_cast<size_t>(i)].position, 1.0f);
        // Reaching behind the eye, its projection has no bounds: it may cover anything.
        if (p.w < 1e-4f) return {glm::vec2(-1e30f), glm::vec2(1e30f)};
        const glm::vec2 q = glm::vec2(p) / p.w;
        e.min = glm::min(e.min, q);
        e.max = glm::max(e.max, q);
    }
    // A margin against the GL's own rounding of the same transform.
    return {e.min - 1e-3f, e.max + 1e-3f};
}

void GlUiRenderer::Gather(const glm::mat4& transform) {
    // A batch joins the first run of its kind it can reach by moving back past runs it does not
    // overlap on the screen: blending only orders overlapping pixels, so the picture stays the one
    // drawn in UI order, while the labels of a row of plates come down to a call or two.
    runs_.clear();
    runOf_.clear();
    extents_.clear();
    for (const Batch& b : batches_) {
        const Extent e = ExtentOf(b, transform);
        // It must come after the latest run holding anything it overlaps (each batch's own bounds: a
        // run's union would block far more than it covers).
        size_t from = 0;
        for (size_t j = extents_.size(); j-- > 0 && from + 1 < runs_.size();) {
            const Extent& o = extents_[j];
            if (o.min.x <= e.max.x && e.min.x <= o.max.x && o.min.y <= e.max.y && e.min.y <= o.max.y)
                from = std::max(from, runOf_[j]);
        }
        size_t target = from;
        while (target < runs_.size() && !SameRun(runs_[target], b)) ++target;
        if (target == runs_.size()) {
            runs_.push_back(b);
            runs_.back().count = 0;
        }
        runs_[target].count += b.count;
        runOf_.push_back(target);
        extents_.push_back(e);
    }
    if (runs_.size() == batches_.size()) return;  // nothing joined: UI order as it was
    GLsizei first = 0;
    for (Batch& r : runs_) {
        r.first = first;
        first += r.count;
        r.count = 0;  // the fill cursor below
    }
    gathered_.resize(vertices_.size());
    for (size_t i = 0; i < batches_.size(); ++i) {
        Batch& to = runs_[runOf_[i]];
        const auto from = vertices_.begin() + batches_[i].first;
        std::copy(from, from + batches_[i].count, gathered_.begin() + to.first + to.count);
        to.count += batches_[i].count;
    }
    vertices_.swap(gathered_);
    batches_.swap(runs_);
}

void GlUiRenderer::Flush(const glm::mat4& transform) {
    if (batches_.empty()) return;
    if (Split()) Gather(transform);
    for (const Shader* shader : {&images_, &text_, &general_}) {
        if (!shader->program) continue;
        glUseProgram(shader->program->Id());
        glUniformMatrix4fv(shader->transform, 1, GL_FALSE, &transform[0][0]);
    }
    const Shader* current = &general_;
    glBindVertexArray(vao_->Id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_->Id());
    if (vertices_.size() > vboCapacity_) {
        // Grows only while the UI warms up; after that every frame reuses the same storage.
        while (vboCapacity_ < vertices_.size()) vboCapacity_ *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());

    // World and screen UI share one fixed-function state (screen quads sit on the near plane, so the
    // depth test always passes), and the atlas has its own unit: a software driver builds a shader
    // variant per state and per bound texture format, and this keeps the UI to one.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, font_ ? font_->Texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    // A run of text alone still binds the white texture on the main unit, never a leftover binding.
    const GLuint white = textures_->Get(nullptr, frame_);
    GLuint bound = 0;
    bool scissor = false;
    for (const Batch& b : batches_) {
        const Shader& shader = ShaderFor(b);
        if (&shader != current) glUseProgram((current = &shader)->program->Id());
        const GLuint texture = b.texture ? b.texture : white;
        // The text program reads no image: whatever is bound may stay.
        if (texture != bound && &shader != &text_) glBindTexture(GL_TEXTURE_2D, bound = texture);
        if (b.clipped != scissor) {
            scissor = b.clipped;
            if (scissor)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
        }
        if (scissor) {
            // Whole pixels that the clip covers at least half of, the same rule the rasteriser uses.
            const glm::ivec2 min{glm::round(b.clip.min)}, max{glm::round(b.clip.max)};
            glScissor(min.x, min.y, std::max(0, max.x - min.x), std::max(0, max.y - min.y));
        }
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++drawCalls_;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlUiRenderer::WalkWorld(GameObject& object, const UiFrame& parentFrame, float alpha, const Plane& plane) {
    if (!object.ActiveInHierarchy()) return;
    const UiRect* rect = object.GetComponent<UiRect>();
    // The canvas object's own rotation already turns the plane, so only the elements below it turn.
    const bool root = object.GetComponent<UiWorldCanvas>() != nullptr;
    const UiFrame frame = rect ? rect->LayoutIn(parentFrame, !root) : parentFrame;
    const auto& components = object.Components();
    for (const auto& c : components)
        if (!c->IsDestroyed() && c->Enabled())
            if (const auto* g = dynamic_cast<const UiGroup*>(c.get())) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    const UiBox box = frame.CanvasBox();
    for (const auto& c : components)
        if (!c->IsDestroyed() && c->Enabled()) EmitElement(*c, frame, box, alpha, 1.0f, plane);
    for (Transform* child : object.transform().Children()) WalkWorld(child->Owner(), frame, alpha, plane);
}

void GlUiRenderer::DrawWorld(Engine& engine, const glm::mat4& viewProjection, const glm::vec3& cameraPosition) {
    (void)engine;
    Prepare();
    UiSystem* ui = UiSystem::Find();
    if (!ui || ui->WorldCanvases().empty()) return;
    Begin();
    const Frustum frustum = Frustum::FromViewProjection(viewProjection);
    for (UiWorldCanvas* canvas : ui->WorldCanvases()) {
        GameObject& root = canvas->Owner();
        if (!root.ActiveInHierarchy() || !canvas->Enabled()) continue;
        const Transform& t = root.transform();
        glm::mat4 world = t.LocalToWorld();
        if (canvas->faceCamera) {
            // Keep position and scale, turn about the vertical so the face (−z) looks at the camera.
            const glm::vec3 position = glm::vec3(world[3]);
            glm::vec3 forward = position - cameraPosition;
            forward.y = 0.0f;
            forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
            const glm::vec3 up{0.0f, 1.0f, 0.0f};
            const glm::vec3 scale = t.LossyScale();
            world = glm::mat4(glm::vec4(glm::cross(up, forward) * scale.x, 0.0f), glm::vec4(up * scale.y, 0.0f),
                              glm::vec4(forward * scale.z, 0.0f), glm::vec4(position, 1.0f));
        }
        Plane plane;
        plane.toSpace = glm::scale(world, glm::vec3(canvas->unitSize, canvas->unitSize, canvas->unitSize));
        UiFrame frame;
        frame.rectMin = -0.5f * canvas->size;
        frame.rectMax = 0.5f * canvas->size;
        const Transform* parent = t.Parent();
        const float above = parent ? UiGroup::StateAt(parent->Owner()).alpha : 1.0f;
        const size_t firstVertex = vertices_.size(), batchCount = batches_.size();
        const Batch lastBatch = batches_.empty() ? Batch{} : batches_.back();
        WalkWorld(root, frame, above, plane);
        // Labels of rows already passed or far down the course: GL would clip every vertex, but the
        // driver would still transform them all. A tree goes only when all it drew lies outside.
        if (vertices_.size() > firstVertex) {
            Bounds drawn{vertices_[firstVertex].position, vertices_[firstVertex].position};
            for (size_t i = firstVertex + 1; i < vertices_.size(); ++i) drawn.Encapsulate(vertices_[i].position);
            if (!frustum.MayShow(drawn)) {
                vertices_.resize(firstVertex);
                batches_.resize(batchCount);
                if (batchCount > 0) batches_.back() = lastBatch;
            }
        }
    }
    Flush(viewProjection);
}

void GlUiRenderer::DrawScreen(Engine& engine, int width, int height) {
    (void)engine;
    Prepare();
    frame_ += 1;
    if (frame_ % kSweepEveryFrames == 0 && frame_ > kKeepUnusedFrames) textures_->Sweep(frame_ - kKeepUnusedFrames);
    UiSystem* ui = UiSystem::Find();
    if (!ui || width <= 0 || height <= 0) return;
    Begin();
    const float scale = ui->CanvasScale();
    Plane pixels;  // canvas units to window pixels, for turned elements
    pixels.toSpace = glm::scale(glm::mat4(1.0f), glm::vec3(scale, scale, 1.0f));
    const Plane identity;
    for (const UiDrawItem& item : ui->BuildDrawList()) {
        if (!item.graphic) continue;  // a control without a graphic draws nothing itself
        clipped_ = item.clipped;
        clip_ = item.clip;
        EmitElement(*item.element, item.frame, item.screenRect, item.alpha, scale,
                    item.frame.AxisAligned() ? identity : pixels);
    }
    glViewport(0, 0, width, height);
    glm::mat4 toScreen = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    toScreen[2][2] = 0.0f;  // every screen quad on the near plane
    toScreen[3][2] = -1.0f;
    Flush(toScreen);
}

}  // namespace platform
