// A linked GLSL program built from vertex and fragment sources, with its uniform locations looked up once.
#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <string>

namespace platform {

// Compiles and links on construction; Ok() is false (the GL info log on stderr) when either fails.
// Given a folder, it keeps the driver's binary of the linked program there and, on a later start, loads
// that instead of compiling, when the driver, its version and the sources are still the same.
class GlProgram {
public:
    // `name` labels the messages and names the stored binary; the sources get the context's GLSL
    // preamble prepended. An empty `binaryDir` stores nothing.
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
              const std::filesystem::path& binaryDir = {});
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Ok() const { return program_ != 0; }
    GLuint Id() const { return program_; }
    // True when the program was loaded from the stored binary rather than compiled.
    bool FromStoredBinary() const { return fromStoredBinary_; }
    // The location of a uniform (−1 when the program has none by that name).
    GLint Uniform(const char* name) const { return program_ ? glGetUniformLocation(program_, name) : -1; }

private:
    bool Load(const std::string& name, const std::filesystem::path& file, uint64_t sourceHash);
    void Store(const std::filesystem::path& file, uint64_t sourceHash) const;

    GLuint program_ = 0;
    bool fromStoredBinary_ = false;
};

}  // namespace platform
