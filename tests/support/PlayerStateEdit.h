/*
 * Applies key=value lines to a player state, one PlayerStateEdit object per line. Fields walks the
 * object with SaveClass::Visit until it meets the field the key names, Inside follows an index or
 * a dot into a list or nested class, and an overload of Set converts the text. The outcome travels
 * back through found_ and error_, which Apply reads after the walk. Lines take effect in order, so
 * a list's length has to be set before its entries, and lines applied before a failing one stay
 * applied.
 */
#pragma once
// Changes a player state by lines in the form PlayerStateText prints ("coin=5000",
// "myMachineData[0].currentMission[1]=4,0,3,0"), so a test's save fixture names only
// the fields it cares about and the game's own encoder writes the rest.
//
//   name=number | 0/1 for a bool | "text" or null for a text
//   list=1,2,3 (ints) | list=0110 (bools) | list=N (a list of classes: N entries)
//   list[k]=v (one item) | list[k]=a,b,c (a value-type entry: its leaves)
//   list[k].field=... (a field of a class entry)

#include "core/UserFields.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace NabTest {

class PlayerStateEdit {
public:
    // "" when every line applied, else "line N: reason".
    static std::string Apply(Nabtopia::Game::User& user, std::string_view text) {
        std::istringstream in{std::string(text)};
        std::string line;
        // Blank and comment lines are counted too, so n is the line's place in the text as given.
        for (int n = 1; std::getline(in, line); ++n) {
            const size_t from = line.find_first_not_of(" \t\r");
            if (from == std::string::npos || line[from] == '#') continue;
            // The first '=' parts key from value, so a quoted text may itself contain '='.
            const size_t eq = line.find('=');
            if (eq == std::string::npos) return At(n, "no '=' in \"" + line + "\"");
            const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
            PlayerStateEdit edit(key, value);
            edit.Fields("", user);
            // Tested before error_: an unknown key never reaches a Set, so there is no other
            // message for it.
            if (!edit.found_) return At(n, "the player state has no field \"" + key + "\"");
            if (!edit.error_.empty()) return At(n, key + ": " + edit.error_);
        }
        return "";
    }

private:
    PlayerStateEdit(std::string key, std::string value) : key_(std::move(key)), value_(std::move(value)) {}

    static std::string At(int line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }
    static std::string Trim(const std::string& s) {
        const size_t a = s.find_first_not_of(" \t\r");
        if (a == std::string::npos) return "";
        return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
    }
    static std::vector<std::string> Split(const std::string& s) {
        std::vector<std::string> parts;
        std::string part;
        std::istringstream in(s);
        while (std::getline(in, part, ',')) parts.push_back(Trim(part));
        return parts;
    }

    // Stops at the key's field; a key that only begins with a field's name goes inside it.
    template <class T>
    void Fields(const std::string& prefix, T& object) {
        Nabtopia::Game::SaveClass<T>::Visit(object, [&](std::string_view name, auto& field) {
            // Visit goes on to the remaining fields after a match; this turns those calls into
            // no-ops.
            if (found_) return;
            const std::string key = prefix + std::string(name);
            if (key_ == key) {
                found_ = true;
                Set(field, value_);
            } else if (key_.compare(0, key.size(), key) == 0 && (key_[key.size()] == '[' || key_[key.size()] == '.')) {
                Inside(key, field);
            }
        });
    }

    template <class T>
    void Inside(const std::string& key, T& field) {
        // Anything with a value_type and a resize is treated as a list. The checks are made at
        // compile time, because this body is instantiated for every field type.
        if constexpr (requires { typename T::value_type; field.resize(0); }) {
            using E = typename T::value_type;
            {
                const size_t close = key_.find(']', key.size());
                if (key_[key.size()] != '[' || close == std::string::npos) return;
                size_t k = 0;
                const std::string index = key_.substr(key.size() + 1, close - key.size() - 1);
                auto [p, ec] = std::from_chars(index.data(), index.data() + index.size(), k);
                // The whole index must be digits: "[]", "[-1]" and "[1x]" return with found_ still
                // false and are reported as an unknown field.
                if (ec != std::errc{} || p != index.data() + index.size()) return;
                // Set before the range check, so an index past the end is reported with its own
                // message and not as an unknown field.
                found_ = true;
                if (k >= field.size()) {
                    error_ = "entry " + std::to_string(k) + " is past the list's " + std::to_string(field.size()) +
                             " entries (set the list's length first)";
                    return;
                }
                const std::string item = key + "[" + index + "]";
                if constexpr (std::is_same_v<E, bool>) {
                    // A std::vector<bool> hands out a proxy, not a bool&, so the value goes
                    // through a local.
                    bool b = false;
                    Set(b, value_);
                    field[k] = b;
                    if (key_ != item) error_ = "a flag has no fields";
                } else if constexpr (std::is_arithmetic_v<E>) {
                    Set(field[k], value_);
                    if (key_ != item) error_ = "a number has no fields";
                } else if (key_ == item) {
                    if constexpr (Nabtopia::Game::SaveClass<E>::valueType) Leaves(field[k], value_);
                    else error_ = "an entry of a class list is set field by field";
                } else {
                    // The entry exists, but the rest of the key may not, so the inner Fields has
                    // to find it again. For "myMachineData[0].currentMission[1]" this call
                    // continues with the prefix "myMachineData[0]." and reaches Inside once more
                    // for currentMission with k = 1.
                    found_ = false;
                    Fields(item + ".", field[k]);
                }
            }
        } else if constexpr (Nabtopia::Game::SaveClassType<T>) {
            Fields(key + ".", field);
        }
    }

    // A value type is written as its leaves, nested ones flattened, as the printer does.
    template <class T>
    void Leaves(T& object, const std::string& text) {
        // The setters are gathered first so the number of values can be compared before anything
        // is written: three values for four leaves change nothing. They hold references into
        // `object` and are used only within this call.
        std::vector<std::function<void(const std::string&)>> setters;
        Collect(object, setters);
        const std::vector<std::string> parts = Split(text);
        if (parts.size() != setters.size()) {
            error_ = "expected " + std::to_string(setters.size()) + " comma-separated values";
            return;
        }
        // Stops at the first bad value; the leaves before it keep their new values.
        for (size_t k = 0; k < parts.size() && error_.empty(); ++k) setters[k](parts[k]);
    }
    template <class T>
    void Collect(T& object, std::vector<std::function<void(const std::string&)>>& setters) {
        Nabtopia::Game::SaveClass<T>::Visit(object, [&](std::string_view, auto& leaf) {
            // Nested classes are opened in visiting order, the order in which PlayerStateText
            // joins the leaves, so the k-th value belongs to the k-th setter.
            if constexpr (Nabtopia::Game::SaveClassType<std::remove_cvref_t<decltype(leaf)>>) Collect(leaf, setters);
            else setters.push_back([this, &leaf](const std::string& t) { Set(leaf, t); });
        });
    }

    void Set(int32_t& v, const std::string& text) {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Both tests are needed: "12x" converts without an error code but stops early, while
        // 2147483648 is read to its end and gives an out-of-range code.
        if (ec != std::errc{} || p != text.data() + text.size()) error_ = "\"" + text + "\" is not a whole number";
    }
    void Set(bool& v, const std::string& text) {
        if (text == "1" || text == "true") v = true;
        else if (text == "0" || text == "false") v = false;
        else error_ = "\"" + text + "\" is not 0 or 1";
    }
    void Set(float& v, const std::string& text) {
        char* end = nullptr;
        v = std::strtof(text.c_str(), &end);
        // For an empty text strtof leaves `end` at the terminating zero, as it does after a good
        // number, so that case is tested apart.
        if (text.empty() || *end != '\0') error_ = "\"" + text + "\" is not a number";
    }
    void Set(Nabtopia::Game::SharedText& t, const std::string& text) {
        // The size test keeps a single quote mark from counting as both the opening and the
        // closing one. The characters between the quotes are taken as they stand, without escapes.
        if (text == "null") t = Nabtopia::Game::SharedText();
        else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') t = Nabtopia::Game::SharedText(text.substr(1, text.size() - 2));
        else error_ = "a text is \"quoted\" or null";
    }
    // Sets a whole list. Flags and numbers replace the old contents, and an empty text empties the
    // list; for other entry types the text is the new length.
    template <class T>
    void Set(T& field, const std::string& text)
        requires requires { typename T::value_type; field.resize(0); }
    {
        using E = typename T::value_type;
        if constexpr (std::is_same_v<E, bool>) {
            field.clear();
            for (char c : text) {
                if (c != '0' && c != '1') {
                    error_ = "a list of flags is written as 0s and 1s";
                    return;
                }
                field.push_back(c == '1');
            }
        } else if constexpr (std::is_same_v<E, int32_t>) {
            field.clear();
            if (text.empty()) return;
            for (const std::string& part : Split(text)) {
                int32_t v = 0;
                Set(v, part);
                if (!error_.empty()) return;
                field.push_back(v);
            }
        } else {
            int32_t n = 0;
            Set(n, text);
            // Checked before the cast, since -1 as a size_t would be an enormous length.
            if (error_.empty() && n < 0) error_ = "a length cannot be negative";
            if (error_.empty()) field.resize(static_cast<size_t>(n));
        }
    }
    template <class T>
    void Set(T&, const std::string&)
        requires Nabtopia::Game::SaveClassType<T>
    {
        // Fields compiles a Set call for every field type, so classes need an overload too; it is
        // reached when the key stops at the class itself.
        error_ = "a class is set field by field";
    }

    std::string key_, value_;
    // True once the key's field is reached, even if its value is then refused; error_ says why.
    bool found_ = false;
    std::string error_;
};

}  // namespace NabTest
