#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshKind.h"

#include <memory>
#include <vector>

namespace bg {
class Material;
}

/// The ordered points of an authored, closed path. In play the list is used as stored in the scene;
/// the path drawing, an authoring aid shown in a debug overlay, rebuilds it from the path object's
/// active descendants.
class EditorPath : public bg::Behaviour {
public:
    /// The debug overlay's switch (`set @EditorPath.drawPaths true`): while on, every path rebuilds
    /// `path_objs` and draws itself at the end of each frame. Off in normal play.
    static inline bool drawPaths = false;

    bg::Color rayColor{1, 1, 1, 1};
    std::vector<bg::Ref<bg::SceneObject>> path_objs; ///< the points in walking order
    std::vector<bg::Ref<bg::SceneObject>> theArray;  ///< work list of the drawing, path object first

    /// Rebuilds `path_objs` from the active descendants in hierarchy order, then draws a line to each
    /// point from the one before it and a marker of radius 0.3 around it, in `rayColor`.
    void DrawPath();
    /// The root object holding the drawing's lines and markers; empty while not drawn.
    const bg::Ref<bg::SceneObject>& Drawing() const { return m_drawing; }

    static void Describe(bg::ClassBuilder<EditorPath>& c);

protected:
    void OnLateFrame() override;
    void OnDisabled() override;

private:
    void CollectActive(bg::SceneObject& object);
    bg::SceneObject& EmptyDrawing(std::size_t points);
    bg::SceneObject& Piece(bg::SceneObject& drawing, const char* name, bg::MeshKind mesh);
    void Erase();

    bg::Ref<bg::SceneObject> m_drawing;
    std::shared_ptr<bg::Material> m_material;
};
