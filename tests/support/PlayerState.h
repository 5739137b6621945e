/*
 * Prints a player state as key=value lines and finds the first line where two such texts part.
 * SaveClass::Visit hands over the fields one by one, and the overloads of Field choose the form by
 * type, going back into Fields for nested classes with a longer key prefix. One PlayerStateText
 * object lives for one dump, since it gathers the output and remembers the texts already printed.
 */
#pragma once
// The player state as text, one line per field, walked from the one field list the codec
// uses: the same form the runtime peer prints, so two states (or ours and the runtime's)
// are compared line by line, and a difference names its field.

#include "core/UserFields.h"

#include <bit>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace NabTest {

class PlayerStateText {
public:
    static std::string Of(const Nabtopia::Game::User& u) {
        PlayerStateText t;
        t.Fields("", u);
        return t.out_;
    }

private:
    template <class T>
    void Fields(const std::string& prefix, const T& object) {
        Nabtopia::Game::SaveClass<T>::Visit(object, [&](std::string_view name, const auto& field) {
            Field(prefix + std::string(name), field);
        });
    }

    void Line(const std::string& key, const std::string& value) { out_ += key + "=" + value + "\n"; }

    static std::string Leaf(int32_t v) { return std::to_string(v); }
    static std::string Leaf(bool v) { return v ? "1" : "0"; }
    static std::string Leaf(float f) {
        char b[16];
        // Prints the bits and not a decimal, so no rounding can hide a difference: 1.0f gives
        // 3f800000, and 0.0f and -0.0f print differently.
        std::snprintf(b, sizeof b, "%08x", std::bit_cast<uint32_t>(f));
        return b;
    }
    // A value type on one line: its leaves, comma-separated.
    template <class T>
    static std::string Leaf(const T& value) {
        std::string s;
        Nabtopia::Game::SaveClass<T>::Visit(value, [&](std::string_view, const auto& field) {
            // Leaf calls itself for a nested value type, so the leaves come out flat: 4, 0 and an
            // inner pair 3, 0 print as 4,0,3,0.
            s += (s.empty() ? "" : ",") + Leaf(field);
        });
        return s;
    }

    template <class T>
    void Field(const std::string& key, const T& v)
        requires(std::is_arithmetic_v<T>)
    {
        Line(key, Leaf(v));
    }

    void Field(const std::string& key, const Nabtopia::Game::SharedText& t) {
        if (t.IsNull()) return Line(key, "null");
        // Shows which fields share one text object. The first field prints the characters, later
        // ones with the same identity print "@" and the first one's key. Equal characters under
        // another identity are printed in full again.
        for (const auto& [identity, name] : texts_)
            if (identity == t.Identity()) return Line(key, "@" + name);
        texts_.emplace_back(t.Identity(), key);
        Line(key, "\"" + t.str() + "\"");
    }

    template <class E>
    void Items(const std::string& key, const std::vector<E>& items, bool list, const std::string& shape) {
        if constexpr (std::is_same_v<E, bool>) {
            std::string s;
            for (bool b : items) s += b ? '1' : '0';
            Line(key, s);
        } else if constexpr (std::is_same_v<E, int32_t>) {
            std::string s;
            for (size_t k = 0; k < items.size(); ++k) s += (k ? "," : "") + std::to_string(items[k]);
            Line(key, s);
        } else {
            Line(key, std::to_string(items.size()));
        }
        // The shape, capacity and version for a stored list, has its own line, so lists with equal
        // items still differ when their shapes do.
        if (list) Line(key + ".shape", shape);
        if constexpr (!std::is_arithmetic_v<E>) {
            for (size_t k = 0; k < items.size(); ++k) {
                const std::string item = key + "[" + std::to_string(k) + "]";
                if constexpr (Nabtopia::Game::SaveClass<E>::valueType) Line(item, Leaf(items[k]));
                else Fields(item + ".", items[k]);
            }
        }
    }

    template <class E>
    void Field(const std::string& key, const Nabtopia::Game::StoredList<E>& l) {
        // Keeps a list written as null apart from an empty one, which prints its items or count.
        if (l.WrittenAsNull()) return Line(key, "null");
        Items(key, l, true, std::to_string(l.Capacity()) + "," + std::to_string(l.Version()));
    }

    template <class E>
    void Field(const std::string& key, const Nabtopia::Game::StoredArray<E>& a) {
        if (a.WrittenAsNull()) return Line(key, "null");
        Items(key, a, false, "");
    }

    std::string out_;
    std::vector<std::pair<const std::string*, std::string>> texts_;
};

inline std::string DumpUser(const Nabtopia::Game::User& u) { return PlayerStateText::Of(u); }

// "" when the states print the same, else the first line where they part.
inline std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected), b(actual);
    std::string la, lb;
    for (int line = 1;; ++line) {
        bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) return "";
        if (la != lb || ha != hb) return "line " + std::to_string(line) + ": expected '" + (ha ? la : "<end>") +
                                         "', got '" + (hb ? lb : "<end>") + "'";
    }
}

}  // namespace NabTest
