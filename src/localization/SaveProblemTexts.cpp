/*
 * Holds one message per language and returns the one asked for.
 */
#include "localization/SaveProblemTexts.h"

namespace Nabtopia::Game::SaveProblemTexts {

// Each entry ends in a colon without a line break, so the appended path starts on the message's
// last line.
const std::array<std::string_view, 5> keptAside{
    "저장된 게임 데이터를 읽을 수 없어\n새 게임을 시작합니다.\n이전 파일은 여기에 보관했어요:",
    "The saved game data could not be read,\nso a new game starts.\nThe old file was kept here:",
    "セーブデータを読み込めなかったため、\n新しいゲームを始めます。\n以前のファイルはここに保管しました：",
    "无法读取游戏存档，\n将开始新游戏。\n旧文件已保存在：",
    "無法讀取遊戲存檔，\n將開始新遊戲。\n舊檔案已保存在：",
};

std::string_view KeptAside(int language) {
    if (language < 0 || language >= 5) language = 1;
    return keptAside[static_cast<size_t>(language)];
}

}  // namespace Nabtopia::Game::SaveProblemTexts
