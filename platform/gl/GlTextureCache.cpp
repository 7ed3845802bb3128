// Texture uploads: RGBA8, bottom row first (as the CPU image stores it), linear filtering, clamped edges.
#include "platform/gl/GlTextureCache.h"

#include <vector>

namespace platform {

namespace {

// Keeps one GL texture per source texture, keyed by address. Get uploads when the entry is new,
// its source has died or the revision moved, then stamps the frame that Sweep later compares. An
// upload leaves its texture bound on the active unit, so callers must bind what they need after
// Get.
void Upload(GLuint id, int width, int height, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlTextureCache::GlTextureCache(int whiteSide) {
    const std::vector<unsigned char> white(static_cast<size_t>(whiteSide * whiteSide) * 4, 255);
    Upload(white_.Id(), whiteSide, whiteSide, white.data());
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture, uint64_t frame) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return white_.Id();
    Entry& e = entries_[texture.get()];
    // An expired watcher means the address now belongs to another texture.
    const bool dead = !e.gpu || e.source.expired();
    if (dead) e.gpu = std::make_unique<GlHandle>(GlHandle::Kind::Texture);
    // The revision alone can't decide: a new texture at a reused address may carry the same
    // number.
    if (dead || e.revision != texture->Revision()) {
        Upload(e.gpu->Id(), texture->Width(), texture->Height(), texture->Pixels().data());
        e.source = texture;
        e.revision = texture->Revision();
    }
    e.lastUsed = frame;
    return e.gpu->Id();
}

void GlTextureCache::Sweep(uint64_t olderThan) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired() || it->second.lastUsed < olderThan)
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace platform
