// GLSL text of the flat-shaded look: one warm sun, soft ambient, fog towards the backdrop.
#include "platform/gl/GlShaderSources.h"

#include <epoxy/gl.h>

namespace platform {

const char* GlShaderSources::Preamble() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n"
                                 : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

const char* const GlShaderSources::kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform int uMode;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor * iColor;
    vUv = aUv;
    // The backdrop's triangle is given in clip space, at the far plane.
    gl_Position = uMode == 3 ? vec4(aPosition.xy, 1.0, 1.0) : uViewProjection * world;
}
)";

const char* const GlShaderSources::kMeshFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform int uMode;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
uniform vec3 uFogTop;
uniform vec3 uFogBottom;
uniform float uViewportHeight;
out vec4 fragColor;
void main() {
    if (uMode == 3) {
        // The gradient behind the scene, drawn in the opaque pass's own state so no state changes for it.
        float t = clamp((gl_FragCoord.y - 0.5) / max(uViewportHeight - 1.0, 1.0), 0.0, 1.0);
        fragColor = vec4(mix(uFogBottom, uFogTop, t), 1.0);
        return;
    }
    if (uMode == 2) {
        // Blob shadow: dark in the middle, gone at the rim.
        float r = length(vUv * 2.0 - 1.0);
        float a = vColor.a * (1.0 - smoothstep(0.2, 1.0, r));
        fragColor = vec4(vColor.rgb, a);
        return;
    }
    vec4 c = vColor * texture(uTexture, vUv);
    vec3 rgb = c.rgb;
    vec3 toCamera = uCameraPosition - vWorld;
    if (uMode == 1) {
        // One normal per face from the screen-space slope of the position: the low-poly facets.
        vec3 n = cross(dFdx(vWorld), dFdy(vWorld));
        n = dot(n, n) > 1e-24 ? normalize(n) : vec3(0.0, 1.0, 0.0);
        if (dot(n, toCamera) < 0.0) n = -n;
        float diffuse = max(dot(n, uSunDirection), 0.0);
        rgb *= uAmbient + uSunColor * diffuse;
    }
    float fog = clamp((length(toCamera) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) * uFog.z;
    vec3 fogColor = mix(uFogBottom, uFogTop, clamp(gl_FragCoord.y / uViewportHeight, 0.0, 1.0));
    fragColor = vec4(mix(rgb, fogColor, fog), c.a);
}
)";

}  // namespace platform
