// An offscreen SDL window with a current OpenGL 3.3 core context, for the renderer's tests.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace kxgl {

// Opens a hidden 3.3 core (or ES 3.0) context on SDL's offscreen driver (no display needed); Ok() false says why.
class GlTestContext {
public:
    enum class Api { Core33, Es30 };
    explicit GlTestContext(int width = 540, int height = 960, Api api = Api::Core33) {
        // SDL picks its video driver during SDL_Init, so this must come first; the final 1
        // replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        initialised_ = true;
        const bool es = api == Api::Es30;
        // SDL reads these attributes when it creates the window and context, so they are set
        // before both: Core33 asks for version 3.3, Es30 for 3.0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("kombrix-gl-test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error_ = SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error_ = SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window_, context_);
    }
    // Releases in reverse order of creation. Each guard covers a constructor that returned early,
    // and SDL counts subsystem starts, so this quit balances only this object's own SDL_Init.
    ~GlTestContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    // The context is created last, so a non-null one means that SDL_Init and the window succeeded
    // too.
    bool Ok() const { return context_ != nullptr; }
    const std::string& Error() const { return error_; }
    void Swap() {
        if (window_) SDL_GL_SwapWindow(window_);
    }

private:
    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // A copy, because later SDL calls can overwrite the buffer behind SDL_GetError.
    std::string error_;
};

}  // namespace kxgl
