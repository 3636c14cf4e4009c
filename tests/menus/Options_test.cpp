// The options form on the running game: Cancel takes back only the volumes and the screen mode, OK
// saves, each switch reaches the rule that reads it, and the chosen language outlives a restart.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/Dialog.h"
#include "app/GameWorld.h"
#include "app/PlayerSaveData.h"
#include "board/Board.h"
#include "menus/interfaceOptions.h"
#include "platform/GameObject.h"
#include "platform/TempFolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"
#include "ui/Motion.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

// A game on the main menu with a profile, the options form open.
struct OptionsWorld {
    explicit OptionsWorld(const std::string& folder, const std::string& scene = "mainmenu") : world(folder) {
        world.Start(scene);
        world.Frames(2);
        main = Main::main();
        main->EnsurePlayer();
        Open();
    }
    void Open() {
        Dialogs::ShowDialog(main->formOptions);
        world.Frames(30);
        form = main->formOptions->gameObject()->GetComponent<interfaceOptions>();
    }
    GameLanguageToggle* Flag(const std::string& name) {
        GameObject* holder = form->LanguagePanel->Find("Flag" + name);
        return holder ? holder->GetComponent<GameLanguageToggle>() : nullptr;
    }
    std::string Language() { return world.GetPlatform().GetLocalization().CurrentLanguage(); }

    GameWorld world;
    Main* main = nullptr;
    interfaceOptions* form = nullptr;
};

struct CancelCase {
    const char* name;
    std::function<void(OptionsWorld&)> change;
    // The setting as the game holds it and uses it.
    std::function<std::string(OptionsWorld&)> read;
    bool restored;  // Cancel puts it back; else the change stays
};

const CancelCase kCancelCases[] = {
    {"MusicVolume", [](OptionsWorld& o) { o.form->MusicVolume->SetValue(0.15f); },
     [](OptionsWorld& o) {
         o.world.Frames(2);  // heard within a fixed step
         return std::to_string(o.world.GetPlatform().GetAudio().MusicVolume());
     },
     true},
    {"SfxVolume", [](OptionsWorld& o) { o.form->SFXVolume->SetValue(0.95f); },
     [](OptionsWorld& o) {
         o.world.Frames(2);
         return std::to_string(o.world.GetPlatform().GetAudio().SfxVolume());
     },
     true},
    {"FullScreen", [](OptionsWorld& o) { o.form->cbFullScreen->SetIsOn(!o.form->cbFullScreen->IsOn()); },
     [](OptionsWorld& o) {
         return std::to_string(o.world.GetPlatform().FullScreen()) +
                std::to_string(o.main->SaveData.FullScreen);
     },
     true},
    {"ShowHelp", [](OptionsWorld& o) { o.form->cbShowHelp->SetIsOn(!o.form->cbShowHelp->IsOn()); },
     [](OptionsWorld& o) { return std::to_string(o.main->PlayerData()->ShowHelp); }, false},
    {"ShowHint", [](OptionsWorld& o) { o.form->cbShowHint->SetIsOn(!o.form->cbShowHint->IsOn()); },
     [](OptionsWorld& o) { return std::to_string(o.main->PlayerData()->ShowHint); }, false},
    {"ReducedMotion",
     [](OptionsWorld& o) { o.form->cbReducedMotion->SetIsOn(!o.form->cbReducedMotion->IsOn()); },
     [](OptionsWorld&) { return std::to_string(Motion::Reduced()); }, false},
    {"Language",
     [](OptionsWorld& o) {
         o.form->Language();
         o.world.Frames(40);
         o.Flag("Japan")->Press();
     },
     [](OptionsWorld& o) { return o.Language() + "/" + o.main->SaveData.GameLanguage; }, false},
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class OptionsCancel : public testing::TestWithParam<CancelCase> {};

TEST_P(OptionsCancel, TakesBackVolumesAndScreenKeepsTheRest) {
    const CancelCase& c = GetParam();
    TempFolder folder;
    OptionsWorld o(folder.Path());
    ASSERT_NE(o.form, nullptr);
    const std::string before = c.read(o);
    c.change(o);
    const std::string changed = c.read(o);
    ASSERT_NE(changed, before) << "the change did not apply at once";
    o.form->Cancel();
    o.world.Frames(90);
    EXPECT_FALSE(o.main->formOptions->gameObject()->ActiveSelf());
    EXPECT_EQ(c.read(o), c.restored ? before : changed);
    // Opening again starts from what the game now holds, not from the cancelled values.
    o.Open();
    EXPECT_EQ(c.read(o), c.restored ? before : changed);
}

INSTANTIATE_TEST_SUITE_P(Settings, OptionsCancel, testing::ValuesIn(kCancelCases),
                         [](const auto& p) { return std::string(p.param.name); });

// OK writes what the form changed; the language chosen also comes back on the next start.
TEST(OptionsOk, SavesAndTheLanguageOutlivesARestart) {
    TempFolder folder;
    {
        OptionsWorld o(folder.Path());
        o.form->MusicVolume->SetValue(0.25f);
        o.form->cbShowHint->SetIsOn(false);
        o.form->Language();
        o.world.Frames(40);
        ASSERT_NE(o.Flag("Japan"), nullptr);
        o.Flag("Japan")->Press();
        EXPECT_EQ(o.Language(), "Japanese");
        EXPECT_EQ(o.form->btFlag->sprite, "Japan");
        o.form->Ok();
        ASSERT_TRUE(o.main->Flush());
    }
    GameWorld again(folder.Path());
    again.Start("mainmenu");
    again.Frames(2);
    Main* m = Main::main();
    EXPECT_EQ(again.GetPlatform().GetLocalization().CurrentLanguage(), "Japanese");
    EXPECT_EQ(m->SaveData.GameLanguage, "Japanese");
    EXPECT_FLOAT_EQ(m->SaveData.MusicVolume, 0.25f);
    ASSERT_NE(m->PlayerData(), nullptr);
    EXPECT_FALSE(m->PlayerData()->ShowHint);
}

// The flags: the one in use is marked, and a flag for a language without a table is hidden.
TEST(LanguagePanel, MarksTheLanguageInUseAndHidesMissingOnes) {
    TempFolder folder;
    OptionsWorld o(folder.Path());
    o.world.GetPlatform().GetLocalization().SetCurrentLanguage("Portuguese");
    o.main->SaveData.GameLanguage = "Portuguese";
    o.form->UpdateFlagSprite();
    EXPECT_EQ(o.form->btFlag->sprite, "Brazil");
    o.form->Language();
    o.world.Frames(40);
    for (const char* flag : {"Usa", "Brazil", "Japan"}) {
        GameLanguageToggle* t = o.Flag(flag);
        ASSERT_NE(t, nullptr) << flag;
        EXPECT_EQ(t->Toggle->IsOn(), std::string(flag) == "Brazil") << flag;
    }
    // Czech leaves the localization tables: its flag is no longer offered on the next opening.
    o.world.GetPlatform().GetLocalization().Import("Term\tEnglish\tPortuguese\noptions\tOptions\tOpções\n");
    o.form->LanguageClose();
    o.world.Frames(40);
    o.form->Language();
    o.world.Frames(40);
    EXPECT_FALSE(o.Flag("Czech-Republic")->gameObject()->Children().front()->ActiveSelf());
    EXPECT_TRUE(o.Flag("Brazil")->gameObject()->Children().front()->ActiveSelf());
}

// A build with a forced language offers no language button, and OK and Cancel close up in the middle.
TEST(OptionsLanguageButton, HiddenAndButtonsCentredWhenTheBuildFixesTheLanguage) {
    for (const GameLanguage configured : {GameLanguage::AutoDetect, GameLanguage::German}) {
        TempFolder folder;
        OptionsWorld o(folder.Path());
        o.main->Config.GameLanguage = configured;
        Dialogs::CloseDialog(o.main->formOptions);
        o.world.Frames(90);
        o.Open();
        const bool choosable = configured == GameLanguage::AutoDetect;
        EXPECT_EQ(o.form->btFlag->gameObject()->Parent()->ActiveSelf(), choosable);
        EXPECT_FLOAT_EQ(o.form->btOk->anchoredPosition.x, choosable ? -215.f : -105.f);
        EXPECT_FLOAT_EQ(o.form->btCancel->anchoredPosition.x, choosable ? 215.f : 105.f);
    }
}

// The hint switch reaches the board's hint rule; the help switch the profile the tutorial reads.
TEST(OptionsSwitches, ReachTheRulesThatReadThem) {
    TempFolder folder;
    OptionsWorld o(folder.Path(), "level");
    Board* b = Board::board;
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->ShowHintEnabled);
    for (bool on : {false, true}) {
        o.form->cbShowHint->SetIsOn(on);
        EXPECT_EQ(b->ShowHintEnabled(), on);
        o.form->cbShowHelp->SetIsOn(on);
        EXPECT_EQ(o.main->PlayerData()->ShowHelp, on);
    }
}

}  // namespace
}  // namespace mw::test
