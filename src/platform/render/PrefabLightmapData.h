#pragma once
// Baked lightmaps carried by a template: instances made at run time get the
// lightmaps that were baked for their renderers. At creation the template's
// lightmaps join the scene's lightmap list (those already in it are shared, compared
// by texture) and each listed renderer is pointed at its entry and its place in it.

#include <vector>

#include "platform/Component.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderScene.h"

namespace Nabtopia::Platform {

struct RendererInfo {
    Ref<Renderer> renderer;
    int lightmapIndex = 0;          // into m_Lightmaps
    Vector4 lightmapOffsetScale{1, 1, 0, 0};

    static void Describe(Fields<RendererInfo>& f) {
        f.Field("renderer", &RendererInfo::renderer)
            .Field("lightmapIndex", &RendererInfo::lightmapIndex)
            .Field("lightmapOffsetScale", &RendererInfo::lightmapOffsetScale);
    }
};

class PrefabLightmapData : public Component {
    NAB_COMPONENT(PrefabLightmapData)
public:
    std::vector<RendererInfo> m_RendererInfo;
    std::vector<TexturePtr> m_Lightmaps;
    bool found = false;
    int addedCount = 0;
    std::vector<int> indexMap;

    static void Describe(Fields<PrefabLightmapData>& f) {
        f.Field("m_RendererInfo", &PrefabLightmapData::m_RendererInfo)
            .Field("m_Lightmaps", &PrefabLightmapData::m_Lightmaps)
            .Field("found", &PrefabLightmapData::found)
            .Field("addedCount", &PrefabLightmapData::addedCount)
            .Field("indexMap", &PrefabLightmapData::indexMap);
    }

    void Awake() override;
    // Merges the lightmaps into `sceneList` and points the renderers at them.
    void MergeInto(std::vector<LightmapData>& sceneList);

    // Each entry's renderer gets lightmap index indexMap[entry.lightmapIndex] and the
    // entry's scale and offset. Entries whose renderer is gone or whose index has no
    // mapping are skipped (logged), so a damaged template cannot break loading.
    static void ApplyRendererInfo(const std::vector<RendererInfo>& infos, const std::vector<int>& indexMap);
};

}  // namespace Nabtopia::Platform
