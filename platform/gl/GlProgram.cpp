// Shader compilation and linking with the driver's log passed on to stderr, and the stored program binaries.
#include "platform/gl/GlProgram.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/gl/GlShaderSources.h"
#include "platform/gl/ProgramBinaryFile.h"
#include "platform/os/Paths.h"

namespace platform {

namespace {

// Gets one linked GL program from two shader sources, by the cheaper route when there is one. The
// constructor first asks Load for a stored binary; if that yields nothing, it compiles both
// stages, links them and hands the result to Store for a later start. The driver identity and
// source hash written by Store are what Load checks against, so both must be computed alike on
// each side. A failed build leaves program_ at 0, which Ok() reports. A current GL context is
// needed throughout.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null, so a length of 1 is still an empty log, while a 5-character
    // log reports 6.
    if (length <= 1) return {};
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// The caller owns the returned shader; on failure it is deleted here and 0 comes back, so there is
// nothing to release.
GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the strings in this order, so whatever GLSL requires at the very top must come from
    // the preamble.
    const char* parts[2] = {GlShaderSources::Preamble(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::fprintf(stderr, "kombrix: the %s %s shader does not compile: %s\n", name.c_str(),
                     stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

const char* GlString(GLenum which) {
    const auto* text = reinterpret_cast<const char*>(glGetString(which));
    // glGetString returns null on an error, and building a std::string from null is undefined.
    return text ? text : "";
}

// Who made a binary: a binary is only good for the same driver at the same version.
std::string DriverIdentity() {
    return std::string(GlString(GL_VENDOR)) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION);
}

// The page's WebGL has no program binaries; elsewhere the driver says whether it has any format.
bool DriverStoresBinaries() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    // Epoxy gives versions as major times 10 plus minor: ES 2.0 is 20 and needs the extension, as
    // does desktop 3.3 (33, below 41).
    if (!epoxy_is_desktop_gl() && epoxy_gl_version() < 30 && !epoxy_has_gl_extension("GL_OES_get_program_binary"))
        return false;
    if (epoxy_is_desktop_gl() && epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary"))
        return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver may offer the calls yet list no format, and then nothing could be saved.
    return formats > 0;
#endif
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                     const std::filesystem::path& binaryDir) {
    const bool stored = !binaryDir.empty() && DriverStoresBinaries();
    const std::filesystem::path file = stored ? binaryDir / (name + ".program") : std::filesystem::path();
    // The preamble is hashed too, so changing it alone also makes a stored binary stale.
    const uint64_t sourceHash =
        stored ? ProgramBinaryFile::SourceHash({GlShaderSources::Preamble(), vertexSource, fragmentSource}) : 0;
    if (stored && Load(name, file, sourceHash)) return;

    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // The fragment stage is tried only after the vertex stage succeeds, so a failure leaves at
    // most vs to delete.
    const GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint takes effect at the next link, so it has to be set before glLinkProgram.
    if (stored) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program,
    // whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::fprintf(stderr, "kombrix: the %s shader program does not link: %s\n", name.c_str(),
                     InfoLog(program, true).c_str());
        glDeleteProgram(program);
        return;
    }
    // Must be set before Store, which reads the binary from program_.
    program_ = program;
    if (stored) Store(file, sourceHash);
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// On false the members are untouched, and the constructor goes on to compile.
bool GlProgram::Load(const std::string& name, const std::filesystem::path& file, uint64_t sourceHash) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;  // none stored yet: the normal first start
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    uint32_t format = 0;
    std::vector<uint8_t> binary;
    std::string why;
    if (!ProgramBinaryFile::Decode(bytes, DriverIdentity(), sourceHash, format, binary, why)) {
        std::fprintf(stderr, "kombrix: the stored %s shader program %s is %s; building it again\n", name.c_str(),
                     file.c_str(), why.c_str());
        return false;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, binary.data(), static_cast<GLsizei>(binary.size()));
    // glProgramBinary sets the link status as a link would, and a driver may refuse a binary even
    // when its identity matches.
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::fprintf(stderr, "kombrix: the driver refuses the stored %s shader program %s; building it again\n",
                     name.c_str(), file.c_str());
        glDeleteProgram(program);
        // Each glGetError call returns and clears one flag, so it is repeated until none remain.
        while (glGetError() != GL_NO_ERROR) {
        }  // the refusal's own error, not one of the frame's
        return false;
    }
    program_ = program;
    fromStoredBinary_ = true;
    return true;
}

void GlProgram::Store(const std::filesystem::path& file, uint64_t sourceHash) const {
    GLint length = 0;
    glGetProgramiv(program_, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;  // the driver keeps none for this program
    std::vector<uint8_t> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program_, length, &written, &format, binary.data());
    if (written <= 0) return;
    // The driver may write fewer bytes than it announced; the unused tail must not be encoded.
    binary.resize(static_cast<size_t>(written));
    const std::vector<uint8_t> bytes = ProgramBinaryFile::Encode(DriverIdentity(), sourceHash, format, binary);
    // Written beside the file and renamed over it, so a start never reads half a file.
    const std::filesystem::path part = file.string() + ".part" + std::to_string(getpid());
    bool ok = Paths::CreateDirectories(file.parent_path());
    if (ok) {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late write error, such as a full disk, shows in the
        // stream state tested next.
        out.close();
        ok = static_cast<bool>(out);
    }
    std::error_code error;
    // The part file lies in the same folder, so the rename stays within one file system, and the
    // process id in its name keeps two running copies apart.
    if (ok) std::filesystem::rename(part, file, error);
    if (!ok || error) {
        // Reusing error is fine, since its value has already been tested; this overload reports
        // failure there instead of throwing.
        std::filesystem::remove(part, error);
        // Once per process: a folder that cannot be written refuses every program alike.
        static bool said = false;
        if (!said)
            std::fprintf(stderr, "kombrix: cannot store the shader programs in %s; they are compiled again next start\n",
                         file.parent_path().c_str());
        said = true;
    }
}

}  // namespace platform
