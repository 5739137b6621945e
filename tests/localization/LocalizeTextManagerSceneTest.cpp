// The manager as the scene holds it: created by the engine, known to data files.
#include <gtest/gtest.h>

#include "localization/LocalizationTypes.h"
#include "localization/LocalizeTextManager.h"
#include "platform/Engine.h"

namespace Nabtopia::Game {
namespace {

using Platform::Engine;
using Platform::GameObject;

TEST(LocalizeTextManagerScene, InstanceFollowsTheComponentsLife) {
    Engine engine;
    ASSERT_EQ(LocalizeTextManager::Instance(), nullptr);
    GameObject* holder = GameObject::Create("LocalizeTextManager");
    auto* manager = holder->AddComponent<LocalizeTextManager>();
    EXPECT_EQ(LocalizeTextManager::Instance(), manager);
    EXPECT_EQ(LocalizeTextManager::Instance()->menuWords(English, 4), "Play");

    engine.Destroy(holder);
    engine.RunFrames(1);
    EXPECT_EQ(LocalizeTextManager::Instance(), nullptr);
}

TEST(LocalizeTextManagerScene, RegisteredTypeBuildsAFilledManager) {
    Platform::TypeRegistry registry;
    RegisterLocalizationTypes(registry);
    const Platform::TypeInfo* info = registry.Find("LocalizeTextManager");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->create);
    auto component = info->create();
    auto* manager = dynamic_cast<LocalizeTextManager*>(component.get());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->popupMessages(47, Korean), "모바일로 구현된 가장 리얼한 인형 뽑기 게임을 만나보세요!");
    // Building the component stores nothing; only its creation in a scene does.
    EXPECT_EQ(LocalizeTextManager::Instance(), nullptr);
}

}  // namespace
}  // namespace Nabtopia::Game
