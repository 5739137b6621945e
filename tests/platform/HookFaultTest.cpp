// A fault in one component's hook (a stale reference read, say) ends that call only: the
// frame and every other component go on, and the log names the object, the component
// and the hook, at most once a second for a component that fails every frame.

#include <gtest/gtest.h>

#include <string>

#include "TestComponents.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace Nabtopia::Platform {
namespace {

using Testing::Recorder;

// Follows a target that may be destroyed under it.
class Follower : public Component {
    NAB_COMPONENT(Follower)
public:
    void Update() override {
        ++attempts;
        gameObject().transform().SetPosition(target->transform().position());  // throws once the target is gone
        ++followed;
    }
    static void Describe(Fields<Follower>&) {}

    Ref<GameObject> target;
    int attempts = 0;
    int followed = 0;
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(HookFaults, AComponentReadingADestroyedTargetDoesNotStopTheFrame) {
    Log::SetQuiet(true);
    Log::SetCapture(true);
    Engine engine;
    GameObject* target = GameObject::Create("Target");
    GameObject* rig = GameObject::Create("Rig");
    Follower* follower = GameObject::Create("Camera", rig)->AddComponent<Follower>();
    follower->target = target;
    Recorder* after = GameObject::Create("After")->AddComponent<Recorder>();
    engine.RunFrame(1.0 / 60);
    ASSERT_EQ(follower->followed, 1);

    Destroy(target);
    const int updatesBefore = after->updates;
    for (int frame = 0; frame < 150; ++frame) engine.RunFrame(1.0 / 60);  // 2.5 s of frames

    EXPECT_EQ(follower->attempts, 151) << "it is called again every frame";
    EXPECT_EQ(follower->followed, 2) << "the target goes at the end of the frame it was destroyed in";
    EXPECT_EQ(after->updates, updatesBefore + 150) << "the next component still runs";
    const std::string log = Log::Captured();
    EXPECT_NE(log.find("Follower on \"Rig/Camera\" failed in Update"), std::string::npos) << log;
    EXPECT_EQ(Count(log, "failed in Update"), 3u) << "once a second, not once a frame:\n" << log;
    EXPECT_NE(log.find("more times since"), std::string::npos) << log;
    Log::SetCapture(false);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace Nabtopia::Platform
