/*
 * Turns the environment's locale into the game's language index in steps: DesktopLanguage picks
 * the variable, LanguageOfLocale parses its value, and LanguageIndex maps the result to a number.
 */
#include "core/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace Nabtopia::Game {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

SystemLanguage LanguageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 style names use '-' and may
    // carry a script subtag.
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets an empty name still yield one empty part, so parts[0] exists. "zh_TW" gives "zh"
    // and "tw", then start is 6 and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find_first_of("_-", start);
        if (end == std::string_view::npos) end = name.size();
        parts.push_back(Lower(name.substr(start, end - start)));
        start = end + 1;
    }
    const std::string& language = parts[0];
    if (language == "ko") return SystemLanguage::Korean;
    if (language == "ja") return SystemLanguage::Japanese;
    if (language != "zh") return SystemLanguage::Other;
    // The script, when given, decides over the territory.
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "hans") return SystemLanguage::ChineseSimplified;
        if (parts[i] == "hant") return SystemLanguage::ChineseTraditional;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "cn" || parts[i] == "sg") return SystemLanguage::ChineseSimplified;
        if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return SystemLanguage::ChineseTraditional;
    }
    // Chinese without a known script or territory, such as plain "zh", ends up as Other and so as
    // index 1.
    return SystemLanguage::Other;
}

SystemLanguage DesktopLanguage(const EnvironmentLookup& getenv) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value = getenv(variable);
        // The first non-empty value settles it even when its language is not supported: LC_ALL=C
        // with LANG=ko_KR.UTF-8 gives Other, not Korean.
        if (value && !value->empty()) return LanguageOfLocale(*value);
    }
    return SystemLanguage::Other;
}

SystemLanguage DesktopLanguage() {
    return DesktopLanguage([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // Building a std::string from a null pointer is undefined, so an unset variable becomes
        // nullopt first.
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

int LanguageIndex(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Korean: return 0;
        case SystemLanguage::Japanese: return 2;
        case SystemLanguage::ChineseSimplified: return 3;
        case SystemLanguage::ChineseTraditional: return 4;
        case SystemLanguage::Other: break;
    }
    return 1;
}

}  // namespace Nabtopia::Game
