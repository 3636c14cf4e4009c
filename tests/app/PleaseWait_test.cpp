// The please-wait panel: its dots' cycle, hiding, aborting and showing again.
#include "app/PleaseWait.h"

#include <gtest/gtest.h>

#include "DialogWorld.h"
#include "platform/Label.h"

namespace mw::test {
namespace {

class PleaseWaitTest : public DialogWorld {
  public:
    PleaseWaitTest() {
        platform.GetLocalization().SetCurrentLanguage("English");
        wait = PleaseWait::Create(engine(), canvas->gameObject());
        label = wait->labelPleaseWait;
    }
    // Visible characters of the label, -1 for all; the whole text counts as all.
    int Shown() const {
        const int n = label->maxVisibleCharacters;
        return n < 0 || n >= label->CharacterCount() ? label->CharacterCount() : n;
    }
    PleaseWait* wait = nullptr;
    Label* label = nullptr;
};

TEST_F(PleaseWaitTest, DotsGoOneByOneEveryThreeTenthsThenStartOver) {
    int ready = 0;
    wait->ShowPleaseWait([&] { ++ready; });
    EXPECT_EQ(ready, 1);  // at once
    EXPECT_TRUE(wait->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(wait->CanvasGroup->alpha, 1.f);
    const int all = label->CharacterCount();
    ASSERT_GT(all, 3);
    const int expected[] = {all, all - 1, all - 2, all - 3, all, all - 1};
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(Shown(), expected[step]);
        Seconds(0.3);
    }
}

TEST_F(PleaseWaitTest, HidingFadesThenStopsTheDotsAndShowingAgainStartsFromTheWholeText) {
    wait->ShowPleaseWait();
    Seconds(0.65);  // two dots hidden
    int hidden = 0;
    wait->HidePleaseWait([&] { ++hidden; });
    Seconds(0.25);
    EXPECT_TRUE(wait->gameObject()->ActiveSelf());
    EXPECT_GT(wait->CanvasGroup->alpha, 0.f);
    EXPECT_LT(wait->CanvasGroup->alpha, 1.f);
    EXPECT_EQ(hidden, 0);
    Seconds(0.3);
    EXPECT_FALSE(wait->gameObject()->ActiveSelf());
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(wait->DotsRunning());
    const int frozen = label->maxVisibleCharacters;
    Seconds(1.0);
    EXPECT_EQ(label->maxVisibleCharacters, frozen);

    wait->ShowPleaseWait();
    EXPECT_EQ(Shown(), label->CharacterCount());
    Seconds(0.3);
    EXPECT_EQ(Shown(), label->CharacterCount() - 1);
}

TEST_F(PleaseWaitTest, AbortStopsTheDotsAtOnceAndHides) {
    wait->ShowPleaseWait();
    Seconds(0.35);
    wait->AbortPleaseWait();
    EXPECT_FALSE(wait->DotsRunning());
    const int frozen = label->maxVisibleCharacters;
    Seconds(0.6);
    EXPECT_EQ(label->maxVisibleCharacters, frozen);
    EXPECT_FALSE(wait->gameObject()->ActiveSelf());
}

// A hide still fading must not switch off the panel of the wait that followed it.
TEST_F(PleaseWaitTest, ShowingDuringAHideKeepsThePanelUp) {
    wait->ShowPleaseWait();
    int hidden = 0;
    wait->HidePleaseWait([&] { ++hidden; });
    Seconds(0.2);
    wait->ShowPleaseWait();
    Seconds(1.0);
    EXPECT_TRUE(wait->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(wait->CanvasGroup->alpha, 1.f);
    EXPECT_TRUE(wait->DotsRunning());
    EXPECT_EQ(hidden, 0);
}

// The animation hides the text's last three characters: in every language they are the dots.
TEST_F(PleaseWaitTest, EveryLanguageEndsThePanelTextWithThreeDots) {
    Localization& texts = platform.GetLocalization();
    for (const std::string& language : texts.Languages()) {
        SCOPED_TRACE(language);
        texts.SetCurrentLanguage(language);
        const std::string text = texts.Text("please_wait");
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.substr(text.size() - 3), "...");
    }
}

}  // namespace
}  // namespace mw::test
