/*
 * Turns the selection strings of the showroom's buttons into changes of paint, flag and wheel. The
 * current choices are static, while the textures go into materials that outlive a visit, so both
 * are reset when the visit starts. Locks are not stored here: whether an item is locked is read
 * from its lock object, and unlocking hides that object. Each path ends by deciding, where it can,
 * which of two buttons is offered, select or watch-ad.
 */
#include "menu/CustomizationScript.h"

#include "ads/AdsController.h"
#include "menu/LockingFuntion.h"
#include "menu/MM_.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/device/Device.h"

#include <string_view>

namespace {

constexpr int kItemCount = 6;
constexpr int kPaintCount = 4;

/// k when `value` is exactly `prefix` followed by the digit k (1..count), else 0.
int ItemNumber(std::string_view value, std::string_view prefix, int count) {
    // The exact length rules out longer numbers: "Falg3" can give 3, but "Falg12" gives 0.
    if (value.size() != prefix.size() + 1 || !value.starts_with(prefix))
        return 0;
    // A character outside the range, such as the 7 in "Falg7" with six items, also ends as 0,
    // which callers treat as no match.
    const int k = value.back() - '0';
    return k >= 1 && k <= count ? k : 0;
}

void Unlock(const std::vector<bg::Ref<bg::SceneObject>>& items, int item) {
    // Item 1 has no lock and no entry, so item 2 sits at index 0 and item 6 at index 4.
    if (item >= 2 && item <= kItemCount)
        items.at(static_cast<std::size_t>(item - 2))->Child(LockingFuntion::kLockChild).SetActive(false);
}

} // namespace

void CustomizationScript::Describe(bg::ClassBuilder<CustomizationScript>& c) {
    c.Static("Steering", &Steering)
        .Static("Flags", &Flags)
        .Static("TextureNo", &TextureNo)
        .Field("AllSteering", &CustomizationScript::AllSteering)
        .Field("AllFlags", &CustomizationScript::AllFlags)
        .Field("AllTextures", &CustomizationScript::AllTextures)
        .Field("watchadbutton", &CustomizationScript::watchadbutton)
        .Field("SelectBtn", &CustomizationScript::SelectBtn)
        .Field("Bus1Mat", &CustomizationScript::Bus1Mat)
        .Field("Bus2Mat", &CustomizationScript::Bus2Mat)
        .Field("Bus3Mat", &CustomizationScript::Bus3Mat)
        .Field("Bus3ChairesMat", &CustomizationScript::Bus3ChairesMat)
        .Field("FlagMat", &CustomizationScript::FlagMat)
        .Field("Bus1tex", &CustomizationScript::Bus1tex)
        .Field("Bus2tex", &CustomizationScript::Bus2tex)
        .Field("Bus3tex", &CustomizationScript::Bus3tex)
        .Field("Bus3ChairesTex", &CustomizationScript::Bus3ChairesTex)
        .Field("FlagTex", &CustomizationScript::FlagTex)
        .Field("FlagChoice", &CustomizationScript::FlagChoice)
        .Operation("AllFuction", &CustomizationScript::AllFuction)
        .Operation("ShowTabButtons", &CustomizationScript::ShowTabButtons);
}

void CustomizationScript::OnFirstActive() {
    Steering = 1;
    Flags = 1;
    m_freeFlag = 1;
    TextureNo = 1;
    // Each visit starts from the first paint and flag, in the menu and in the levels after it.
    Bus1Mat->mainTexture = Bus1tex.at(0);
    Bus2Mat->mainTexture = Bus2tex.at(0);
    Bus3Mat->mainTexture = Bus3tex.at(0);
    Bus3ChairesMat->mainTexture = Bus3ChairesTex.at(0);
    FlagMat->mainTexture = FlagTex.at(0);
}

void CustomizationScript::OnDisabled() {
    // An unlocked flag may stay. If flag 2 was free and locked flag 5 is being previewed, leaving
    // returns to flag 2 and moves the mark to index 1.
    if (!FlagLocked(Flags))
        return;
    ChooseFlag(m_freeFlag);
    // Needed because ChooseFlag switches the buttons by itself only for flag 1.
    OfferSelect(true);
    if (FlagChoice)
        FlagChoice->Choose(m_freeFlag - 1);
}

void CustomizationScript::AllFuction(const std::string& value) {
    // ItemNumber's 0 counts as false, so a string that fits no item falls through to the next
    // test.
    if (const int flag = ItemNumber(value, "Falg", kItemCount))
        ChooseFlag(flag);
    else if (const int wheel = ItemNumber(value, "Circle", kItemCount))
        ChooseWheel(wheel);
    else if (const int paint = ItemNumber(value, "Texture", kPaintCount))
        ChoosePaint(paint);
    else if (value == "watchad")
        WatchAd();
    else if (value == "Paint")
        ShowPaintPanel();
}

void CustomizationScript::ShowTabButtons(const std::string& tab) {
    if (tab == "Paint")
        OfferSelect(true);
    else if (tab == "Flag")
        OfferSelect(!FlagLocked(Flags));
    else if (tab == "Wheel")
        OfferSelect(!Locked(AllSteering, Steering));
    else
        bg::Log::Warning("CustomizationScript: no tab \"{}\" (expected Paint, Flag or Wheel)", tab);
}

void CustomizationScript::ChooseFlag(int flag) {
    Flags = flag;
    // Flag 1 is free; the others leave the buttons to their item's Locking.
    if (flag == 1)
        OfferSelect(true);
    // The texture is applied even to a locked flag, which is what makes the preview visible.
    FlagMat->mainTexture = FlagTex.at(static_cast<std::size_t>(flag - 1));
    // Only an unlocked flag becomes the one OnDisabled can return to.
    if (!FlagLocked(flag))
        m_freeFlag = flag;
}

void CustomizationScript::ChooseWheel(int wheel) {
    Steering = wheel;
    // As with flags, only wheel 1 sets the buttons here; the others leave them as they are.
    if (wheel == 1)
        OfferSelect(true);
}

void CustomizationScript::ChoosePaint(int paint) {
    TextureNo = paint;
    // Paints count from 1 and texture lists from 0, so paint 4 uses index 3.
    const auto p = static_cast<std::size_t>(paint - 1);
    if (MM_::carNumber == 1) {
        Bus1Mat->mainTexture = Bus1tex.at(p);
    } else if (MM_::carNumber == 2) {
        Bus2Mat->mainTexture = Bus2tex.at(p);
    } else if (MM_::carNumber == 3) {
        Bus3Mat->mainTexture = Bus3tex.at(p);
        // The third bus has a second material, which takes the same index so that both parts
        // match.
        Bus3ChairesMat->mainTexture = Bus3ChairesTex.at(p);
    }
}

void CustomizationScript::WatchAd() {
    if (!bg::Device::Current().NetworkReachable()) {
        bg::Log::Info("No internet connection.");
        FlagMat->mainTexture = FlagTex.at(0);
        OfferSelect(false);
        MM_::Instance->NoInternetPanel->SetActive(true);
        // Leaves before any unlock, so without a network the locked items stay locked.
        return;
    }
    AdsController::Instance->ShowInterstitialAd_Loading_Admob();
    // The unlock never waits for the ad: one press frees the flag and the wheel shown now.
    Unlock(AllFlags, Flags);
    Unlock(AllSteering, Steering);
    // The flag shown is now unlocked, so OnDisabled must not put an earlier one back.
    m_freeFlag = Flags;
    OfferSelect(true);
}

void CustomizationScript::ShowPaintPanel() {
    // Buses count from 1: bus 2 shows panel 1 and hides the others. A number without a panel hides
    // them all.
    for (std::size_t i = 0; i < AllTextures.size(); ++i)
        AllTextures[i]->SetActive(static_cast<int>(i) == MM_::carNumber - 1);
}

bool CustomizationScript::FlagLocked(int flag) const {
    return Locked(AllFlags, flag);
}

bool CustomizationScript::Locked(const std::vector<bg::Ref<bg::SceneObject>>& items, int item) {
    // For item 1 this wraps to a huge index, which is harmless because the return line tests item
    // >= 2 before using it. An item beyond the list counts as unlocked.
    const auto entry = static_cast<std::size_t>(item - 2);
    return item >= 2 && entry < items.size() && LockingFuntion::IsLocked(*items[entry]);
}

void CustomizationScript::OfferSelect(bool select) {
    // The two buttons are set as opposites, so exactly one of them is switched on.
    watchadbutton->SetActive(!select);
    SelectBtn->SetActive(select);
}
