/*
 * Checks that copying a scene object also redirects the references its components hold. Fields are
 * made known through Describe, and the component class is registered before a test runs.
 * References to objects within the template must lead to their counterparts in the copy, while
 * those to outside objects stay as they are.
 */
#include "platform/core/Instantiate.h"
#include "platform/core/Registry.h"
#include "tests/support/SceneTest.h"

namespace bg::test {
namespace {

// A record nested in a component's list, so the test also covers a reference that is not a direct
// field.
struct Seat {
    Ref<SceneObject> point;
    int number = 0;
    static void Describe(RecordBuilder<Seat>& r) {
        r.Field("point", &Seat::point).Field("number", &Seat::number);
    }
};

class Walker : public Behaviour {
public:
    Ref<SceneObject> head;        // inside the template
    Ref<SceneObject> destination; // outside it
    Ref<Walker> self;
    std::vector<Seat> seats;
    float speed = 1;
    int createdCount = 0;
    void OnCreated() override { ++createdCount; }

    // createdCount is left out here, so it is not among the described fields and tells how often
    // OnCreated ran on each object.
    static void Describe(ClassBuilder<Walker>& c) {
        c.Field("head", &Walker::head)
            .Field("destination", &Walker::destination)
            .Field("self", &Walker::self)
            .Field("seats", &Walker::seats)
            .Field("speed", &Walker::speed);
    }
};

class InstantiateTest : public SceneTest {
protected:
    InstantiateTest() { Registry::Global().Add<Walker>("Walker"); }
};

TEST_F(InstantiateTest, ReferencesInsideTheTemplatePointIntoTheCopy) {
    SceneObject& stop = Create("Stop");
    SceneObject& templ = Create("Pedestrian");
    // Switching the template off before the component is added keeps OnCreated from running on it,
    // which the zero count at the end confirms.
    templ.SetActive(false);
    templ.SetTag("Pedestrian");
    SceneObject& head = Create("Head", &templ);
    SceneObject& seat = Create("Seat", &head);
    Walker& w = templ.AddComponent<Walker>();
    w.head = &head;
    w.destination = &stop;
    w.self = &w;
    w.seats = {{&seat, 3}};
    w.speed = 2.5f;

    SceneObject& copy = Instantiate(templ, Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));
    // The copy is activated before the checks, which expect OnCreated to have run on it exactly
    // once.
    copy.SetActive(true);
    Walker* cw = copy.GetComponent<Walker>();
    ASSERT_NE(cw, nullptr);
    EXPECT_EQ(cw->head.Get(), copy.FindChild("Head"));
    EXPECT_EQ(cw->seats[0].point.Get(), copy.FindChild("Head/Seat"));
    EXPECT_EQ(cw->seats[0].number, 3);
    EXPECT_EQ(cw->self.Get(), cw);
    EXPECT_EQ(cw->destination.Get(), &stop) << "references outside the template are kept";
    EXPECT_EQ(cw->speed, 2.5f);
    EXPECT_EQ(copy.Tag(), "Pedestrian");
    EXPECT_EQ(copy.GetTransform().Position(), Vector3(5, 0, 0));
    EXPECT_EQ(cw->createdCount, 1);
    EXPECT_EQ(w.createdCount, 0) << "the inactive template itself never started";
}

} // namespace
} // namespace bg::test
