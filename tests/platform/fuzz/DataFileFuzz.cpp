// libFuzzer entry: any bytes are a data file. The loader either builds the tree or says
// why not with a DataError; anything else escaping (or a crash) is a fault. What loads
// is copied as an instance would be.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "TestComponents.h"
#include "platform/Resources.h"

using namespace Nabtopia::Platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fixture templates give instances, overrides and template references something to copy.
    static Resources resources(std::string(NAB_FIXTURES_DIR) + "/data");
    static bool registered = (Testing::RegisterTestTypes(), true);
    (void)registered;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Json j = ParseJsonText(text, "fuzz.json");
        std::unique_ptr<GameObject> tree = j.is_object() && j.contains("objects")
                                               ? LoadSceneTree(j, "fuzz.json", &resources)
                                               : LoadObjectTree(j, "fuzz.json", &resources);
        CloneDetached(*tree);
    } catch (const DataError&) {
    }
    return 0;
}
