/*
 * Merges a prefab's baked lightmaps into the scene list and rewrites its renderers' indices to
 * match. Awake passes the scene's list to MergeInto, which fills indexMap (prefab index to scene
 * index) and hands it to ApplyRendererInfo. Existing entries keep their positions, so indices held
 * by other renderers stay valid.
 */
#include "platform/render/PrefabLightmapData.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace Nabtopia::Platform {

void PrefabLightmapData::Awake() {
    RenderScene* scene = RenderScene::Of(gameObject().engine());
    if (!scene) return;
    MergeInto(scene->lightmaps);
}

void PrefabLightmapData::MergeInto(std::vector<LightmapData>& sceneList) {
    if (m_RendererInfo.empty()) return;
    // Matching runs against this snapshot, so L stays the fixed base for numbering the additions.
    const std::vector<LightmapData> current = sceneList;
    const int L = static_cast<int>(current.size());
    indexMap.assign(m_Lightmaps.size(), 0);
    // Additions are numbered from this merge on: a copy of a live instance carries the
    // count of its original, which says nothing about the list it joins now.
    addedCount = 0;
    std::vector<LightmapData> additions;
    for (size_t i = 0; i < m_Lightmaps.size(); ++i) {
        found = false;
        for (int j = 0; j < L; ++j) {
            if (current[j].lightmapColor == m_Lightmaps[i]) {
                indexMap[i] = j;
                found = true;
            }
        }
        if (!found) {
            // With a scene list of A, B and m_Lightmaps of B, C, indexMap becomes 1, 2 and the
            // merged list A, B, C. An entry with lightmapIndex 1 then gives its renderer index 2.
            indexMap[i] = L + addedCount;
            additions.push_back(LightmapData{m_Lightmaps[i]});
            ++addedCount;
        }
    }
    std::vector<LightmapData> merged = current;
    merged.insert(merged.end(), additions.begin(), additions.end());
    ApplyRendererInfo(m_RendererInfo, indexMap);
    sceneList = std::move(merged);
}

void PrefabLightmapData::ApplyRendererInfo(const std::vector<RendererInfo>& infos, const std::vector<int>& indexMap) {
    for (const RendererInfo& info : infos) {
        Renderer* r = info.renderer.get();
        if (!r) {
            Log::Warning("lightmap data: an entry names no renderer; skipped");
            continue;
        }
        if (info.lightmapIndex < 0 || info.lightmapIndex >= static_cast<int>(indexMap.size())) {
            Log::Warning("lightmap data: renderer \"", r->gameObject().Path(), "\" uses lightmap ", info.lightmapIndex,
                         " of ", indexMap.size(), "; skipped");
            continue;
        }
        r->lightmapIndex = indexMap[info.lightmapIndex];
        r->lightmapScaleOffset = info.lightmapOffsetScale;
    }
}

}  // namespace Nabtopia::Platform
