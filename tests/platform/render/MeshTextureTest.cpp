#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "RenderTestUtil.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"

namespace Nabtopia::Platform {
namespace {

using Testing::ScratchDir;

// Every triangle of a closed primitive faces away from the centre, and its winding
// gives the outward side (the renderer culls the other).
void ExpectOutward(const Mesh& m, const char* name) {
    ASSERT_FALSE(m.indices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    int bad = 0, checked = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3& a = m.vertices[m.indices[i]].position;
        const Vector3& b = m.vertices[m.indices[i + 1]].position;
        const Vector3& c = m.vertices[m.indices[i + 2]].position;
        Vector3 face = Vector3::Cross(b - a, c - a);
        if (face.SqrMagnitude() < 1e-12f) continue;  // pole slivers
        ++checked;
        if (Vector3::Dot(face, (a + b + c) / 3.0f) <= 0) ++bad;
    }
    EXPECT_EQ(bad, 0) << name << ": " << bad << " of " << checked << " triangles face inwards";
    for (const Vertex& v : m.vertices) EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-3f) << name;
}

void ExpectBounds(const Mesh& m, Vector3 size, const char* name) {
    Vector3 s = m.bounds().size();
    EXPECT_NEAR(s.x, size.x, 1e-4f) << name;
    EXPECT_NEAR(s.y, size.y, 1e-4f) << name;
    EXPECT_NEAR(s.z, size.z, 1e-4f) << name;
    EXPECT_NEAR(m.bounds().center().Magnitude(), 0.0f, 1e-4f) << name;
}

TEST(MeshTest, PrimitivesAreClosedAndFaceOutwards) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        Vector3 size;
    } cases[] = {
        {"box", Mesh::Box({1, 2, 3}), {1, 2, 3}},
        {"sphere", Mesh::Sphere(0.5f), {1, 1, 1}},
        {"capsule", Mesh::Capsule(0.25f, 1.5f), {0.5f, 1.5f, 0.5f}},
        {"cylinder", Mesh::Cylinder(0.5f, 2.0f), {1, 2, 1}},
        {"roundedBox", Mesh::RoundedBox({1, 0.5f, 2}, 0.1f, 4), {1, 0.5f, 2}},
        {"torus", Mesh::Torus(0.5f, 0.1f), {1.2f, 0.2f, 1.2f}},
    };
    for (const Case& c : cases) {
        ExpectBounds(*c.mesh, c.size, c.name);
        if (std::strcmp(c.name, "torus") != 0) ExpectOutward(*c.mesh, c.name);
    }
    // The torus faces away from its tube's centre line.
    const Mesh& torus = *cases[5].mesh;
    for (const Vertex& v : torus.vertices) {
        Vector3 ring = Vector3{v.position.x, 0, v.position.z}.Normalized() * 0.5f;
        EXPECT_GT(Vector3::Dot(v.normal, v.position - ring), 0.0f);
    }
    // Rounded corners really are round: no vertex beyond the corner sphere.
    const Mesh& rb = *cases[4].mesh;
    Vector3 inner{0.4f, 0.15f, 0.9f};
    for (const Vertex& v : rb.vertices) {
        Vector3 d = Vector3::Max(Vector3{std::fabs(v.position.x), std::fabs(v.position.y), std::fabs(v.position.z)} - inner, Vector3::Zero());
        EXPECT_LE(d.Magnitude(), 0.1f + 1e-4f);
    }
    EXPECT_EQ(PrimitiveMesh("sphere"), PrimitiveMesh("sphere"));  // shared
    EXPECT_EQ(PrimitiveMesh("teapot"), nullptr);
}

// A picture laid on a ball: the patch lies on its sphere, faces out and forward (-z), and
// its uv runs left to right and bottom to top across it as seen from the front.
TEST(MeshTest, SpherePatchLiesOnItsSphereFacingForward) {
    MeshPtr m = Mesh::SpherePatch(0.5f, 80, 60, 8, 6);
    ExpectOutward(*m, "spherePatch");
    const float lon = 40 * Mathf::Deg2Rad, lat = 30 * Mathf::Deg2Rad;
    Vector3 size = m->bounds().size();
    EXPECT_NEAR(size.x, 2 * 0.5f * std::sin(lon), 1e-4f);
    EXPECT_NEAR(size.y, 2 * 0.5f * std::sin(lat), 1e-4f);
    EXPECT_NEAR(m->bounds().min.z, -0.5f, 1e-4f);
    EXPECT_NEAR(m->bounds().max.z, -0.5f * std::cos(lat) * std::cos(lon), 1e-4f);
    bool centre = false;
    for (const Vertex& v : m->vertices) {
        EXPECT_NEAR(v.position.Magnitude(), 0.5f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(v.normal, v.position.Normalized()), 1.0f, 1e-4f);
        // u follows the longitude to the right, v the latitude upwards.
        EXPECT_NEAR(v.uv.x, 0.5f + std::atan2(v.position.x, -v.position.z) / (2 * lon), 1e-4f);
        EXPECT_NEAR(v.uv.y, 0.5f + std::asin(v.position.y / 0.5f) / (2 * lat), 1e-4f);
        if (v.uv == Vector2{0.5f, 0.5f}) centre = (v.position - Vector3{0, 0, -0.5f}).Magnitude() < 1e-5f;
    }
    EXPECT_TRUE(centre) << "the middle of the picture faces straight forward";

    // From data, with its arc; the whole sphere at most.
    LoadContext ctx;
    MeshPtr fromData;
    FieldTraits<MeshPtr>::Load(Json::parse(R"({"primitive": "spherePatch", "arc": [80, 60], "segments": 8, "rings": 6})"), fromData, ctx);
    ASSERT_NE(fromData, nullptr);
    EXPECT_NEAR(fromData->bounds().size().x, size.x, 1e-5f);
    EXPECT_NEAR(fromData->bounds().size().y, size.y, 1e-5f);
    MeshPtr whole = Mesh::SpherePatch(0.5f, 500, 500);
    EXPECT_NEAR(whole->bounds().size().y, 1.0f, 1e-4f);
    EXPECT_NEAR(whole->bounds().size().z, 1.0f, 1e-2f);
}

std::string Base64(const std::vector<uint8_t>& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t n = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) | (i + 2 < in.size() ? in[i + 2] : 0);
        out += t[(n >> 18) & 63];
        out += t[(n >> 12) & 63];
        out += i + 1 < in.size() ? t[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? t[n & 63] : '=';
    }
    return out;
}

template <class T>
void Append(std::vector<uint8_t>& buf, std::initializer_list<T> values) {
    for (T v : values) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        buf.insert(buf.end(), b, b + sizeof(T));
    }
}

// One triangle facing +z (towards a glTF viewer), moved 2 along z by its node.
std::string TriangleGltf() {
    std::vector<uint8_t> buf;
    Append<float>(buf, {0, 0, 0, 1, 0, 0, 0, 1, 0});  // positions, 36 bytes
    Append<float>(buf, {0, 0, 1, 0, 0, 1, 0, 0, 1});  // normals, 36
    Append<float>(buf, {0, 0, 1, 0, 0, 1});           // uv, 24
    Append<uint16_t>(buf, {0, 1, 2, 0});              // indices + padding, 8
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"mesh": 0, "translation": [0, 0, 2]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3}]}],
      "buffers": [{"byteLength": 104, "uri": "data:application/octet-stream;base64,)" +
           Base64(buf) + R"("}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 96}, {"buffer": 0, "byteOffset": 96, "byteLength": 6}],
      "accessors": [
        {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
        {"bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 0, "byteOffset": 72, "componentType": 5126, "count": 3, "type": "VEC2"},
        {"bufferView": 1, "byteOffset": 0, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";
}

TEST(MeshTest, GltfComesIntoTheLeftHandedSpace) {
    ScratchDir dir;
    dir.Write("meshes/tri.gltf", TriangleGltf());
    MeshPtr m = LoadMeshAsset(dir.str(), "meshes/tri.gltf");
    ASSERT_EQ(m->vertices.size(), 3u);
    ASSERT_EQ(m->indices.size(), 3u);
    ASSERT_EQ(m->subMeshCount(), 1);
    // z is mirrored: the node's +2 becomes -2 and the normal points to -z, towards a
    // camera behind it; the winding still gives that side.
    for (const Vertex& v : m->vertices) {
        EXPECT_FLOAT_EQ(v.position.z, -2.0f);
        EXPECT_EQ(v.normal, (Vector3{0, 0, -1}));
    }
    const Vector3& a = m->vertices[m->indices[0]].position;
    const Vector3& b = m->vertices[m->indices[1]].position;
    const Vector3& c = m->vertices[m->indices[2]].position;
    EXPECT_LT(Vector3::Cross(b - a, c - a).z, 0.0f);
    // glTF's uv origin is the top-left: v is flipped; uv2 falls back to uv.
    EXPECT_EQ(m->vertices[2].uv, (Vector2{0, 0}));
    EXPECT_EQ(m->vertices[0].uv, (Vector2{0, 1}));
    EXPECT_EQ(m->vertices[0].uv2, m->vertices[0].uv);
    EXPECT_EQ(LoadMeshAsset(dir.str(), "meshes/tri.gltf"), m);  // loaded once

    dir.Write("meshes/broken.gltf", "{not json");
    EXPECT_THROW(LoadMeshAsset(dir.str(), "meshes/broken.gltf"), DataError);
    // An accessor that would read past its buffer view is refused, not read.
    std::string bad = TriangleGltf();
    dir.Write("meshes/badindex.gltf", bad.replace(bad.find("\"byteLength\": 6}"), 16, "\"byteLength\": 4}"));
    EXPECT_THROW(LoadMeshAsset(dir.str(), "meshes/badindex.gltf"), DataError);
}

TEST(MeshTest, DamagedGltfAccessorsAreRefused) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        // A count whose byte reach wraps around to a small number.
        {"absurd count", "\"count\": 3, \"type\": \"VEC3\", \"min\"", "\"count\": 4611686018427387904, \"type\": \"VEC3\", \"min\""},
        {"normals of one component", "\"byteOffset\": 36, \"componentType\": 5126, \"count\": 3, \"type\": \"VEC3\"",
         "\"byteOffset\": 36, \"componentType\": 5126, \"count\": 3, \"type\": \"SCALAR\""},
        {"uv of one component", "\"count\": 3, \"type\": \"VEC2\"", "\"count\": 3, \"type\": \"SCALAR\""},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        std::string text = TriangleGltf();
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, std::strlen(c.from), c.to);
        std::string name = std::string("meshes/") + c.what + ".gltf";
        dir.Write(name, text);
        EXPECT_THROW(LoadMeshAsset(dir.str(), name), DataError) << c.what;
    }
}

// Twenty nodes that each list the next one twice reach the last a million times; a node
// graph must be a tree, so the file is refused at the second visit instead.
TEST(MeshTest, NodeGraphsThatRepeatChildrenAreRefused) {
    const std::string from = R"("nodes": [{"mesh": 0, "translation": [0, 0, 2]}])";
    std::string nodes = R"("nodes": [)";
    for (int i = 0; i < 20; ++i) nodes += "{\"mesh\": 0, \"children\": [" + std::to_string(i + 1) + ", " + std::to_string(i + 1) + "]},";
    nodes += R"({"mesh": 0}])";
    std::string text = TriangleGltf();
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), nodes);
    ScratchDir dir;
    dir.Write("meshes/repeated.gltf", text);
    try {
        LoadMeshAsset(dir.str(), "meshes/repeated.gltf");
        ADD_FAILURE() << "a repeated node graph was built";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("node 20 is reached twice"), std::string::npos) << e.what();
    }
    // A scene that names its root twice is the same fault.
    text = TriangleGltf();
    text.replace(text.find(R"("nodes": [0])"), 12, R"("nodes": [0, 0])");
    dir.Write("meshes/twice.gltf", text);
    EXPECT_THROW(LoadMeshAsset(dir.str(), "meshes/twice.gltf"), DataError);
}

TEST(TextureTest, PngRoundTripKeepsRowsAndAlpha) {
    ScratchDir dir;
    Texture t(3, 2, "t");
    t.SetPixel(0, 0, {255, 0, 0, 255});    // bottom-left
    t.SetPixel(2, 1, {0, 0, 255, 128});    // top-right, half transparent
    t.SavePng(dir.path() / "t.png");
    auto back = Texture::LoadPng(dir.path() / "t.png");
    ASSERT_EQ(back->width(), 3);
    ASSERT_EQ(back->height(), 2);
    EXPECT_EQ(back->pixels(), t.pixels());
    auto bytes = t.EncodePng();
    EXPECT_EQ(std::memcmp(bytes.data() + 1, "PNG", 3), 0);

    dir.Write("junk.png", "not a picture at all");
    EXPECT_THROW(Texture::LoadPng(dir.path() / "junk.png"), TextureError);
    EXPECT_THROW(Texture::LoadPng(dir.path() / "missing.png"), TextureError);
    EXPECT_THROW(Texture(0, 5), TextureError);
    EXPECT_THROW(LoadTextureAsset(dir.str(), "/etc/passwd"), DataError);
}

// A picture larger than any texture may be is refused from its header, before its
// pixels are allocated; one that breaks off in the middle of its pixels is refused
// without leaking what was read (the sanitizer build checks the leak).
TEST(TextureTest, OversizedAndBrokenOffPicturesAreRefused) {
    ScratchDir dir;
    Texture t(64, 64, "noise");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) t.SetPixel(x, y, {uint8_t(x * 37 + y), uint8_t(y * 11), uint8_t(x ^ y), 255});
    std::vector<uint8_t> png = t.EncodePng();

    std::vector<uint8_t> huge = png;
    // IHDR data starts at byte 16: width, height (big-endian), then its CRC at byte 29.
    const uint32_t side = 16384;
    for (int i = 0; i < 4; ++i) huge[16 + i] = huge[20 + i] = uint8_t(side >> (24 - 8 * i));
    uint32_t crc = 0xFFFFFFFFu;  // the chunk's CRC-32 over its type and data
    for (size_t i = 12; i < 29; ++i) {
        crc ^= huge[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) huge[29 + i] = uint8_t(crc >> (24 - 8 * i));
    dir.Write("huge.png", std::string(huge.begin(), huge.end()));
    try {
        Texture::LoadPng(dir.path() / "huge.png");
        ADD_FAILURE() << "a 16384 x 16384 picture was read";
    } catch (const TextureError& e) {
        EXPECT_NE(std::string(e.what()).find("16384 x 16384"), std::string::npos) << e.what();
    }

    dir.Write("cut.png", std::string(png.begin(), png.begin() + static_cast<long>(png.size() / 2)));
    EXPECT_THROW(Texture::LoadPng(dir.path() / "cut.png"), TextureError);
    EXPECT_EQ(Texture::LoadPng([&] {
                  dir.Write("whole.png", std::string(png.begin(), png.end()));
                  return dir.path() / "whole.png";
              }())->pixels(),
              t.pixels());
}

TEST(TextureTest, BilinearSamplingWrapsOrClamps) {
    auto t = Texture::FromPixels(2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}});
    t->wrap = TextureWrap::Clamp;
    EXPECT_NEAR(t->GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-3f);
    EXPECT_NEAR(t->GetPixelBilinear(0.0f, 0.5f).r, 0.0f, 1e-3f);
    t->wrap = TextureWrap::Repeat;
    EXPECT_NEAR(t->GetPixelBilinear(0.0f, 0.5f).r, 0.5f, 1e-3f);  // halfway to the wrapped texel
}

}  // namespace
}  // namespace Nabtopia::Platform
