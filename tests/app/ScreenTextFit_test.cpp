// Every text of the start-up, the stand-in screens and the small forms fits its box at 1024 x 768 in
// every language, measured in the very widgets that show it with the game's own fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "app/Dialog.h"
#include "app/GameConfig.h"
#include "app/Loading.h"
#include "board/BoardSaveLoad.h"
#include "editor/BoardEditor.h"
#include "platform/Label.h"
#include "platform/TempFolder.h"
#include "platform/ui/UIRect.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

// Every form of the scene and of the controller shown at once, so their labels are measured too.
void OpenEveryForm(GameObject* o) {
    if (o->GetComponent<Dialog>()) o->SetActive(true);
    for (GameObject* child : o->Children())
        OpenEveryForm(child);
}

std::vector<std::string> Misfits(Engine& engine) {
    std::vector<std::string> found;
    for (const Label* label : engine.FindComponents<Label>()) {
        const UIRect* rect = label->gameObject()->GetComponent<UIRect>();
        if (!rect || label->Text().empty()) continue;
        const Vec2 box = rect->Size();
        const float height = static_cast<float>(label->LineCount()) * label->fontSize * label->lineSpacing;
        const bool wide = label->WidestLine() > box.x + 0.5f;
        const bool tall = label->wordWrap ? height > box.y + 0.5f : label->LineCount() > 1;
        if (wide || tall)
            found.push_back(
                label->gameObject()->name + " (" + (label->Term().empty() ? "" : label->Term() + ": ") +
                "\"" + label->Text() + "\") takes " + std::to_string(label->WidestLine()) + " x " +
                std::to_string(height) + " in " + std::to_string(box.x) + " x " + std::to_string(box.y));
    }
    return found;
}

class ScreenTextFit : public testing::TestWithParam<const char*> {};

TEST_P(ScreenTextFit, EveryLabelFitsItsBoxInEveryLanguage) {
    // "editor-on" is the editor scene of a build with the editor.
    const bool editorOn = std::string(GetParam()) == "editor-on";
    GameConfig::LevelEditorFromCommandLine = editorOn;
    TempFolder folder;
    GameWorld world(folder.Path());
    world.Start(editorOn ? "editor" : GetParam());
    world.Frames(2);
    Engine& engine = world.GetEngine();
    for (GameObject* root : engine.Roots())
        OpenEveryForm(root);
    // The options form's language panel opens over the form.
    if (Main* m = Main::main(); m && m->formOptions)
        if (GameObject* panel = m->formOptions->gameObject()->Find("LanguagePanel")) panel->SetActive(true);
    world.Frames(1);
    Localization& texts = world.GetPlatform().GetLocalization();
    const std::vector<std::string> languages = texts.Languages();
    ASSERT_EQ(languages.size(), 11u);
    for (const std::string& language : languages) {
        ASSERT_TRUE(texts.SetCurrentLanguage(language));
        texts.Refresh();
        if (Main* m = Main::main(); m && m->Loading) m->Loading->RefreshText();
        if (editorOn) world.Frames(1);  // its read-outs are written each frame
        for (const std::string& misfit : Misfits(engine))
            ADD_FAILURE() << GetParam() << ", " << language << ": " << misfit;
    }
    GameConfig::LevelEditorFromCommandLine = false;
    BoardSaveLoad::EditorFolderFirst = false;
    BoardEditor::Running = false;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTextFit,
                         testing::Values("preloading", "mainmenu", "school", "editor", "editor-on", "credits",
                                         "crosspromotion", "level"),
                         [](const auto& p) {
                             std::string name = p.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace mw::test
