#include "platform/device/GlShaders.h"

// Lighting is per vertex, as the fixed-function pipeline lit: the lit colour is the material's
// ambient times the ambient light plus its diffuse times the light's diffuse and the cosine of
// the angle between the normal and the light, clamped, with the diffuse alpha. Normals are
// transformed by the inverse transpose of the world matrix and not normalised again. Without a
// normal in the vertex format only the ambient term remains; with lighting off the colour is white.
//
// The back buffer and textures keep their top row first, so clip-space y is mirrored here.
const char* const FixedFunctionVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
layout(location = 7) in vec4 aNormal0;
layout(location = 8) in vec4 aNormal1;
layout(location = 9) in vec4 aNormal2;
layout(location = 10) in vec4 aDiffuse;
layout(location = 11) in vec4 aAmbient;
layout(location = 12) in vec4 aColour;

uniform int uSprite;
uniform vec2 uTargetSize;
uniform mat4 uView;
uniform mat4 uViewProj;
uniform int uLighting;
uniform int uHasNormal;
uniform vec3 uLightDirection;
uniform vec4 uLightDiffuse;
uniform vec4 uLightAmbient;
uniform vec4 uGlobalAmbient;
uniform int uPoints;
uniform int uPointScale;
uniform float uPointSize;
uniform float uPointMin;
uniform float uPointMax;
uniform vec3 uPointABC;

out vec4 vColour;
out vec2 vTexCoord;

void main()
{
    if (uSprite != 0) {
        gl_Position = vec4(aPosition.x / uTargetSize.x * 2.0 - 1.0, aPosition.y / uTargetSize.y * 2.0 - 1.0, 0.0, 1.0);
        vColour = aColour;
        vTexCoord = aTexCoord;
        gl_PointSize = 1.0;
        return;
    }
    vec4 world = aPosition.x * aWorld0 + aPosition.y * aWorld1 + aPosition.z * aWorld2 + aWorld3;
    vec4 clip = uViewProj * world;
    gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);
    vTexCoord = aTexCoord;

    if (uLighting != 0) {
        vec3 n = vec3(0.0);
        if (uHasNormal != 0)
            n = aNormal.x * aNormal0.xyz + aNormal.y * aNormal1.xyz + aNormal.z * aNormal2.xyz;
        float cosine = max(dot(n, -uLightDirection), 0.0);
        vec3 c = aAmbient.rgb * (uGlobalAmbient.rgb + uLightAmbient.rgb) + aDiffuse.rgb * uLightDiffuse.rgb * cosine;
        vColour = clamp(vec4(c, aDiffuse.a), 0.0, 1.0);
    } else {
        vColour = vec4(1.0);
    }

    float size = uPointSize;
    if (uPoints != 0 && uPointScale != 0) {
        float d = length((uView * world).xyz);
        size = uTargetSize.y * uPointSize * sqrt(1.0 / (uPointABC.x + uPointABC.y * d + uPointABC.z * d * d));
    }
    gl_PointSize = clamp(size, uPointMin, uPointMax);
}
)";

// Texture stage 0: colour = texture x lit colour; alpha = the texture's (or, for sprites and a
// stage set to modulate, texture x lit alpha). Without a texture the lit colour passes through.
const char* const FixedFunctionFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;

uniform int uTextured;
uniform int uTextureOpaque;
uniform int uAlphaModulate;
uniform int uPointSprite;
uniform sampler2D uTexture;

out vec4 fragColour;

void main()
{
    vec4 c = vColour;
    if (uTextured != 0) {
        vec4 t = texture(uTexture, uPointSprite != 0 ? gl_PointCoord : vTexCoord);
        if (uTextureOpaque != 0)
            t.a = 1.0;
        c.rgb *= t.rgb;
        c.a = uAlphaModulate != 0 ? c.a * t.a : t.a;
    }
    fragColour = c;
}
)";
