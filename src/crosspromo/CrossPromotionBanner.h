// The rotating banner: pictures and links from the server's "moregames.txt", one shown at a time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/net/HttpClient.h"

namespace mw {

class Engine;
class GameObject;
class Image;

struct CrossGame {
    std::string Art;  // the sprite of the kept picture
    std::string Link;
};

class CrossPromotion : public Component {
  public:
    static constexpr float kSecondsPerGame = 5.f;

    std::string baseurl;  // the server folder; empty: the banner stays hidden
    std::string moregamesfile = "moregames.txt";
    bool Ready = false;
    std::vector<CrossGame> CrossGames;
    int ActiveGame = -1;
    float NextGameTickCount = kSecondsPerGame;
    Image* CrossSprite = nullptr;
    // The client to fetch with; null: one of the platform's, made at the start.
    net::HttpClient* Http = nullptr;

    void Start() override;
    void Update(float dt) override;
    void ShowNextGame();
    // Opens the shown game's link (only an allowed https one).
    void Click();

  private:
    void OnList(net::HttpResponse response);
    void OnPicture(const std::string& picture, const std::string& link, net::HttpResponse response);
    std::unique_ptr<net::HttpClient> own_;
    net::RequestId list_ = 0;
    // Picture requests by id: the picture's name and its link.
    std::map<net::RequestId, std::pair<std::string, std::string>> pictures_;
};

// A banner of `size` under `parent`, its picture off until the first one is in.
CrossPromotion* MakeCrossPromotionBanner(Engine& e, GameObject* parent, const std::string& baseurl,
                                         Vec2 center, Vec2 size);

}  // namespace mw
