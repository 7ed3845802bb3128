// Draws the UI with GL: world-space UI trees in the 3D pass and the screen UI over the frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/GlHandle.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/ui/UiFrame.h"

namespace platform {

class Component;
class Engine;
class GameObject;
class UiImage;
class UiLabel;

// Every quad of a pass goes into one reused vertex buffer, drawn in UI order and split into a new
// call where an image's texture changes (flat colour, each sprite); on the first frame text joins any
// run, from the second on text and images run apart, each through a program without the other's sample.
class GlUiRenderer {
public:
    GlUiRenderer();
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // Builds the program and buffers (a context must be current) and starts baking the font, which the
    // first draw takes; false on failure (message on stderr). `programDir` as for GlProgram.
    bool Init(const std::filesystem::path& programDir = {});
    // World-space UI trees (labels on tiles, wall health bars), drawn in the 3D pass with depth test.
    void DrawWorld(Engine& engine, const glm::mat4& viewProjection, const glm::vec3& cameraPosition);
    // The screen UI over the finished 3D frame (window pixels, origin bottom-left).
    void DrawScreen(Engine& engine, int width, int height);
    // Calls issued since the last ResetCounters().
    int DrawCalls() const { return drawCalls_; }
    void ResetCounters() { drawCalls_ = 0; }

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;  // straight alpha
        float text = 0.0f;  // 1 for a glyph, which reads the font atlas
    };
    struct Batch {
        GLuint texture;  // 0 while the run holds text only
        GLsizei first;
        GLsizei count;
        bool text;  // what its first quad is (all its quads, once Split())
        bool clipped;
        UiBox clip;  // window pixels (screen pass only)
    };
    // Maps a point of the element's plane (window pixels, or canvas units of a world canvas) to the shader's space.
    struct Plane {
        glm::mat4 toSpace{1.0f};
    };

    // A build of the UI program with its transform's location.
    struct Shader {
        std::unique_ptr<GlProgram> program;
        GLint transform = -1;
    };

    // Compiles `fragment` into `shader` with its samplers on their units; false (and no program) on failure.
    bool Build(Shader& shader, const char* name, const char* fragment);
    // Takes the font, and on the second and third frames builds the image-only and text-only programs.
    void Prepare();
    // Whether runs are kept to one kind, for the program of that kind.
    bool Split() const { return images_.program || text_.program; }
    // The program that draws the run.
    const Shader& ShaderFor(const Batch& batch) const;
    // A batch's bounds in normalised device coordinates.
    struct Extent {
        glm::vec2 min, max;
    };
    // Whether the two draw alike (kind, texture, clip), so one call may draw both.
    static bool SameRun(const Batch& a, const Batch& b);
    Extent ExtentOf(const Batch& batch, const glm::mat4& transform) const;
    // Merges the pass's batches into as few runs of one kind as keep every overlap in UI order,
    // reordering the vertices to match.
    void Gather(const glm::mat4& transform);
    // The plane and box that draw a turned frame: its rectangle at true size along its unit axes,
    // mapped through `outer` from canvas units; false when an axis has no length (nothing to draw).
    static bool TurnedPlane(const UiFrame& frame, const Plane& outer, Plane& plane, UiBox& box);
    void EmitElement(const Component& element, const UiFrame& frame, const UiBox& alignedBox, float alpha,
                     float alignedFontScale, const Plane& outer);
    // Uploads the baked font once it is wanted (waiting for the first bake if it is still running), and
    // starts a wider bake when text met characters the atlas lacks.
    void TakeFont();
    void StartFontBake(std::function<std::unique_ptr<FontAtlas>()> bake);
    void Begin();
    void EmitImage(const UiImage& image, const UiBox& box, float alpha, const Plane& plane);
    void EmitLabel(const UiLabel& label, const UiBox& box, float alpha, float fontScale, const Plane& plane);
    void BreakLines(std::string_view text, float size, float width);
    void EmitQuad(GLuint texture, bool text, const Plane& plane, const glm::vec2& min, const glm::vec2& max,
                  const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color);
    void EmitTriangle(GLuint texture, const Plane& plane, const glm::vec2 p[3], const glm::vec2 uv[3],
                      const glm::vec4& color);
    void Push(GLuint texture, bool text, Vertex v);
    void WalkWorld(GameObject& object, const UiFrame& parentFrame, float alpha, const Plane& plane);
    void Flush(const glm::mat4& transform);

    std::filesystem::path programDir_;
    Shader general_;  // picks text or image per quad; draws every run until the others exist
    Shader images_;   // without the atlas sample
    Shader text_;     // without the image sample
    uint64_t variantsBuilt_ = 0;  // of the two above, tried so far (one a frame)
    std::unique_ptr<GlHandle> vao_;
    std::unique_ptr<GlHandle> vbo_;
    size_t vboCapacity_ = 0;  // vertices
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<FontAtlas> font_;
    std::future<std::unique_ptr<FontAtlas>> fontBake_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Batch> runs_;       // Gather's, reused
    std::vector<size_t> runOf_;     // each batch's run
    std::vector<Extent> extents_;   // each batch's screen bounds
    std::vector<Vertex> gathered_;  // the vertices in run order
    std::vector<GlyphQuad> glyphs_;
    std::vector<std::string_view> lines_;
    std::string fitted_;    // an ellipsised line (lines_ may view it)
    bool clipped_ = false;  // the clip of the quads being emitted
    UiBox clip_;
    uint64_t frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace platform
