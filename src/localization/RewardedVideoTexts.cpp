/*
 * Keeps the card's texts in a constant table and picks one by row and language.
 */
#include "localization/RewardedVideoTexts.h"

namespace Nabtopia::Game::RewardedVideoTexts {

const std::array<std::array<std::string_view, 5>, 3> rows{{
    {"보상 준비 중", "Reward on its way", "ごほうび準備中", "奖励准备中", "獎勵準備中"},
    {"잠시만 기다리면\n보상을 받을 수 있어요!", "Your reward comes\nafter a short wait!", "少し待つと\nごほうびがもらえます！",
     "稍等片刻\n即可获得奖励！", "稍等片刻\n即可獲得獎勵！"},
    {"{0}초", "{0} s", "{0}秒", "{0}秒", "{0}秒"},
}};

std::string_view Get(int row, int language) {
    // A bad row gives an empty view, but a bad language still gives text: 7 reads as column 1.
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    if (language < 0 || language >= 5) language = 1;
    return rows[static_cast<size_t>(row)][static_cast<size_t>(language)];
}

}  // namespace Nabtopia::Game::RewardedVideoTexts
