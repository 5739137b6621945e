#pragma once
// Templates and data files by resource path: "Prefabs/Ui/IndexBox" is
// <assets>/Prefabs/Ui/IndexBox.json. Loaded templates are cached for the run.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/TypeRegistry.h"

namespace Nabtopia::Platform {

class GameObject;

class Resources {
public:
    explicit Resources(std::string assetsDir);
    ~Resources();

    const std::string& assetsDir() const { return assetsDir_; }
    // Full file path of an asset given relative to the assets folder.
    std::string PathOf(const std::string& relative) const;

    // The template at `resourcePath`, or null when no such file exists. A file that
    // exists but is broken throws DataError.
    const GameObject* LoadTemplate(const std::string& resourcePath);
    // Same, but a missing file is an error too.
    const GameObject& RequireTemplate(const std::string& resourcePath);

    // Game-facing lookups through the current engine.
    static const GameObject* Load(const std::string& resourcePath);

private:
    std::string assetsDir_;
    std::unordered_map<std::string, std::unique_ptr<GameObject>> templates_;
    std::vector<std::string> loading_;  // guards against a template that contains itself
};

// Reads a JSON file, failing with a DataError that names it and the object and field
// where the text broke (JSON deeper than the loader takes is refused the same way).
Json ReadJsonFile(const std::string& path, const std::string& nameForMessages);
Json ParseJsonText(const std::string& text, const std::string& nameForMessages);

// Builds an inert object tree from the JSON description of one object (see DataFile.cpp
// for the format). References are resolved before it returns.
std::unique_ptr<GameObject> LoadObjectTree(const Json& j, const std::string& fileName, Resources* resources);
// A scene file: a nameless holder whose children are the scene's top-level objects.
std::unique_ptr<GameObject> LoadSceneTree(const Json& j, const std::string& fileName, Resources* resources);
// An inert deep copy (the body of a template instance inside another file).
std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

}  // namespace Nabtopia::Platform
