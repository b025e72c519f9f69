/*
 * Joins the renderer to a scene as both system and service.
 */
#include "Renderer.h"

#include "core/Scene.h"

namespace lj {

void Renderer::Attach(Scene& ioScene) {
    ioScene.AddSystem(*this);
    ioScene.SetService<Renderer>(this);
}

} // namespace lj
