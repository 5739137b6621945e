// libFuzzer entry: any bytes as a model file (text glTF, or binary when they start with
// "glTF"). The loader either builds a mesh or refuses the file with its error.
#include "platform/render/Mesh.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        char pattern[] = "/tmp/gltf-fuzz-XXXXXX";
        return std::filesystem::path(::mkdtemp(pattern));
    }();
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    const std::filesystem::path file = dir / (binary ? "model.glb" : "model.gltf");
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        auto mesh = Nabtopia::Platform::Mesh::LoadGltf(file);
    } catch (const Nabtopia::Platform::MeshError&) {
    }
    return 0;
}
