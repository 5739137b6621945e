#pragma once
// A scratch assets folder per test, removed afterwards; what the GL picture tests share.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Math.h"
#include "platform/render/Graphics.h"

namespace Nabtopia::Platform::Testing {

class ScratchDir {
public:
    ScratchDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("nab_render_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    void Write(const std::string& relative, const std::string& text) const {
        auto full = path_ / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// Brightness of a pixel, 0 to 255.
inline int Luma(Color32 c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

// Pictures land next to the test binary's working folder for a look by eye.
inline std::filesystem::path RenderOutputDir() {
    const char* dir = std::getenv("NAB_RENDER_OUT");
    std::filesystem::path p = dir && *dir ? dir : std::filesystem::temp_directory_path() / "nab_render_tests";
    std::filesystem::create_directories(p);
    return p;
}

// A hidden window of the given size, on SDL's offscreen driver where there is no display;
// false (the reason in graphics.error()) when no GL context can be made.
inline bool OpenTestWindow(Graphics& graphics, int width, int height) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.offscreenFallback = true;
    return graphics.Open(o);
}

}  // namespace Nabtopia::Platform::Testing
