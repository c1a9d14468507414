#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <vector>

/// The level panel's lock display: on its first showing in a visit, unlocks and marks done the
/// slots the stored progress has passed. Entry i of every list belongs to slot i.
class LevelLockImages : public bg::Behaviour {
public:
    std::vector<bg::Ref<bg::SceneObject>> LockImage;
    std::vector<bg::Ref<bg::SceneObject>> LevelBtns;
    std::vector<bg::Ref<bg::SceneObject>> DoneImage;
    std::vector<bg::Ref<bg::SceneObject>> GreenImage;

    static void Describe(bg::ClassBuilder<LevelLockImages>& c);

protected:
    void OnFirstActive() override;

private:
    /// Slot i opens once progress `a` reaches i + 2.
    void unlock(int a);
};
