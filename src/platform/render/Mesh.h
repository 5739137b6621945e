#pragma once
// Triangle meshes: procedural primitives and glTF files. Vertices carry a second uv
// set for baked lightmaps (the first set when a file has none).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/GpuResource.h"

namespace Nabtopia::Platform {

class MeshError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Vector2 uv2;
};

struct Bounds {
    Vector3 min{};
    Vector3 max{};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    // The axis-aligned box around this one after a transform.
    Bounds Transformed(const Matrix4x4& m) const;
};

class Mesh {
public:
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    // Empty means one submesh over all indices.
    std::vector<SubMesh> subMeshes;

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int i) const;
    const Bounds& bounds() const { return bounds_; }
    // Call after changing vertices or indices: bounds and the GPU copy follow.
    void RecalculateBounds();
    void MarkChanged() { RecalculateBounds(); ++version_; }
    uint64_t version() const { return version_; }
    GpuHandle& gpu() const { return gpu_; }

    // Primitives centred on the origin, in metres, y up; uv2 = uv.
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::One());
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // The part of that sphere facing -z, `width` degrees of longitude by `height` of
    // latitude, with uv stretched over it (u along +x, v along +y): a picture laid on a
    // ball, as a face on a round head.
    static std::shared_ptr<Mesh> SpherePatch(float radius = 0.5f, float width = 90.0f, float height = 90.0f, int segments = 16,
                                             int rings = 16);
    // Along y, total height including the caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int ringsPerCap = 8);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> RoundedBox(const Vector3& size = Vector3::One(), float radius = 0.1f, int cornerSegments = 4);
    // In the xz plane: `radius` to the tube's centre line.
    static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tube = 0.15f, int segments = 32, int sides = 16);
    // A square in the xy plane facing -z (towards a camera looking down +z).
    static std::shared_ptr<Mesh> Quad(float size = 1.0f);
    // A square in the xz plane facing up.
    static std::shared_ptr<Mesh> Plane(float size = 10.0f);

    // Every triangle primitive of the file's default scene, with node transforms
    // applied, one submesh per glTF material slot in file order. Throws MeshError.
    static std::shared_ptr<Mesh> LoadGltf(const std::filesystem::path& path);

private:
    Bounds bounds_;
    uint64_t version_ = 1;
    mutable GpuHandle gpu_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace Nabtopia::Platform
