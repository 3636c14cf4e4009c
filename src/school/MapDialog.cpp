// The story conversations: the opening wait, the lines, who stands where, the skip and the record.
#include "school/MapDialog.h"

#include <algorithm>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/RichText.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {

namespace {

std::string DialogText(const std::string& term) {
    Platform* p = Platform::Get();
    return p ? p->GetLocalization().Text(term) : term;
}

// Every "{0}" of the line becomes the player's name, shown as typed and in black ink.
std::string PutName(std::string text, const std::string& name) {
    const std::string marked = "<color=black>" + RichText::Escape(name) + "</color>";
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + marked.size()))
        text.replace(at, 3, marked);
    return text;
}

void SetShown(Image* image, bool shown) {
    if (image && image->gameObject()->ActiveSelf() != shown) image->gameObject()->SetActive(shown);
}

// The box's centre from the bottom centre of the canvas while the guide (left) or another character (right)
// speaks. The canvas is never narrower than 1024 (a taller window grows its height), so the box always has
// room beside the corners; it stays at the bottom of a tall canvas, with the characters.
constexpr Vec2 kBoxLeft{-140, 170};
constexpr Vec2 kBoxRight{150, 170};
constexpr Vec2 kBox{600, 200};
constexpr Vec2 kPortrait{320, 440};
constexpr float kPortraitFoot = 60;  // the characters' feet hide behind the box

}  // namespace

MapDialog* MapDialog::Find(Engine& engine, ObjectId self, uint64_t show) {
    GameObject* o = engine.Resolve(self);
    MapDialog* d = o ? o->GetComponent<MapDialog>() : nullptr;
    return d && d->running_ && d->show_ == show ? d : nullptr;
}

void MapDialog::Show(const std::string& tag, const std::vector<MapDialogInfo>& lines,
                     std::function<void()> onClose) {
    ShowingDialog = true;
    DialogTag = tag;
    MapDialogs = lines;
    OnClose = std::move(onClose);
    ActiveChar = -1;
    ActiveLeftChar = ActiveRightChar = nullptr;
    ActiveDialog = MapDialogInfo();
    running_ = true;
    opening_ = true;
    linePending_ = false;
    lineNumber_ = 0;
    lineCount_ = static_cast<int>(lines.size());
    ++show_;

    if (BoxDialog) {
        BoxDialog->gameObject()->SetActive(true);
        BoxDialog->alpha = 0;
    }
    for (Image* character : Personagens)
        SetShown(character, false);
    if (labelDialog) labelDialog->SetText("");

    Main* m = Main::main();
    if (m) m->SetBlockedUITickCount(kOpeningSeconds);
    // The form is still hidden: its own object cannot carry the wait.
    GameObject* owner = m ? m->gameObject() : gameObject()->Parent();
    if (!owner ||
        !engine().Routines().Start(owner->Id(), Opening(engine(), gameObject()->Id(), show_)).Valid())
        Log::Error("The story dialog \"" + tag + "\" has no object to run its opening on");

    SetShown(NextArrow, lines.size() > 1);
}

Routine MapDialog::Opening(Engine& engine, ObjectId self, uint64_t show) {
    co_await Wait(kOpeningSeconds);
    MapDialog* d = Find(engine, self, show);
    if (!d) co_return;
    d->opening_ = false;
    d->StartLine(true);
    if (Dialog* form = d->gameObject()->GetComponent<Dialog>())
        Dialogs::ShowDialog(form, 0.f, ShowDialogEffect::Fade, nullptr);
}

void MapDialog::StartLine(bool onController) {
    Main* m = onController ? Main::main() : nullptr;
    GameObject* owner = m ? m->gameObject() : gameObject();
    linePending_ = true;
    if (!engine().Routines().Start(owner->Id(), Line(engine(), gameObject()->Id(), show_)).Valid())
        linePending_ = false;
}

Routine MapDialog::Line(Engine& engine, ObjectId self, uint64_t show) {
    MapDialog* d = Find(engine, self, show);
    if (!d) co_return;
    if (d->MapDialogs.empty()) {
        d->linePending_ = false;
        co_return;
    }
    d->ActiveDialog = d->MapDialogs.front();
    d->MapDialogs.erase(d->MapDialogs.begin());
    if (d->ActiveChar == -1) {
        co_await Wait(kFirstLineSeconds);
        d = Find(engine, self, show);
        if (!d) co_return;
    }
    d->linePending_ = false;
    d->ActiveChar = d->ActiveDialog.Char;
    ++d->lineNumber_;
    d->ShowChar(d->ActiveChar, d->ActiveDialog.Tag);
}

void MapDialog::NextDialog() {
    // A tap while a line is on its way would skip that line unseen.
    if (!running_ || linePending_) return;
    if (Main* m = Main::main(); m && m->IsUiBlocked()) return;
    if (MapDialogs.empty()) {
        SkipDialog();
        return;
    }
    StartLine(false);
}

void MapDialog::SkipDialog() {
    if (!running_) return;  // a second tap while the form fades out
    running_ = false;
    opening_ = false;
    linePending_ = false;
    ++show_;  // drops a wait still running for this conversation
    Main* m = Main::main();
    if (PlayerSaveData* p = m ? m->PlayerData() : nullptr) {
        std::vector<std::string>& seen = p->PlayerDialog.Dialogs;
        if (std::find(seen.begin(), seen.end(), DialogTag) == seen.end()) seen.push_back(DialogTag);
    }
    if (BoxDialog) BoxDialog->gameObject()->SetActive(false);
    if (gameObject()->ActiveInHierarchy()) {
        Dialogs::CloseDialog(gameObject());
    } else {
        // Ended before the form ever showed: nothing will disable it.
        ShowingDialog = false;
    }
    std::function<void()> close = std::move(OnClose);
    OnClose = nullptr;
    if (close) close();
}

void MapDialog::OnEnable() {
    if (running_) ShowingDialog = true;
}

void MapDialog::OnDisable() {
    // A conversation started from the previous one's close action is still on its way while the
    // form fades out.
    if (!opening_) ShowingDialog = false;
}

void MapDialog::OnDestroy() {
    ShowingDialog = false;
}

void MapDialog::Hide(Image*& slot) {
    SetShown(slot, false);
    slot = nullptr;
}

void MapDialog::ShowChar(int character, const std::string& term) {
    const bool guide = character == 1;
    if (guide) {
        if (ActiveDialog.Alone && ActiveRightChar) Hide(ActiveRightChar);
    } else {
        if (ActiveDialog.Alone && ActiveLeftChar) Hide(ActiveLeftChar);
    }
    PlaceBox(guide);
    Label* name = guide ? BoxDialogTitleLeftLabel : BoxDialogTitleRightLabel;
    if (BoxDialogTitleLeftLabel && BoxDialogTitleLeftLabel->gameObject()->Parent())
        BoxDialogTitleLeftLabel->gameObject()->Parent()->SetActive(guide);
    if (BoxDialogTitleRightLabel && BoxDialogTitleRightLabel->gameObject()->Parent())
        BoxDialogTitleRightLabel->gameObject()->Parent()->SetActive(!guide);
    if (name) name->SetTerm("char" + std::to_string(character));

    PutOnStage(1);
    PutOnStage(character);

    if (BoxDialog) {
        fade_.Kill();  // a line shown before the last fade ended is shown whole
        BoxDialog->alpha = 1;
        if (NeedFadeDialog) {
            NeedFadeDialog = false;
            BoxDialog->alpha = 0;
            CanvasGroup* box = BoxDialog;
            fade_ = engine().Tweens().To(
                box->gameObject()->Id(), [box] { return box->alpha; }, [box](float a) { box->alpha = a; },
                1.f, kFadeSeconds);
        }
    }
    if (labelDialog) {
        Main* m = Main::main();
        const PlayerSaveData* p = m ? m->PlayerData() : nullptr;
        labelDialog->SetText(PutName(DialogText(term), p ? p->Name : std::string()));
    }
}

void MapDialog::PutOnStage(int character) {
    if (character < 1 || character > static_cast<int>(Personagens.size())) {
        Log::Warning("The story line \"" + ActiveDialog.Tag + "\" names character " +
                     std::to_string(character) + ", who has no picture");
        return;
    }
    Image* picture = Personagens[static_cast<size_t>(character - 1)];
    if (!picture || picture->gameObject()->ActiveSelf()) return;
    if (ActiveRightChar) Hide(ActiveRightChar);
    (character == 1 ? ActiveLeftChar : ActiveRightChar) = picture;
    SetShown(picture, true);
}

void MapDialog::PlaceBox(bool left) {
    if (UIRect* box = BoxDialog ? BoxDialog->gameObject()->GetComponent<UIRect>() : nullptr)
        box->anchoredPosition = left ? kBoxLeft : kBoxRight;
}

namespace {

const Color kLineInk = Color::Hex(0x2A1608);
const Color kNameInk = Color::Hex(0xFFE08A);

// A rect pinned to a corner or edge of its parent: `anchor` is both its anchor and its pivot.
UIRect* PinnedRect(GameObject* o, Vec2 anchor, Vec2 offset) {
    UIRect* r = o->GetComponent<UIRect>();
    r->anchorMin = r->anchorMax = r->pivot = anchor;
    r->anchoredPosition = offset;
    return r;
}

Label* MakeNamePlate(Engine& e, GameObject* box, const std::string& name, Vec2 anchor, float x) {
    Image* plate = ui::MakeImage(e, box, name, "dialog_nameplate", {}, {260, 56});
    UIRect* r = plate->gameObject()->GetComponent<UIRect>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = {x, 0};
    Label* label = ui::MakeLabel(e, plate->gameObject(), "Name", "", {0, 1}, {230, 44}, 26, kNameInk);
    plate->gameObject()->SetActive(false);
    return label;
}

}  // namespace

MapDialog* BuildMapDialog(Engine& e, GameObject* canvas) {
    Dialog* form = ui::MakeForm(e, canvas, "MapDialog", {0, 0}, "");
    GameObject* root = form->gameObject();
    // No panel: the map stays in sight behind the light backdrop.
    for (GameObject* child : root->Children())
        if (child->name == "Panel") child->SetActive(false);
    form->BlackAlpha = 0.35f;
    auto* dialog = root->AddComponent<MapDialog>();

    // The characters first, so the box is drawn over their feet.
    for (int n = 1; n <= 3; ++n) {
        Image* picture = ui::MakeImage(e, root, "Char" + std::to_string(n), "dialog_char" + std::to_string(n),
                                       {}, kPortrait);
        picture->preserveAspect = true;
        PinnedRect(picture->gameObject(), n == 1 ? Vec2{0, 0} : Vec2{1, 0}, {0, kPortraitFoot});
        picture->gameObject()->SetActive(false);
        dialog->Personagens.push_back(picture);
    }

    Button* next = ui::MakeButton(e, root, "NextDialog", "", "dialog_box", kBoxLeft, kBox,
                                  [dialog] { dialog->NextDialog(); });
    GameObject* box = next->gameObject();
    PinnedRect(box, {0.5f, 0}, kBoxLeft)->pivot = {0.5f, 0.5f};
    dialog->BoxDialog = box->AddComponent<CanvasGroup>();
    dialog->DialogNext = box->GetComponent<UIRect>();

    GameObject* text = ui::MakeStretched(e, box, "labelDialog");
    UIRect* textRect = text->GetComponent<UIRect>();
    textRect->sizeDelta = {-64, -72};  // clear of the rim, and of the name plate on the top edge
    textRect->anchoredPosition = {0, -8};
    dialog->labelDialog = text->AddComponent<Label>();
    dialog->labelDialog->fontSize = 24;
    dialog->labelDialog->color = kLineInk;
    dialog->labelDialog->wordWrap = true;
    dialog->labelDialog->lineSpacing = 1.15f;
    dialog->labelDialog->alignment = TextAlign::Left;

    dialog->BoxDialogTitleLeftLabel = MakeNamePlate(e, box, "TitleLeft", {0, 1}, 165);
    dialog->BoxDialogTitleRightLabel = MakeNamePlate(e, box, "TitleRight", {1, 1}, -165);

    dialog->NextArrow = ui::MakeImage(e, box, "NextArrow", "dialog_next", {}, {44, 44});
    PinnedRect(dialog->NextArrow->gameObject(), {1, 0}, {-18, 14});

    Button* skip = ui::MakeButton(e, root, "SkipDialog", "dialog_skip", "button_violet", {}, {180, 60},
                                  [dialog] { dialog->SkipDialog(); });
    PinnedRect(skip->gameObject(), {1, 1}, {-16, -16});

    form->OkButton = next;
    form->EscapeButton = skip;
    box->SetActive(false);
    return dialog;
}

}  // namespace mw
