#pragma once
// Mesh drawing: MeshFilter holds the mesh, MeshRenderer the materials (one per
// submesh, the last repeating) and the renderer's lightmap entry. sharedMaterial()
// is the material the renderer shares with others; material() gives the renderer a
// copy of its own on first use, so changes to it touch this renderer only.

#include <vector>

#include "platform/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderAssets.h"

namespace Nabtopia::Platform {

class MeshFilter : public Component {
    NAB_COMPONENT(MeshFilter)
public:
    MeshPtr mesh;
    static void Describe(Fields<MeshFilter>& f) { f.Field("mesh", &MeshFilter::mesh); }
    const MeshPtr& sharedMesh() const { return mesh; }
};

class Renderer : public Component {
    NAB_COMPONENT(Renderer)
public:
    std::vector<MaterialPtr> materials;  // shared
    bool castShadows = true;
    bool receiveShadows = true;
    // Index into the scene's lightmap list (-1: none) and where in it the renderer's
    // uv2 square lies: (scale x, scale y, offset x, offset y).
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};

    static void Describe(Fields<Renderer>& f) { DescribeRenderer(f); }
    template <class T>
    static void DescribeRenderer(Fields<T>& f) {
        f.Field("materials", &Renderer::materials)
            .Field("castShadows", &Renderer::castShadows)
            .Field("receiveShadows", &Renderer::receiveShadows)
            .Field("lightmapIndex", &Renderer::lightmapIndex)
            .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset);
    }

    Material* sharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }
    void SetSharedMaterial(MaterialPtr m);
    // This renderer's own copy of material 0 (made on first call).
    Material* material();
    // Own copies of every material.
    const std::vector<MaterialPtr>& InstanceMaterials();
    bool hasInstancedMaterials() const { return instanced_; }

    // World-space box of what is drawn; empty when there is nothing.
    virtual bool GetWorldBounds(Bounds& out) const = 0;
    virtual Mesh* drawnMesh() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool instanced_ = false;
};

class MeshRenderer : public Renderer {
    NAB_COMPONENT(MeshRenderer)
public:
    static void Describe(Fields<MeshRenderer>& f) { DescribeRenderer(f); }
    bool GetWorldBounds(Bounds& out) const override;
    Mesh* drawnMesh() const override;
};

}  // namespace Nabtopia::Platform
