/*
 * Checks what happens when a reference or a needed component is missing: the running handler is
 * cut short, one error naming the class and the object's path is logged, and later frames go on.
 * Driver holds the references and raises one counter before and one after using its door, so the
 * gap between them counts the handlers cut short. Member names in the errors come from the
 * registered fields. ComponentCache is held to a similar rule, that neither a null nor a destroyed
 * component may be remembered.
 */
#include "platform/core/ComponentCache.h"
#include "platform/core/Registry.h"
#include "tests/support/SceneTest.h"

#include <gmock/gmock.h>

namespace bg::test {
namespace {

class Driver : public Behaviour {
public:
    Ref<SceneObject> door;
    std::vector<Ref<SceneObject>> stops;
    int framesBeforeTouch = 0;
    int framesAfterTouch = 0;

    void OnFrame() override {
        ++framesBeforeTouch;
        door->SetActive(true); // throws once the door is gone
        ++framesAfterTouch;
    }

    static void Describe(ClassBuilder<Driver>& c) {
        c.Field("door", &Driver::door).Field("stops", &Driver::stops);
    }
};

class RefTest : public SceneTest {
protected:
    RefTest() { Registry::Global().Add<Driver>("Driver"); }
};

TEST_F(RefTest, ReadsEmptyOnceItsTargetIsRemovedAtTheEndOfTheFrame) {
    SceneObject& stop = Create("Stop");
    Ref<SceneObject> ref = &stop;
    Destroy(stop);
    EXPECT_EQ(ref.Get(), &stop) << "still there until the end of the frame";
    Step();
    EXPECT_FALSE(ref);
    SceneObject& reused = Create("Reused"); // may take the freed slot
    EXPECT_FALSE(ref) << "a new object in the same slot is not the old target";
    EXPECT_NE(ref.Get(), &reused);
}

TEST_F(RefTest, MissingReferenceLogsOneLineSkipsTheRestAndTheGameGoesOn) {
    SceneObject& door = Create("Door");
    SceneObject& bus = Create("Bus");
    Driver& driver = Create("Hud", &bus).AddComponent<Driver>();
    driver.door = &door;
    Step(2);
    EXPECT_EQ(driver.framesAfterTouch, 2);

    Destroy(door);
    Step(); // the door goes at the end of this frame
    Step(3);
    // The handler starts in 2 + 1 + 3 = 6 frames. The door is still there during the third, so
    // three touches succeed and the last three frames log one error each.
    EXPECT_EQ(driver.framesBeforeTouch, 6);
    EXPECT_EQ(driver.framesAfterTouch, 3) << "the rest of each handler is skipped";
    ASSERT_EQ(Errors().size(), 3u);
    EXPECT_EQ(Errors()[0],
              "MissingReference: Driver.door on 'Bus/Hud' refers to an object that no longer exists");
}

TEST_F(RefTest, MemberNamesIncludeListIndexes) {
    struct Toucher : Driver {
        void OnFrame() override { stops[1]->SetActive(false); }
    };
    // Gives Toucher the field list of Driver, from which the error takes the name "stops".
    Registry::Global().Add<Toucher>("Toucher").fields = Registry::Global().Find("Driver")->fields;
    Toucher& t = Create("T").AddComponent<Toucher>();
    // The second entry was never set, yet it gives the same message as a target that has been
    // destroyed.
    t.stops = {&Create("S0"), Ref<SceneObject>()};
    Step();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "MissingReference: Toucher.stops[1] on 'T' refers to an object that no longer exists");
}

TEST_F(RefTest, AMissingComponentNamesTheObjectThatLacksItAndTheClass) {
    struct Opener : Driver {
        void OnFrame() override {
            ++framesBeforeTouch;
            door->Require<Driver>().framesAfterTouch = 1;
            ++framesAfterTouch;
        }
    };
    Registry::Global().Add<Opener>("Opener");
    SceneObject& bus = Create("Bus");
    Opener& opener = Create("Hud", &bus).AddComponent<Opener>();
    opener.door = &Create("Door", &bus);
    Step();
    EXPECT_EQ(opener.framesAfterTouch, 0);
    EXPECT_THAT(Errors(),
                testing::ElementsAre("MissingComponent: Opener on 'Bus/Hud' needs a Driver on 'Bus/Door'"));
    // The new Driver's own door is empty, so its frame handler throws before it raises its
    // counter; the 1 read below was written by Opener. It also shows that a failed Require leaves
    // Opener running.
    Driver& target = opener.door->AddComponent<Driver>();
    Step();
    EXPECT_EQ(target.framesAfterTouch, 1);
    EXPECT_EQ(opener.framesAfterTouch, 1);
}

TEST_F(RefTest, ACachedComponentIsLookedUpAgainWhileThereIsNoneAndOnceItIsDestroyed) {
    SceneObject& bus = Create("Bus");
    const ComponentCache<Driver> cache;
    EXPECT_EQ(cache.Of(bus), nullptr);
    Driver& first = bus.AddComponent<Driver>();
    EXPECT_EQ(cache.Of(bus), &first) << "added after a lookup that found none";
    Destroy(first);
    // The component goes at the end of the frame, so the cache can be expected to read null only
    // after this step.
    Step();
    EXPECT_EQ(cache.Of(bus), nullptr);
    Driver& second = bus.AddComponent<Driver>();
    EXPECT_EQ(cache.Of(bus), &second);
}

} // namespace
} // namespace bg::test
