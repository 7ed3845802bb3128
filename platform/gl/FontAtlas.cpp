// Glyph baking with stb_truetype's packer and UTF-8 text layout over the baked metrics.
#include "platform/gl/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

constexpr uint32_t kFirstAscii = 32;
constexpr uint32_t kAsciiCount = 95;
// From the no-break space on, a character may be baked on request; below it lie control characters.
constexpr uint32_t kFirstWidened = 0xA0;
// Symbols beyond ASCII that labels may show from the start: degree, middle dot, bullet, ellipsis,
// arrows, star, check.
constexpr uint32_t kExtras[] = {0x00B0, 0x00B7, 0x2022, 0x2026, 0x2190, 0x2192, 0x2605, 0x2713};
constexpr int kPadding = 2 * 6 + 2;  // gap between packed glyphs: room for both neighbours' expansion

// Next code point of UTF-8 text (U+FFFD for a broken sequence, which no atlas holds).
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

constexpr size_t kChannels = 2;  // coverage, rim

}  // namespace

std::vector<unsigned char> FontAtlas::BakeRim(const std::vector<unsigned char>& coverage, glm::ivec2 size) {
    // The rim is the coverage spread over a ring of twelve taps round a centre dropped a little
    // (towards larger v, which is down on screen), so a text pixel reads it in one sample. Every
    // texel's taps sit at the same offsets, so each is one fixed bilinear weighting of four
    // neighbours, run row by row over a copy with a border of zeros (what clamped edges read here,
    // since the atlas's own border is empty).
    struct Tap {
        int dx, dy;
        float w00, w10, w01, w11;
    };
    Tap taps[13];
    for (int i = 0; i < 13; ++i) {
        const float t = static_cast<float>(i - 1) * 0.5235988f;
        const glm::vec2 at = glm::vec2(0.0f, -kRimDropTexels) +
                             (i == 0 ? glm::vec2(0.0f) : glm::vec2(std::cos(t), std::sin(t)) * kRimRadiusTexels);
        const glm::vec2 whole = glm::floor(at), f = at - whole;
        taps[i] = {static_cast<int>(whole.x), static_cast<int>(whole.y), (1 - f.x) * (1 - f.y),
                   f.x * (1 - f.y),           (1 - f.x) * f.y,           f.x * f.y};
    }
    const int reach = static_cast<int>(std::ceil(kRimRadiusTexels + kRimDropTexels)) + 1;
    const int stride = size.x + 2 * reach;
    auto index = [](int x, int y, int rowLength) {
        return static_cast<size_t>(y) * static_cast<size_t>(rowLength) + static_cast<size_t>(x);
    };
    std::vector<float> padded(index(0, size.y + 2 * reach, stride), 0.0f);
    std::vector<bool> rowCovered(static_cast<size_t>(size.y), false);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const unsigned char c = coverage[index(x, y, size.x)];
            padded[index(x + reach, y + reach, stride)] = static_cast<float>(c);
            if (c) rowCovered[static_cast<size_t>(y)] = true;
        }
    std::vector<unsigned char> rim(coverage.size(), 0);
    std::vector<float> most(static_cast<size_t>(size.x));
    for (int y = 0; y < size.y; ++y) {
        bool near = false;  // rows with no coverage within reach stay empty
        for (int k = std::max(0, y - reach); k <= std::min(size.y - 1, y + reach) && !near; ++k)
            near = rowCovered[static_cast<size_t>(k)];
        if (!near) continue;
        std::fill(most.begin(), most.end(), 0.0f);
        for (const Tap& t : taps) {
            const float* r0 = &padded[index(reach + t.dx, y + reach + t.dy, stride)];
            const float* r1 = r0 + stride;
            for (size_t x = 0; x < most.size(); ++x)
                most[x] = std::max(most[x], t.w00 * r0[x] + t.w10 * r0[x + 1] + t.w01 * r1[x] + t.w11 * r1[x + 1]);
        }
        for (int x = 0; x < size.x; ++x)
            rim[index(x, y, size.x)] =
                static_cast<unsigned char>(std::min(most[static_cast<size_t>(x)], 255.0f) + 0.5f);
    }
    return rim;
}

std::vector<unsigned char> FontAtlas::Interleave(const std::vector<unsigned char>& first,
                                                 const std::vector<unsigned char>& second) {
    std::vector<unsigned char> out(first.size() * kChannels);
    for (size_t i = 0; i < first.size(); ++i) {
        out[i * kChannels] = first[i];
        out[i * kChannels + 1] = second[i];
    }
    return out;
}

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& path, float bakePixels) { return Bake(path, bakePixels) && Upload(); }

bool FontAtlas::Bake(const std::string& path, float bakePixels) {
    Request request;
    request.path = path;
    request.bakePixels = bakePixels;
    request.extras.assign(std::begin(kExtras), std::end(kExtras));
    std::sort(request.extras.begin(), request.extras.end());
    return Bake(request);
}

bool FontAtlas::Bake(const Request& request) {
    std::ifstream in(request.path, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::fprintf(stderr, "kombrix: cannot read the font %s; text will not be drawn\n", request.path.c_str());
        return false;
    }
    path_ = request.path;
    bakePixels_ = request.bakePixels;
    const float bakePixels = bakePixels_;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float em = static_cast<float>(ascent - descent);
    ascent_ = static_cast<float>(ascent) / em;
    descent_ = static_cast<float>(descent) / em;
    lineGap_ = static_cast<float>(gap) / em;

    // Characters beyond ASCII that the font holds are baked, up to the cap; the rest draw as '?'.
    std::vector<int> extras;
    lacking_ = request.lacking;
    for (const uint32_t cp : request.extras) {
        const bool fits = extras.size() < kMaxExtraGlyphs && cp <= 0x10FFFF;
        if (fits && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0)
            extras.push_back(static_cast<int>(cp));
        else
            lacking_.push_back(cp);
    }
    std::sort(lacking_.begin(), lacking_.end());
    lacking_.erase(std::unique(lacking_.begin(), lacking_.end()), lacking_.end());
    wanted_.clear();
    requested_.clear();

    std::vector<stbtt_packedchar> asciiPacked(kAsciiCount), extraPacked(extras.size());
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = bakePixels;
    ranges[0].first_unicode_codepoint_in_range = static_cast<int>(kFirstAscii);
    ranges[0].num_chars = static_cast<int>(kAsciiCount);
    ranges[0].chardata_for_range = asciiPacked.data();
    ranges[1].font_size = bakePixels;
    ranges[1].array_of_unicode_codepoints = extras.data();
    ranges[1].num_chars = static_cast<int>(extras.size());
    ranges[1].chardata_for_range = extraPacked.data();
    const int rangeCount = extras.empty() ? 1 : 2;

    // Pack inside a margin so glyphs on the border can be expanded without clamping into a neighbour.
    const int margin = kExpand + 1;
    std::vector<unsigned char> pixels;
    glm::ivec2 size{512, 256};
    bool packed = false;
    for (int attempt = 0; attempt < 6 && !packed; ++attempt) {
        size = attempt % 2 == 0 ? glm::ivec2(size.x * 2, size.y) : glm::ivec2(size.x, size.y * 2);
        pixels.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels.data() + margin * size.x + margin, size.x - 2 * margin, size.y - 2 * margin,
                             size.x, kPadding, nullptr))
            break;
        // The font's own file answers missing glyphs with its notdef box; those are dropped below.
        packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, rangeCount) != 0;
        stbtt_PackEnd(&pack);
    }
    if (!packed) {
        std::fprintf(stderr, "kombrix: the font %s does not fit an atlas; text will not be drawn\n",
                     request.path.c_str());
        return false;
    }

    const glm::vec2 texel = 1.0f / glm::vec2(size);
    auto toGlyph = [&](const stbtt_packedchar& p, int codepoint) {
        Glyph g;
        g.present = stbtt_FindGlyphIndex(&info, codepoint) != 0;
        if (!g.present) return g;
        g.advance = p.xadvance;
        const float e = static_cast<float>(kExpand);
        // stb's boxes are y down from the baseline; ours are y up. The atlas's first row is v = 0.
        g.offMin = {p.xoff - e, -p.yoff2 - e};
        g.offMax = {p.xoff2 + e, -p.yoff + e};
        g.uvMin = glm::vec2(static_cast<float>(p.x0 + margin) - e, static_cast<float>(p.y1 + margin) + e) * texel;
        g.uvMax = glm::vec2(static_cast<float>(p.x1 + margin) + e, static_cast<float>(p.y0 + margin) - e) * texel;
        return g;
    };
    ascii_.resize(kAsciiCount);
    for (uint32_t i = 0; i < kAsciiCount; ++i) ascii_[i] = toGlyph(asciiPacked[i], static_cast<int>(kFirstAscii + i));
    ascii_[0].present = true;  // the space has no outline but still advances
    extras_.clear();
    for (size_t i = 0; i < extras.size(); ++i)
        extras_.emplace_back(static_cast<uint32_t>(extras[i]), toGlyph(extraPacked[i], extras[i]));

    // Mipmaps keep far-off world labels from sparkling; the padding keeps the levels apart. They are
    // averaged here: a software driver's own generator compiles several shaders for it (~0.1 s).
    levels_.clear();
    levels_.push_back(Interleave(pixels, BakeRim(pixels, size)));
    glm::ivec2 dims = size;
    while (dims.x > 1 || dims.y > 1) {
        const std::vector<unsigned char>& level = levels_.back();
        const glm::ivec2 half = glm::max(dims / 2, glm::ivec2(1));
        std::vector<unsigned char> next(static_cast<size_t>(half.x) * static_cast<size_t>(half.y) * kChannels);
        // An odd last row or column repeats itself, so every texel averages a full 2 × 2 block.
        auto at = [&](int x, int y, size_t channel) {
            const auto row = static_cast<size_t>(std::min(y, dims.y - 1));
            const auto column = static_cast<size_t>(std::min(x, dims.x - 1));
            return static_cast<unsigned>(level[(row * static_cast<size_t>(dims.x) + column) * kChannels + channel]);
        };
        for (int y = 0; y < half.y; ++y)
            for (int x = 0; x < half.x; ++x)
                for (size_t ch = 0; ch < kChannels; ++ch) {
                    const unsigned sum = at(2 * x, 2 * y, ch) + at(2 * x + 1, 2 * y, ch) + at(2 * x, 2 * y + 1, ch) +
                                         at(2 * x + 1, 2 * y + 1, ch);
                    next[(static_cast<size_t>(y) * static_cast<size_t>(half.x) + static_cast<size_t>(x)) * kChannels +
                         ch] = static_cast<unsigned char>((sum + 2) / 4);
                }
        levels_.push_back(std::move(next));
        dims = half;
    }
    size_ = size;
    return true;
}

bool FontAtlas::Upload() {
    if (levels_.empty()) return false;
    texture_ = std::make_unique<GlHandle>(GlHandle::Kind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture_->Id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glm::ivec2 dims = size_;
    for (size_t mip = 0; mip < levels_.size(); ++mip) {
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(mip), GL_RG8, dims.x, dims.y, 0, GL_RG, GL_UNSIGNED_BYTE,
                     levels_[mip].data());
        dims = glm::max(dims / 2, glm::ivec2(1));
    }
    levels_.clear();
    levels_.shrink_to_fit();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
    if (ascii_.empty()) return nullptr;
    if (codepoint >= kFirstAscii && codepoint < kFirstAscii + kAsciiCount) {
        const Glyph& g = ascii_[codepoint - kFirstAscii];
        return g.present ? &g : nullptr;
    }
    const auto baked = std::lower_bound(extras_.begin(), extras_.end(), codepoint,
                                        [](const auto& entry, uint32_t cp) { return entry.first < cp; });
    if (baked != extras_.end() && baked->first == codepoint) return &baked->second;
    if (codepoint < kFirstWidened) return nullptr;  // control characters draw nothing
    if (std::binary_search(lacking_.begin(), lacking_.end(), codepoint)) {
        const Glyph& question = ascii_['?' - kFirstAscii];
        return question.present ? &question : nullptr;
    }
    if (!std::binary_search(requested_.begin(), requested_.end(), codepoint) &&
        std::find(wanted_.begin(), wanted_.end(), codepoint) == wanted_.end())
        wanted_.push_back(codepoint);
    return nullptr;
}

FontAtlas::Request FontAtlas::Widened() {
    Request request;
    request.path = path_;
    request.bakePixels = bakePixels_;
    request.lacking = lacking_;
    for (const auto& entry : extras_) request.extras.push_back(entry.first);
    request.extras.insert(request.extras.end(), wanted_.begin(), wanted_.end());
    std::sort(request.extras.begin(), request.extras.end());
    request.extras.erase(std::unique(request.extras.begin(), request.extras.end()), request.extras.end());
    requested_.insert(requested_.end(), wanted_.begin(), wanted_.end());
    std::sort(requested_.begin(), requested_.end());
    wanted_.clear();
    return request;
}

float FontAtlas::Measure(std::string_view line, float size) const {
    float width = 0.0f;
    for (size_t i = 0; i < line.size();)
        if (const Glyph* g = Find(NextCodepoint(line, i))) width += g->advance;
    return width * size / bakePixels_;
}

void FontAtlas::Layout(std::string_view line, float size, glm::vec2 baseline, std::vector<GlyphQuad>& out) const {
    const float k = size / bakePixels_;
    glm::vec2 pen = baseline;
    for (size_t i = 0; i < line.size();) {
        const uint32_t cp = NextCodepoint(line, i);
        const Glyph* g = Find(cp);
        if (!g) continue;
        if (cp != ' ') out.push_back({pen + g->offMin * k, pen + g->offMax * k, g->uvMin, g->uvMax});
        pen.x += g->advance * k;
    }
}

}  // namespace platform
