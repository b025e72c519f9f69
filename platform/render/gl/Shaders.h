#pragma once

namespace lj::shaders {

// GLSL ES 3.00 sources of the renderer's programs.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kPictureVertex;
extern const char* const kPictureFragment;
extern const char* const kParticleVertex;
extern const char* const kRibbonVertex;
extern const char* const kEffectFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

} // namespace lj::shaders
