#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <vector>

/// Switches on the level and the bus chosen in the menu and puts the bus at the level's start
/// marker, once, when created. Needs Bus_Load created before it.
class LevelSeletion : public bg::Behaviour {
public:
    static inline bg::Ref<LevelSeletion> Instance;

    std::vector<bg::Ref<bg::SceneObject>> levels;    ///< level roots, index levelNo - 1
    std::vector<bg::Ref<bg::SceneObject>> PlayerPos; ///< start markers, index levelNo - 1
    bg::Ref<bg::SceneObject> Environment;
    bg::Ref<bg::SceneObject> Sitting_Points; ///< seat markers, authored inside the bus where it sits

    /// Activates level `levelNo` and bus `carNumber` at the level's start marker.
    void selectLevel();

    static void Describe(bg::ClassBuilder<LevelSeletion>& c);

protected:
    void OnCreated() override;

private:
    /// The bus field for `carNumber`, or null for a number that names no bus.
    static const bg::Ref<bg::SceneObject>* ChosenBus();
};
