// Refreshes the downloaded catalogue and its pictures in the save folder's "crosspromotion/", one
// step per frame on the controller so it goes on after the screen is left. Nothing here waits: each
// step polls the network client and returns.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "crosspromo/CrossGames.h"
#include "platform/net/HttpClient.h"

namespace mw {

class Prefs;

class CrossUpdate {
  public:
    static constexpr const char* kUpdatedKey = "CrossUpdated";
    static constexpr const char* kCatalogueName = "games.txt";
    // Seconds after the start before the first request, so the screen's own loading comes first.
    static constexpr float kStartDelay = 1.f;
    // Pictures downloaded at once; their bodies are held until checked.
    static constexpr int kPicturesInFlight = 4;

    // `updateUrl` is the server folder of the catalogue; empty: nothing is downloaded.
    CrossUpdate(net::HttpClient& http, Prefs& prefs, std::string saveFolder, std::string updateUrl);
    ~CrossUpdate();
    CrossUpdate(const CrossUpdate&) = delete;
    CrossUpdate& operator=(const CrossUpdate&) = delete;

    void Step(float dt);
    bool Finished() const { return stage_ == Stage::Done; }
    // A request went out (the start's delay is over).
    bool Asking() const { return stage_ == Stage::Catalogue || stage_ == Stage::Pictures; }

    // save folder + "crosspromotion/" and its "iconsbanners/".
    static std::string Folder(const std::string& saveFolder);
    static std::string PictureFolder(const std::string& saveFolder);
    // The picture's file inside PictureFolder, or nullopt for a name that is not safe or would leave it.
    static std::optional<std::string> PicturePath(const std::string& saveFolder, const std::string& name);

  private:
    enum class Stage { Waiting, Catalogue, Pictures, Done };
    void StartCatalogue();
    void OnCatalogue(net::HttpResponse response);
    void QueuePictures(const cross_games& games);
    void StepPictures();
    void OnPicture(const std::string& name, net::HttpResponse response);
    void Finish();

    net::HttpClient& http_;
    Prefs& prefs_;
    std::string saveFolder_;
    std::string url_;
    Stage stage_ = Stage::Waiting;
    float waited_ = 0.f;
    net::RequestId catalogueRequest_ = 0;
    std::deque<std::string> toFetch_;
    std::map<net::RequestId, std::string> inFlight_;
    std::size_t pictures_ = 0;
    std::size_t present_ = 0;
};

}  // namespace mw
