// One font rasterised into a two-channel GL texture (coverage and outline rim), with text measuring and glyph layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/GlHandle.h"

namespace platform {

// A glyph placed for drawing: its box (y up, in the caller's units) and atlas coordinates of its corners.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  // at `min`
    glm::vec2 uvMax{0.0f};  // at `max`
};

// Printable ASCII and a few symbols baked at a large size, with empty padding round each glyph so the
// outline fits and scaled text stays clean. Red holds the glyphs' coverage, green the rim round them
// (the coverage spread outward and dropped a little), so text needs one sample a pixel.
// Other characters (a player's "José" or "Łukasz") are noted when text meets them and baked into a
// wider atlas on request (`Widened`), so the atlas only grows for names that need it; until then they
// draw nothing, and those the font lacks (or past `kMaxExtraGlyphs`) draw as '?'.
class FontAtlas {
public:
    // What to bake: the font file, the size, and the characters beyond ASCII to try.
    struct Request {
        std::string path;
        float bakePixels = 64.0f;
        std::vector<uint32_t> extras;   // sorted, without repeats
        std::vector<uint32_t> lacking;  // sorted: known to be missing from the font
    };
    // At most this many characters beyond ASCII are baked; the atlas stays a few MB at most.
    static constexpr size_t kMaxExtraGlyphs = 256;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads the TTF file and builds the texture (a context must be current); false with one stderr line.
    bool Load(const std::string& path, float bakePixels = 64.0f);
    // The part of Load that needs no GL (reading, packing, the rim and the mip levels), so it can run
    // on another thread; false with one stderr line.
    bool Bake(const std::string& path, float bakePixels = 64.0f);
    bool Bake(const Request& request);
    // True when text met characters that a wider bake may hold.
    bool Wants() const { return !wanted_.empty(); }
    // The request for this atlas's characters and those wanted so far; they are not wanted again.
    Request Widened();
    // The rest of Load: the texture from what Bake made (a context must be current); false before a bake.
    bool Upload();
    bool Loaded() const { return texture_ != nullptr; }
    GLuint Texture() const { return texture_ ? texture_->Id() : 0; }
    glm::ivec2 Size() const { return size_; }
    // Padding round each glyph box in atlas texels (the room an outline may use).
    float PadTexels() const { return static_cast<float>(kExpand); }
    // Atlas texels per unit of text at `size` (the bake size over the size).
    float TexelsPerUnit(float size) const { return bakePixels_ / size; }

    // Outline radius and downward drop of the rim, in atlas texels (the atlas is baked large, so both
    // scale with the text).
    static constexpr float kRimRadiusTexels = 3.5f;
    static constexpr float kRimDropTexels = 1.2f;
    // The rim channel of `coverage` (`size` texels, first row first): per texel the most coverage
    // found at the rim's taps round it.
    static std::vector<unsigned char> BakeRim(const std::vector<unsigned char>& coverage, glm::ivec2 size);

    // Height above and depth below (negative) the baseline of text `size` units tall.
    float Ascent(float size) const { return ascent_ * size; }
    float Descent(float size) const { return descent_ * size; }
    // Baseline to baseline distance.
    float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size; }
    // Advance width of one line of UTF-8 text.
    float Measure(std::string_view line, float size) const;
    // Appends the quads of one line of UTF-8 text whose pen starts at `baseline` (padding included).
    void Layout(std::string_view line, float size, glm::vec2 baseline, std::vector<GlyphQuad>& out) const;

private:
    struct Glyph {
        bool present = false;
        float advance = 0.0f;    // in bake pixels
        glm::vec2 offMin{0.0f};  // box from the pen, y up, bake pixels
        glm::vec2 offMax{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
    };
    static constexpr int kExpand = 6;
    static std::vector<unsigned char> Interleave(const std::vector<unsigned char>& first,
                                                 const std::vector<unsigned char>& second);
    const Glyph* Find(uint32_t codepoint) const;

    std::unique_ptr<GlHandle> texture_;
    std::vector<std::vector<unsigned char>> levels_;  // baked, until uploaded
    glm::ivec2 size_{0};
    float bakePixels_ = 64.0f;
    float ascent_ = 0.8f;  // in units of the text size
    float descent_ = -0.2f;
    float lineGap_ = 0.0f;
    std::vector<Glyph> ascii_;                        // 32..126
    std::vector<std::pair<uint32_t, Glyph>> extras_;  // baked beyond ASCII, by code point
    std::string path_;
    std::vector<uint32_t> lacking_;         // sorted: the font has no glyph for them
    mutable std::vector<uint32_t> wanted_;  // met in text since the last `Widened`
    std::vector<uint32_t> requested_;       // sorted: asked for by a `Widened` already
};

}  // namespace platform
