// Messages of the desktop edition, in the voice of the game's own dialogs.
#include "localization/DesktopTexts.h"
#include "localization/TextTables.h"

namespace Nabtopia::Game::TextTables {

// Rows are picked by number, so their order matters to the callers. The five columns follow the
// language codes 0 to 4: Korean, English, Japanese, Simplified and Traditional Chinese.
const KeyRows<2> desktopMessages{{
    /* 0 */ {"저장된 게임 데이터를 읽을 수 없습니다.\n파일은 그대로 두고, 게임을 다시 시작할 때까지\n저장하지 않습니다.",
             "The saved game data could not be read.\nThe file is left as it is, and nothing\nwill be saved until the game restarts.",
             "セーブデータを読み込めませんでした。\nファイルはそのまま残し、ゲームを\n再起動するまでセーブしません。",
             "无法读取游戏存档。\n存档将保持原样，重新启动游戏之前\n不会保存。",
             "無法讀取遊戲存檔。\n存檔將保持原樣，重新啟動遊戲之前\n不會保存。"},
    /* 1 */ {"냅토피아가 이미 실행 중입니다.\n두 개를 함께 실행하면 저장 데이터를 서로 덮어쓰게 되니\n실행 중인 게임을 먼저 종료해 주세요.\n데이터 폴더:",
             "NabTopia is already running.\nTwo copies would overwrite each other's saves,\nso please close the one that is running first.\nData folder:",
             "ナブトピアはすでに起動しています。\n2つ同時に起動するとセーブデータが上書きされるため、\n起動中のゲームを先に終了してください。\nデータフォルダ：",
             "<NabTopia>已在运行。\n同时运行两个会互相覆盖存档，\n请先关闭正在运行的游戏。\n数据文件夹：",
             "<NabTopia>已在執行。\n同時執行兩個會互相覆蓋存檔，\n請先關閉正在執行的遊戲。\n資料夾："},
}};

}  // namespace Nabtopia::Game::TextTables

namespace Nabtopia::Game::DesktopTexts {

// An unknown language code falls back to English, which also keeps the column index within the
// row.
std::string AlreadyRunning(int language, std::string_view dataDir) {
    if (language < 0 || language >= kLanguageCount) language = English;
    // The row ends with the folder's label; the folder follows it.
    std::string text(TextTables::desktopMessages[1][static_cast<std::size_t>(language)]);
    // Only the ASCII colon of the Korean and English rows gets a space. The other rows end in a
    // full-width colon, whose last byte is not ':'.
    if (text.back() == ':') text += ' ';
    text += dataDir;
    return text;
}

}  // namespace Nabtopia::Game::DesktopTexts
