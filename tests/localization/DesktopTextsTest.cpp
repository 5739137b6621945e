// The desktop edition's own messages: every language has its text, written in its
// script with the game's name as that script writes it, with the folder put in.

#include "localization/DesktopTexts.h"

#include <gtest/gtest.h>

namespace Nabtopia::Game {
namespace {

TEST(DesktopTexts, AlreadyRunningInEveryLanguageNamesTheFolder) {
    const char* names[kLanguageCount] = {"냅토피아", "NabTopia", "ナブトピア", "<NabTopia>", "<NabTopia>"};
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        const std::string text = DesktopTexts::AlreadyRunning(language, "/home/p/.local/share/nabtopia");
        EXPECT_NE(text.find(names[language]), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(" /home/p/.local/share/nabtopia") || text.ends_with("：/home/p/.local/share/nabtopia")) << text;
        EXPECT_EQ(text.find("{0}"), std::string::npos);
        if (language != English) {
            EXPECT_NE(text, DesktopTexts::AlreadyRunning(English, "/home/p/.local/share/nabtopia"));
        }
    }
    // The simplified and traditional texts differ (运行 / 執行).
    EXPECT_NE(TextTables::desktopMessages[1][SimplifiedChinese], TextTables::desktopMessages[1][TraditionalChinese]);
    EXPECT_NE(DesktopTexts::AlreadyRunning(3, "/d").find("运行"), std::string::npos);
    EXPECT_NE(DesktopTexts::AlreadyRunning(4, "/d").find("執行"), std::string::npos);
    // A language the game does not have is English.
    EXPECT_EQ(DesktopTexts::AlreadyRunning(7, "/d"), DesktopTexts::AlreadyRunning(English, "/d"));
    EXPECT_EQ(DesktopTexts::AlreadyRunning(-1, "/d"), DesktopTexts::AlreadyRunning(English, "/d"));
}

}  // namespace
}  // namespace Nabtopia::Game
