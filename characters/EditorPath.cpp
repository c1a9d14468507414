/*
 * Draws a path as thin boxes and spheres while a shared static switch is on. Each late frame it
 * gathers the active objects below its owner, gets a drawing with the right number of pieces, and
 * moves those pieces into place. The drawing is a separate root object, so it has to be erased
 * explicitly when the switch goes off or the component is disabled.
 */
#include "characters/EditorPath.h"

#include "characters/Steering.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <string>

namespace {

constexpr float kLineWidth = 0.05f;
constexpr float kMarkerRadius = 0.3f;

} // namespace

void EditorPath::OnLateFrame() {
    if (drawPaths)
        DrawPath();
    else if (m_drawing)
        Erase();
}

void EditorPath::OnDisabled() {
    Erase();
}

void EditorPath::DrawPath() {
    theArray.clear();
    CollectActive(Owner());
    // Entry 0 is the owner itself, which CollectActive pushes unconditionally, so begin() + 1 is
    // valid even for an empty path.
    path_objs.assign(theArray.begin() + 1, theArray.end());

    if (!m_material) {
        m_material = std::make_shared<bg::Material>("EditorPath");
        m_material->shader = bg::ShaderKind::Unlit;
    }
    m_material->color = rayColor;
    bg::SceneObject& drawing = EmptyDrawing(path_objs.size());
    for (std::size_t i = 1; i < path_objs.size(); ++i) {
        const bg::Vector3 from = path_objs[i - 1]->GetTransform().Position();
        const bg::Vector3 to = path_objs[i]->GetTransform().Position();
        // Children alternate line, point: segment i uses children 2(i-1) and 2(i-1)+1, so segment
        // 3 uses 4 and 5. EmptyDrawing must create them in that order.
        bg::Transform& line = drawing.Child(2 * (i - 1)).GetTransform();
        line.SetPositionAndRotation(
            (from + to) * 0.5f,
            LookRotation(to - from, bg::Vector3(0, 1, 0)).value_or(bg::Quaternion(1, 0, 0, 0)));
        // The box is centred between the points and stretched along z to their distance.
        line.SetLocalScale(bg::Vector3(kLineWidth, kLineWidth, glm::length(to - from)));
        drawing.Child(2 * (i - 1) + 1).GetTransform().SetPosition(to);
    }
}

// Depth first, parent before children; an inactive child is skipped with its whole subtree.
void EditorPath::CollectActive(bg::SceneObject& object) {
    theArray.push_back(&object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (object.Child(i).ActiveInHierarchy())
            CollectActive(object.Child(i));
}

bg::SceneObject& EditorPath::EmptyDrawing(std::size_t points) {
    // Four points need three lines and three markers, 6 pieces; the first point gets no marker.
    // Fewer than two points need none.
    const std::size_t pieces = points > 1 ? 2 * (points - 1) : 0;
    if (m_drawing && m_drawing->ChildCount() == pieces)
        return *m_drawing;
    Erase();
    // A root of its own: under the path it would become one of the path's points.
    bg::SceneObject& drawing = Owner().GetScene().CreateObject(Owner().Name() + " (path drawing)");
    for (std::size_t i = 1; i < points; ++i) {
        Piece(drawing, "Line", bg::MeshKind::Box);
        Piece(drawing, "Point", bg::MeshKind::Sphere).GetComponent<bg::MeshRenderer>()->size =
            bg::Vector3(2 * kMarkerRadius);
    }
    m_drawing = &drawing;
    return drawing;
}

bg::SceneObject& EditorPath::Piece(bg::SceneObject& drawing, const char* name, bg::MeshKind mesh) {
    // The count is read before the piece is added, so a line and its point share a number: counts
    // 0 and 1 both give 1.
    bg::SceneObject& piece =
        drawing.GetScene().CreateObject(name + std::to_string(drawing.ChildCount() / 2 + 1), &drawing);
    auto& renderer = piece.AddComponent<bg::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.material = m_material;
    return piece;
}

void EditorPath::Erase() {
    if (m_drawing)
        bg::Destroy(*m_drawing);
    // Cleared so that a repeated call does nothing and the next draw builds anew.
    m_drawing = nullptr;
}

void EditorPath::Describe(bg::ClassBuilder<EditorPath>& c) {
    c.Static("drawPaths", &drawPaths)
        .Field("rayColor", &EditorPath::rayColor)
        .Field("path_objs", &EditorPath::path_objs)
        .Field("theArray", &EditorPath::theArray)
        .Operation("DrawPath", &EditorPath::DrawPath);
}
