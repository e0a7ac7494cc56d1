#pragma once

// Source of the one program that emulates the fixed-function pipeline (and, in its sprite mode,
// draws screen-space quads).

extern const char* const FixedFunctionVertexShader;
extern const char* const FixedFunctionFragmentShader;

// Attribute locations.
enum : unsigned {
    AttrPosition = 0,
    AttrNormal = 1,
    AttrTexCoord = 2,
    AttrWorld0 = 3,  // 3 ... 6: rows of the world matrix
    AttrNormal0 = 7, // 7 ... 9: rows of the normal matrix
    AttrDiffuse = 10,
    AttrAmbient = 11,
    AttrColour = 12, // sprite vertex colour
    InstanceAttributes = 9,
    InstanceFloats = 36, // 9 vec4 per instance
};
