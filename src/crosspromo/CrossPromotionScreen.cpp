/*
 * Shows the catalogue of other games while a newer one may be fetched behind it. The
 * `crosspromotion` component starts the update and handles closing with a fade;
 * `crosspromotion_games` reads the downloaded or shipped catalogue, builds an icon for each game
 * listed for this build, and shows the selected one's banner and button. The update runs in
 * CrossUpdateRunner on Main's object, and its steps come from that object's Update. Selection goes
 * through Select to ShowBanner, which alone decides what is visible below the icons.
 */
#include "crosspromo/CrossPromotionScreen.h"

#include <algorithm>
#include <chrono>

#include "app/GameUtils.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/ReturnEscapeEvent.h"
#include "app/UiBuild.h"
#include "crosspromo/CrossLinks.h"
#include "crosspromo/CrossUpdate.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/TextFormat.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "tokens/TokenServices.h"

namespace mw {
namespace {

void Click() {
    PlaySfx("sfx-click");
}

// The shipped catalogue's pictures are drawn sprites of the atlas under this prefix.
constexpr const char* kShippedSpritePrefix = "cross_";

}  // namespace

// --- the update on the controller

CrossUpdateRunner::CrossUpdateRunner() = default;
CrossUpdateRunner::~CrossUpdateRunner() = default;

// Returns true while an update is under way, without starting another. A finished one is replaced
// by a new update with a new client; without a platform or an address nothing starts and the
// result is false.
bool CrossUpdateRunner::Begin() {
    if (Running()) return true;
    Platform* p = Platform::Get();
    const std::string url = crosspromo::UpdateUrl(CurrentConfig());
    if (!p || url.empty()) return false;
    net::HttpLimits limits;
    limits.caFile = crosspromo::CaFile(CurrentConfig());
    // One client fetches everything for the update, so its limit has to admit the largest item, a
    // picture.
    limits.maxBodyBytes = crosspromo::kMaxPictureBytes;
    // The old update cancels its requests while its client is still there.
    update_.reset();
    http_ = net::HttpClient::Create(limits);
    update_ = std::make_unique<CrossUpdate>(*http_, p->GetPrefs(), p->GetFiles().SaveFolder(), url);
    return true;
}

bool CrossUpdateRunner::Running() const {
    return update_ && !update_->Finished();
}

void CrossUpdateRunner::Update(float dt) {
    if (Running()) update_->Step(dt);
}

// Gives an update that is still asking a short time to finish at the end; one that has nothing
// asked for is dropped at once.
void CrossUpdateRunner::OnDestroy() {
#ifndef __EMSCRIPTEN__
    // The browser delivers answers only between frames, so there nothing could finish here.
    if (!update_ || !update_->Asking()) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kQuitGraceSeconds);
    // Steps of zero seconds let answers be handled without advancing the update's own time; the
    // steady clock bounds the wait, whatever happens to the system time.
    while (Running() && std::chrono::steady_clock::now() < end) {
        update_->Step(0.f);
        http_->WaitForActivity(20);
    }
    if (Running())
        Log::Warning("CrossPromotion - the update was still running at the end; left for the next visit");
#endif
}

// --- the screen's frame

void crosspromotion::OnDestroy() {
    // A newer screen may already have put itself in `instance`, and its pointer must survive the
    // end of this one.
    if (instance == this) instance = nullptr;
}

void crosspromotion::Start() {
    Main* m = Main::main();
    if (!m) return;
    // Kept on Main's object rather than on this canvas, so a later visit finds the same runner and
    // Begin leaves a running update alone.
    auto* runner = m->gameObject()->GetComponent<CrossUpdateRunner>();
    if (!runner) runner = m->gameObject()->AddComponent<CrossUpdateRunner>();
    runner->Begin();
}

void crosspromotion::Update(float dt) {
    if (!Closing || !CrossGroup) return;
    // Falls by 2 a second, so a full alpha of 1 is gone in about half a second, and the canvas is
    // then switched off.
    CrossGroup->alpha -= 2.f * dt;
    if (CrossGroup->alpha < 0.f) gameObject()->SetActive(false);
}

void crosspromotion::Close() {
    // The Back button, the Play Now button and Escape all come here; the flag lets only the first
    // of them load the menu.
    if (Closing) return;
    Closing = true;
    Click();
    LoadingScreen::LoadLevel("mainmenu", true);
}

// --- the list

void crosspromotion_games::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void crosspromotion_games::Start() {
    // Does not wait for the runner: an update that completes after this point is not shown by this
    // list.
    if (!LoadCatalogue()) {
        Log::Info("CrossPromotion - no catalogue to show; on to the menu");
        LoadingScreen::LoadLevel("mainmenu", true);
        return;
    }
    BuildIcons();
}

// Tries the downloaded catalogue, then the shipped one, and records in CrossFromGameNotInternet
// which was used, since PictureSprite finds the pictures by it. False when neither can be read.
bool crosspromotion_games::LoadCatalogue() {
    Platform* p = Platform::Get();
    if (!p) return false;
    std::string error;
    const std::string downloaded = Files::Join(CrossUpdate::Folder(p->GetFiles().SaveFolder()), "games.txt");
    // The file alone is not enough: the flag must also say that an update completed.
    if (p->GetPrefs().GetInt(CrossUpdate::kUpdatedKey) == 1 && Files::Exists(downloaded)) {
        const auto text = Files::Read(downloaded, &error, crosspromo::kMaxCatalogueBytes);
        // A failed read leaves Games untouched, so nothing of the bad catalogue mixes with the
        // shipped one read below.
        if (text && crosspromo::ReadCatalogue(*text, downloaded, Games, error)) {
            Log::Info("Loading Games from : " + downloaded);
            CrossFromGameNotInternet = false;
            Source = "downloaded";
            return true;
        }
        // A cache that no longer reads is not shown again until an update completes.
        Log::Error("CrossPromotion - " + error + "; the shipped catalogue is shown");
        p->GetPrefs().SetInt(CrossUpdate::kUpdatedKey, 0);
    }
    const std::string shipped = p->GetFiles().AssetPath("crosspromotion/games.txt");
    if (!Files::Exists(shipped)) return false;
    const auto text = Files::Read(shipped, &error, crosspromo::kMaxCatalogueBytes);
    if (!text || !crosspromo::ReadCatalogue(*text, shipped, Games, error)) {
        Log::Error("CrossPromotion - " + error);
        return false;
    }
    Log::Info("Loading Games from : " + shipped);
    CrossFromGameNotInternet = true;
    Source = "shipped";
    return true;
}

// Turns a catalogue name into a sprite name: "fox" becomes "cross_fox" for the shipped catalogue
// and "file:" with the saved path for a downloaded one. An empty result means no picture, which
// ShowBanner and BuildIcons both test for.
std::string crosspromotion_games::PictureSprite(const std::string& name) const {
    if (name.empty()) return {};
    if (CrossFromGameNotInternet) return kShippedSpritePrefix + name;
    Platform* p = Platform::Get();
    const auto path = p ? CrossUpdate::PicturePath(p->GetFiles().SaveFolder(), name) : std::nullopt;
    // A missing picture leaves its place empty rather than logging on every draw.
    return path && Files::Exists(*path) ? "file:" + *path : std::string();
}

void crosspromotion_games::BuildIcons() {
    Engine* e = &gameObject()->GetEngine();
    // Must come before the pointers in `shown` are taken: a later shuffle would leave them
    // pointing at other games.
    GameUtils::Shuffle(Games.Games);
    const Publisher build = CurrentConfig().Publisher;
    std::vector<const cross_game*> shown;
    for (const cross_game& g : Games.Games) {
        if (g.HavePlatform(build)) shown.push_back(&g);
    }
    // New games first, each group keeping the shuffled order.
    std::stable_partition(shown.begin(), shown.end(), [](const cross_game* g) { return g->New; });
    Localization* loc = Platform::Get() ? &Platform::Get()->GetLocalization() : nullptr;
    auto* area = GamesArea->GetComponent<UIRect>();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const cross_game& g = *shown[i];
        // Captured by value in the button's click. It matches the icon's place in Avatars because
        // each pass adds exactly one.
        const int index = static_cast<int>(i);
        GameObject* o = ui::MakeRect(*e, GamesArea, g.Name, {0, 0}, {160, 190});
        auto* avatar = o->AddComponent<crosspromotion_avatar>();
        avatar->Game = g;
        avatar->BannerSprite = PictureSprite(g.BannerImageName);
        Button* button = ui::MakeButton(*e, o, "Avatar", "", "", {0, 20}, {128, 128}, [this, index] {
            Click();
            Select(index);
        });
        button->gameObject()->name = g.Name;
        avatar->GameImage = button->gameObject()->GetComponent<Image>();
        avatar->GameImage->sprite = PictureSprite(g.AvatarImageName);
        avatar->GameImage->preserveAspect = true;
        // Without a picture the button is coloured dark, so that its place can still be seen.
        if (avatar->GameImage->sprite.empty()) avatar->GameImage->color = Color::Hex(0x1B2150);
        avatar->LabelTitle = ui::MakeLabel(*e, o, "LabelTitle", "", {0, -70}, {176, 40}, 18);
        // The name is catalogue text and not a localization key, so it is set directly.
        avatar->LabelTitle->SetText(g.Name);
        avatar->NewGame =
            ui::MakeImage(*e, o, "NewGame", "cross_badge_new", {40, 74}, {96, 32})->gameObject();
        ui::MakeLabel(*e, avatar->NewGame, "Text", "crosspromo_new", {0, 0}, {88, 28}, 15,
                      Color::Hex(0x2A1608));
        avatar->NewGame->SetActive(g.New);
        GameObject* off =
            ui::MakeImage(*e, o, "Discount", "cross_badge_discount", {-50, 74}, {64, 32})->gameObject();
        avatar->OffPorcentage = ui::MakeLabel(*e, off, "OffPorcentage", "", {0, 0}, {60, 28}, 16);
        // With the fallback pattern a discount of 25 reads "-25%".
        avatar->OffPorcentage->SetText(
            FormatNumber(loc ? loc->Text("discountporcentage") : "-{0}%", g.DiscountPorcentage));
        // A discount of zero or less shows no badge.
        off->SetActive(g.DiscountPorcentage > 0);
        Avatars.push_back(avatar);
        area->sizeDelta.x = std::max(kMinAreaWidth, kIconStep * static_cast<float>(Avatars.size()));
    }
    // The row is centred: icon i sits at its slot of the area's width.
    for (std::size_t i = 0; i < Avatars.size(); ++i) {
        // Needs the final number of icons, hence the second loop. With three of them the positions
        // are -1, 0 and +1 times kIconStep; with two, -0.5 and +0.5.
        const float x =
            (static_cast<float>(i) + 0.5f) * kIconStep - kIconStep * static_cast<float>(Avatars.size()) / 2;
        Avatars[i]->gameObject()->GetComponent<UIRect>()->anchoredPosition = {x, 0};
    }
    // With no icons ShowBanner is still called, to hide the banner and the buttons.
    if (!Avatars.empty())
        Select(0);
    else
        ShowBanner();
}

// Does not check the index; ShowBanner treats one out of range as no selection.
void crosspromotion_games::Select(int index) {
    CurrentAvatarPos = index;
    ShowBanner();
}

// Brings everything that depends on CurrentAvatarPos up to date: CurrentAvatar, the banner, the
// name and the buttons. With no selection all of them are cleared or hidden.
void crosspromotion_games::ShowBanner() {
    const bool any =
        !Avatars.empty() && CurrentAvatarPos >= 0 && CurrentAvatarPos < static_cast<int>(Avatars.size());
    CurrentAvatar = any ? Avatars[CurrentAvatarPos] : nullptr;
    if (Banner) {
        // A game without a banner picture hides the banner but keeps its name and button.
        Banner->gameObject()->SetActive(CurrentAvatar && !CurrentAvatar->BannerSprite.empty());
        if (CurrentAvatar) Banner->sprite = CurrentAvatar->BannerSprite;
    }
    CurrentGameName = CurrentAvatar ? CurrentAvatar->Game.Name : std::string();
    const std::string product = CurrentConfig().GameName;
    // The catalogue may spell this game's own name with a colon: "Moon Tale - Deluxe" is also
    // matched as "Moon Tale: Deluxe". Only the first " -" is replaced.
    std::string colon = product;
    if (auto at = colon.find(" -"); at != std::string::npos) colon.replace(at, 2, ":");
    const bool itself = CurrentAvatar && (CurrentGameName == product || CurrentGameName == colon);
    const bool free = CurrentAvatar && CurrentAvatar->Game.IsFree(CurrentConfig().Publisher);
    // The three conditions exclude each other, so one button at most is active: free, not free, or
    // the running game itself.
    if (btPlayFree) btPlayFree->gameObject()->SetActive(CurrentAvatar && !itself && free);
    if (btMoreInfo) btMoreInfo->gameObject()->SetActive(CurrentAvatar && !itself && !free);
    if (btPlayNow) btPlayNow->gameObject()->SetActive(itself);
}

void crosspromotion_games::Left() {
    if (Avatars.empty()) return;
    Click();
    // Wraps from the first icon to the last, as Right wraps from the last to the first.
    Select(CurrentAvatarPos <= 0 ? static_cast<int>(Avatars.size()) - 1 : CurrentAvatarPos - 1);
}

void crosspromotion_games::Right() {
    if (Avatars.empty()) return;
    Click();
    Select(CurrentAvatarPos + 1 >= static_cast<int>(Avatars.size()) ? 0 : CurrentAvatarPos + 1);
}

// Serves both the Play Free and the More Info button; the game's link for this build is the same
// for either.
void crosspromotion_games::PlayItFree() {
    if (!CurrentAvatar) return;
    Click();
    crosspromo::OpenLink(CurrentAvatar->Game.GetLink(CurrentConfig().Publisher), CurrentConfig());
}

// In the order of the icons on the screen, from left to right.
std::vector<std::string> crosspromotion_games::IconNames() const {
    std::vector<std::string> names;
    for (const auto* a : Avatars)
        names.push_back(a->Game.Name);
    return names;
}

// --- building the scene

void BuildCrossPromotionScene(Engine& e) {
    // The frame and the list are two components of one canvas. Their pointers are filled in here
    // and captured by the buttons' actions; the icons follow in the list's Start.
    GameObject* canvas = ui::MakeCanvas(e, "CrossPromotionCanvas", 0);
    auto* screen = canvas->AddComponent<crosspromotion>();
    // The group whose alpha Update lowers once the screen is closing.
    screen->CrossGroup = canvas->AddComponent<CanvasGroup>();
    Image* bg = ui::MakeImage(e, canvas, "Background", "loading_bg", {}, {1024, 768});
    bg->gameObject()->GetComponent<UIRect>()->Stretch();
    bg->preserveAspect = false;
    ui::MakeLabel(e, canvas, "Title", "crosspromo_title", {0, 330}, {800, 60}, 40, Color::Hex(0xF2C14E));

    auto* list = canvas->AddComponent<crosspromotion_games>();
    list->GamesArea =
        ui::MakeRect(e, canvas, "GamesArea", {0, 190}, {crosspromotion_games::kMinAreaWidth, 200});
    list->Banner = ui::MakeImage(e, canvas, "Banner", "", {0, -80}, {640, 270});
    list->Banner->preserveAspect = true;
    ui::MakeButton(e, canvas, "Left", "", "cross_arrow_left", {-380, -80}, {64, 96},
                   [list] { list->Left(); });
    ui::MakeButton(e, canvas, "Right", "", "cross_arrow_right", {380, -80}, {64, 96},
                   [list] { list->Right(); });
    // This button and the next two share one position, so ShowBanner must leave no more than one
    // of them active.
    list->btPlayFree = ui::MakeButton(e, canvas, "PlayFree", "crosspromo_playfree", "button_gold", {0, -280},
                                      {300, 72}, [list] { list->PlayItFree(); });
    list->btMoreInfo = ui::MakeButton(e, canvas, "MoreInfo", "crosspromo_moreinfo", "button_violet",
                                      {0, -280}, {300, 72}, [list] { list->PlayItFree(); });
    // The selected game is the one already running, so playing it means closing this screen.
    list->btPlayNow = ui::MakeButton(e, canvas, "PlayNow", "crosspromo_playnow", "button_gold", {0, -280},
                                     {300, 72}, [screen] { screen->Close(); });
    // Hidden until the first ShowBanner, and for good when there is no catalogue to show.
    for (Button* b : {list->btPlayFree, list->btMoreInfo, list->btPlayNow})
        b->gameObject()->SetActive(false);
    ui::MakeButton(e, canvas, "Back", "crosspromo_back", "button_violet", {-380, -320}, {200, 64},
                   [screen] { screen->Close(); });
    // Escape takes the same path as the Back button, including the guard against closing twice.
    canvas->AddComponent<ReturnEscapeEvent>()->EscapeEvent.push_back([screen] { screen->Close(); });
}

}  // namespace mw
