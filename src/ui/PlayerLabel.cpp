// Progress labels.
#include "ui/PlayerLabel.h"

#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/TextFormat.h"

namespace mw {

void PlayerLabel::Start() {
    label = gameObject()->GetComponent<Label>();
    Platform* p = Platform::Get();
    // Read once here; Update formats with this stored copy and does not look the term up again.
    LevelText = p ? p->GetLocalization().Text("level") : "Level {0}";
}

std::string PlayerLabel::TextFor(const PlayerSaveData* data) const {
    if (!data) return {};
    switch (Info) {
        case PlayerLabelInfo::Level:
            return std::to_string(data->Level);
        case PlayerLabelInfo::Score:
            return NumberText(data->Score);
        case PlayerLabelInfo::Gold:
            return std::to_string(data->Gold);
        case PlayerLabelInfo::LevelFormatted:
            // With "Level {0}" and level 7 this gives "Level 7".
            return FormatNumber(LevelText, data->Level);
        case PlayerLabelInfo::Diamond:
            // The tag in front is the only difference from DiamondNoIcon.
            return "<sprite=0>" + std::to_string(data->Diamond);
        case PlayerLabelInfo::DiamondNoIcon:
            return std::to_string(data->Diamond);
    }
    // Reached only if Info holds a number outside the enum.
    return {};
}

void PlayerLabel::Update(float /*dt*/) {
    if (!label) return;
    Main* m = Main::main();
    // Without a Main or a profile the text is empty, so a label that showed progress before is
    // cleared.
    const std::string text = TextFor(m ? m->PlayerData() : nullptr);
    // Unchanged most frames: setting it would parse and lay it out again.
    if (label->Text() != text) label->SetText(text);
}

}  // namespace mw
