// Owns one GL buffer, vertex array or texture name and deletes it with the handle.
#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace platform {

// A move-only GL object name; made in the current context, deleted when the handle dies.
class GlHandle {
public:
    enum class Kind { Buffer, VertexArray, Texture };

    // Generates a fresh name of `kind` (a context must be current).
    explicit GlHandle(Kind kind) : kind_(kind) {
        switch (kind_) {
            case Kind::Buffer: glGenBuffers(1, &id_); break;
            case Kind::VertexArray: glGenVertexArrays(1, &id_); break;
            case Kind::Texture: glGenTextures(1, &id_); break;
        }
    }
    ~GlHandle() { Release(); }
    GlHandle(GlHandle&& other) noexcept : kind_(other.kind_), id_(std::exchange(other.id_, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        if (this != &other) {
            Release();
            kind_ = other.kind_;
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    // The GL name (0 once moved from).
    GLuint Id() const { return id_; }

private:
    void Release() {
        if (id_ == 0) return;
        switch (kind_) {
            case Kind::Buffer: glDeleteBuffers(1, &id_); break;
            case Kind::VertexArray: glDeleteVertexArrays(1, &id_); break;
            case Kind::Texture: glDeleteTextures(1, &id_); break;
        }
        id_ = 0;
    }

    Kind kind_;
    GLuint id_ = 0;
};

}  // namespace platform
