/*
 * Checks how local positions, angles and scales combine down a parent chain into a world
 * placement, and how cached results and the Version number keep up when an ancestor moves or an
 * object changes parent. Several tests read a value before a move and again after it, because a
 * stale cache would go unnoticed with a single read. The last tests cover the order of Euler turns
 * and the lookup of objects by path and by tag.
 */
#include "tests/support/SceneTest.h"

#include <glm/gtc/epsilon.hpp>

namespace bg::test {
namespace {

// Allows 1e-4 per component, since rotations leave small rounding errors, and prints both vectors
// on failure.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

class TransformTest : public SceneTest {};

TEST_F(TransformTest, WorldPlacementFollowsTheParentChain) {
    SceneObject& bus = Create("Bus");
    bus.GetTransform().SetLocalPosition({10, 0, 0});
    bus.GetTransform().SetLocalEulerAngles({0, 90, 0});
    bus.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& seat = Create("Seat", &bus);
    seat.GetTransform().SetLocalPosition({0, 0, 1});
    // The scale makes (0, 0, 1) into (0, 0, 2), the 90 degree yaw turns +Z to +X giving (2, 0, 0),
    // and the bus position adds 10.
    ExpectNear(seat.GetTransform().Position(), {12, 0, 0});
    ExpectNear(seat.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(seat.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 0});
    // The world offset from the bus is (0, 0, -4). Local +X points along world -Z after the yaw,
    // and the scale of 2 halves the length, which gives local (2, 0, 0).
    seat.GetTransform().SetPosition({10, 0, -4});
    ExpectNear(seat.GetTransform().LocalPosition(), {2, 0, 0});
    SceneObject& cushion = Create("Cushion", &seat);
    ExpectNear(cushion.GetTransform().Position(), {10, 0, -4});
    bus.GetTransform().SetLocalPosition({0, 0, 0}); // read below first, moved two levels up
    ExpectNear(cushion.GetTransform().Position(), {0, 0, -4});
}

TEST_F(TransformTest, PositionAndMatrixAgreeWhicheverIsReadFirstAsAncestorsMove) {
    // The matrix is worked out apart from the position: each read order must see every move.
    enum class Read { Position, Matrix, Both };
    for (const Read read : {Read::Position, Read::Matrix, Read::Both}) {
        SCOPED_TRACE(static_cast<int>(read));
        SceneObject& bus = Create("Bus");
        SceneObject& seat = Create("Seat", &bus);
        SceneObject& cushion = Create("Cushion", &seat);
        seat.GetTransform().SetLocalPosition({0, 0, 1});
        cushion.GetTransform().SetLocalPosition({1, 0, 0});
        // Reads only what this case covers, so that between moves one cache is filled while the
        // other may stay stale.
        const auto look = [&] {
            const Transform& t = cushion.GetTransform();
            if (read != Read::Matrix)
                t.Position();
            if (read != Read::Position)
                t.LocalToWorld();
        };
        const auto expect = [&](const Vector3& world) {
            const Transform& t = cushion.GetTransform();
            ExpectNear(t.Position(), world);
            // In a glm matrix, column 3 holds the translation.
            ExpectNear(Vector3(t.LocalToWorld()[3]), world);
            ExpectNear(t.TransformPoint({0, 0, 0}), world);
        };
        look();
        bus.GetTransform().SetLocalPosition({10, 0, 0});
        look();
        seat.GetTransform().SetLocalEulerAngles({0, 90, 0});
        look();
        bus.GetTransform().SetLocalScale({2, 2, 2});
        // The seat's yaw turns the cushion's (1, 0, 0) into (0, 0, -1), which cancels the seat's
        // own (0, 0, 1). Nothing is left to scale, so the result is the bus position.
        expect({10, 0, 0});
        cushion.GetTransform().SetLocalPosition({0, 0, 1});
        // Now (0, 0, 1) turns into (1, 0, 0). Adding the seat gives (1, 0, 1), the scale doubles
        // it to (2, 0, 2), and the bus adds 10 to x.
        expect({12, 0, 2});
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
    SceneObject& bus = Create("Bus");
    bus.GetTransform().SetLocalPosition({3, 1, 0});
    bus.GetTransform().SetLocalEulerAngles({0, 45, 0});
    SceneObject& marker = Create("Marker");
    marker.GetTransform().SetLocalPosition({5, 0, 5});
    marker.GetTransform().SetLocalEulerAngles({0, 10, 0});

    // Keeping the world placement means new local values: under a bus turned by 45 degrees, a
    // world yaw of 10 needs a local yaw of -35.
    marker.SetParent(&bus, true);
    EXPECT_EQ(marker.Parent(), &bus);
    ExpectNear(marker.GetTransform().Position(), {5, 0, 5});
    ExpectNear(marker.GetTransform().EulerAngles(), {0, 10, 0});

    SceneObject& other = Create("Other");
    // Without the flag the local placement stays, here the origin, so the object lands on the bus.
    other.SetParent(&bus, false);
    ExpectNear(other.GetTransform().Position(), {3, 1, 0});
}

TEST_F(TransformTest, MovingToAParentThatChangedLessStillMovesTheWorldPlacement) {
    // The old parent has moved more often than the new one: the caches keyed on Version must
    // still see the move.
    SceneObject& busy = Create("Busy");
    for (int i = 1; i <= 6; ++i)
        busy.GetTransform().SetLocalPosition({10.0f * i, 0, 0});
    SceneObject& calm = Create("Calm");
    // One change fewer than the old parent: a plain count would come out where it was.
    while (calm.GetTransform().Version() + 1 < busy.GetTransform().Version())
        calm.GetTransform().SetLocalPosition({0, 0, -20});
    SceneObject& seat = Create("Seat", &busy);
    seat.GetTransform().SetLocalPosition({0, 1, 0});
    // This read also fills the seat's cache with x = 60, a value that the reads after the move
    // must not return.
    ExpectNear(seat.GetTransform().Position(), {60, 1, 0});
    const std::uint64_t before = seat.GetTransform().Version();

    seat.SetParent(&calm, false);
    EXPECT_GT(seat.GetTransform().Version(), before);
    ExpectNear(seat.GetTransform().Position(), {0, 1, -20});
    calm.GetTransform().SetLocalPosition({0, 0, 5});
    ExpectNear(seat.GetTransform().Position(), {0, 1, 5});
}

TEST_F(TransformTest, VersionTellsWhichBranchMoved) {
    SceneObject& bus = Create("Bus");
    SceneObject& seat = Create("Seat", &bus);
    SceneObject& cushion = Create("Cushion", &seat);
    SceneObject& kerb = Create("Kerb");
    const auto version = [](const SceneObject& o) { return o.GetTransform().Version(); };
    const std::uint64_t kerbBefore = version(kerb);
    const std::uint64_t cushionBefore = version(cushion);
    // The difference cancels the moves of the bus itself, so it grows only when something below
    // the bus, on the way to the cushion, has moved.
    const std::uint64_t partBefore = version(cushion) - version(bus);

    // Moved twice without a read between: the second move finds the branch already stale.
    bus.GetTransform().SetLocalPosition({1, 0, 0});
    bus.GetTransform().SetLocalPosition({2, 0, 0});
    EXPECT_GT(version(cushion), cushionBefore);
    EXPECT_EQ(version(cushion) - version(bus), partBefore) << "nothing moved between them";
    EXPECT_EQ(version(kerb), kerbBefore);
    ExpectNear(cushion.GetTransform().Position(), {2, 0, 0});

    seat.GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_GT(version(cushion) - version(bus), partBefore);
    ExpectNear(cushion.GetTransform().Position(), {2, 1, 0});

    // The seat keeps its local (0, 1, 0), which now counts from the world origin, and later moves
    // of the bus no longer reach the cushion.
    seat.SetParent(nullptr, false);
    ExpectNear(cushion.GetTransform().Position(), {0, 1, 0});
    bus.GetTransform().SetLocalPosition({9, 0, 0});
    ExpectNear(cushion.GetTransform().Position(), {0, 1, 0});
}

TEST_F(TransformTest, EulerRoundTripUsesZThenXThenY) {
    const Vector3 e(30, 60, 10);
    ExpectNear(ToEulerDegrees(EulerDegrees(e)), e);
    // Y last: yaw applied in world space after pitch.
    const Quaternion q = EulerDegrees({90, 90, 0});
    // Pitch first takes +Z to -Y, which a yaw about Y leaves alone. In the opposite order the yaw
    // would give +X and the pitch would leave it at (1, 0, 0).
    ExpectNear(q * Vector3(0, 0, 1), {0, -1, 0});
}

TEST_F(TransformTest, PathsAndTagsFindObjects) {
    SceneObject& canvas = Create("Canvas");
    SceneObject& menu = Create("MainMenu", &canvas);
    SceneObject& play = Create("Play", &menu);
    play.SetTag("CheckPoint");
    EXPECT_EQ(ActiveScene().Find("Canvas/MainMenu/Play"), &play);
    EXPECT_EQ(ActiveScene().Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(play.Path(), "Canvas/MainMenu/Play");
    EXPECT_EQ(ActiveScene().FindWithTag("CheckPoint"), &play);
    // Play's own switch stays on; it counts as inactive because an ancestor is off.
    menu.SetActive(false);
    EXPECT_EQ(ActiveScene().FindWithTag("CheckPoint"), nullptr) << "tag search sees active objects only";
    EXPECT_EQ(ActiveScene().Find("Canvas/MainMenu/Play"), &play) << "path search sees inactive ones too";
}

} // namespace
} // namespace bg::test
