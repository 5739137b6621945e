#pragma once
// Building blocks of the cabinet builder: objects, components, primitive parts and a
// writer that keeps short values on one line so the data files stay readable.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Cabinetgen {

using J = nlohmann::ordered_json;

struct V3 {
    float x = 0, y = 0, z = 0;
};

J Vec(const V3& v);
J Vec(float x, float y, float z);

// The assets folder everything is written to (set once by main).
void SetAssetsDir(const std::string& dir);
const std::string& AssetsDir();

// Writes assets/<resourcePath>.json.
void Write(const std::string& resourcePath, const J& j);

// A shared lit material of one colour ("materials/Palette/Lit_rrggbb"); written on first use.
std::string Paint(const std::string& hex);
// A shared material of another shader ("Transparent", "Emission", "Unlit").
std::string PaintAs(const std::string& shader, const std::string& hex, float alphaOrEmission = 1.0f);

// Meshes: unit primitives scaled by the part's transform, or parametrised ones.
J Mesh(const std::string& primitive);
J RoundBox(V3 size, float radius);
J Torus(float radius, float tube);

// An empty object.
J Obj(const std::string& name, V3 pos = {}, V3 rot = {}, V3 scale = {1, 1, 1});
// A drawn part: mesh and material on an object.
J Part(const std::string& name, const J& mesh, const std::string& material, V3 pos = {}, V3 rot = {},
       V3 scale = {1, 1, 1});
// Template instance.
J Use(const std::string& templatePath, const std::string& name = {}, V3 pos = {}, V3 rot = {},
      V3 scale = {1, 1, 1});
void AddChild(J& parent, J child);
void AddComponent(J& obj, J component);

// Colliders and bodies.
J BoxCol(V3 size, V3 center = {}, float friction = 0.6f, bool trigger = false);
J SphereCol(float radius, V3 center = {}, float friction = 0.6f, bool trigger = false);
J CapsuleCol(float radius, float height, int direction, V3 center = {}, float friction = 0.6f);
J CylinderCol(float radius, float height, int direction, V3 center = {}, float friction = 0.6f);
J Body(float mass, float drag, float angularDrag, bool kinematic = false, int ccd = 0);

}  // namespace Cabinetgen
