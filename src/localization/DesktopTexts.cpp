#include "localization/DesktopTexts.h"

namespace Nabtopia::Game::DesktopTexts {

const TextTables::TextRow alreadyRunning{
    "냅토피아가 이미 실행 중입니다.\n데이터 폴더: {0}\n두 개를 함께 실행하면 저장 데이터를 서로 덮어쓰게 되니\n실행 중인 게임을 먼저 종료해 주세요.",
    "NabTopia is already running.\nData folder: {0}\nTwo copies would overwrite each other's saves,\nso please close the one that is running first.",
    "ナブトピアはすでに起動しています。\nデータフォルダ：{0}\n2つ同時に起動するとセーブデータが上書きされるため、\n起動中のゲームを先に終了してください。",
    "<NabTopia>已在运行。\n数据文件夹：{0}\n同时运行两个会互相覆盖存档，\n请先关闭正在运行的游戏。",
    "<NabTopia>已在執行。\n資料夾：{0}\n同時執行兩個會互相覆蓋存檔，\n請先關閉正在執行的遊戲。",
};

std::string AlreadyRunning(int language, std::string_view dataDir) {
    if (language < 0 || language >= kLanguageCount) language = English;
    std::string text(alreadyRunning[static_cast<std::size_t>(language)]);
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, dataDir);
    return text;
}

}  // namespace Nabtopia::Game::DesktopTexts
