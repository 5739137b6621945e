#pragma once
// A headless engine with its services, a scratch folder, and fake helper programs on PATH.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/services/Services.h"

namespace Nabtopia::Platform::Testing {

class ScratchFolder {
public:
    ScratchFolder() {
        char tmpl[] = "/tmp/nab-services-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

// A shell script that records each argument on its own line into `log` and exits with
// `exitCode`: the fake stands in for xdg-open and friends.
inline std::string WriteRecorder(const ScratchFolder& dir, const std::string& name, int exitCode,
                                 const std::string& log) {
    std::string path = dir / name;
    std::ofstream out(path);
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log << "'; done\nexit " << exitCode << "\n";
    out.close();
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs frames until `done` or the budget ends (a child program needs real time).
template <class Pred>
bool RunUntil(Engine& engine, Pred done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine.RunFrame(1.0 / 60.0);
        if (i > 10) ::usleep(1000);
    }
    return done();
}

}  // namespace Nabtopia::Platform::Testing
