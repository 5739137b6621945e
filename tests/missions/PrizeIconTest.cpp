/*
 * Looks up prize icons by prize and treatment and expects the matching texture, or no sprite where
 * the table has none.
 */
#include <gtest/gtest.h>

#include "core/GameTypes.h"
#include "machine/ClawMachine.h"
#include "missions/PrizeIcon.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Texture.h"
#include "support/HeadlessScene.h"

namespace Nabtopia::Game {
namespace {

using namespace Platform;

TEST(PrizeIcon, TheTablesPictureOfItsTreatment) {
    Testing::RegisterAllTypes();
    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    GameObject* go = GameObject::Create("ClawMachine_1", nullptr, false);
    ClawMachine* m = go->AddComponent<ClawMachine>();
    m->prizes.resize(18);
    const TexturePtr book = Texture::Solid({1, 2, 3, 255}), hud = Texture::Solid({4, 5, 6, 255}),
                     shop = Texture::Solid({7, 8, 9, 255}), locked = Texture::Solid({10, 11, 12, 255});
    m->prizes[7].Icon = {book, hud, shop, locked};
    // This list is short and has an empty entry: treatment 1 finds null and treatment 3 lies past
    // the end. Both must give no sprite.
    m->prizes[4].Icon = {book, nullptr};
    struct Case {
        int prize, treatment;
        const TexturePtr* expected;  // null: no sprite
    };
    // The table has 18 prizes, so -1 and 18 lie just outside it, and treatment 4 is one past the
    // four icons of prize 7.
    const Case cases[] = {
        {7, 0, &book}, {7, 1, &hud}, {7, 2, &shop}, {7, 3, &locked}, {7, 4, nullptr},
        {4, 0, &book}, {4, 1, nullptr}, {4, 3, nullptr}, {-1, 0, nullptr}, {18, 0, nullptr},
    };
    for (const Case& c : cases) {
        SpritePtr s = PrizeIconSprite(*m, c.prize, c.treatment);
        SCOPED_TRACE(std::to_string(c.prize) + "/" + std::to_string(c.treatment));
        if (!c.expected) {
            EXPECT_FALSE(s);
            continue;
        }
        ASSERT_TRUE(s);
        // Compares the texture pointers, so the sprite must use the very texture from the table,
        // not an equal one.
        EXPECT_EQ(s->texture, *c.expected);
    }
}

}  // namespace
}  // namespace Nabtopia::Game
