#pragma once
// The desktop's language, as the game's language index: from the POSIX locale variables
// in their order of precedence (LC_ALL, LC_MESSAGES, LANG).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Nabtopia::Game {

enum class SystemLanguage { Other, Korean, Japanese, ChineseSimplified, ChineseTraditional };

// One locale name ("ko_KR.UTF-8", "zh_TW", "zh-Hant-HK", "zh_CN.GB2312@pinyin", "C").
SystemLanguage LanguageOfLocale(std::string_view locale);

// The first set, non-empty variable decides. `getenv` is injectable for tests.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
SystemLanguage DesktopLanguage(const EnvironmentLookup& getenv);
SystemLanguage DesktopLanguage();

// User.language: 0 Korean, 1 English (anything else), 2 Japanese, 3 Simplified Chinese,
// 4 Traditional Chinese.
int LanguageIndex(SystemLanguage language);

}  // namespace Nabtopia::Game
