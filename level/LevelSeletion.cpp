/*
 * Sets the scene up for the chosen level as soon as the object is created: one level root on, one
 * bus on, and that bus moved to the level's marker. The choice comes from the statics in MM_, the
 * buses from Bus_Load::Instance.
 */
#include "level/LevelSeletion.h"

#include "level/Bus_Load.h"
#include "menu/MM_.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

void LevelSeletion::OnCreated() {
    Instance = this;
    selectLevel();
    Environment->SetActive(true);
}

// Returns a pointer to the field so that null can mean an unknown number, which stays distinct
// from a known bus whose Ref is unset.
const bg::Ref<bg::SceneObject>* LevelSeletion::ChosenBus() {
    const Bus_Load& buses = *Bus_Load::Instance;
    switch (MM_::carNumber) {
    case 1:
        return &buses.Bus_1;
    case 2:
        return &buses.Bus_2;
    case 3:
        return &buses.Bus_3;
    default:
        return nullptr;
    }
}

void LevelSeletion::selectLevel() {
    for (const bg::Ref<bg::SceneObject>& level : levels)
        level->SetActive(false);
    // Only a start that skips the menu can get here without a level: say how to choose one.
    if (MM_::levelNo < 1 || MM_::levelNo > static_cast<int>(levels.size()) ||
        MM_::levelNo > static_cast<int>(PlayerPos.size())) {
        bg::Log::Info("LevelSeletion: no level {} in this scene (choose 1 to {}, e.g. with --level)",
                      MM_::levelNo, levels.size());
        return;
    }
    // Level 2 uses entry 1 of both lists, which the check above has shown to exist.
    levels[MM_::levelNo - 1]->SetActive(true);

    const bg::Ref<bg::SceneObject>* chosen = ChosenBus();
    if (!chosen)
        return;
    bg::SceneObject& bus = **chosen;
    bus.SetActive(true);
    // The markers ride along with the bus from now on.
    Sitting_Points->SetParent(&bus, true);
    // The bus moves only now, after the markers have become its children; moved earlier, it would
    // leave them behind.
    const bg::Transform& start = PlayerPos[MM_::levelNo - 1]->GetTransform();
    bus.GetTransform().SetPosition(start.Position());
    bus.GetTransform().SetRotation(start.Rotation());
}

void LevelSeletion::Describe(bg::ClassBuilder<LevelSeletion>& c) {
    c.Field("levels", &LevelSeletion::levels)
        .Field("PlayerPos", &LevelSeletion::PlayerPos)
        .Field("Environment", &LevelSeletion::Environment)
        .Field("Sitting_Points", &LevelSeletion::Sitting_Points);
}
