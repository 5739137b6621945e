/*
 * Finds a display name for the system and a folder for pictures. Each function works down a list
 * of sources and takes the first usable one, so a missing file, variable or program just moves it
 * on to the next.
 */
#include "platform/services/SystemInfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/services/Process.h"

namespace Nabtopia::Platform {

namespace fs = std::filesystem;

namespace {

// The value of an os-release line: quotes removed, backslash escapes taken literally.
std::string Unquote(std::string v) {
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // quote.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept.
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        out.push_back(v[i]);
    }
    return out;
}

bool UsableFolder(const fs::path& p) {
    std::error_code ec;
    if (p.empty()) return false;
    fs::create_directories(p, ec);
    // The result of creating the folder is ignored; what counts is whether a directory stands
    // there afterwards.
    return fs::is_directory(p, ec);
}

}  // namespace

std::string OperatingSystemName(const std::string& osReleasePath) {
    std::ifstream in(osReleasePath);
    std::string line, pretty, name;
    while (std::getline(in, line)) {
        // A repeated key overwrites the earlier value, so the last one wins.
        if (line.rfind("PRETTY_NAME=", 0) == 0) pretty = Unquote(line.substr(12));
        else if (line.rfind("NAME=", 0) == 0) name = Unquote(line.substr(5));
    }
    if (!pretty.empty()) return pretty;
    if (!name.empty()) return name;
    return "Linux";
}

std::string PicturesFolder(const std::string& fallback) {
    const char* home = std::getenv("HOME");
    fs::path homePath = home ? fs::path(home) : fs::path();
    if (auto out = RunAndCapture({"xdg-user-dir", "PICTURES"})) {
        std::string dir = *out;
        while (!dir.empty() && (dir.back() == '\n' || dir.back() == '\r')) dir.pop_back();
        // xdg-user-dir answers the home folder itself when no pictures folder is set.
        fs::path p(dir);
        if (p.is_absolute() && p != homePath && UsableFolder(p)) return p.string();
    }
    if (!homePath.empty() && UsableFolder(homePath / "Pictures")) return (homePath / "Pictures").string();
    if (UsableFolder(fallback)) return fallback;
    return "";
}

}  // namespace Nabtopia::Platform
