/*
 * Copies the current level's instruction to the label and to the typewriter, whose Instance must
 * already be published, and swaps the panel for the engine button on dismissal.
 */
#include "level/Objective.h"

#include "level/GameManagr_ForBus.h"
#include "level/TextTypeWritter.h"
#include "menu/MM_.h"
#include "platform/core/Registry.h"

namespace {
constexpr int kLevelCount = 5;
}

void Objective::OnFirstActive() {
    Instance = this;
    ObjectivePanel();
}

void Objective::ObjectivePanel() {
    if (MM_::levelNo < 1 || MM_::levelNo > kLevelCount)
        return;
    // Level 1 reads entry 0. The check above bounds the level number, not the list, so at() throws
    // if Instructions is shorter.
    const std::string text = " " + Instructions.at(MM_::levelNo - 1);
    ObjectiveText->text = text;
    TextTypeWritter::Instance->m_text = text;
}

void Objective::DisableObjective() {
    Owner().SetActive(false);
    GameManagr_ForBus::Instance->ObjectivePanel->SetActive(false);
    EngineBtn->SetActive(true);
}

void Objective::Describe(bg::ClassBuilder<Objective>& c) {
    c.Field("ObjectiveText", &Objective::ObjectiveText)
        .Field("Instructions", &Objective::Instructions)
        .Field("EngineBtn", &Objective::EngineBtn)
        .Operation("DisableObjective", &Objective::DisableObjective);
}
