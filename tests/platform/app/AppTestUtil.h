/*
 * Sets up a directory under the system temp path, hands out AppOptions that point a headless run
 * at it, and reads back the log that run left. The constructor creates only assets/scenes: data()
 * is just a path, so a test that needs it beforehand must create it.
 */
#pragma once
// A throw-away game folder for whole-application runs: assets with a one-scene file and
// an empty data folder, removed at the end.

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/Application.h"

namespace Nabtopia::Platform::Testing {

class AppFolder {
public:
    explicit AppFolder(const std::string& name) : root_(std::filesystem::temp_directory_path() / name) {
        // A crashed run leaves its folder behind, so the name is cleared first.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "assets" / "scenes");
        SetScene(R"({"objects": [{"name": "A"}]})");
    }
    ~AppFolder() { std::filesystem::remove_all(root_); }

    void SetScene(const std::string& json) const { std::ofstream(root_ / "assets" / "scenes" / "Main.json") << json; }
    std::filesystem::path data() const { return root_ / "data"; }
    AppOptions Options(int frames) const {
        AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.assetsDir = (root_ / "assets").string();
        o.dataDir = data().string();
        return o;
    }
    std::string Log() const {
        std::ifstream in(data() / "nabtopia.log");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

private:
    std::filesystem::path root_;
};

}  // namespace Nabtopia::Platform::Testing
