// Every item of every machine template has its rendered icons: a prize, claw, claw box or
// colour added to a machine without rerunning the icon renderer is caught here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/TypeRegistry.h"
#include "platform/render/Texture.h"

namespace Nabtopia::Platform {
namespace {

namespace fs = std::filesystem;

TEST(ItemIcons, EveryItemOfEveryMachineHasItsIcons) {
    const fs::path assets = NAB_ASSETS_DIR;
    int machines = 0;
    for (int m = 0;; ++m) {
        fs::path file = assets / "Prefabs" / "Machines" / ("ClawMachine_" + std::to_string(m) + ".json");
        if (!fs::exists(file)) break;
        ++machines;
        Json machine = Json::parse(std::ifstream(file));
        const Json* table = nullptr;
        for (const Json& c : machine.at("components"))
            if (c.value("type", "") == "ClawMachine") table = &c;
        ASSERT_TRUE(table) << file;
        fs::path dir = assets / "sprites" / "icons" / ("M" + std::to_string(m));
        struct List {
            const char* field;
            std::vector<std::string> suffixes;
            const char* stem;
        };
        for (const List& list : {List{"prizes", {"", "_Hud", "_Locked"}, "Prize_"}, List{"claws", {""}, "Claw_"},
                                 List{"clawBoxes", {""}, "ClawBox_"}, List{"colors", {""}, "Color_"}}) {
            size_t n = table->value(list.field, Json::array()).size();
            EXPECT_GT(n, 0u) << file << " " << list.field;
            for (size_t i = 0; i < n; ++i)
                for (const std::string& suffix : list.suffixes) {
                    fs::path icon = dir / (list.stem + std::to_string(i) + suffix + ".png");
                    ASSERT_TRUE(fs::exists(icon)) << icon << ": run the \"icons\" target";
                    TexturePtr t = Texture::LoadPng(icon);
                    EXPECT_EQ(t->width(), 256) << icon;
                    EXPECT_EQ(t->height(), 256) << icon;
                    // Transparent around the item.
                    EXPECT_EQ(t->GetPixel(0, 0).a, 0) << icon;
                }
            // No icon of an item that no longer exists.
            EXPECT_FALSE(fs::exists(dir / (list.stem + std::to_string(n) + ".png"))) << dir << " " << list.stem << n;
        }
    }
    EXPECT_GE(machines, 1);
}

}  // namespace
}  // namespace Nabtopia::Platform
