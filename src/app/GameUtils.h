// Language conversions, clock texts and list shuffling shared by the whole game.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "app/GameLanguage.h"
#include "platform/Math.h"
#include "platform/Random.h"

namespace mw {

class GameUtils {
  public:
    // "English", "French" ... as the localization service knows them; "" for AutoDetect and for
    // values outside the table.
    static std::string AsLanguageName(GameLanguage language);
    // "en", "fr", "ptbr" ...; AutoDetect gives "lang" (the external table of an auto-detecting
    // build is lang.txt); "" outside the table.
    static std::string AsLanguageCode(GameLanguage language);
    // Case-insensitive substring test in a fixed order, so any name containing "portuguese" is
    // Portuguese; no hit (also the empty name) gives English.
    static GameLanguage AsGameLanguage(const std::string& name);
    // Flag sprite of the language a name maps to; "Usa" for English and anything unrecognised.
    static std::string AsFlagSprite(const std::string& name);

    // "m:ss" of the minutes and seconds components (hours dropped): 75 gives "1:15".
    static std::string SecondsToTimeText(int seconds);
    // "mm:ss" under an hour, "hh:mm:ss" from one hour on: 59 gives "00:59", 3725 "01:02:05".
    static std::string SecondsToTimeTextWithOutLabels(int seconds);

    // For each i, swaps element i with one drawn from [i, count). Lists of fewer than two
    // elements are left alone without drawing, so they do not shift the generator's sequence.
    template <class List>
    static void Shuffle(List& list, Random& random) {
        const std::size_t count = list.size();
        if (count < 2) return;
        for (std::size_t i = 0; i < count; ++i) {
            const int j = random.Range(static_cast<int>(i), static_cast<int>(count));
            Swap(list, i, static_cast<std::size_t>(j));
        }
    }
    // Draws from the live engine's decoration stream (the order of a shown list is looks, not
    // rules); without a live engine the list stays as it is.
    template <class List>
    static void Shuffle(List& list) {
        if (Random* random = GlobalRandom()) Shuffle(list, *random);
    }

    template <class List>
    static void Swap(List& list, std::size_t i, std::size_t j) {
        using std::swap;
        swap(list[i], list[j]);
    }

    static Vec3 Translate(Vec3 position, int x, int y, int z) {
        return {position.x + static_cast<float>(x), position.y + static_cast<float>(y),
                position.z + static_cast<float>(z)};
    }

    // CanShowDialog, VisibleDialogs and CloseModals live with the dialog manager (Dialogs).

  private:
    static Random* GlobalRandom();
};

}  // namespace mw
