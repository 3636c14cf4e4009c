// Builds the demo scene: sprites, labels, tweens, routines, input and sound working together.
#include "app/demo/DemoScene.h"

#include <string>
#include <vector>

#include "app/demo/DemoPiece.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

// Registers a builder that sets up the camera, the board, the interface and the music, in that
// order. BuildBoard collects the inner tokens in a list, and BuildInterface copies that list into
// the button's listener, so the board must be complete first. One press of the button then
// switches the language, types the sparkle text and bounces every token in a wave. Without a
// Platform the scene still builds, but without the language lines and the music.
constexpr int kColumns = 8;  // with the ring of border cells
// Inside the ring 6 x 5 cells remain, so the board holds 30 tokens.
constexpr int kRows = 7;
constexpr float kCell = 75.f;
// The board measures 600 x 525, so it spans x from -112 to 488 and leaves the left of the view to
// the language lines.
const Vec3 kBoardCentre{188.f, 16.f, 0.f};  // world units; the camera shows 1024 x 768 of them

// The languages in the order the game lists them.
const char* const kDemoLanguages[] = {"English", "French", "German", "Portuguese", "Spanish", "Italian",
                                      "Dutch",   "Polish", "Czech",  "Russian",    "Japanese"};

// Reveals one more character every 0.05 s. The length is read again on each round, so a text that
// changes while it is being typed is still shown to its end.
Routine TypeText(Label* label) {
    label->maxVisibleCharacters = 0;
    while (label->maxVisibleCharacters < label->CharacterCount()) {
        co_await Wait(0.05f);
        ++label->maxVisibleCharacters;
    }
    // Lifts the limit, so a longer text set later is not cut at the old length.
    label->maxVisibleCharacters = -1;
}

// The frame piece of a ring cell: bands face the board, outer corners round its corners.
std::string BorderFor(int c, int r) {
    const bool left = c == 0, right = c == kColumns - 1, top = r == 0, bottom = r == kRows - 1;
    // Corners are tested before sides because a corner cell meets both conditions: cell (0, 0)
    // would otherwise stop at the top side and get "b2" instead of "b5".
    if (top && left) return "b5";
    if (top && right) return "b8";
    if (bottom && left) return "b6";
    if (bottom && right) return "b7";
    if (top) return "b2";
    if (bottom) return "b1";
    if (left) return "b3";
    return "b4";
}

GameObject* AddPiece(Engine& engine, GameObject* parent, const std::string& name, const std::string& sprite,
                     Vec3 at, int order, const std::string& sound) {
    GameObject* o = engine.CreateObject(name, parent);
    o->layer = "Board";
    o->localPosition = at;
    o->AddComponent<Sprite>(sprite, order);
    // The hit area is the whole cell whatever the picture's shape, so neighbouring pieces leave no
    // gap between them.
    o->AddComponent<BoxCollider>(Vec2{kCell, kCell});
    o->AddComponent<DemoPiece>(sound);
    return o;
}

void BuildBoard(Engine& engine, std::vector<GameObject*>& tokens) {
    GameObject* board = engine.CreateObject("Board");
    board->layer = "Board";
    board->localPosition = kBoardCentre;
    Random& looks = engine.Random().Looks();
    // Positions are relative to the board's centre: cell (0, 0) lies at (-262.5, 225) and cell (7,
    // 6) at (262.5, -225).
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Row 0 at the top, as on the game's board.
            const Vec3 at{(static_cast<float>(c) - (kColumns - 1) / 2.f) * kCell,
                          ((kRows - 1) / 2.f - static_cast<float>(r)) * kCell, 0.f};
            const bool ring = c == 0 || r == 0 || c == kColumns - 1 || r == kRows - 1;
            const std::string cell = std::to_string(c) + "_" + std::to_string(r);
            if (ring) {
                GameObject* grid = engine.CreateObject("Grid " + cell, board);
                grid->layer = "Board";
                grid->localPosition = at;
                // Order 0 keeps this faint grid under the frame piece, which sits at the same
                // place with order 1.
                grid->AddComponent<Sprite>("tab_grid", 0)->color.a = 0.35f;
                AddPiece(engine, board, "Border " + cell, BorderFor(c, r), at, 1, "sfx_demo_border");
                continue;
            }
            AddPiece(engine, board, "Tile " + cell, "tile1", at, 0, "sfx_demo_tile");
            // The upper end of Range is excluded, so the sprites run from token1 to token6.
            GameObject* token = AddPiece(engine, board, "Token " + cell,
                                         "token" + std::to_string(looks.Range(1, 7)), at, 10, "sfx_match");
            token->GetComponent<DemoPiece>()->punch = 1.3f;
            // The tokens grow in one diagonal after another.
            token->localScale = {0.f, 0.f, 1.f};
            // The delay grows with column plus row: token (1, 1) starts after 0.1 s and token (6,
            // 5) after 0.55 s, so the board is full at 0.9 s.
            engine.Tweens()
                .Scale(token, 1.f, 0.35f)
                .SetEase(Ease::OutBack)
                .SetDelay(0.05f * static_cast<float>(c + r));
            tokens.push_back(token);
        }
    }
}

UIRect* AddRect(Engine& engine, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                Vec2 size, GameObject** out) {
    GameObject* o = engine.CreateObject(name, parent);
    o->layer = "UIGlobal";
    auto* rect = o->AddComponent<UIRect>(position, size);
    // Equal anchors pin the rect to one point of the parent and keep its size fixed: anchor {0.5,
    // 1} with position {0, -40} is 40 units below the middle of the top edge.
    rect->anchorMin = rect->anchorMax = anchor;
    *out = o;
    return rect;
}

Label* AddLabel(Engine& engine, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                Vec2 size, float fontSize, TextAlign align) {
    GameObject* o = nullptr;
    AddRect(engine, parent, name, anchor, position, size, &o);
    auto* label = o->AddComponent<Label>();
    label->fontSize = fontSize;
    label->alignment = align;
    return label;
}

void BuildInterface(Engine& engine, Platform* platform, const std::vector<GameObject*>& tokens) {
    GameObject* canvasObject = engine.CreateObject("Canvas");
    canvasObject->layer = "UIGlobal";
    canvasObject->AddComponent<Canvas>();

    Label* title =
        AddLabel(engine, canvasObject, "Title", {0.5f, 1.f}, {0, -40}, {600, 60}, 44, TextAlign::Center);
    title->SetText("Moonwick");
    title->color = Color::Hex(0xFFD86B);
    Label* greeting =
        AddLabel(engine, canvasObject, "Greeting", {0.5f, 1.f}, {0, -88}, {800, 40}, 26, TextAlign::Center);
    greeting->SetTerm("demo_greeting");
    greeting->color = Color::Hex(0xE8E6FF);

    // One line per language, each read from its own table, so Latin, Cyrillic and Japanese all show.
    if (platform) {
        // A separate set of tables, so stepping through the languages here leaves the platform's
        // current language alone.
        Localization tables;
        tables.LoadFolder(platform->GetFiles().AssetPath("i18n"));
        float y = -150;
        for (const char* language : kDemoLanguages) {
            // A language that cannot be selected is skipped before y moves, so it leaves no gap in
            // the column.
            if (!tables.SetCurrentLanguage(language)) continue;
            Label* line = AddLabel(engine, canvasObject, std::string("Hello ") + language, {0.f, 1.f},
                                   {200, y}, {360, 40}, 19, TextAlign::Left);
            // Set as plain text rather than as a term, so each line stays in its own language when
            // the button switches the current one.
            line->SetText("<color=#9FB4FF>" + tables.Text("language_name") + "</color>  " +
                          tables.Text("demo_greeting"));
            y -= 46;
        }
    }

    // Rich text: an inline icon and a colour tag in one label.
    Label* coins =
        AddLabel(engine, canvasObject, "Coins", {1.f, 1.f}, {-100, -40}, {180, 44}, 30, TextAlign::Right);
    // The number in the sprite tag is an index into this list.
    coins->iconSprites = {"golden_tile-coin"};
    coins->SetText("<sprite=0> <color=#FFD86B>250</color>");

    Label* hint =
        AddLabel(engine, canvasObject, "Hint", {0.f, 0.f}, {290, 52}, {540, 40}, 22, TextAlign::Left);
    hint->SetTerm("demo_hint");
    hint->color = Color::Hex(0xB8B4E0);

    // A timer ring: the radial fill goes round every three seconds.
    GameObject* timer = nullptr;
    AddRect(engine, canvasObject, "Timer", {1.f, 0.f}, {-330, 58}, {60, 60}, &timer);
    auto* ring = timer->AddComponent<Image>("token3");
    ring->fillMethod = FillMethod::Radial360;
    // The tween takes its starting value from the getter, so 0 here makes every turn begin with an
    // empty ring.
    ring->fillAmount = 0;
    engine.Tweens()
        .To(
            timer->Id(), [ring] { return ring->fillAmount; }, [ring](float v) { ring->fillAmount = v; }, 1.f,
            3.f)
        .SetLoops(-1, LoopType::Restart);

    GameObject* buttonObject = nullptr;
    AddRect(engine, canvasObject, "Spell Button", {1.f, 0.f}, {-160, 58}, {260, 64}, &buttonObject);
    buttonObject->AddComponent<Image>()->color = Color::Hex(0x6B4FD8);
    auto* button = buttonObject->AddComponent<Button>();
    Label* caption =
        AddLabel(engine, buttonObject, "Caption", {0.5f, 0.5f}, {0, 0}, {250, 60}, 24, TextAlign::Center);
    caption->SetTerm("demo_button");

    // The sparkle text types itself over the board after each spell.
    GameObject* sparkleObject = engine.CreateObject("Sparkles");
    sparkleObject->layer = "UI";  // the engine's layers draw it over "Board"
    sparkleObject->localPosition = kBoardCentre;
    auto* sparkles = sparkleObject->AddComponent<Label>();
    sparkles->fontSize = 56;
    // Zero alpha keeps the text hidden until the first press.
    sparkles->color = Color::Hex(0xFFF3B0, 0.f);
    sparkles->SetTerm("demo_sparkles");

    // The token list is copied because BuildDemo's own vector is gone by the time the button is
    // pressed.
    button->AddListener([&engine, platform, buttonObject, sparkles, tokens] {
        if (platform) {
            platform->GetAudio().Play("sfx_button");
            // Next language: every label with a term follows.
            Localization& loc = platform->GetLocalization();
            const auto& languages = loc.Languages();
            if (!languages.empty()) {
                size_t i = 0;
                while (i < languages.size() && languages[i] != loc.CurrentLanguage())
                    ++i;
                // The remainder wraps round: after the last of eleven languages, index 10, comes
                // index 0.
                loc.SetCurrentLanguage(languages[(i + 1) % languages.size()]);
            }
        }
        // Finishing a pulse still in progress returns the button to its resting size; a new one
        // begun halfway would take the enlarged size as its rest.
        engine.Tweens().Kill(buttonObject->Id(), true);
        engine.Tweens().Scale(buttonObject, 1.12f, 0.1f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
        sparkles->color.a = 1.f;
        // A typing routine left from the last press would advance the same counter and double the
        // speed.
        sparkles->StopAllRoutines();
        sparkles->StartRoutine(TypeText(sparkles));
        // Dropped without being completed: finishing the old fade would set the alpha restored
        // above back to 0.
        engine.Tweens().Kill(sparkles->gameObject()->Id());
        // The fade waits 1.6 s, time enough for about 32 characters to be typed.
        engine.Tweens().Fade(sparkles->gameObject(), 0.f, 0.6f).SetDelay(1.6f);
        // A wave through the tokens, column by column.
        for (GameObject* token : tokens) {
            // Adding 300 measures x from the board's left edge: column 1 at -187.5 waits 0.06 s
            // and column 6 at 187.5 waits 0.26 s.
            const float delay = (token->localPosition.x + 300.f) / 75.f * 0.04f;
            engine.Tweens().DelayedCall(
                delay, [token] { token->GetComponent<DemoPiece>()->Bounce(); }, token->Id());
        }
    });
}

void BuildDemo(Engine& engine) {
    GameObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    // This is half the view's height, so 768 units are visible from top to bottom.
    camera->orthographicSize = 384.f;  // one world unit per canvas pixel
    camera->backgroundColor = Color::Hex(0x0E1030);

    std::vector<GameObject*> tokens;
    BuildBoard(engine, tokens);
    Platform* platform = Platform::Get();
    BuildInterface(engine, platform, tokens);
    if (platform) {
        Audio& audio = platform->GetAudio();
        // The volume drops to zero at once, so the playlist starts silent and then rises over one
        // second.
        audio.FadeAllPlaylists(0.f, 0.f);
        audio.PlayPlaylist("Ambience", "Night");
        audio.FadeAllPlaylists(1.f, 1.f);
    }
}

}  // namespace

void RegisterDemoScene(Engine& engine) {
    engine.Scenes().Register("demo", BuildDemo);
}

}  // namespace mw
