// Messages of the desktop edition, in the voice of the game's own dialogs.
#include "localization/TextTables.h"

namespace Nabtopia::Game::TextTables {

const KeyRows<1> desktopMessages{{
    /* 0 */ {"저장된 게임 데이터를 읽을 수 없습니다.\n파일은 그대로 두고, 게임을 다시 시작할 때까지\n저장하지 않습니다.",
             "The saved game data could not be read.\nThe file is left as it is, and nothing\nwill be saved until the game restarts.",
             "セーブデータを読み込めませんでした。\nファイルはそのまま残し、ゲームを\n再起動するまでセーブしません。",
             "无法读取游戏存档。\n存档将保持原样，重新启动游戏之前\n不会保存。",
             "無法讀取遊戲存檔。\n存檔將保持原樣，重新啟動遊戲之前\n不會保存。"},
}};

}  // namespace Nabtopia::Game::TextTables
