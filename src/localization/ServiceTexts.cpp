// In the voice of the game's own dialogs: short, polite, the player addressed directly.
#include "localization/ServiceTexts.h"

#include "localization/TextTables.h"

namespace Nabtopia::Game::ServiceTexts {

namespace {

using TextTables::TextRow;

// One row per Key, in the order of the enum, because Text() uses the key's value as the row
// number: Key::Delete is 4 and reads the fifth row. A new key needs its row at the same position,
// or the texts after it shift to the wrong keys. Too many rows do not compile, but a forgotten one
// does: the array's last row is then left with empty views.
constexpr std::array<TextRow, static_cast<std::size_t>(Key::Count)> kRows{{
    {"저장된 게임은 로비에서만 불러올 수 있습니다.\n로비로 돌아간 뒤 다시 시도해 주세요.",
     "A saved game can only be loaded in the lobby.\nPlease go back to the lobby and try again.",
     "セーブデータはロビーでのみ読み込めます。\nロビーに戻ってからもう一度お試しください。",
     "只能在大厅读取游戏存档。\n请返回大厅后再试一次。", "只能在大廳讀取遊戲存檔。\n請返回大廳後再試一次。"},
    {"저장된 게임 선택", "Select saved game", "セーブデータを選択", "选择游戏存档", "選擇遊戲存檔"},
    {"저장된 게임이 없습니다.", "There are no saved games yet.", "セーブデータはまだありません。", "还没有游戏存档。",
     "還沒有遊戲存檔。"},
    {"이 저장된 게임을 삭제할까요?", "Delete this saved game?", "このセーブデータを削除しますか？", "要删除这个游戏存档吗？",
     "要刪除這個遊戲存檔嗎？"},
    {"삭제", "Delete", "削除", "删除", "刪除"},
    {"취소", "Cancel", "キャンセル", "取消", "取消"},
    {"코인", "Coins", "コイン", "金币", "金幣"},
    {"점수", "Score", "スコア", "分数", "分數"},
    {"머신", "Machines", "マシン", "机台", "機台"},
    {"업적", "Achievements", "実績", "成就", "成就"},
    {"잠김", "Locked", "未解除", "未解锁", "未解鎖"},
    {"최고 점수", "Best score", "ベストスコア", "最高分数", "最高分數"},
    {"최고 콤보", "Best combo", "ベストコンボ", "最高连击", "最高連擊"},
    {"아직 기록이 없습니다.", "No records yet.", "まだ記録がありません。", "还没有记录。", "還沒有記錄。"},
    {"사진을 저장했습니다:", "The picture was saved to:", "写真を保存しました：", "照片已保存到：", "照片已儲存到："},
    {"사진을 저장하지 못했습니다.", "The picture could not be saved.", "写真を保存できませんでした。", "无法保存照片。",
     "無法儲存照片。"},
    {"폴더 열기", "Open folder", "フォルダを開く", "打开文件夹", "開啟資料夾"},
    {"문구를 클립보드에 복사했습니다.", "The text was copied to the clipboard.", "テキストをクリップボードにコピーしました。",
     "文字已复制到剪贴板。", "文字已複製到剪貼簿。"},
    {"주소를 열 수 없어 클립보드에 복사했습니다:", "The address could not be opened, so it was copied to the clipboard:",
     "アドレスを開けなかったため、クリップボードにコピーしました：", "无法打开该地址，已复制到剪贴板：",
     "無法開啟該網址，已複製到剪貼簿："},
    {"닫기", "Close", "閉じる", "关闭", "關閉"},
    {"리더보드", "Leaderboards", "リーダーボード", "排行榜", "排行榜"},
    {"달성:", "Unlocked:", "解除：", "解锁：", "解鎖："},
    {"사진을 찍지 못했습니다.", "The picture could not be taken.", "写真を撮れませんでした。", "无法拍摄照片。",
     "無法拍攝照片。"},
}};

}  // namespace

// The language is brought into range here, so 9 or -1 reads as English, but the key is used as it
// comes. It must be one of the real keys, since Key::Count would index one past the last row. The
// view points at constant text and stays valid for the whole run.
std::string_view Text(Key key, int language) {
    if (language < 0 || language >= kLanguageCount) language = English;
    return kRows[static_cast<std::size_t>(key)][static_cast<std::size_t>(language)];
}

}  // namespace Nabtopia::Game::ServiceTexts
