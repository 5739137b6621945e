/*
 * Builds triangle meshes, either from shape parameters or from glTF files. The shape builders lay
 * out vertices with normals and uvs, add indices without caring about winding, and end in Finish,
 * which turns the triangles to match the normals. LoadGltf walks the node tree with a GltfBuilder,
 * which bakes each node's transform into its vertices and groups triangles by material. The result
 * is then mirrored into left-handed space, with one submesh per group. File data is read through
 * View, which checks ranges first, and bad input ends in a MeshError.
 */
#include "platform/render/Mesh.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace Nabtopia::Platform {

// Takes all eight corners through the matrix, since after a rotation any of them may be the
// extreme. The result encloses the turned box and can be larger than it: a cube from -1 to 1
// turned 45 degrees about y spans about -1.414 to 1.414 in x and z.
Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: i = 5 (binary 101) takes max.x, min.y and max.z.
        Vector3 p{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
        Vector3 w = m.MultiplyPoint3x4(p);
        // The first corner replaces the default bounds; merging with them could pull in a point
        // that is not part of the box.
        out.min = first ? w : Vector3::Min(out.min, w);
        out.max = first ? w : Vector3::Max(out.max, w);
        first = false;
    }
    return out;
}

Mesh::~Mesh() { ReleaseGpuHandle(GpuKind::Mesh, gpu_); }

// A mesh without submeshes counts as one that spans all indices. Otherwise i is clamped: with two
// submeshes, 7 gives the second and -1 the first.
Mesh::SubMesh Mesh::GetSubMesh(int i) const {
    if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    return subMeshes[Mathf::Clamp(i, 0, static_cast<int>(subMeshes.size()) - 1)];
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    // Every vertex counts, whether or not a triangle uses it.
    bounds_.min = bounds_.max = vertices[0].position;
    for (const Vertex& v : vertices) {
        bounds_.min = Vector3::Min(bounds_.min, v.position);
        bounds_.max = Vector3::Max(bounds_.max, v.position);
    }
}

namespace {

// Front faces are wound so that the cross product of their edges points outwards
// (clockwise on screen in this left-handed space). Procedural builders only give
// normals; this puts every triangle the right way round.
void OrientToNormals(Mesh& m) {
    // The test on i + 2 skips an incomplete triangle at the end.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        // Swapping two corners reverses the winding. A triangle without area has a zero cross
        // product and stays as it is, which is what happens to the collapsed quads at a sphere's
        // poles.
        if (Vector3::Dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// Last step of every shape builder. Normals must be set by now, because the winding is derived
// from them; uv2 becomes a copy of uv.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    for (Vertex& v : m->vertices) v.uv2 = v.uv;
    OrientToNormals(*m);
    m->MarkChanged();
    return m;
}

// Rows x columns of vertices joined into quads.
void GridIndices(Mesh& m, uint32_t base, int rows, int cols) {
    // Expects the vertices row by row from base on. With base 0, 2 rows and 3 columns, the cell at
    // c = 1 has corners 1, 2, 4 and 5 and gives triangles 1,2,5 and 1,5,4. Fewer than two rows or
    // columns give no triangles.
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            uint32_t i0 = base + r * cols + c, i1 = i0 + 1, i2 = i0 + cols, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i1, i3, i0, i3, i2});
        }
}

// Dividing by a length near zero would give infinities or NaN, so such vectors take the fallback.
Vector3 SafeNormal(const Vector3& v, const Vector3& fallback) {
    float len = v.Magnitude();
    return len > 1e-8f ? v / len : fallback;
}

}  // namespace

// With no radius each face gets just its four corners, 24 vertices in all, so edges stay sharp.
std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    return RoundedBox(size, 0.0f, 0);
}

std::shared_ptr<Mesh> Mesh::RoundedBox(const Vector3& size, float radius, int cornerSegments) {
    auto m = std::make_shared<Mesh>();
    Vector3 h = size * 0.5f;
    // The radius is held between 0 and the smallest half side, or the rounded bands would overlap:
    // size (1, 1, 0.2) with radius 0.3 is built with 0.1.
    float r = std::max(0.0f, std::min({radius, h.x, h.y, h.z}));
    int seg = r > 0 ? std::max(1, cornerSegments) : 0;
    // Sample positions along each axis: the flat middle plus the rounded bands, spaced
    // so that the corner arc gets even angular steps.
    auto samples = [&](float half) {
        std::vector<float> s;
        float inner = half - r;
        // A sample r * tan(angle) out from the flat part is seen at that angle from the corner's
        // centre. With half 0.5, r 0.1 and two segments the positive side gets 0.4, 0.4414 and
        // 0.5, which are 0, 22.5 and 45 degrees. Neighbouring faces meet at 45 degrees.
        for (int k = seg; k >= 0; --k) s.push_back(-inner - r * std::tan(Mathf::PI / 4 * k / std::max(seg, 1)));
        for (int k = 0; k <= seg; ++k) s.push_back(inner + r * std::tan(Mathf::PI / 4 * k / std::max(seg, 1)));
        if (seg == 0) s = {-half, half};
        return s;
    };
    std::vector<float> axis[3] = {samples(h.x), samples(h.y), samples(h.z)};
    float half[3] = {h.x, h.y, h.z};
    for (int a = 0; a < 3; ++a) {
        for (int sign = -1; sign <= 1; sign += 2) {
            // The other two axes follow in cyclic order: for a = 1 (y), u runs along z and v along
            // x.
            int ua = (a + 1) % 3, va = (a + 2) % 3;
            const auto& us = axis[ua];
            const auto& vs = axis[va];
            // Each face has its own vertices, even along shared edges, because the uvs differ from
            // face to face.
            uint32_t base = static_cast<uint32_t>(m->vertices.size());
            for (size_t j = 0; j < vs.size(); ++j)
                for (size_t i = 0; i < us.size(); ++i) {
                    float q[3];
                    q[a] = sign * half[a];
                    q[ua] = us[i];
                    q[va] = vs[j];
                    Vector3 onBox{q[0], q[1], q[2]};
                    // The nearest point of the box shrunk by r on every side. The surface lies
                    // exactly r away from it: in the flat middle that leaves the sample in place,
                    // near edges and corners it pulls the sample onto the arc.
                    Vector3 inner{Mathf::Clamp(q[0], -(h.x - r), h.x - r), Mathf::Clamp(q[1], -(h.y - r), h.y - r),
                                  Mathf::Clamp(q[2], -(h.z - r), h.z - r)};
                    Vector3 faceNormal{};
                    faceNormal[a] = static_cast<float>(sign);
                    Vertex v;
                    v.normal = r > 0 ? SafeNormal(onBox - inner, faceNormal) : faceNormal;
                    v.position = r > 0 ? inner + v.normal * r : onBox;
                    float u = (us[i] + half[ua]) / (2 * half[ua]);
                    float w = (vs[j] + half[va]) / (2 * half[va]);
                    // Seen from the negative side the u axis runs the other way, so u is mirrored
                    // there.
                    v.uv = {sign > 0 ? u : 1 - u, w};
                    m->vertices.push_back(v);
                }
            GridIndices(*m, base, static_cast<int>(vs.size()), static_cast<int>(us.size()));
        }
    }
    return Finish(m, r > 0 ? "RoundedBox" : "Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // Rows run from the north pole down to the south pole. Both loops include their end, so the
    // seam column exists twice, with u = 0 and u = 1; sharing it would squeeze the whole texture
    // backwards into the last segment. 8 segments and 4 rings give 5 x 9 = 45 vertices.
    for (int r = 0; r <= rings; ++r) {
        float lat = Mathf::PI / 2 - Mathf::PI * r / rings;
        for (int s = 0; s <= segments; ++s) {
            float lon = 2 * Mathf::PI * s / segments;
            Vector3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
            m->vertices.push_back({n * radius, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings}, {}});
        }
    }
    GridIndices(*m, 0, rings + 1, segments + 1);
    return Finish(m, "Sphere");
}

// Width and height are angles in degrees, and the patch is centred on -z: u = v = 0.5 gives the
// normal (0, 0, -1). A width of 90 runs from -45 to 45 degrees, with u rising towards +x and v
// upwards.
std::shared_ptr<Mesh> Mesh::SpherePatch(float radius, float width, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(1, segments);
    rings = std::max(1, rings);
    // At most the whole sphere: more would lay the picture over itself.
    const float lonSpan = Mathf::Clamp(width, 1.0f, 360.0f) * Mathf::Deg2Rad;
    // The lower limit of one degree keeps the patch from collapsing into a line.
    const float latSpan = Mathf::Clamp(height, 1.0f, 180.0f) * Mathf::Deg2Rad;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings;
        float lat = (v - 0.5f) * latSpan;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float lon = (u - 0.5f) * lonSpan;
            Vector3 n{std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon)};
            m->vertices.push_back({n * radius, n, {u, v}, {}});
        }
    }
    GridIndices(*m, 0, rings + 1, segments + 1);
    return Finish(m, "SpherePatch");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int ringsPerCap) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    ringsPerCap = std::max(1, ringsPerCap);
    // The height includes both caps, and c is half the straight part: height 2 and radius 0.5 give
    // c = 0.5 and tips at y = 1 and -1. If the height is below twice the radius, c is 0 and the
    // shape is a full sphere of that radius, taller than asked.
    float c = std::max(0.0f, height * 0.5f - radius);
    int rows = 0;
    for (int cap = 0; cap < 2; ++cap) {
        for (int i = 0; i <= ringsPerCap; ++i) {
            // The upper cap ends at latitude 0 and the lower one starts there, so the equator row
            // appears twice, at +c and -c. The quads between these two rows form the straight
            // side.
            float lat = cap == 0 ? Mathf::PI / 2 * (1.0f - static_cast<float>(i) / ringsPerCap)
                                 : -Mathf::PI / 2 * static_cast<float>(i) / ringsPerCap;
            float yOff = cap == 0 ? c : -c;
            for (int s = 0; s <= segments; ++s) {
                float lon = 2 * Mathf::PI * s / segments;
                Vector3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
                Vector3 p = n * radius + Vector3{0, yOff, 0};
                m->vertices.push_back({p, n, {static_cast<float>(s) / segments, (p.y + height * 0.5f) / std::max(height, 1e-6f)}, {}});
            }
            ++rows;
        }
    }
    GridIndices(*m, 0, rows, segments + 1);
    return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    float hy = height * 0.5f;
    // The side has its own rim vertices, apart from the caps': a rim point needs an outward normal
    // for the side and a vertical one for the cap.
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s <= segments; ++s) {
            float lon = 2 * Mathf::PI * s / segments;
            Vector3 n{std::cos(lon), 0, std::sin(lon)};
            m->vertices.push_back({n * radius + Vector3{0, row == 0 ? hy : -hy, 0}, n,
                                   {static_cast<float>(s) / segments, row == 0 ? 1.0f : 0.0f}, {}});
        }
    GridIndices(*m, 0, 2, segments + 1);
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? hy : -hy;
        Vector3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
        uint32_t centre = static_cast<uint32_t>(m->vertices.size());
        m->vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}, {}});
        for (int s = 0; s <= segments; ++s) {
            float lon = 2 * Mathf::PI * s / segments;
            m->vertices.push_back({{std::cos(lon) * radius, y, std::sin(lon) * radius}, n,
                                   {0.5f + 0.5f * std::cos(lon), 0.5f + 0.5f * std::sin(lon)}, {}});
        }
        // A fan around the centre vertex. The rim repeats its first point at the end, so centre +
        // 2 + s stays valid for the last segment. Both caps are wound alike, which suits only the
        // bottom one; Finish turns the top.
        for (int s = 0; s < segments; ++s) m->indices.insert(m->indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
    return Finish(m, "Cylinder");
}

// The ring lies flat around the y axis. radius reaches to the middle of the tube and tube is the
// tube's own radius: 1 and 0.25 span 0.75 to 1.25 from the axis. Both directions repeat their
// first vertices at the end, so the uvs close.
std::shared_ptr<Mesh> Mesh::Torus(float radius, float tube, int segments, int sides) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    for (int s = 0; s <= segments; ++s) {
        float u = 2 * Mathf::PI * s / segments;
        Vector3 dir{std::cos(u), 0, std::sin(u)};
        for (int t = 0; t <= sides; ++t) {
            float v = 2 * Mathf::PI * t / sides;
            Vector3 n = dir * std::cos(v) + Vector3{0, std::sin(v), 0};
            m->vertices.push_back({dir * radius + n * tube, n, {static_cast<float>(s) / segments, static_cast<float>(t) / sides}, {}});
        }
    }
    GridIndices(*m, 0, segments + 1, sides + 1);
    return Finish(m, "Torus");
}

// Stands in the xy plane and faces -z. The corners are listed as two rows, bottom then top, as
// GridIndices expects. Its first triangle starts with a face vector along +z, against the normals,
// so Finish swaps two of its corners.
std::shared_ptr<Mesh> Mesh::Quad(float size) {
    auto m = std::make_shared<Mesh>();
    float h = size * 0.5f;
    Vector3 n{0, 0, -1};
    m->vertices = {{{-h, -h, 0}, n, {0, 0}, {}}, {{h, -h, 0}, n, {1, 0}, {}}, {{-h, h, 0}, n, {0, 1}, {}}, {{h, h, 0}, n, {1, 1}, {}}};
    GridIndices(*m, 0, 2, 2);
    return Finish(m, "Quad");
}

// Lies in the xz plane facing up; size is the full side length, and v grows along z.
std::shared_ptr<Mesh> Mesh::Plane(float size) {
    auto m = std::make_shared<Mesh>();
    float h = size * 0.5f;
    Vector3 n{0, 1, 0};
    m->vertices = {{{-h, 0, -h}, n, {0, 0}, {}}, {{h, 0, -h}, n, {1, 0}, {}}, {{-h, 0, h}, n, {0, 1}, {}}, {{h, 0, h}, n, {1, 1}, {}}};
    GridIndices(*m, 0, 2, 2);
    return Finish(m, "Plane");
}

// ---- glTF ----

namespace {

// A view into the model's buffer, not a copy, so it is valid only while the model lives.
struct AccessorView {
    const uint8_t* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

// Follows accessor, buffer view and buffer, checking each index before use. The readers below do
// no range checks, so every view they get must come from here.
AccessorView View(const tinygltf::Model& model, int accessorIndex, const std::string& file) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
        throw MeshError(file + ": an accessor index is out of range");
    const auto& acc = model.accessors[accessorIndex];
    if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size()))
        throw MeshError(file + ": sparse or bufferless accessors are not supported");
    const auto& bv = model.bufferViews[acc.bufferView];
    if (bv.buffer < 0 || bv.buffer >= static_cast<int>(model.buffers.size())) throw MeshError(file + ": bad buffer index");
    const auto& buf = model.buffers[bv.buffer];
    AccessorView v;
    v.count = acc.count;
    v.componentType = acc.componentType;
    v.components = tinygltf::GetNumComponentsInType(acc.type);
    v.normalized = acc.normalized;
    int compSize = tinygltf::GetComponentSizeInBytes(acc.componentType);
    if (v.components <= 0 || compSize <= 0) throw MeshError(file + ": unsupported accessor type");
    size_t elemSize = static_cast<size_t>(compSize) * v.components;
    // A stride of 0 in the file means tightly packed elements: float triples are then 12 bytes
    // apart.
    v.stride = bv.byteStride ? bv.byteStride : elemSize;
    // Bounds first, so that the reach below cannot overflow on absurd counts or strides.
    if (v.count > buf.data.size() || v.stride > buf.data.size() || bv.byteOffset > buf.data.size() || acc.byteOffset > buf.data.size())
        throw MeshError(file + ": an accessor reads past the end of its buffer");
    size_t start = bv.byteOffset + acc.byteOffset;
    // The last element needs only its own size, not a whole stride: three 12-byte elements at
    // stride 16 from offset 0 need 44 bytes, not 48.
    size_t need = v.count == 0 ? 0 : start + v.stride * (v.count - 1) + elemSize;
    // Two limits apply: the data must end within the buffer and also within its buffer view, whose
    // length counts from the view's own start.
    if (need > buf.data.size() || acc.byteOffset + (v.count ? v.stride * (v.count - 1) + elemSize : 0) > bv.byteLength)
        throw MeshError(file + ": an accessor reads past the end of its buffer");
    v.data = buf.data.data() + start;
    return v;
}

// memcpy is used because the file's bytes need not be aligned for the type. Normalized integers
// map to 0..1, so a byte of 255 reads as 1. Component types without a case read as 0.
float ReadComponent(const AccessorView& v, size_t index, int c) {
    const uint8_t* p = v.data + v.stride * index;
    switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p + 4 * c, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[c] / (v.normalized ? 255.0f : 1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p + 2 * c, 2);
            return s / (v.normalized ? 65535.0f : 1.0f);
        }
        default: return 0.0f;
    }
}

// Widens each index to 32 bits. The caller compares the result with the vertex count before using
// it.
uint32_t ReadIndex(const AccessorView& v, size_t index) {
    const uint8_t* p = v.data + v.stride * index;
    switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[0];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p, 2);
            return s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t s;
            std::memcpy(&s, p, 4);
            return s;
        }
        default: return 0;
    }
}

Matrix4x4 NodeMatrix(const tinygltf::Node& node) {
    Matrix4x4 m;
    if (node.matrix.size() == 16) {
        // glTF stores matrices column by column, so value 13, the y translation, lands in m[3][1].
        for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = static_cast<float>(node.matrix[i]);
        return m;
    }
    Vector3 t{}, s{1, 1, 1};
    Quaternion r{};
    if (node.translation.size() == 3) t = {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])};
    if (node.scale.size() == 3) s = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    if (node.rotation.size() == 4)
        r = {float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]), float(node.rotation[3])};
    // The rotation is normalized so that rounding in the file adds no scaling.
    return Matrix4x4::TRS(t, r.Normalized(), s);
}

// Collects geometry while walking the nodes depth first. It keeps references to the model and the
// file name, so both must outlive it. After a throw its contents are incomplete and must be
// dropped.
struct GltfBuilder {
    const tinygltf::Model& model;
    const std::string& file;
    // Triangles per material slot, in the file's (right-handed) space.
    std::map<int, std::pair<std::vector<Vertex>, std::vector<uint32_t>>> slots;
    int depth = 0;
    // Nodes form a tree: each is reached once. A graph that repeats children would build
    // its meshes once per path, exponentially many times.
    std::vector<bool> reached = std::vector<bool>(model.nodes.size(), false);
    // Total over all primitives visited. A mesh used by several nodes is copied, and counted, once
    // per node.
    size_t vertices = 0;
    // Far past any model of the game (a cabinet has a few thousand).
    static constexpr size_t kMaxVertices = size_t{1} << 22;

    void Node(int index, const Matrix4x4& parent) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size())) throw MeshError(file + ": bad node index");
        if (reached[static_cast<size_t>(index)])
            throw MeshError(file + ": node " + std::to_string(index) + " is reached twice; a node has one parent at most");
        reached[static_cast<size_t>(index)] = true;
        // Bounds the recursion, and so the stack: a chain of 64 nested nodes passes, the 65th
        // throws. The count drops again on return, so siblings do not add up.
        if (++depth > 64) throw MeshError(file + ": the node hierarchy is too deep or cyclic");
        const auto& node = model.nodes[index];
        // The node's own transform applies first, then its parent's.
        Matrix4x4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(model.meshes.size())) throw MeshError(file + ": bad mesh index");
            for (const auto& prim : model.meshes[node.mesh].primitives) Primitive(prim, world);
        }
        for (int child : node.children) Node(child, world);
        --depth;
    }

    void Primitive(const tinygltf::Primitive& prim, const Matrix4x4& world) {
        // Strips, fans, lines and points are skipped without an error, as are primitives without
        // positions. A mode of -1 (not set) counts as triangles.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return;
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) return;
        AccessorView pv = View(model, pos->second, file);
        if (pv.components != 3 || pv.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
            throw MeshError(file + ": positions must be float triples");
        // A missing attribute is fine and gives nullopt. One that is present must match the
        // positions in count, since all are read with the same index.
        auto optional = [&](const char* name, int components) -> std::optional<AccessorView> {
            auto it = prim.attributes.find(name);
            if (it == prim.attributes.end()) return std::nullopt;
            AccessorView v = View(model, it->second, file);
            if (v.count != pv.count) throw MeshError(file + ": attribute " + name + " has the wrong count");
            // Reads below take this many components of each element.
            if (v.components != components) throw MeshError(file + ": attribute " + name + " has the wrong type");
            return v;
        };
        auto nv = optional("NORMAL", 3);
        auto uv0 = optional("TEXCOORD_0", 2);
        auto uv1 = optional("TEXCOORD_1", 2);
        // Checked before the vertices are copied, so an oversized model fails before it takes the
        // memory.
        vertices += pv.count;
        if (vertices > kMaxVertices) throw MeshError(file + ": more than " + std::to_string(kMaxVertices) + " vertices");
        auto& [verts, idx] = slots[prim.material];
        // Primitives with the same material share one slot, so this primitive's indices must be
        // shifted by the vertices already there.
        uint32_t base = static_cast<uint32_t>(verts.size());
        // The inverse transpose keeps normals perpendicular under uneven scaling. With scale (2,
        // 1, 1) the normal (0.707, 0.707, 0) becomes (0.447, 0.894, 0), still at right angles to
        // the stretched slope.
        Matrix4x4 normalM = world.Inverse().Transposed();
        for (size_t i = 0; i < pv.count; ++i) {
            Vertex v;
            v.position = world.MultiplyPoint3x4({ReadComponent(pv, i, 0), ReadComponent(pv, i, 1), ReadComponent(pv, i, 2)});
            if (nv) v.normal = normalM.MultiplyVector({ReadComponent(*nv, i, 0), ReadComponent(*nv, i, 1), ReadComponent(*nv, i, 2)}).Normalized();
            // glTF's uv origin is the top-left corner.
            if (uv0) v.uv = {ReadComponent(*uv0, i, 0), 1.0f - ReadComponent(*uv0, i, 1)};
            v.uv2 = uv1 ? Vector2{ReadComponent(*uv1, i, 0), 1.0f - ReadComponent(*uv1, i, 1)} : v.uv;
            verts.push_back(v);
        }
        std::vector<uint32_t> local;
        if (prim.indices >= 0) {
            AccessorView iv = View(model, prim.indices, file);
            for (size_t i = 0; i < iv.count; ++i) {
                uint32_t k = ReadIndex(iv, i);
                // Tested against this primitive's own count, before base is added, so an index
                // cannot reach another primitive's vertices in the slot.
                if (k >= pv.count) throw MeshError(file + ": an index is out of range");
                local.push_back(k);
            }
        } else {
            for (uint32_t i = 0; i < pv.count; ++i) local.push_back(i);
        }
        // Drops an incomplete last triangle, 8 indices becoming 6; the loops that step by three
        // read two entries ahead.
        local.resize(local.size() / 3 * 3);
        if (!nv) {
            // Flat-ish normals from the faces when the file has none.
            for (size_t t = 0; t < local.size(); t += 3) {
                Vertex& a = verts[base + local[t]];
                Vertex& b = verts[base + local[t + 1]];
                Vertex& c = verts[base + local[t + 2]];
                // The cross product is as long as twice the triangle's area, so large faces weigh
                // more in the sum at a shared vertex.
                Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
                a.normal += n;
                b.normal += n;
                c.normal += n;
            }
            // Only this primitive's vertices, from base on, are touched. Where the sum has no
            // length the normal points up.
            for (size_t i = base; i < verts.size(); ++i) verts[i].normal = SafeNormal(verts[i].normal, {0, 1, 0});
        }
        for (uint32_t k : local) idx.push_back(base + k);
    }
};

}  // namespace

namespace {
// The game takes only geometry from a model; its pictures are never decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Returning true reports the picture as loaded, so a model is not rejected for its images.
    return true;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::LoadGltf(const std::filesystem::path& path) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn, file = path.string();
    // The extension alone picks the reader: exactly ".glb" is read as binary, everything else as
    // JSON text.
    bool binary = path.extension() == ".glb";
    bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file) : loader.LoadASCIIFromFile(&model, &err, &warn, file);
    if (!ok) throw MeshError("cannot load the model \"" + file + "\": " + (err.empty() ? "unknown error" : err));
    GltfBuilder b{model, file, {}};
    if (!model.scenes.empty()) {
        // Only one scene is loaded: the default one, or the first if the default is unset or out
        // of range.
        int scene = model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size()) ? model.defaultScene : 0;
        for (int n : model.scenes[scene].nodes) b.Node(n, Matrix4x4::Identity());
    } else {
        // Without a scene the roots are the nodes that are nobody's child.
        std::vector<bool> child(model.nodes.size(), false);
        for (const auto& node : model.nodes)
            for (int c : node.children)
                if (c >= 0 && c < static_cast<int>(child.size())) child[static_cast<size_t>(c)] = true;
        // If every node is somebody's child, as in a pure cycle, there is no root and loading ends
        // in the "no triangles" error below.
        for (int n = 0; n < static_cast<int>(model.nodes.size()); ++n)
            if (!child[static_cast<size_t>(n)]) b.Node(n, Matrix4x4::Identity());
    }
    auto m = std::make_shared<Mesh>();
    m->name = path.stem().string();
    // The map is ordered by material index, and submeshes are numbered in that order: if only
    // materials 0 and 3 are used, they become submeshes 0 and 1. Primitives without a material
    // (-1) come first.
    for (auto& [material, data] : b.slots) {
        auto& [verts, idx] = data;
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        // Must be taken before the indices are appended, as the current size is where this submesh
        // starts.
        Mesh::SubMesh sm{static_cast<uint32_t>(m->indices.size()), static_cast<uint32_t>(idx.size())};
        for (Vertex v : verts) {
            // glTF is right-handed: mirror z into this engine's left-handed space.
            v.position.z = -v.position.z;
            v.normal.z = -v.normal.z;
            m->vertices.push_back(v);
        }
        // The mirror flips the winding; swap to keep the outward rule.
        for (size_t t = 0; t < idx.size(); t += 3) m->indices.insert(m->indices.end(), {base + idx[t], base + idx[t + 2], base + idx[t + 1]});
        m->subMeshes.push_back(sm);
    }
    // Also covers files whose primitives were all skipped, such as pure line drawings.
    if (m->indices.empty()) throw MeshError("the model \"" + file + "\" has no triangles");
    m->MarkChanged();
    return m;
}

}  // namespace Nabtopia::Platform
