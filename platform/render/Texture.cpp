// CPU-side texture storage.
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Stores an image as bytes and lets those bytes arrive later through a future. Each access to the
// pixels calls Settle first, which blocks until a pending result is ready and takes it, so even
// const reads can change the mutable members. Settle leaves revision_ alone, since SetPixelsLater
// already counted that change. Floats become bytes by clamping and rounding: 0.5 gives 127.5 and
// is stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 0) {}

const std::vector<uint8_t>& Texture::Pixels() const {
    Settle();
    return pixels_;
}

void Texture::Settle() const {
    // get() leaves the future invalid, so later calls return here and a result is taken just once.
    if (!pending_.valid()) return;
    std::vector<uint8_t> made = pending_.get();
    const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u;
    if (made.size() == size)
        pixels_ = std::move(made);
    else
        pixels_.assign(size, 0);
}

void Texture::SetPixelsLater(std::future<std::vector<uint8_t>> rgba) {
    Settle();
    pending_ = std::move(rgba);
    // Until they arrive the texture holds no pixels of its own: a scene's many sprites would
    // otherwise hold a blank copy each beside the one being made.
    std::vector<uint8_t>().swap(pixels_);
    ++revision_;
}

bool Texture::SetPixels(std::vector<uint8_t> rgba) {
    // Has to come before the size check: while a result is pending pixels_ is empty, and a buffer
    // of the right size would be refused.
    Settle();
    if (rgba.size() != pixels_.size()) return false;
    pixels_ = std::move(rgba);
    ++revision_;
    return true;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    Settle();
    // Index of the red byte, row by row: in a texture 4 wide, pixel (1, 2) starts at (2 * 4 + 1) *
    // 4 = 36.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    return glm::vec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Settle();
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    pixels_[i] = ToByte(color.r);
    pixels_[i + 1] = ToByte(color.g);
    pixels_[i + 2] = ToByte(color.b);
    pixels_[i + 3] = ToByte(color.a);
    ++revision_;
}

std::shared_ptr<Texture> Texture::Solid(std::string name, int width, int height, const glm::vec4& color) {
    auto tex = std::make_shared<Texture>(std::move(name), width, height);
    std::vector<uint8_t> px(tex->Pixels().size());
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = ToByte(color.r);
        px[i + 1] = ToByte(color.g);
        px[i + 2] = ToByte(color.b);
        px[i + 3] = ToByte(color.a);
    }
    tex->SetPixels(std::move(px));
    return tex;
}

}  // namespace platform
