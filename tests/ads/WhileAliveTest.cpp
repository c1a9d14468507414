#include "ads/WhileAlive.h"
#include "platform/core/Registry.h"
#include "platform/sdk/SdkEventQueue.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

class Asker : public Behaviour {
public:
    Ref<SceneObject> label;
    int answers = 0;

    static void Describe(ClassBuilder<Asker>& c) { c.Field("label", &Asker::label); }
};

class WhileAliveTest : public SceneTest {
protected:
    WhileAliveTest() { Registry::Global().Add<Asker>("Asker"); }

    SdkEventQueue queue;
    void Deliver() {
        Step();
        queue.DeliverDue();
    }
};

TEST_F(WhileAliveTest, ACompletionFailsAsAHookOfItsOwnerDoesAndIsDroppedOnceTheOwnerIsGone) {
    SceneObject& menu = Create("Menu");
    Asker& asker = Create("Shop", &menu).AddComponent<Asker>();
    const auto answer = WhileAlive(asker, [](Asker& self, int n) {
        self.answers += n;
        self.label->SetActive(true);
    });
    queue.Post(0, [&] { answer(2); });
    Deliver();
    EXPECT_EQ(asker.answers, 2);
    EXPECT_THAT(Errors(), testing::ElementsAre("MissingReference: Asker.label on 'Menu/Shop' refers to "
                                               "an object that no longer exists"));

    Destroy(menu);
    queue.Post(0, [&] { answer(5); });
    Deliver();
    Deliver();
    EXPECT_EQ(Errors().size(), 1u) << "a completion for a destroyed owner never runs";
}

} // namespace
} // namespace bg::test
