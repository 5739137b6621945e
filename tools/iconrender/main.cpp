// iconrender: draws the interface icons of every machine's prizes, claws, claw boxes and
// colours from their preview templates with the engine's renderer.
//
//   iconrender <assets folder>
//
// Writes <assets>/sprites/icons/M<m>/ for each machine template
// Prefabs/Machines/ClawMachine_<m>: Prize_<i>.png (the prize), Prize_<i>_Hud.png (with a
// white rim and a shadow, for the play screen), Prize_<i>_Locked.png (greyed, not owned
// yet), Claw_<i>.png, ClawBox_<i>.png and Color_<i>.png (the cabinet body in colour i),
// each 256 x 256 on a transparent background. Item i is entry i of the machine's table.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "Picture.h"
#include "Studio.h"
#include "core/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/app/PlatformTypes.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"

namespace fs = std::filesystem;
using namespace Nabtopia::Platform;
using namespace Iconrender;

namespace {

constexpr int kIconSize = 256;
constexpr int kRenderSize = 768;  // drawn three times larger, then filtered down
constexpr float kIconFill = 0.88f;

const Json& MachineComponent(const Json& machine, const std::string& file) {
    if (machine.contains("components") && machine["components"].is_array())
        for (const Json& c : machine["components"])
            if (c.value("type", "") == "ClawMachine") return c;
    throw std::runtime_error(file + " has no ClawMachine component");
}

std::string TemplateOf(const Json& entry, const char* field, const std::string& what) {
    if (!entry.contains(field) || !entry[field].is_object() || !entry[field].contains("template"))
        throw std::runtime_error(what + " has no \"" + field + "\" template");
    return entry[field]["template"].get<std::string>();
}

void Save(const TexturePtr& picture, const fs::path& file) {
    picture->SavePng(file);
    std::printf("  %s\n", file.filename().string().c_str());
}

TexturePtr Icon(Studio& studio, const GameObject& tpl, const std::function<void(GameObject&)>& prepare = {}) {
    TexturePtr framed = Frame(*studio.Shoot(tpl, prepare), kIconSize, kIconFill);
    if (!framed) throw std::runtime_error("\"" + tpl.name() + "\" left no picture");
    return framed;
}

void RenderMachine(Engine& engine, Studio& studio, int m, const Json& machine, const fs::path& out) {
    Resources& res = engine.resources();
    fs::create_directories(out);
    const Json& prizes = machine.value("prizes", Json::array());
    for (size_t i = 0; i < prizes.size(); ++i) {
        std::string what = "machine " + std::to_string(m) + " prize " + std::to_string(i);
        TexturePtr icon = Icon(studio, res.RequireTemplate(TemplateOf(prizes[i], "previewGo", what)));
        std::string stem = "Prize_" + std::to_string(i);
        Save(icon, out / (stem + ".png"));
        Save(Outlined(*icon, 6, {255, 255, 255, 255}), out / (stem + "_Hud.png"));
        Save(Locked(*icon), out / (stem + "_Locked.png"));
    }
    const Json& claws = machine.value("claws", Json::array());
    for (size_t i = 0; i < claws.size(); ++i) {
        std::string what = "machine " + std::to_string(m) + " claw " + std::to_string(i);
        Save(Icon(studio, res.RequireTemplate(TemplateOf(claws[i], "previewT", what))), out / ("Claw_" + std::to_string(i) + ".png"));
    }
    const Json& boxes = machine.value("clawBoxes", Json::array());
    for (size_t i = 0; i < boxes.size(); ++i) {
        std::string what = "machine " + std::to_string(m) + " claw box " + std::to_string(i);
        Save(Icon(studio, res.RequireTemplate(TemplateOf(boxes[i], "previewGo", what))), out / ("ClawBox_" + std::to_string(i) + ".png"));
    }
    const Json& colors = machine.value("colors", Json::array());
    if (colors.empty()) return;
    const GameObject& body = res.RequireTemplate(TemplateOf(machine, "colorPreviewTemplate", "machine " + std::to_string(m)));
    for (size_t i = 0; i < colors.size(); ++i) {
        TexturePtr texture = LoadTextureAsset(res.assetsDir(), colors[i].at("color").get<std::string>());
        // The body's textured parts take colour i, as the customize screen's preview does.
        auto paint = [&texture](GameObject& copy) {
            for (Renderer* r : copy.GetComponentsInChildren<Renderer>()) {
                if (!r->sharedMaterial() || !r->sharedMaterial()->mainTexture()) continue;
                for (const MaterialPtr& mat : r->InstanceMaterials())
                    if (mat->mainTexture()) mat->SetMainTexture(texture);
            }
        };
        Save(Icon(studio, body, paint), out / ("Color_" + std::to_string(i) + ".png"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconrender <assets folder>\n");
        return 2;
    }
    try {
        fs::path assets = argv[1];
        // Preview models may carry game components (a face that blinks); they load but
        // never run, as no frame is played.
        RegisterPlatformTypes(TypeRegistry::Global());
        Nabtopia::Game::RegisterGameTypes(TypeRegistry::Global());
        EngineOptions options;
        options.assetsDir = assets.string();
        Engine engine(options);
        Graphics& graphics = engine.Module<Graphics>();
        WindowOptions window;
        window.title = "iconrender";
        window.width = window.height = kIconSize;
        window.hidden = true;
        window.offscreenFallback = true;
        if (!graphics.Open(window)) throw std::runtime_error("no GL context: " + graphics.error());
        Studio studio(graphics, kRenderSize);
        fs::path icons = assets / "sprites" / "icons";
        for (int m = 0;; ++m) {
            fs::path file = assets / "Prefabs" / "Machines" / ("ClawMachine_" + std::to_string(m) + ".json");
            if (!fs::exists(file)) break;
            // Only the machine folders are this tool's; the README beside them stays.
            fs::path out = icons / ("M" + std::to_string(m));
            fs::remove_all(out);
            std::printf("machine %d\n", m);
            Json machine = ReadJsonFile(file.string(), file.filename().string());
            RenderMachine(engine, studio, m, MachineComponent(machine, file.filename().string()), out);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "iconrender: %s\n", e.what());
        return 1;
    }
    return 0;
}
