/*
 * Turns a written object path into steps and finds the scene object they lead to, or a reason why
 * none was found. Parse checks the syntax only and needs no scene; ResolvePlayPath then takes one
 * of two ways. A rooted path is walked downwards from a scene root, while a suffix path is tested
 * upwards from every active object and must fit exactly one. ScriptPathOf goes the other way, from
 * an object to a path, and supplies the candidates named when a suffix path is ambiguous.
 */
#include "support/PlayDriverPath.h"

#include <charconv>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Nabtopia::Game::Testing {

using Platform::Engine;
using Platform::GameObject;

std::optional<PlayPath> PlayPath::Parse(std::string_view text, std::string& error) {
    PlayPath path;
    path.text = std::string(text);
    if (text.empty()) {
        error = "empty path";
        return std::nullopt;
    }
    std::string_view rest = text;
    if (rest.starts_with("*/")) {
        path.suffix = true;
        rest.remove_prefix(2);
    }
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty()) {
            error = "path \"" + path.text + "\" has an empty step";
            return std::nullopt;
        }
        if (part == "*") {
            error = "path \"" + path.text + "\": \"*\" may only begin a path, as \"*/\"";
            return std::nullopt;
        }
        Step step;
        if (part.front() == '#') {
            const std::string_view digits = part.substr(1);
            int k = -1;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
            // from_chars stops at the first character it cannot use, so the end check refuses
            // "#2x"; the error code catches "#x" and numbers too large for an int, and the last
            // test catches "#-1".
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || k < 0) {
                error = "path \"" + path.text + "\": \"" + std::string(part) + "\" is not a child number (#0, #1, ...)";
                return std::nullopt;
            }
            step.index = k;
        } else {
            step.name = std::string(part);
        }
        path.steps.push_back(std::move(step));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return path;
}

namespace {

std::string StepText(const PlayPath::Step& s) { return s.index >= 0 ? "#" + std::to_string(s.index) : s.name; }

int SiblingIndex(const GameObject& g) { return g.GetSiblingIndex(); }

bool StepMatches(const PlayPath::Step& step, const GameObject& g) {
    return step.index >= 0 ? SiblingIndex(g) == step.index : g.name() == step.name;
}

// The object and its ancestors fit the path's steps read from the end.
bool EndsWith(const GameObject& object, const PlayPath& path) {
    const GameObject* g = &object;
    // The last step is matched with the object itself, the one before with its parent, and so on;
    // running out of ancestors before steps is a mismatch. Ancestors above the first step are not
    // looked at.
    for (size_t i = path.steps.size(); i-- > 0;) {
        if (!g || !StepMatches(path.steps[i], *g)) return false;
        g = g->parent();
    }
    return true;
}

void CollectActive(GameObject& g, const PlayPath& path, std::vector<GameObject*>& out) {
    // An inactive object ends the descent, so nothing beneath it is tested either.
    if (!g.activeInHierarchy()) return;
    if (EndsWith(g, path)) out.push_back(&g);
    for (auto& child : g.children()) CollectActive(*child, path, out);
}

// Walks the steps below one root; null with the reason when a step does not resolve.
GameObject* Walk(GameObject* root, const PlayPath& path, std::string& error) {
    GameObject* g = root;
    // The caller has already matched step 0 with this root, so the walk starts at step 1 and a
    // path of one step returns the root. `at` holds the part walked so far, for the error texts.
    std::string at = StepText(path.steps[0]);
    for (size_t i = 1; i < path.steps.size(); ++i) {
        const PlayPath::Step& step = path.steps[i];
        GameObject* next = nullptr;
        if (step.index >= 0) {
            if (step.index < g->childCount()) next = g->GetChild(step.index);
            else
                error = "\"" + at + "\" has " + std::to_string(g->childCount()) + " children, so no child #" +
                        std::to_string(step.index);
        } else {
            next = g->FindChild(step.name);
            if (!next) error = "no \"" + step.name + "\" under \"" + at + "\"";
        }
        if (!next) return nullptr;
        g = next;
        at += "/" + StepText(step);
    }
    return g;
}

}  // namespace

PathLookup ResolvePlayPath(const Engine& engine, const PlayPath& path) {
    PathLookup out;
    if (path.steps.empty()) {
        out.error = "empty path";
        return out;
    }
    if (path.suffix) {
        std::vector<GameObject*> found;
        for (auto& root : engine.roots()) CollectActive(*root, path, found);
        out.matches = static_cast<int>(found.size());
        if (found.size() == 1) {
            out.object = found[0];
            return out;
        }
        if (found.empty()) {
            out.error = "no active object's path ends with \"" + path.text.substr(2) + "\"";
            return out;
        }
        out.error = std::to_string(found.size()) + " active objects fit \"" + path.text + "\":";
        // Names at most four candidates; six matches give four paths and then " ...".
        for (size_t i = 0; i < found.size() && i < 4; ++i) out.error += " \"" + ScriptPathOf(*found[i]) + "\"";
        if (found.size() > 4) out.error += " ...";
        return out;
    }
    const PlayPath::Step& first = path.steps[0];
    const auto& roots = engine.roots();
    if (first.index >= 0) {
        if (first.index >= static_cast<int>(roots.size())) {
            out.error = "the scene has " + std::to_string(roots.size()) + " roots, so no root #" +
                        std::to_string(first.index);
            return out;
        }
        out.object = Walk(roots[static_cast<size_t>(first.index)].get(), path, out.error);
        return out;
    }
    // As the engine's own lookup: the first root of that name under which the rest resolves.
    std::string firstError;
    for (auto& root : roots) {
        if (root->name() != first.name) continue;
        std::string error;
        if (GameObject* g = Walk(root.get(), path, error)) {
            out.object = g;
            return out;
        }
        // Keeps the reason from the first root of that name; a later one that resolves still wins.
        if (firstError.empty()) firstError = error;
    }
    out.error = firstError.empty() ? "no scene root \"" + first.name + "\"" : firstError;
    return out;
}

std::string ScriptPathOf(const GameObject& object) {
    std::string path;
    for (const GameObject* g = &object; g; g = g->parent()) {
        // A name its siblings share would resolve to the first of them.
        const GameObject* parent = g->parent();
        bool repeated = false;
        // The count includes the object itself, so 1 means the name is unique. For children A, B,
        // B the second B becomes "#2".
        int seen = 0;
        if (parent) {
            for (auto& s : parent->children()) seen += s->name() == g->name();
        } else if (Engine* e = g->engine()) {
            for (auto& s : e->roots()) seen += s->name() == g->name();
        }
        repeated = seen > 1;
        std::string step = repeated ? "#" + std::to_string(SiblingIndex(*g)) : g->name();
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

}  // namespace Nabtopia::Game::Testing
