// The GLSL sources of the 3D renderer, written for 330 core and portable to ES 3.00 by the preamble alone.
#pragma once

namespace platform {

// Shader texts; only the preamble differs between desktop GL 3.3 core and GLES 3.
struct GlShaderSources {
    // The version line (and default precision) for the current context: desktop or ES.
    static const char* Preamble();
    // Instanced meshes, sprites, particles and blob shadows (per-instance model matrix and colour).
    static const char* const kMeshVertex;
    static const char* const kMeshFragment;
    // The mesh fragment shader for opaque untextured meshes alone (no sample, no blob shadow): a software
    // rasteriser runs every branch of a shader for every pixel, taken or not. Pairs with FlatMeshVertex.
    static const char* FlatMeshFragment();
    // The mesh vertex shader for those meshes: the outline goes into the corner colour, not a varying.
    static const char* FlatMeshVertex();
    // The backdrop gradient over the whole screen: bottom colour on the bottom row, top colour on the top.
    static const char* const kBackdropVertex;
    static const char* const kBackdropFragment;
};

// Vertex attribute slots shared by the mesh program and the vertex arrays built for it.
struct GlAttrib {
    static constexpr unsigned kPosition = 0;
    static constexpr unsigned kColor = 1;
    static constexpr unsigned kUv = 2;
    static constexpr unsigned kModel0 = 3;  // four columns: 3..6
    static constexpr unsigned kInstanceColor = 7;
    static constexpr unsigned kFaceNormal = 8;  // the normal of the vertex's triangle, in the mesh's space
};

// What the mesh fragment shader does with a fragment (the uMode uniform).
enum class GlShadeMode : int { Unlit = 0, Lit = 1, BlobShadow = 2, UnlitOutlined = 3, LitOutlined = 4 };

}  // namespace platform
