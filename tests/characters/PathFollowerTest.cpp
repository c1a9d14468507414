#include "characters/EditorPath.h"
#include "characters/MovePathScript.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/characters/CharacterTest.h"

#include <gmock/gmock.h>

#include <vector>

namespace bg::test {
namespace {

class PathFollowerTest : public CharacterTest {
protected:
    /// A path whose points are children of the path object, stored in path_objs as the scene does.
    EditorPath& Path(const std::vector<Vector3>& points) {
        SceneObject& object = Create("Path");
        auto& path = object.AddComponent<EditorPath>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            SceneObject& point = Create("P" + std::to_string(i), &object);
            point.GetTransform().SetPosition(points[i]);
            path.path_objs.push_back(&point);
        }
        return path;
    }
    /// A figure that heads for the path's points at `step` units per frame.
    MovePathScript& Figure(EditorPath& path, float step, const Vector3& at = Vector3(0)) {
        SceneObject& figure = At("Jogger", at);
        auto& mover = figure.AddComponent<MovePathScript>();
        mover.PathFollow = &path;
        mover.speed = step / kDt;
        return mover;
    }
    /// A standing figure with the "Death" state and the hit box of the path follower templates.
    MovePathScript& StandingFigure() {
        EditorPath& path = Path({Vector3(0, 0, 50)});
        MovePathScript& figure = Figure(path, 0);
        figure.Owner().AddComponent<Animator>().states = {"HumanoidWalk", "Death"};
        MakeHitBox(figure.Owner(), Vector3(0.6f, 1.8f, 0.5f), Vector3(0, 0.9f, 0));
        figure.Owner().AddComponent<RunOverLog>();
        return figure;
    }
};

TEST_F(PathFollowerTest, APointCountsAsReachedOnTheFramesStartSoTheFigureTakesOneMoreStep) {
    struct Case {
        float step;
        int switchFrame;    // the frame after which the figure heads for the next point
        float stopsShortBy; // how far from the point it is when it switches
    };
    // From 3 units away: at 0.9 a frame the fourth frame starts 0.3 away and lands on the point; at
    // 0.3 a frame the eighth starts 0.9 away and ends 0.6 short of it, never touching it.
    for (const Case c : {Case{0.9f, 4, 0}, Case{0.3f, 8, 0.6f}}) {
        SCOPED_TRACE(c.step);
        EditorPath& path = Path({Vector3(0, 0, 3), Vector3(10, 0, 3)});
        MovePathScript& figure = Figure(path, c.step);
        const Transform& t = figure.GetTransform();
        Step(c.switchFrame - 1);
        EXPECT_LE(glm::distance(t.Position(), Vector3(0, 0, 3)), 1.0f) << "within reach already";
        EXPECT_EQ(figure.currentWayPointID, 0) << "judged where the frame began";
        Step();
        EXPECT_EQ(figure.currentWayPointID, 1);
        EXPECT_NEAR(glm::distance(t.Position(), Vector3(0, 0, 3)), c.stopsShortBy, 1e-4f);
        Destroy(figure.Owner());
        Destroy(path.Owner());
        Step();
    }
}

TEST_F(PathFollowerTest, TheFigureMovesStraightAtThePointWhileItsFacingCatchesUp) {
    EditorPath& path = Path({Vector3(0, 0, 30)});
    MovePathScript& figure = Figure(path, 0.1f);
    Transform& t = figure.GetTransform();
    t.SetEulerAngles(Vector3(0, 90, 0)); // facing +X, the point straight ahead along +Z
    Step();
    EXPECT_NEAR(t.Position().x, 0, 1e-5f);
    EXPECT_NEAR(t.Position().z, 0.1f, 1e-5f);
    EXPECT_LT(glm::dot(t.Forward(), Vector3(0, 0, 1)), 0.5f) << "5 x 1/60 of the turn is done";
    EXPECT_GT(glm::dot(t.Forward(), Vector3(0, 0, 1)), 0.05f);
    Step(60);
    EXPECT_GT(glm::dot(t.Forward(), Vector3(0, 0, 1)), 0.999f);
}

TEST_F(PathFollowerTest, OnAPathOfOnePointTheFigureWalksToItAndStaysHeadingForIt) {
    EditorPath& path = Path({Vector3(0, 0, 3)});
    MovePathScript& figure = Figure(path, 0.5f);
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        ASSERT_EQ(figure.currentWayPointID, 0);
    }
    EXPECT_EQ(figure.GetTransform().Position(), Vector3(0, 0, 3));
}

TEST_F(PathFollowerTest, AStartingIndexOfTwoStartsTheFirstLapAtTheThirdPoint) {
    EditorPath& path =
        Path({Vector3(0, 0, 0), Vector3(8, 0, 0), Vector3(8, 0, 8), Vector3(0, 0, 8), Vector3(-4, 0, 4)});
    MovePathScript& figure = Figure(path, 0.2f, Vector3(4, 0, 4));
    figure.currentWayPointID = 2;
    std::vector<int> visited{figure.currentWayPointID};
    for (int frame = 0; frame < 600 && visited.size() < 8; ++frame) {
        Step();
        if (figure.currentWayPointID != visited.back())
            visited.push_back(figure.currentWayPointID);
    }
    EXPECT_THAT(visited, ::testing::ElementsAre(2, 3, 4, 0, 1, 2, 3, 4));
}

TEST_F(PathFollowerTest, AnIndexOutOfRangeStartsTheLoopOver) {
    EditorPath& path = Path({Vector3(0, 0, 5), Vector3(5, 0, 5)});
    MovePathScript& figure = Figure(path, 0.1f);
    figure.currentWayPointID = 7;
    Step();
    EXPECT_EQ(figure.currentWayPointID, 0);
    EXPECT_GT(figure.GetTransform().Position().z, 0);
    EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(PathFollowerTest, RunOverByTheBusTheFigureDiesStopsAndGoesFiveSecondsLater) {
    MovePathScript& figure = StandingFigure();
    Bus(Vector3(0, 0, -12), Vector3(0, 0, 10));
    const RunOverLog& log = *figure.Owner().GetComponent<RunOverLog>();
    while (log.runsOver == 0)
        Step();
    EXPECT_TRUE(figure.Enabled()) << "the hit waits one frame";
    Step();
    EXPECT_FALSE(figure.Enabled());
    EXPECT_EQ(State(figure.Owner()), "Death");
    Simulate(4.9f);
    EXPECT_TRUE(figure.Owner().ActiveSelf());
    Simulate(0.2f);
    EXPECT_FALSE(figure.Owner().ActiveSelf());
}

TEST_F(PathFollowerTest, BodiesOtherThanTheBusHarmNobody) {
    struct Case {
        const char* what;
        const char* tag;
        bool trigger;
    };
    // The bus's own trigger volumes (wheels, the spawner zone it carries) sweep over figures too.
    for (const Case c :
         {Case{"an untagged body", "Untagged", false}, Case{"a trigger the bus carries", "Player", true}}) {
        SCOPED_TRACE(c.what);
        MovePathScript& figure = StandingFigure();
        SceneObject& intruder = At("Intruder", Vector3(0, 0, -12));
        intruder.SetTag(c.tag);
        Box(intruder, Vector3(2.5f, 3, 12), c.trigger);
        Body(intruder, 100, true, false);
        Moving(intruder, Vector3(0, 0, 10));
        Simulate(3);
        EXPECT_GT(intruder.GetTransform().Position().z, 12) << "it did pass through the figure";
        EXPECT_EQ(figure.Owner().GetComponent<RunOverLog>()->runsOver, 0);
        EXPECT_TRUE(figure.Enabled());
        EXPECT_EQ(State(figure.Owner()), "");
        Simulate(6);
        EXPECT_TRUE(figure.Owner().ActiveSelf());
        Destroy(figure.Owner());
        Destroy(intruder);
        Step();
    }
}

class EditorPathTest : public PathFollowerTest {
protected:
    // Path -> A (-> A1), B (inactive, -> B1), C; path_objs as stored in the scene: just C.
    EditorPathTest() {
        SceneObject& object = Create("Path");
        path = &object.AddComponent<EditorPath>();
        path->rayColor = Color{1, 0, 0, 1};
        a = &At("A", Vector3(0, 0, 0), &object);
        a1 = &At("A1", Vector3(0, 0, 4), a);
        SceneObject& b = At("B", Vector3(9, 9, 9), &object);
        At("B1", Vector3(9, 9, 9), &b);
        b.SetActive(false);
        c = &At("C", Vector3(3, 0, 4), &object);
        path->path_objs = {c};
    }
    EditorPath* path;
    SceneObject* a;
    SceneObject* a1;
    SceneObject* c;
};

TEST_F(EditorPathTest, InNormalPlayThePathIsUsedAsStored) {
    Step(10);
    EXPECT_THAT(path->path_objs, ::testing::ElementsAre(Ref<SceneObject>(c)));
    EXPECT_THAT(path->theArray, ::testing::IsEmpty());
    EXPECT_FALSE(path->Drawing());
}

TEST_F(EditorPathTest, DrawingRebuildsThePointsFromTheActiveDescendantsAndDrawsThem) {
    EditorPath::drawPaths = true;
    Step();
    using R = Ref<SceneObject>;
    EXPECT_THAT(path->theArray, ::testing::ElementsAre(R(&path->Owner()), R(a), R(a1), R(c)));
    EXPECT_THAT(path->path_objs, ::testing::ElementsAre(R(a), R(a1), R(c)));

    // A line to each point from the one before, and a marker of radius 0.3 on it.
    ASSERT_TRUE(path->Drawing());
    const SceneObject& drawing = *path->Drawing();
    EXPECT_EQ(drawing.Parent(), nullptr) << "not one of the path's own points";
    ASSERT_EQ(drawing.ChildCount(), 4u);
    const Transform& line = drawing.Child(2).GetTransform();
    EXPECT_LT(glm::distance(line.Position(), Vector3(1.5f, 0, 4)), 1e-5f);
    EXPECT_NEAR(line.LocalScale().z, 3, 1e-5f);
    EXPECT_GT(std::abs(glm::dot(line.Forward(), Vector3(1, 0, 0))), 0.9999f);
    EXPECT_EQ(drawing.Child(3).GetTransform().Position(), Vector3(3, 0, 4));
    const auto* marker = drawing.Child(3).GetComponent<MeshRenderer>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->mesh, MeshKind::Sphere);
    EXPECT_EQ(marker->size, Vector3(0.6f));
    EXPECT_EQ(marker->material->color, (Color{1, 0, 0, 1}));

    // Moving a point moves its drawing; switching the overlay off removes it.
    c->GetTransform().SetPosition(Vector3(0, 0, 10));
    Step();
    EXPECT_EQ(path->Drawing()->Child(3).GetTransform().Position(), Vector3(0, 0, 10));
    EditorPath::drawPaths = false;
    Step(2);
    EXPECT_FALSE(path->Drawing());
    EXPECT_EQ(ActiveScene().Find("Path (path drawing)"), nullptr);
}

} // namespace
} // namespace bg::test
