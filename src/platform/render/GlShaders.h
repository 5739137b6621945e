/*
 * Holds the GLSL text for three programs: lit or unlit meshes, the depth-only shadow pass and the
 * sky. Each vertex source pairs with the fragment source of the same name, and their in and out
 * variables must match by name and type or linking fails. The strings have no #version line, so
 * one has to be put in front, together with the defines that pick a variant of the mesh fragment
 * stage: CUTOUT, UNLIT, TRANSPARENT and EMISSION. Uniform names are looked up as text, so a rename
 * here must be repeated wherever they are set.
 */
#pragma once
// GLSL 330 sources of the renderer's programs.

namespace Nabtopia::Platform::GlShaders {

// The attribute locations 0 to 3 must match the vertex array layout. Each ST vector holds a scale
// in xy and an offset in zw: (2, 2, 0.5, 0) takes the UV (0.25, 0.5) to (1, 1). The cast to mat3
// drops any translation from uNormalMat, and the normal leaves here without unit length because
// the fragment stage normalises it after interpolation.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec2 aUV2;
uniform mat4 uModel;
uniform mat4 uNormalMat;
uniform mat4 uViewProj;
uniform vec4 uMainST;
uniform vec4 uLightmapST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec2 vUV2;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uNormalMat) * aNormal;
    vUV = aUV * uMainST.xy + uMainST.zw;
    vUV2 = aUV2 * uLightmapST.xy + uLightmapST.zw;
    gl_Position = uViewProj * w;
}
)";

// Arrays hold four entries, so uPointCount and uProjectorCount must not exceed 4. Points outside
// the shadow map count as lit. Point light fades with the square of the remaining range: at half
// range it is 0.5 * 0.5 = 0.25. A projector with softness 0.4 is full up to radius 0.6; at 0.8 the
// edge is 0.5, which the smoothing step keeps at 0.5. Overlapping blobs combine by coverage, so
// two of 0.5 give 0.75, never above 1. UNLIT returns before all lighting, but after the CUTOUT
// discard.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vUV2;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uCameraPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uHasDirLight;
uniform vec3 uLightDir;      // direction the light travels
uniform vec3 uLightColor;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform int uShadowOn;       // 0 none, 1 hard, 2 soft
uniform float uShadowStrength;
uniform float uShadowBias;
uniform float uShadowTexel;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
uniform int uHasLightmap;
uniform sampler2D uLightmap;
uniform int uProjectorCount;
uniform mat4 uProjector[4];
uniform vec4 uProjectorParams[4];  // size, aspect, near, far
uniform vec4 uProjectorColor[4];
uniform vec4 uProjectorExtra[4];   // softness, forward xyz
uniform vec4 uEmissionColor;
uniform float uEmissionLM;
uniform float uCutoff;

float ShadowTap(vec3 p, vec2 offset) {
    // Hardware comparison with linear filtering: each tap is a 2 x 2 PCF.
    return texture(uShadowMap, vec3(p.xy + offset * uShadowTexel, p.z - uShadowBias));
}

float Shadow() {
    if (uShadowOn == 0) return 1.0;
    vec4 s = uShadowMatrix * vec4(vWorld, 1.0);
    vec3 p = s.xyz / s.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = uShadowOn == 1 ? ShadowTap(p, vec2(0.0))
                               : 0.25 * (ShadowTap(p, vec2(-0.5, -0.5)) + ShadowTap(p, vec2(1.5, -0.5)) +
                                         ShadowTap(p, vec2(-0.5, 1.5)) + ShadowTap(p, vec2(1.5, 1.5)));
    return mix(1.0, lit, uShadowStrength);
}

float Projectors(vec3 n, out vec3 tint) {
    float total = 0.0;
    tint = vec3(0.0);
    for (int i = 0; i < uProjectorCount; ++i) {
        vec3 p = (uProjector[i] * vec4(vWorld, 1.0)).xyz;
        vec4 prm = uProjectorParams[i];
        if (p.z < prm.z || p.z > prm.w) continue;
        float size = max(prm.x, 1e-4);
        float r = length(vec2(p.x / (size * max(prm.y, 1e-4)), p.y / size));
        float soft = clamp(uProjectorExtra[i].x, 0.0, 1.0);
        float inner = 1.0 - soft;
        float edge = r <= inner ? 1.0 : 1.0 - clamp((r - inner) / max(1.0 - inner, 1e-4), 0.0, 1.0);
        edge = edge * edge * (3.0 - 2.0 * edge);
        float facing = clamp(-dot(n, uProjectorExtra[i].yzw) * 4.0, 0.0, 1.0);
        float fade = 1.0 - clamp((p.z - prm.z) / max(prm.w - prm.z, 1e-4), 0.0, 1.0) * 0.5;
        float s = clamp(uProjectorColor[i].a * edge * facing * fade, 0.0, 1.0);
        tint += uProjectorColor[i].rgb * s;
        total = 1.0 - (1.0 - total) * (1.0 - s);
    }
    if (total > 0.0) tint /= max(total, 1e-4);
    return total;
}

void main() {
    vec4 tex = texture(uMainTex, vUV);
    vec4 albedo = uColor * tex;
#ifdef CUTOUT
    // Only this program discards, so the other opaques keep their early depth test.
    if (albedo.a < uCutoff) discard;
    albedo.a = 1.0;
#endif
#ifdef UNLIT
    fragColor = albedo;
    return;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
#ifdef TRANSPARENT
    float shadow = 1.0;  // glass takes neither shadows nor blobs: it would only darken the view
#else
    float shadow = Shadow();
#endif
    vec3 direct = vec3(0.0);
    vec3 points = vec3(0.0);
    vec3 spec = vec3(0.0);
    if (uHasDirLight != 0) {
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        direct = uLightColor * ndl * shadow;
        vec3 h = normalize(l + v);
        spec = uLightColor * pow(max(dot(n, h), 0.0), 48.0) * 0.18 * shadow * step(0.001, ndl);
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorld;
        float dist = length(d);
        float att = clamp(1.0 - dist / max(uPointPosRange[i].w, 1e-4), 0.0, 1.0);
        points += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * att * att;
    }
    // A baked lightmap holds the ambient and the directional light of its renderer.
    vec3 diffuseLight = uHasLightmap != 0 ? texture(uLightmap, vUV2).rgb + points : ambient + direct + points;
    if (uHasLightmap != 0) spec = vec3(0.0);  // baked lights leave no highlight
    vec3 color = albedo.rgb * diffuseLight + spec;
    float alpha = albedo.a;
#ifdef TRANSPARENT
    float rim = pow(1.0 - abs(dot(n, v)), 3.0);
    color += vec3(rim * 0.35) + spec * 2.0;
    alpha = clamp(alpha + rim * 0.4 + length(spec), 0.0, 1.0);
#endif
#ifdef EMISSION
    color += tex.rgb * uEmissionColor.rgb * uEmissionLM;
#endif
#ifndef TRANSPARENT
    vec3 tint;
    float p = Projectors(n, tint);
    color = mix(color, color * tint, p);
#endif
    fragColor = vec4(color, alpha);
#endif
}
)";

// Only position is read, from the same location 0 as in the mesh program, so the same vertex
// arrays serve both. Here uViewProj is the light's matrix, and it has to agree with the
// uShadowMatrix used for sampling.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// Empty on purpose: the depth write happens without any shader output, and the pass has no colour
// to produce.
inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// Draws one triangle from gl_VertexID alone, without vertex buffers. Vertices 0, 1 and 2 land on
// (-1, -1), (3, -1) and (-1, 3), which covers the whole screen. With z equal to w the depth is
// 1.0, the far plane, so against a depth buffer cleared to 1.0 a strict less-than test would
// reject it.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns each pixel into a view direction by unprojecting its far-plane point, then reads a
// latitude-longitude picture: direction (1, 0, 0) gives the UV (0.5, 0.5) before rotation,
// straight up gives v = 1. Each missing texture falls back to the gradient on its own, so uBlend
// can also fade between gradient and picture. The square root moves colours away from the horizon
// fast: d.y = 0.25 is already halfway to uTop.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform int uHasTexA;
uniform int uHasTexB;
uniform sampler2D uTexA;
uniform sampler2D uTexB;
uniform float uBlend;
uniform float uExposure;
uniform float uRotation;  // radians
const float PI = 3.14159265;
vec3 Gradient(vec3 d) {
    float t = d.y;
    return t >= 0.0 ? mix(uHorizon, uTop, sqrt(t)) : mix(uHorizon, uGround, sqrt(-t));
}
void main() {
    vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(w.xyz / w.w - uCameraPos);
    vec2 uv = vec2(atan(d.z, d.x) / (2.0 * PI) + 0.5 + uRotation / (2.0 * PI), asin(clamp(d.y, -1.0, 1.0)) / PI + 0.5);
    vec3 g = Gradient(d);
    vec3 a = uHasTexA != 0 ? texture(uTexA, uv).rgb * uExposure : g;
    vec3 b = uHasTexB != 0 ? texture(uTexB, uv).rgb * uExposure : g;
    fragColor = vec4(mix(a, b, uBlend), 1.0);
}
)";

}  // namespace Nabtopia::Platform::GlShaders
