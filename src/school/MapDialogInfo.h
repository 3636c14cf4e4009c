// One line of a story conversation on the school map.
#pragma once

#include <string>
#include <utility>

namespace mw {

struct MapDialogInfo {
    std::string Tag;  // the term of the line's text
    int Char = 1;     // the speaker, 1-based; 1 is the guide
    // Carried with the line for conversations that hand items around; the player reads none of them.
    int CharAfterReceiveItem = -1;
    std::string FoundItemToChar;
    std::string FoundItemToBook;
    std::string UnlockItem;
    bool Alone = false;  // the guide speaks alone: the right-hand character leaves the stage

    MapDialogInfo() = default;
    MapDialogInfo(std::string tag, int character, std::string foundItemToChar = "",
                  std::string foundItemToBook = "", std::string unlockItem = "",
                  int charAfterReceiveItem = -1, bool alone = false)
        : Tag(std::move(tag)),
          Char(character),
          CharAfterReceiveItem(charAfterReceiveItem),
          FoundItemToChar(std::move(foundItemToChar)),
          FoundItemToBook(std::move(foundItemToBook)),
          UnlockItem(std::move(unlockItem)),
          Alone(alone) {}
};

}  // namespace mw
