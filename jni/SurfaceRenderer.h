#pragma once

namespace tallydoo::jni {

// Draws with the GLES2 renderer only while the host has a GLES2 context
// current on the calling thread; without one the engine's null renderer stays
// and frames simply draw nothing.
// Call when the surface is made (or made again); true when drawing is on.
bool attachRendererIfContext();
// The surface came back: true when a renderer was already drawing and has
// rebuilt its graphics objects for the new context.
bool rebuildRendererForNewContext();

} // namespace tallydoo::jni
