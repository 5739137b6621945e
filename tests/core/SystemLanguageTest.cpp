/*
 * Checks how a desktop locale name becomes one of the game's language indexes, and which
 * environment variable supplies that name. The environment is passed in as a lookup function, so
 * the real one is never touched.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/SystemLanguage.h"

namespace Nabtopia::Game {
namespace {

TEST(SystemLanguage, LocaleNamesGiveTheGameLanguage) {
    struct Case {
        const char* locale;
        int language;
    };
    // A script tag outranks the region: zh_HK gives 4 but zh-Hans-HK gives 3. Language codes must
    // match whole, so kok and jam don't count as ko and ja, and whatever isn't recognised gives 1.
    for (Case c : {Case{"ko_KR.UTF-8", 0}, Case{"ko", 0}, Case{"ja_JP.eucJP", 2}, Case{"zh_CN.GB2312", 3},
                   Case{"zh_SG.UTF-8", 3}, Case{"zh_TW.Big5", 4}, Case{"zh_HK.UTF-8@stroke", 4}, Case{"zh_MO.UTF-8", 4},
                   Case{"zh-Hans", 3}, Case{"zh-Hant-TW", 4}, Case{"zh-Hans-HK", 3}, Case{"zh_Hant_CN", 4},
                   Case{"ZH_tw", 4}, Case{"zh", 1}, Case{"zh_MY", 1}, Case{"kok_IN", 1}, Case{"jam", 1},
                   Case{"en_US.UTF-8", 1}, Case{"fr_FR@euro", 1}, Case{"C", 1}, Case{"POSIX", 1}, Case{"", 1}}) {
        EXPECT_EQ(LanguageIndex(LanguageOfLocale(c.locale)), c.language) << c.locale;
    }
}

TEST(SystemLanguage, FirstNonEmptyVariableInPrecedenceOrderDecides) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        int language;
    };
    for (const Case& c : {Case{{{"LC_ALL", "ko_KR"}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "zh_TW"}}, 0},
                          Case{{{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "zh_TW"}}, 2},
                          Case{{{"LANG", "zh_TW.UTF-8"}}, 4},
                          Case{{{"LC_MESSAGES", "en_GB"}, {"LANG", "ko_KR"}}, 1},
                          Case{{}, 1}}) {
        // Keeps an unset variable (nullopt) apart from one set to "". Both must be passed over:
        // the empty LC_ALL in the second case leaves LC_MESSAGES to decide, giving 2.
        auto lookup = [&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(LanguageIndex(DesktopLanguage(lookup)), c.language);
    }
}

}  // namespace
}  // namespace Nabtopia::Game
