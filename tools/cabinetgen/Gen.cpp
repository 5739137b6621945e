/*
 * Builds JSON objects for scene parts, materials, colliders and bodies, and writes them as data
 * files under one assets folder. Callers compose values with the small builders, attach them
 * through AddChild and AddComponent, and hand the finished tree to Write, which rounds its numbers
 * and lays out the text. The assets folder and the set of paths already written are shared state,
 * so SetAssetsDir has to run before the first Write or Paint call. Paint calls write material
 * files as a side effect and return a path to refer to them by.
 */
#include "Gen.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Cabinetgen {

namespace {

std::string g_assets;
// Resource paths passed to Write so far in this run. Write uses it to refuse duplicates, PaintAs
// to reuse a material.
std::set<std::string> g_written;

// Numbers with at most four decimals, without a trailing ".0".
J Num(float v) {
    // Rounding is done in double because a float widened to double shows its error: 0.1f becomes
    // 0.10000000149, then 1000 after scaling and rounding, then 0.1.
    double r = std::round(double(v) * 10000.0) / 10000.0;
    if (r == 0) r = 0;  // no "-0"
    // The bound keeps the cast to long long well within range; larger whole values stay floating
    // point.
    if (r == std::floor(r) && std::abs(r) < 1e9) return J(static_cast<long long>(r));
    return J(r);
}

// Rounds every float so that the files read as written.
J Normalized(const J& j) {
    // Catches floats that were put into the tree without Num, such as the 0.505f radius of a
    // prize's face patch. Integers, strings and booleans fall through unchanged.
    if (j.is_number_float()) return Num(float(j.get<double>()));
    if (j.is_array()) {
        J out = J::array();
        for (auto& v : j) out.push_back(Normalized(v));
        return out;
    }
    if (j.is_object()) {
        J out = J::object();
        for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = Normalized(it.value());
        return out;
    }
    return j;
}

void Emit(std::ostringstream& out, const J& j, int indent) {
    std::string flat = j.dump();
    // The limit is measured on the compact text plus the indent, so the key before the value and
    // the spaces added below are not counted. Scalars and empty containers take this branch at any
    // length, which ends the recursion.
    if (flat.size() + size_t(indent) <= 130 || !(j.is_object() || j.is_array()) || j.empty()) {
        // Spaces after separators read better than the compact dump.
        std::string spaced;
        bool inString = false;
        for (size_t i = 0; i < flat.size(); ++i) {
            char c = flat[i];
            spaced += c;
            if (c == '"' && (i == 0 || flat[i - 1] != '\\')) inString = !inString;
            if (!inString && (c == ',' || c == ':')) spaced += ' ';
        }
        out << spaced;
        return;
    }
    std::string pad(size_t(indent + 2), ' ');
    if (j.is_object()) {
        out << "{\n";
        size_t n = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++n) {
            out << pad << J(it.key()).dump() << ": ";
            Emit(out, it.value(), indent + 2);
            out << (n + 1 < j.size() ? ",\n" : "\n");
        }
        out << std::string(size_t(indent), ' ') << "}";
    } else {
        out << "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            out << pad;
            Emit(out, j[i], indent + 2);
            out << (i + 1 < j.size() ? ",\n" : "\n");
        }
        out << std::string(size_t(indent), ' ') << "]";
    }
}

// An exact comparison: one is 0 for positions and rotations and 1 for scales, so only untouched
// defaults are left out of the files.
bool IsIdentity(const V3& v, float one) { return v.x == one && v.y == one && v.z == one; }

}  // namespace

J Vec(const V3& v) { return J::array({Num(v.x), Num(v.y), Num(v.z)}); }
J Vec(float x, float y, float z) { return Vec(V3{x, y, z}); }

void SetAssetsDir(const std::string& dir) { g_assets = dir; }
const std::string& AssetsDir() { return g_assets; }

void Write(const std::string& resourcePath, const J& j) {
    // The path is recorded before anything reaches the disk, so a second Write of it throws even
    // if the first one failed.
    if (!g_written.insert(resourcePath).second) throw std::runtime_error("written twice: " + resourcePath);
    std::filesystem::path file = std::filesystem::path(g_assets) / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ostringstream out;
    Emit(out, Normalized(j), 0);
    out << "\n";
    // The text is complete before the file is opened, so an exception while formatting leaves an
    // existing file as it was. Binary mode keeps the line ends as "\n" on Windows too.
    std::ofstream f(file, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + file.string());
    f << out.str();
}

std::string PaintAs(const std::string& shader, const std::string& hex, float alphaOrEmission) {
    // Drops the leading "#", so "#ffcc1a" with Lit gives materials/Palette/Lit_ffcc1a.
    std::string key = hex.substr(1);
    J m = {{"shader", shader}};
    if (shader == "Transparent") {
        char a[8];
        // Alpha is expected within 0 to 1 and becomes two hex digits: 0.55 * 255 = 140.25 rounds
        // to 140, giving "8c". It joins both the colour and the file name, so different opacities
        // get separate materials.
        std::snprintf(a, sizeof a, "%02x", int(std::lround(alphaOrEmission * 255)));
        key += a;
        m["_Color"] = hex + a;
    } else if (shader == "Emission") {
        m["_Color"] = hex;
        m["_EmissionColor"] = hex;
        m["_EmissionLM"] = Num(alphaOrEmission);
    } else {
        m["_Color"] = hex;
    }
    std::string path = "materials/Palette/" + shader + "_" + key;
    // Without this check the second use of a colour would make Write throw.
    if (!g_written.count(path)) Write(path, m);
    return path;
}

std::string Paint(const std::string& hex) { return PaintAs("Lit", hex); }

// A bare string, whereas RoundBox and Torus give objects with a "primitive" key; code that reads
// meshes back has to handle both forms.
J Mesh(const std::string& primitive) { return primitive; }
J RoundBox(V3 size, float radius) { return {{"primitive", "roundedBox"}, {"size", Vec(size)}, {"radius", Num(radius)}}; }
J Torus(float radius, float tube) { return {{"primitive", "torus"}, {"radius", Num(radius)}, {"tube", Num(tube)}}; }

J Obj(const std::string& name, V3 pos, V3 rot, V3 scale) {
    J o = {{"name", name}};
    if (!IsIdentity(pos, 0)) o["position"] = Vec(pos);
    if (!IsIdentity(rot, 0)) o["rotation"] = Vec(rot);
    if (!IsIdentity(scale, 1)) o["scale"] = Vec(scale);
    return o;
}

J Part(const std::string& name, const J& mesh, const std::string& material, V3 pos, V3 rot, V3 scale) {
    J o = Obj(name, pos, rot, scale);
    // The order matters: the prizes' face part reaches the renderer as components[1] to switch off
    // its shadow.
    o["components"] = J::array({{{"type", "MeshFilter"}, {"mesh", mesh}}, {{"type", "MeshRenderer"}, {"materials", J::array({material})}}});
    return o;
}

J Use(const std::string& templatePath, const std::string& name, V3 pos, V3 rot, V3 scale) {
    J o = {{"template", templatePath}};
    if (!name.empty()) o["name"] = name;
    if (!IsIdentity(pos, 0)) o["position"] = Vec(pos);
    if (!IsIdentity(rot, 0)) o["rotation"] = Vec(rot);
    if (!IsIdentity(scale, 1)) o["scale"] = Vec(scale);
    return o;
}

// The parent stores its own copy, so finish a child before adding it. Adding another child may
// move the earlier ones in memory, which invalidates references to them.
void AddChild(J& parent, J child) {
    if (!parent.contains("children")) parent["children"] = J::array();
    parent["children"].push_back(std::move(child));
}

void AddComponent(J& obj, J component) {
    if (!obj.contains("components")) obj["components"] = J::array();
    obj["components"].push_back(std::move(component));
}

J BoxCol(V3 size, V3 center, float friction, bool trigger) {
    J c = {{"type", "BoxCollider"}, {"size", Vec(size)}};
    if (!IsIdentity(center, 0)) c["center"] = Vec(center);
    // A trigger gets no friction entry; the friction argument is then ignored.
    if (trigger) c["isTrigger"] = true;
    else c["friction"] = Num(friction);
    return c;
}

J SphereCol(float radius, V3 center, float friction, bool trigger) {
    J c = {{"type", "SphereCollider"}, {"radius", Num(radius)}};
    if (!IsIdentity(center, 0)) c["center"] = Vec(center);
    if (trigger) c["isTrigger"] = true;
    else c["friction"] = Num(friction);
    return c;
}

namespace {
// The direction is the index of the long axis: 0 for x, 1 for y, 2 for z.
J RoundCol(const char* type, float radius, float height, int direction, V3 center, float friction) {
    J c = {{"type", type}, {"radius", Num(radius)}, {"height", Num(height)}, {"direction", direction}};
    if (!IsIdentity(center, 0)) c["center"] = Vec(center);
    c["friction"] = Num(friction);
    return c;
}
}  // namespace

J CapsuleCol(float radius, float height, int direction, V3 center, float friction) {
    return RoundCol("CapsuleCollider", radius, height, direction, center, friction);
}

J CylinderCol(float radius, float height, int direction, V3 center, float friction) {
    return RoundCol("CylinderCollider", radius, height, direction, center, friction);
}

J Body(float mass, float drag, float angularDrag, bool kinematic, int ccd) {
    J b = {{"type", "Rigidbody"}, {"mass", Num(mass)}, {"drag", Num(drag)}, {"angularDrag", Num(angularDrag)}};
    if (kinematic) b["isKinematic"] = true;
    if (ccd) b["collisionDetectionMode"] = ccd;
    return b;
}

}  // namespace Cabinetgen
