// The screen as the headless driver reports it.
#include "headless/SceneDump.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "board/Board.h"
#include "crosspromo/CrossLinks.h"
#include "crosspromo/CrossPromotionScreen.h"
#include "headless/HeadlessLevelPlay.h"
#include "level/BoosterBar.h"
#include "level/LevelHelp.h"
#include "level/LevelInterface.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/TextInput.h"
#include "school/MapDialog.h"
#include "school/SchoolScreen.h"

namespace mw {

namespace {

// An object that sits under no canvas counts as order 0, so it sorts level with a canvas whose
// order is 0.
int CanvasOrder(const GameObject* o) {
    const Canvas* c = o->GetComponentInParent<Canvas>();
    return c ? c->sortingOrder : 0;
}

// Alpha of 0.01 or less counts as hidden, so a group at the very end of a fade-out no longer
// yields buttons or texts even while its object is still active.
bool Visible(const GameObject* o) {
    return o->ActiveInHierarchy() && CanvasGroup::AlphaOf(o) > 0.01f;
}

}  // namespace

// Lists the open forms from bottom to top; callers take `back()` as the form that has the screen.
// Plain forms come first by canvas order and the modals follow in the order of `Dialogs::Modals`,
// so an active modal ends up above a plain form whatever their canvases say.
std::vector<Dialog*> FormsOnScreen(Engine& engine) {
    std::vector<Dialog*> own;
    // Modals are left out here because the last loop appends them; without this check an active
    // one would be listed twice.
    for (Dialog* d : engine.FindComponents<Dialog>())
        if (std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(), d) == Dialogs::Modals.end())
            own.push_back(d);
    // The sort is stable, so forms on equal orders keep the order they were found in: orders 5, 0,
    // 5 become 0, 5, 5 with the two fives unswapped.
    std::stable_sort(own.begin(), own.end(), [](const Dialog* a, const Dialog* b) {
        return CanvasOrder(a->gameObject()) < CanvasOrder(b->gameObject());
    });
    for (Dialog* d : Dialogs::Modals)
        if (d && d->gameObject()->ActiveInHierarchy()) own.push_back(d);
    return own;
}

// Collects the buttons that can be pressed now, each under a name meant to tell it apart. An open
// form shuts out the buttons outside it, as only descendants of the topmost form are kept.
std::vector<Pressable> PressableButtons(Engine& engine) {
    const std::vector<Dialog*> forms = FormsOnScreen(engine);
    const GameObject* top = forms.empty() ? nullptr : forms.back()->gameObject();
    std::vector<Pressable> found;
    for (Button* b : engine.FindComponents<Button>()) {
        const GameObject* o = b->gameObject();
        // A button without an operation has no name to be reported by, so it is passed over like a
        // disabled or hidden one.
        if (b->operation.empty() || !b->IsInteractable() || !Visible(o)) continue;
        if (top) {
            if (!o->IsDescendantOf(top)) continue;
        } else if (o->GetComponentInParent<Dialog>()) {
            continue;
        }
        found.push_back({b->operation, b});
    }
    // Names are counted in full before any is changed, so the first holder of a shared name is
    // renamed too. With two buttons called "close" and one "play", both "close" entries take their
    // object's name and "play" stays.
    std::map<std::string, int> uses;
    for (const Pressable& p : found)
        ++uses[p.name];
    for (Pressable& p : found)
        if (uses[p.name] > 1) p.name = p.button->gameObject()->name;
    return found;
}

// Loading takes precedence over the engine's current scene, so the fields that `AddSceneFields`
// ties to a particular scene are absent while it lasts.
std::string SceneName(Engine& engine) {
    return LoadingScreen::LoadingNow ? std::string("loading") : engine.Scenes().Current();
}

// Builds the whole report as one JSON object. The board's own dump is parsed back so that more
// keys can be added to it; with no board, only the time and the sounds stand in for it. Keys keep
// the order in which they are first assigned.
std::string FullDump(Engine& engine, const std::vector<std::string>& sounds) {
    nlohmann::ordered_json d;
    if (Board::board) {
        d = nlohmann::ordered_json::parse(BoardDump(*Board::board, engine.GetClock().time, sounds));
    } else {
        // Rounds to thousandths: 12.34567 becomes 12345.67, then 12346, and is written as 12.346.
        d["time"] = std::round(engine.GetClock().time * 1000.0) / 1000.0;
        d["sounds"] = sounds;
    }
    if (const Board* b = Board::board) {
        // Each counter as the level screen shows it; the one a level's mode hides is null.
        const bool timed = b->BoardGameMode == BoardGameMode::Timed;
        // A default-constructed JSON value is null, so both counters are present in either mode
        // and exactly one of them is null.
        d["moves_left"] = timed ? nlohmann::ordered_json() : nlohmann::ordered_json(b->MovementsLeft());
        d["time_left"] =
            timed ? nlohmann::ordered_json(LevelInterface::ShownSecondsLeft(*b)) : nlohmann::ordered_json();
        const LevelInterface* screen = LevelInterface::instance;
        const LevelLoss lost = screen ? screen->Lost : LevelLoss::None;
        d["lost"] = lost == LevelLoss::Moves  ? nlohmann::ordered_json("moves")
                    : lost == LevelLoss::Time ? nlohmann::ordered_json("time")
                                              : nlohmann::ordered_json();
        d["level"] = b->Info.Level;
        // The help bubble's tag while it is open.
        const formHelp* help = formHelp::instance;
        d["help"] = help && !help->ShownTag().empty() ? nlohmann::ordered_json(help->ShownTag())
                                                      : nlohmann::ordered_json();
        // Without a booster bar the key is missing altogether, unlike the fields above, which are
        // written as null.
        if (const LevelPowerUpBar* bar = LevelPowerUpBar::instance) {
            nlohmann::ordered_json boosters = nlohmann::ordered_json::array();
            for (const LevelPowerUp* slot : bar->LevelPowerUpList)
                boosters.push_back({{"name", BoosterName(slot->PowerUp)}, {"stock", slot->Stock()}});
            d["boosters"] = boosters;
        }
        if (const Camera* camera = b->BoardCamera) {
            // The view's half height and centre in world units; at rest the size is the fit's.
            const Vec3 at = camera->gameObject()->Position();
            // The float is widened before rounding; 0.1f would otherwise be printed with its float
            // error, as 0.10000000149, instead of 0.1.
            auto round = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
            d["camera"] = {{"size", round(camera->orthographicSize)}, {"x", round(at.x)}, {"y", round(at.y)}};
        }
    }
    AddSceneFields(engine, d);
    // An indent of -1 keeps the dump on one line. The `replace` handler puts the replacement
    // character in place of invalid UTF-8, where the default would throw.
    return d.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// The progress the school map shows and changes.
nlohmann::ordered_json PlayerFields(const PlayerSaveData& p) {
    // Made an array explicitly so that an empty list is written as [] and not as null.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const SchoolItemSave& item : p.SchoolItems)
        items.push_back({{"item", item.Item}, {"locked", item.Locked}, {"bought", item.Bought}});
    return {{"name", p.Name},
            {"gold", p.Gold},
            {"diamond", p.Diamond},
            {"level", p.Level},
            {"unlockedLevel", p.UnlockedLevel},
            {"ending", p.Ending},
            {"needShowAd", p.NeedShowAd},
            {"dialogs", p.PlayerDialog.Dialogs},
            {"items", items}};
}

// The conversation on screen, line by line.
nlohmann::ordered_json StoryFields() {
    const SchoolScreen* screen = SchoolScreen::instance;
    const MapDialog* story = screen ? screen->MapDialog : nullptr;
    // `nullptr` converts to JSON null, which is what the report holds when no conversation is
    // showing.
    if (!story || !MapDialog::ShowingDialog) return nullptr;
    return {{"tag", story->RunningTag()}, {"line", story->LineNumber()}, {"of", story->LineCount()}};
}

// The visible labels' texts under `o`, depth first as they are drawn; forms other than `top` are left
// out (with `top` null, every form is).
void CollectTexts(const GameObject* o, const GameObject* top, nlohmann::ordered_json& out) {
    // A hidden object ends the walk for its whole subtree.
    if (!Visible(o)) return;
    // The test against `top` lets the walk begin at the form itself, which would otherwise be
    // rejected as a form.
    if (o != top && o->GetComponent<Dialog>()) return;
    // A text field reads as what was typed (without its caret), or as its hint while empty.
    if (const TextInput* field = o->GetComponent<TextInput>()) {
        if (!field->text().empty())
            out.push_back(field->text());
        else if (field->placeholder && Visible(field->placeholder->gameObject()))
            out.push_back(field->placeholder->VisibleText().PlainText());
        // Returning here keeps labels beneath the field from being reported as well.
        return;
    }
    for (const Label* label : o->GetComponents<Label>()) {
        // This skips only the label's own text; the object's children are still walked below.
        if (!label->IsActiveAndEnabled() || label->Alpha() <= 0.01f) continue;
        const std::string text = label->VisibleText().PlainText();
        if (!text.empty()) out.push_back(text);
    }
    for (const GameObject* child : o->Children())
        CollectTexts(child, top, out);
}

// With a form open only the topmost one is read. Otherwise the root canvases are read in ascending
// order, so texts on higher canvases come later in the list.
nlohmann::ordered_json Texts(Engine& engine, const std::vector<Dialog*>& forms) {
    nlohmann::ordered_json texts = nlohmann::ordered_json::array();
    if (!forms.empty()) {
        const GameObject* top = forms.back()->gameObject();
        CollectTexts(top, top, texts);
        return texts;
    }
    std::vector<const GameObject*> canvases;
    for (const GameObject* root : engine.Roots())
        if (root->GetComponent<Canvas>()) canvases.push_back(root);
    std::stable_sort(canvases.begin(), canvases.end(), [](const GameObject* a, const GameObject* b) {
        return CanvasOrder(a) < CanvasOrder(b);
    });
    for (const GameObject* c : canvases)
        CollectTexts(c, nullptr, texts);
    return texts;
}

}  // namespace

void AddSceneFields(Engine& engine, nlohmann::ordered_json& dump) {
    // Written first because the scene-specific branches below read it back from the dump.
    dump["scene"] = SceneName(engine);
    const std::vector<Dialog*> forms = FormsOnScreen(engine);
    dump["dialog"] = forms.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(forms.back()->Name());
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const Dialog* d : forms)
        names.push_back(d->Name());
    // Runs from bottom to top, so its last entry is the same form as "dialog".
    dump["dialogs"] = names;
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const Pressable& p : PressableButtons(engine))
        buttons.push_back(p.name);
    dump["buttons"] = buttons;
    Main* m = Main::main();
    dump["texts"] = Texts(engine, forms);
    dump["blocked"] = m && m->IsUiBlocked();
    Platform* platform = Platform::Get();
    dump["language"] = platform ? nlohmann::ordered_json(platform->GetLocalization().CurrentLanguage())
                                : nlohmann::ordered_json();
    // Nothing sounds headless, but the music player still keeps its playlist.
    const std::string music = platform ? platform->GetAudio().CurrentPlaylist() : std::string();
    dump["music"] = music.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(music);
    // Null without a `Main` or without player data; the amounts are then null, which a reader can
    // tell from a real 0.
    const PlayerSaveData* profile = m ? m->PlayerData() : nullptr;
    dump["diamonds"] = profile ? nlohmann::ordered_json(profile->Diamond) : nlohmann::ordered_json();
    dump["coins"] = profile ? nlohmann::ordered_json(profile->Gold) : nlohmann::ordered_json();
    if (dump["scene"] == "mainmenu" && m) {
        nlohmann::ordered_json profiles = nlohmann::ordered_json::array();
        for (const Player& p : m->SaveData.playerList)
            profiles.push_back(p.SaveData.Name);
        dump["profiles"] = profiles;
        // The index is reported only when it passes the validity check, so a reader never gets one
        // that points at no profile.
        dump["active"] = m->SaveData.ValidActivePlayerIndex()
                             ? nlohmann::ordered_json(m->SaveData.ActivePlayerIndex)
                             : nlohmann::ordered_json();
    }
    if (dump["scene"] == "crosspromotion") {
        const crosspromotion_games* list = crosspromotion_games::instance;
        dump["icons"] = list ? list->IconNames() : std::vector<std::string>{};
        dump["source"] =
            list && !list->Source.empty() ? nlohmann::ordered_json(list->Source) : nlohmann::ordered_json();
        dump["opened"] = crosspromo::OpenedLinks();
    }
    if (dump["scene"] == "school") {
        dump["player"] = profile ? PlayerFields(*profile) : nlohmann::ordered_json();
        dump["story"] = StoryFields();
    }
}

}  // namespace mw
