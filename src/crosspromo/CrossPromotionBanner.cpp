/*
 * Fetches a list of pictures and links, stores the pictures in the save folder and then rotates
 * through them. Start requests the list, Update collects the answers, OnList requests one picture
 * per line, and OnPicture checks and keeps each. The banner appears only when no request is left
 * and at least one picture was kept; from then on Update only counts down to the next game.
 */
#include "crosspromo/CrossPromotionBanner.h"

#include "app/Main.h"
#include "app/UiBuild.h"
#include "crosspromo/CrossGames.h"
#include "crosspromo/CrossLinks.h"
#include "crosspromo/CrossUpdate.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PictureCheck.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace mw {

void CrossPromotion::Start() {
    // The picture stays off (and the banner's button with it) until there is something to show.
    if (CrossSprite) CrossSprite->SetEnabled(false);
    // With no request made, `list_` stays 0 and Update never reaches Ready.
    if (baseurl.empty()) return;
    if (baseurl.back() != '/') baseurl += '/';
    // A client set beforehand is used as it is and stays its owner's; one made here belongs to
    // `own_`, and Http only points to it.
    if (!Http) {
        net::HttpLimits limits;
        limits.caFile = crosspromo::CaFile(CurrentConfig());
        own_ = net::HttpClient::Create(limits);
        Http = own_.get();
    }
    list_ = Http->Get(baseurl + moregamesfile, crosspromo::kMaxMoreGamesBytes);
}

void CrossPromotion::Update(float dt) {
    if (Http && (list_ || !pictures_.empty())) {
        Http->Poll();
        if (list_) {
            if (auto r = Http->Take(list_)) {
                // Cleared before OnList, so the Ready test below waits only for the pictures
                // OnList has asked for.
                list_ = 0;
                OnList(std::move(*r));
            }
        }
        for (auto it = pictures_.begin(); it != pictures_.end();) {
            if (auto r = Http->Take(it->first)) {
                // A copy, because the erase on the next line destroys the map's pair.
                const auto [picture, link] = it->second;
                it = pictures_.erase(it);
                OnPicture(picture, link, std::move(*r));
            } else {
                ++it;
            }
        }
        // Failed pictures simply leave the map. If none was kept, the banner stays hidden.
        if (!Ready && !list_ && pictures_.empty() && !CrossGames.empty()) {
            Ready = true;
            if (CrossSprite) CrossSprite->SetEnabled(true);
            ShowNextGame();
        }
    }
    if (!Ready) return;
    NextGameTickCount -= dt;
    if (NextGameTickCount <= 0.f) ShowNextGame();
}

void CrossPromotion::OnList(net::HttpResponse response) {
    if (!response.ok) {
        Log::Error("CrossPromotion banner - " + response.error);
        return;
    }
    for (const auto& line : crosspromo::ReadMoreGames(response.body, baseurl + moregamesfile)) {
        // Keyed by request, so two lines naming the same picture remain two entries with their own
        // links.
        pictures_.emplace(Http->Get(baseurl + line.Picture, crosspromo::kMaxPictureBytes),
                          std::make_pair(line.Picture, line.Link));
    }
}

void CrossPromotion::OnPicture(const std::string& picture, const std::string& link,
                               net::HttpResponse response) {
    std::string error = response.error;
    Platform* p = Platform::Get();
    // The list's names are "<safe name>.png".
    const auto path =
        p ? CrossUpdate::PicturePath(p->GetFiles().SaveFolder(), picture.substr(0, picture.size() - 4))
          : std::nullopt;
    // The order matters: a path exists only when `p` does, which lets the next line use `p`, and
    // the bytes must pass as a PNG before anything is written.
    if (!response.ok || !path || !CheckPng(response.body, crosspromo::kMaxPictureSide, &error) ||
        !Files::CreateFolder(CrossUpdate::PictureFolder(p->GetFiles().SaveFolder()), &error) ||
        !Files::WriteAtomic(*path, response.body, &error)) {
        Log::Error("CrossPromotion banner - " + baseurl + picture + ": " + error + "; left out");
        return;
    }
    // Added as answers are handled, so the rotation may differ from the list's order.
    CrossGames.push_back({"file:" + *path, link});
}

void CrossPromotion::ShowNextGame() {
    if (CrossGames.empty()) return;
    // ActiveGame starts at -1, so the first call shows game 0; with three games, 2 is followed by
    // 0.
    ActiveGame = ActiveGame + 1 >= static_cast<int>(CrossGames.size()) ? 0 : ActiveGame + 1;
    if (CrossSprite) CrossSprite->sprite = CrossGames[ActiveGame].Art;
    NextGameTickCount = kSecondsPerGame;
}

void CrossPromotion::Click() {
    // Nothing to open before the first game is shown, while ActiveGame is -1.
    if (ActiveGame < 0 || ActiveGame >= static_cast<int>(CrossGames.size())) return;
    crosspromo::OpenLink(CrossGames[ActiveGame].Link, CurrentConfig());
}

CrossPromotion* MakeCrossPromotionBanner(Engine& e, GameObject* parent, const std::string& baseurl,
                                         Vec2 center, Vec2 size) {
    Button* button = ui::MakeButton(e, parent, "CrossBanner", "", "", center, size, {});
    auto* banner = button->gameObject()->AddComponent<CrossPromotion>();
    banner->baseurl = baseurl;
    banner->CrossSprite = button->gameObject()->GetComponent<Image>();
    banner->CrossSprite->preserveAspect = true;
    button->AddListener([banner] { banner->Click(); });
    return banner;
}

}  // namespace mw
