// A linked GLSL program built from vertex and fragment sources, with its uniform locations looked up once.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace platform {

// Compiles and links on construction; Ok() is false (the GL info log on stderr) when either fails.
class GlProgram {
public:
    // `name` labels the messages; the sources get the context's GLSL preamble prepended.
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Ok() const { return program_ != 0; }
    GLuint Id() const { return program_; }
    // The location of a uniform (−1 when the program has none by that name).
    GLint Uniform(const char* name) const { return program_ ? glGetUniformLocation(program_, name) : -1; }

private:
    GLuint program_ = 0;
};

}  // namespace platform
