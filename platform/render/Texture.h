// An RGBA8 image kept on the CPU, shared by the materials, sprites and UI images that draw it.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

// Width × height pixels, 4 bytes each (r, g, b, a), rows from the bottom up as GL expects them.
class Texture {
public:
    // A texture of the given size, every pixel transparent black.
    Texture(std::string name, int width, int height);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Raw pixel bytes, width × height × 4 (waits for pixels still being made, see SetPixelsLater).
    const std::vector<uint8_t>& Pixels() const;
    // Replaces every pixel; the size must match width × height × 4 (else nothing changes, false).
    bool SetPixels(std::vector<uint8_t> rgba);
    // Pixels being made elsewhere (a worker): the first read or write of the pixels waits for them;
    // a wrong size leaves the texture transparent black. Reads come from one thread, as for every texture.
    void SetPixelsLater(std::future<std::vector<uint8_t>> rgba);
    // One pixel as 0..1 floats; (0,0,0,0) outside the image.
    glm::vec4 GetPixel(int x, int y) const;
    // Writes one pixel from 0..1 floats (clamped); ignored outside the image.
    void SetPixel(int x, int y, const glm::vec4& color);
    // Bumped on every change, so a renderer knows when to upload again.
    uint64_t Revision() const { return revision_; }

    // A texture filled with one colour.
    static std::shared_ptr<Texture> Solid(std::string name, int width, int height, const glm::vec4& color);

private:
    // Takes the pixels made elsewhere, once they are made.
    void Settle() const;

    std::string name_;
    int width_;
    int height_;
    mutable std::vector<uint8_t> pixels_;
    mutable std::future<std::vector<uint8_t>> pending_;
    uint64_t revision_ = 0;
};

}  // namespace platform
