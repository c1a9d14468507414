/*
 * Runs the main menu. Most buttons pass a text value, which is looked up in the tables below or
 * compared directly, and the match decides which panels, banners, links or choices change. The
 * level, bus, weather and mode go into static fields that later scenes can read, while coins and
 * bus ownership live in the preference store. OnFrame follows carNumber, so changing that number
 * is enough to move the showroom view. Code that changes the balance writes the store first, and
 * updatecoins then copies it to the labels.
 */
#include "menu/MM_.h"

#include "ads/AdsController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "state/PrefKeys.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace {

using Panel = bg::Ref<bg::SceneObject> MM_::*;

struct PanelChange {
    // Null marks an unused slot: the link rows leave both slots empty, and MainMenuSelection skips
    // them.
    Panel panel = nullptr;
    bool active = false;
};

// Secondary panels show banner 2 in place of the menu's own banner 1.
enum class BannerSwap { None, ToPanel, ToMenu };

// One button of the main menu: the value it sends and what follows from it. Member pointers keep
// the table independent of any instance; they are resolved on the live menu when the button is
// pressed.
struct MenuChoice {
    std::string_view value;
    std::array<PanelChange, 2> panels;
    BannerSwap banners = BannerSwap::None;
    std::string MM_::*link = nullptr;
};

// Values match exactly, including case, and the first match wins. For example, "setting" hides
// mainMenuPanel, shows settingPanel and replaces banner 1 with banner 2; "backfromsetting" undoes
// all three.
const std::array<MenuChoice, 12> kMenuChoices{{
    {"play", {{{&MM_::mainMenuPanel, false}, {&MM_::WeatherSelection, true}}}},
    {"setting", {{{&MM_::mainMenuPanel, false}, {&MM_::settingPanel, true}}}, BannerSwap::ToPanel},
    {"backfromsetting", {{{&MM_::mainMenuPanel, true}, {&MM_::settingPanel, false}}}, BannerSwap::ToMenu},
    {"exit", {{{&MM_::mainMenuPanel, false}, {&MM_::exitPanel, true}}}, BannerSwap::ToPanel},
    {"backfromWeather", {{{&MM_::WeatherSelection, false}, {&MM_::mainMenuPanel, true}}}},
    {"backfromSelection", {{{&MM_::WeatherSelection, true}, {&MM_::BusSelection, false}}}},
    {"backfrommode", {{{&MM_::ModeSelectionPanel, false}, {&MM_::BusSelection, true}}}},
    {"backfromlevel", {{{&MM_::ModeSelectionPanel, true}, {&MM_::levelSelectionPanel, false}}}},
    {"rateus", {}, BannerSwap::None, &MM_::RateUsURL},
    {"more", {}, BannerSwap::None, &MM_::MoreGamesURL},
    {"policy", {}, BannerSwap::None, &MM_::PrivacyPolicyURL},
    {"BUS_ADD", {}, BannerSwap::None, &MM_::BusGameURL},
}};

// The position gives the level number, so the order matters: "Level3" at index 2 becomes level 3.
constexpr std::array<std::string_view, 5> kLevelChoices{"Level1", "Level2", "Level3", "Level4", "Level5"};

// What one bus costs. The label is only shown and `cost` is what Buy deducts, so a price change
// has to touch both.
struct BusOffer {
    const char* ownedKey; ///< null: always owned
    const char* priceLabel;
    int cost;
};
// Indexed by carNumber - 1, in the same order as Bus1 to Bus3 and the Specification sheets.
const std::array<BusOffer, 3> kBuses{{
    {nullptr, "FREE", 0},
    {prefs::kBus2Owned, "10000$", 10000},
    {prefs::kBus3Owned, "20000$", 20000},
}};

// One weather button's effect. `code` is the number WeatherSelection compares with MM_::weather,
// so the two must agree.
struct WeatherLook {
    std::string_view value;
    int code;
    std::shared_ptr<bg::Material> MM_::*sky;
    std::shared_ptr<bg::Material> MM_::*floor;
    bool rain;
};
// Rain and cloud share sky and floor materials; only the rain flag tells them apart.
const std::array<WeatherLook, 3> kWeathers{{
    {"Day", 1, &MM_::DaySky, &MM_::FloordayMat, false},
    {"Raining", 2, &MM_::RainingSky, &MM_::FloorRainMat, true},
    {"Cloudy", 3, &MM_::RainingSky, &MM_::FloorRainMat, false},
}};

// The showroom camera and focus point close this share of their distance every frame.
constexpr float kEaseShare = 0.06f;

// Requires the ads controller to have set its Instance already, since the menu calls this from its
// first activation on.
AdsController& Ads() {
    return *AdsController::Instance;
}

} // namespace

// The quoted names are separate text: renaming a member in C++ does not change the name it is
// registered under.
void MM_::Describe(bg::ClassBuilder<MM_>& c) {
    c.Static("levelNo", &levelNo)
        .Static("carNumber", &carNumber)
        .Static("weather", &weather)
        .Static("mode", &mode)
        .Field("mainMenuPanel", &MM_::mainMenuPanel)
        .Field("levelSelectionPanel", &MM_::levelSelectionPanel)
        .Field("loadingPanel", &MM_::loadingPanel)
        .Field("settingPanel", &MM_::settingPanel)
        .Field("exitPanel", &MM_::exitPanel)
        .Field("ModeSelectionPanel", &MM_::ModeSelectionPanel)
        .Field("LvlPlaybtn", &MM_::LvlPlaybtn)
        .Field("BusSelection", &MM_::BusSelection)
        .Field("WeatherSelection", &MM_::WeatherSelection)
        .Field("Profile_Panel", &MM_::Profile_Panel)
        .Field("NoInternetPanel", &MM_::NoInternetPanel)
        .Field("SelectButton", &MM_::SelectButton)
        .Field("BuyButton", &MM_::BuyButton)
        .Field("left", &MM_::left)
        .Field("right", &MM_::right)
        .Field("PopUpSuccess", &MM_::PopUpSuccess)
        .Field("PopUpEnough", &MM_::PopUpEnough)
        .Field("BtnTapSound", &MM_::BtnTapSound)
        .Field("Bus1", &MM_::Bus1)
        .Field("Bus2", &MM_::Bus2)
        .Field("Bus3", &MM_::Bus3)
        .Field("Specification", &MM_::Specification)
        .Field("CarCoins", &MM_::CarCoins)
        .Field("TotalCoins", &MM_::TotalCoins)
        .Field("Camera", &MM_::Camera)
        .Field("Target", &MM_::Target)
        .Field("Environment", &MM_::Environment)
        .Field("Floor", &MM_::Floor)
        .Field("Rain1", &MM_::Rain1)
        .Field("Rain2", &MM_::Rain2)
        .Field("CamPosition", &MM_::CamPosition)
        .Field("DaySky", &MM_::DaySky)
        .Field("RainingSky", &MM_::RainingSky)
        .Field("FloorRainMat", &MM_::FloorRainMat)
        .Field("FloordayMat", &MM_::FloordayMat)
        .Field("RateUsURL", &MM_::RateUsURL)
        .Field("MoreGamesURL", &MM_::MoreGamesURL)
        .Field("PrivacyPolicyURL", &MM_::PrivacyPolicyURL)
        .Field("BusGameURL", &MM_::BusGameURL)
        .Operation("MainMenuSelection", &MM_::MainMenuSelection)
        .Operation("Modeselection", &MM_::Modeselection)
        .Operation("ExitSelection", &MM_::ExitSelection)
        .Operation("Show_Inter", &MM_::Show_Inter)
        .Operation("LevelsSelection", &MM_::LevelsSelection)
        .Operation("LevelPlayButton", &MM_::LevelPlayButton)
        .Operation("SelectCar", &MM_::SelectCar)
        .Operation("CarNumberIncrease", &MM_::CarNumberIncrease)
        .Operation("CarNumberDecrease", &MM_::CarNumberDecrease)
        .Operation("BuyMethod", &MM_::BuyMethod)
        .Operation("RewardedOnClick", &MM_::RewardedOnClick)
        .Operation("updatecoins", &MM_::updatecoins)
        .Operation("Weahter", &MM_::Weahter);
}

void MM_::OnCreated() {
    Environment->SetActive(true);
}

// Publishes the instance first, because NameTransfer reaches the menu's panels through it.
void MM_::OnFirstActive() {
    Instance = this;
    // The platform's default frame rate is the "no explicit target" of the menu.
    bg::Device::Current().SetTargetFrameRate(bg::Device::kDefaultFrameRate);
    // The time scale is set outright, so whatever value was in force on arrival does not carry
    // into the menu.
    bg::Time::SetTimeScale(1);
    // Every visit to the menu starts from level 1, bus 1 and daylight; the mode stays as chosen.
    levelNo = 1;
    carNumber = 1;
    weather = 1;
    // Clearing every banner first gives a known start: 0 and 1 showing, and 2 kept for the
    // settings and exit panels.
    Ads().HideAllBanners();
    Ads().ShowBanner(0);
    Ads().ShowBanner(1);
    updatecoins();
}

void MM_::OnFrame() {
    const std::array<const bg::Ref<bg::SceneObject>*, 3> buses{&Bus1, &Bus2, &Bus3};
    // carNumber is 0 until OnFirstActive sets it, and CamPosition is filled from outside the code,
    // so both limits are checked before indexing.
    if (carNumber < 1 || carNumber > static_cast<int>(buses.size()) ||
        carNumber > static_cast<int>(CamPosition.size()))
        return;
    // A share per frame, not per second: a faster frame rate eases faster.
    const bg::Transform& mark = CamPosition[carNumber - 1]->GetTransform();
    bg::Transform& camera = Camera->GetTransform();
    // Moves 6% of the remaining gap: from 10 units away the camera covers 0.6, then 0.564 of the
    // 9.4 left, slowing as it nears the mark.
    camera.SetPosition(glm::mix(camera.Position(), mark.Position(), kEaseShare));
    // Rotation is copied at once; only the positions ease.
    camera.SetRotation(mark.Rotation());
    bg::Transform& target = Target->GetTransform();
    target.SetPosition(
        glm::mix(target.Position(), (*buses[carNumber - 1])->GetTransform().Position(), kEaseShare));
}

void MM_::PlayTap() {
    BtnTapSound->Play();
}

// Carries out the one table row whose value matches. An unknown value does nothing, not even the
// tap sound.
void MM_::MainMenuSelection(const std::string& value) {
    for (const MenuChoice& choice : kMenuChoices) {
        if (choice.value != value)
            continue;
        PlayTap();
        for (const PanelChange& change : choice.panels)
            if (change.panel)
                (this->*change.panel)->SetActive(change.active);
        // The old banner goes before the new one comes, so 1 and 2 are not requested together.
        if (choice.banners == BannerSwap::ToPanel) {
            Ads().HideBanner(1);
            Ads().ShowBanner(2);
        } else if (choice.banners == BannerSwap::ToMenu) {
            Ads().HideBanner(2);
            Ads().ShowBanner(1);
        }
        if (choice.link)
            bg::Device::Current().OpenURL(this->*choice.link);
        return;
    }
}

// Accepts "ModeOne" alone; any other value leaves the mode and panels as they were.
void MM_::Modeselection(const std::string& value) {
    if (value != "ModeOne")
        return;
    mode = 1;
    PlayTap();
    levelSelectionPanel->SetActive(true);
    ModeSelectionPanel->SetActive(false);
    Ads().ShowInterstitialAd_Loading_Admob();
}

void MM_::ExitSelection(const std::string& value) {
    if (value == "yes") {
        PlayTap();
        bg::Device::Current().Quit();
    } else if (value == "no") {
        // Mirrors the "exit" row of kMenuChoices: the same two panels and two banners, the other
        // way round.
        PlayTap();
        if (auto* animator = exitPanel->GetComponent<bg::Animator>())
            animator->PlayFromStart("Exit_ 0"); // so the next opening grows in again
        exitPanel->SetActive(false);
        mainMenuPanel->SetActive(true);
        Ads().HideBanner(2);
        Ads().ShowBanner(1);
    }
}

void MM_::Show_Inter() {
    Ads().ShowInterstitialAd_Loading_Admob();
}

void MM_::LevelsSelection(const std::string& value) {
    for (std::size_t i = 0; i < kLevelChoices.size(); ++i) {
        if (kLevelChoices[i] != value)
            continue;
        // Array positions start at 0 and levels at 1. The play button appears only once a known
        // level is chosen.
        levelNo = static_cast<int>(i) + 1;
        PlayTap();
        LvlPlaybtn->SetActive(true);
        return;
    }
}

// Swaps the level panel for the loading panel and starts no load itself.
void MM_::LevelPlayButton() {
    loadingPanel->SetActive(true);
    levelSelectionPanel->SetActive(false);
}

// Brings the sheet, price label and buttons in line with carNumber; call it after each change of
// that number.
void MM_::SelectCar() {
    PlayTap();
    if (carNumber >= 1 && carNumber <= static_cast<int>(kBuses.size())) {
        for (std::size_t i = 0; i < Specification.size(); ++i)
            Specification[i]->SetActive(static_cast<int>(i) == carNumber - 1);
        const BusOffer& bus = kBuses[carNumber - 1];
        // A null key counts as owned and skips the store; otherwise ownership is exactly the value
        // 1, which Buy writes.
        const bool owned = !bus.ownedKey || bg::PreferenceStore::Current().GetInt(bus.ownedKey) == 1;
        // Three outcomes: bus 1 keeps "FREE", a bought bus reads "Purchased", and an unbought bus
        // 2 reads "10000$".
        CarCoins->text = owned && bus.ownedKey ? "Purchased" : bus.priceLabel;
        SelectButton->SetActive(owned);
        BuyButton->SetActive(!owned);
    }
    updatecoins();
}

void MM_::CarNumberIncrease() {
    PlayTap();
    left->SetActive(true);
    // Steps 1, 2, 3 and back to 1, since 3 % 3 + 1 is 1. The 3 is the number of buses and must
    // follow kBuses.
    carNumber = carNumber % 3 + 1;
    SelectCar();
}

void MM_::CarNumberDecrease() {
    PlayTap();
    right->SetActive(true);
    // Adding 1 before the remainder steps back without going negative: 1 gives 2 % 3 + 1 = 3, and
    // 3 gives 4 % 3 + 1 = 2.
    carNumber = (carNumber + 1) % 3 + 1;
    SelectCar();
}

void MM_::BuyMethod() {
    // Bus 1 has no ownership key to write, so only 2 and 3 reach Buy; the test also keeps the
    // index within kBuses.
    if (carNumber == 2 || carNumber == 3)
        Buy(kBuses[carNumber - 1].cost, kBuses[carNumber - 1].ownedKey);
    updatecoins();
}

void MM_::Buy(int cost, const char* ownedKey) {
    bg::PreferenceStore& store = bg::PreferenceStore::Current();
    // A balance equal to the cost is enough: 10000 coins buy bus 2 and leave 0. A smaller one
    // changes nothing in the store.
    if (store.GetInt(prefs::kCoins) < cost) {
        StartSequence("NotEnoughLoad", NotEnoughLoad());
        return;
    }
    CarCoins->text.clear();
    // The price tag stays hidden for the rest of the visit, whichever bus is shown.
    if (bg::SceneObject* tag = CarCoins->Owner().Parent())
        tag->SetActive(false);
    store.SetInt(prefs::kCoins, store.GetInt(prefs::kCoins) - cost);
    store.SetInt(ownedKey, 1);
    // Sets the buttons directly, as SelectCar would for an owned bus, because SelectCar does not
    // run after a purchase.
    SelectButton->SetActive(true);
    BuyButton->SetActive(false);
    StartSequence("successLoad", successLoad());
}

// The co_return makes this a coroutine though it never waits. The pop-up is only shown here, not
// hidden again.
bg::Sequence MM_::successLoad() {
    PopUpSuccess->SetActive(true);
    co_return;
}

bg::Sequence MM_::NotEnoughLoad() {
    PopUpEnough->SetActive(true);
    co_return;
}

void MM_::RewardedOnClick() {
    // Without a network the player gets the notice and neither the ad nor the coins.
    if (!bg::Device::Current().NetworkReachable()) {
        bg::Log::Info("No internet connection.");
        NoInternetPanel->SetActive(true);
        return;
    }
    Ads().ShowInterstitialAd_Loading_Admob();
    // The coins never wait for the ad.
    bg::PreferenceStore& store = bg::PreferenceStore::Current();
    // Adds a fixed 200: 9900 becomes 10100, enough for bus 2.
    store.SetInt(prefs::kCoins, store.GetInt(prefs::kCoins) + 200);
    updatecoins();
}

// Reads the balance afresh from the store and writes it to every label in TotalCoins, for example
// "200$".
void MM_::updatecoins() {
    const std::string balance = fmt::format("{}$", bg::PreferenceStore::Current().GetInt(prefs::kCoins));
    for (const bg::Ref<bg::Text>& display : TotalCoins)
        display->text = balance;
}

void MM_::Weahter(const std::string& value) {
    for (const WeatherLook& look : kWeathers) {
        if (look.value != value)
            continue;
        // The static code is what the level reads; the sky, floor and rain changes below dress the
        // menu's own scene.
        weather = look.code;
        if (bg::Environment* sky = bg::Environment::Active())
            sky->skyMaterial = this->*look.sky;
        if (auto* renderer = Floor->GetComponent<bg::MeshRenderer>())
            renderer->material = this->*look.floor;
        Rain1->SetActive(look.rain);
        Rain2->SetActive(look.rain);
        break;
    }
    // Every weather button asks for the loading ad, even one the menu does not know.
    Ads().ShowInterstitialAd_Loading_Admob();
}
