#pragma once

#include "menu/ChoiceGroup.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/ui/Texture.h"

#include <memory>
#include <string>
#include <vector>

/// The showroom's customisation: paint per bus, flag and steering wheel. Paint and flag go
/// straight into the shared materials the level's buses use too; the wheel only lives here.
/// Flags and wheels 2 to 6 stay locked until a watch-ad press in this visit. A locked flag may be
/// previewed, but leaving customisation puts the last free flag back, so no bus flies a flag whose
/// ad was not watched.
class CustomizationScript : public bg::Behaviour {
public:
    static inline int Steering = 0;  ///< wheel shown, 1..6
    static inline int Flags = 0;     ///< flag shown, 1..6
    static inline int TextureNo = 0; ///< paint chosen, 1..4

    std::vector<bg::Ref<bg::SceneObject>> AllSteering; ///< wheels 2..6; child 2 of each is its lock
    std::vector<bg::Ref<bg::SceneObject>> AllFlags;    ///< flags 2..6; child 2 of each is its lock
    std::vector<bg::Ref<bg::SceneObject>> AllTextures; ///< the paint panel of each bus
    bg::Ref<bg::SceneObject> watchadbutton;
    bg::Ref<bg::SceneObject> SelectBtn;
    std::shared_ptr<bg::Material> Bus1Mat;
    std::shared_ptr<bg::Material> Bus2Mat;
    std::shared_ptr<bg::Material> Bus3Mat;
    std::shared_ptr<bg::Material> Bus3ChairesMat;
    std::shared_ptr<bg::Material> FlagMat;
    std::vector<std::shared_ptr<bg::Texture>> Bus1tex;
    std::vector<std::shared_ptr<bg::Texture>> Bus2tex;
    std::vector<std::shared_ptr<bg::Texture>> Bus3tex;
    std::vector<std::shared_ptr<bg::Texture>> Bus3ChairesTex;
    std::vector<std::shared_ptr<bg::Texture>> FlagTex;
    bg::Ref<ChoiceGroup> FlagChoice; ///< marks the flag chosen; may be unset

    /// Runs the item button's selection string: "Falg1".."Falg6", "Circle1".."Circle6",
    /// "Texture1".."Texture4", "watchad" or "Paint"; anything else does nothing.
    void AllFuction(const std::string& value);
    /// Bound to each tab: offers the select or the watch-ad button for the item the tab shows,
    /// "Paint" (every paint is free), "Flag" or "Wheel" (the one chosen, by its lock).
    void ShowTabButtons(const std::string& tab);

    static void Describe(bg::ClassBuilder<CustomizationScript>& c);

protected:
    void OnFirstActive() override;
    void OnDisabled() override;

private:
    void ChooseFlag(int flag);
    void ChooseWheel(int wheel);
    void ChoosePaint(int paint);
    void WatchAd();
    void ShowPaintPanel();
    /// The select button in place of the watch-ad button (or the other way round).
    void OfferSelect(bool select);
    bool FlagLocked(int flag) const;
    /// Whether `item` (1..6) of `items` (items 2..6) shows its lock.
    static bool Locked(const std::vector<bg::Ref<bg::SceneObject>>& items, int item);

    int m_freeFlag = 1; ///< the last flag chosen that was not locked
};
