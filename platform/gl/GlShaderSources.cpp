// GLSL text of the flat-shaded look: one warm sun, soft ambient, fog towards the backdrop.
#include "platform/gl/GlShaderSources.h"

#include <epoxy/gl.h>

#include <string>

namespace platform {

// Supplies the GLSL text for two pairs of shaders: instanced meshes and a full-screen gradient.
// The mesh vertex stage places each instance and works out light, outline and fog per corner; the
// fragment stage blends the result towards a vertical fog gradient. Defining FLAT_OPAQUE ahead of
// the same mesh text gives a leaner pair. None of the texts has a version line, and GLSL wants
// that first, so the preamble must precede everything, the define included.
const char* GlShaderSources::Preamble() {
    // ES fragment shaders have no default float precision, and their default int precision is
    // lower than the vertex stage's. Setting both makes uMode, declared in both mesh stages, match
    // when the program links.
    return epoxy_is_desktop_gl() ? "#version 330 core\n"
                                 : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

// uMode takes the GlShadeMode values. uFog holds start distance, end distance and strength: with
// (10, 30, 0.5), a corner 20 away gets 0.5 * 0.5 = 0.25. The outline is absent while the cosine
// between normal and view is 0.6 or more, and reaches its full 0.85 at 0.25 or less. Turning the
// normal towards the camera also settles the sign a mirrored model flips. The shadow bias is
// multiplied by w, so the perspective divide leaves the same depth offset at every distance.
const char* const GlShaderSources::kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec3 aFaceNormal;
uniform mat4 uViewProjection;
uniform int uMode;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
// Four steps of a 24-bit depth buffer (window depth spans half of clip depth's −1..1).
const float kShadowDepthBias = 8.0 / 16777216.0;
out vec4 vColor;  // lit: the facet's light is already in it
out vec2 vUv;
out float vFog;
#ifndef FLAT_OPAQUE
out float vOutline;  // how far the outline colour replaces the lit one
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 toCamera = uCameraPosition - world.xyz;
    vec3 light = vec3(1.0);
    float outline = 0.0;
    if (uMode == 1 || uMode >= 3) {
        // Every vertex carries its face's normal, so the light is one value per facet: the low-poly look.
        // The cofactor of the model matrix turns normals as its inverse transpose would, up to sign.
        mat3 m = mat3(model);
        vec3 n = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aFaceNormal;
        n = dot(n, n) > 1e-24 ? normalize(n) : vec3(0.0, 1.0, 0.0);
        if (dot(n, toCamera) < 0.0) n = -n;
        if (uMode != 3) light = uAmbient + uSunColor * max(dot(n, uSunDirection), 0.0);
        // Facets seen edge-on form the silhouette: they darken into an outline.
        if (uMode >= 3) outline = 0.85 * smoothstep(0.4, 0.75, 1.0 - dot(n, normalize(toCamera)));
    }
    // The light is one value over a facet, so it scales the colour here once rather than at every pixel
    // (a texel times a lit colour is the same as a lit texel).
    vColor = aColor * iColor * vec4(light, 1.0);
#ifdef FLAT_OPAQUE
    // Untextured, a facet is one colour, so mixing in the outline is linear over it: done per corner,
    // it is the same as per pixel and saves every pixel a value to interpolate and a mix.
    vColor.rgb = mix(vColor.rgb, vec3(0.07, 0.05, 0.14), outline);
#else
    vOutline = outline;
#endif
    vUv = aUv;
    vFog = clamp((length(toCamera) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) * uFog.z;
    gl_Position = uViewProjection * world;
    // Blob shadows lie just above their ground: pulled a little towards the camera they win its depth
    // test without z-fighting far away.
    if (uMode == 2) gl_Position.z -= kShadowDepthBias * gl_Position.w;
}
)";

// FLAT_OPAQUE leaves out what opaque untextured meshes never use.
const char* const GlShaderSources::kMeshFragment = R"(
in vec4 vColor;
in vec2 vUv;
in float vFog;
#ifndef FLAT_OPAQUE
in float vOutline;
#endif
uniform vec3 uFogTop;
uniform vec3 uFogBottom;
uniform float uViewportHeight;
out vec4 fragColor;
#ifdef FLAT_OPAQUE
void main() {
    vec3 shaded = vColor.rgb;  // the outline is already in it
    float alpha = vColor.a;
#else
uniform sampler2D uTexture;
uniform int uMode;
uniform int uTextured;
void main() {
    if (uMode == 2) {
        // Blob shadow: dark in the middle, gone at the rim.
        float r = length(vUv * 2.0 - 1.0);
        float a = vColor.a * (1.0 - smoothstep(0.2, 1.0, r));
        fragColor = vec4(vColor.rgb, a);
        return;
    }
    // Most meshes carry no texture: their white texel would multiply by one at the price of a sample.
    vec4 c = uTextured != 0 ? vColor * texture(uTexture, vUv) : vColor;
    vec3 shaded = mix(c.rgb, vec3(0.07, 0.05, 0.14), vOutline);
    float alpha = c.a;
#endif
    vec3 fogColor = mix(uFogBottom, uFogTop, clamp(gl_FragCoord.y / uViewportHeight, 0.0, 1.0));
    fragColor = vec4(mix(shaded, fogColor, vFog), alpha);
}
)";

// The text is joined on the first call and kept in a static, so the returned pointer stays valid
// for later calls.
const char* GlShaderSources::FlatMeshVertex() {
    static const std::string text = std::string("#define FLAT_OPAQUE\n") + kMeshVertex;
    return text.c_str();
}

// Use it only with FlatMeshVertex: the general fragment text reads vOutline, which the flat vertex
// text never writes, and this one would drop the outline that the general vertex text hands over.
const char* GlShaderSources::FlatMeshFragment() {
    static const std::string text = std::string("#define FLAT_OPAQUE\n") + kMeshFragment;
    return text.c_str();
}

// A triangle over the whole screen made from the vertex number alone (no vertex data), at the far plane.
const char* const GlShaderSources::kBackdropVertex = R"(
void main() {
    vec2 corner = vec2(gl_VertexID == 2 ? 3.0 : -1.0, gl_VertexID == 1 ? 3.0 : -1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Pixel centres lie at half coordinates, hence the 0.5: at height 720 the bottom row gives 0 / 719
// = 0 and the top row 719 / 719 = 1. The inner max keeps a viewport one pixel high from dividing
// by zero.
const char* const GlShaderSources::kBackdropFragment = R"(
uniform vec3 uTop;
uniform vec3 uBottom;
uniform float uViewportHeight;
out vec4 fragColor;
void main() {
    float t = clamp((gl_FragCoord.y - 0.5) / max(uViewportHeight - 1.0, 1.0), 0.0, 1.0);
    fragColor = vec4(mix(uBottom, uTop, t), 1.0);
}
)";

}  // namespace platform
