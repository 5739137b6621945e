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

TEST(PrizeIcon, TheTablesPictureElseTheRenderedIconOfItsTreatment) {
    Testing::RegisterAllTypes();
    Engine engine{EngineOptions{NAB_ASSETS_DIR, "", true}};
    GameObject* go = GameObject::Create("ClawMachine_1", nullptr, false);
    ClawMachine* m = go->AddComponent<ClawMachine>();
    m->machineInfo.machineId = 1;
    m->prizes.resize(18);
    const TexturePtr own = Texture::Solid({1, 2, 3, 255});
    m->prizes[4].Icon = {own};

    const TexturePtr plain = Texture::LoadPng(std::string(NAB_ASSETS_DIR) + "/sprites/icons/M1/Prize_7.png");
    const TexturePtr hud = Texture::LoadPng(std::string(NAB_ASSETS_DIR) + "/sprites/icons/M1/Prize_7_Hud.png");
    const TexturePtr locked = Texture::LoadPng(std::string(NAB_ASSETS_DIR) + "/sprites/icons/M1/Prize_7_Locked.png");
    struct Case {
        int prize, treatment;
        const Texture* expected;  // null: no sprite
    };
    const Case cases[] = {
        {7, 0, plain.get()}, {7, 1, hud.get()}, {7, 2, plain.get()}, {7, 3, locked.get()},
        {4, 0, own.get()},   {-1, 0, nullptr},  {18, 0, nullptr},
    };
    for (const Case& c : cases) {
        SpritePtr s = PrizeIconSprite(*m, c.prize, c.treatment);
        SCOPED_TRACE(std::to_string(c.prize) + "/" + std::to_string(c.treatment));
        if (!c.expected) {
            EXPECT_FALSE(s);
            continue;
        }
        ASSERT_TRUE(s && s->texture);
        if (c.expected == own.get()) EXPECT_EQ(s->texture, own);
        else EXPECT_EQ(s->texture->pixels(), c.expected->pixels());
    }
}

}  // namespace
}  // namespace Nabtopia::Game
