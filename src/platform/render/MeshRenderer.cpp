/*
 * Connects renderers to the scene's draw list and decides when their materials stop being shared.
 * Enabling adds the renderer to the engine's RenderScene and disabling removes it. The mesh comes
 * from the MeshFilter on the same object, looked up at each call.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/GameObject.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderScene.h"

namespace Nabtopia::Platform {

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials[0] = std::move(m);
    // Clearing the flag makes the next material() call copy the new material instead of editing
    // the shared one.
    instanced_ = false;
}

const std::vector<MaterialPtr>& Renderer::InstanceMaterials() {
    if (!instanced_) {
        for (auto& m : materials)
            if (m) m = std::make_shared<Material>(*m);
        instanced_ = true;
    }
    return materials;
}

Material* Renderer::material() {
    if (materials.empty()) {
        materials.push_back(std::make_shared<Material>());
        instanced_ = true;
    }
    InstanceMaterials();
    // An empty slot 0 survives InstanceMaterials, so it is filled here to keep the result
    // non-null.
    if (!materials[0]) materials[0] = std::make_shared<Material>();
    return materials[0].get();
}

void Renderer::OnEnable() {
    if (auto* s = RenderScene::Of(gameObject().engine())) s->Add(this);
}

void Renderer::OnDisable() {
    if (auto* s = RenderScene::Of(gameObject().engine())) s->Remove(this);
}

Mesh* MeshRenderer::drawnMesh() const {
    auto* f = gameObject().GetComponent<MeshFilter>();
    return f ? f->mesh.get() : nullptr;
}

bool MeshRenderer::GetWorldBounds(Bounds& out) const {
    Mesh* m = drawnMesh();
    if (!m || m->vertices.empty()) return false;
    out = m->bounds().Transformed(transform().localToWorldMatrix());
    return true;
}

}  // namespace Nabtopia::Platform
