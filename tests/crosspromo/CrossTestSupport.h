// Pictures and a scripted network for the cross-promotion tests.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace mw::testing_support {

// The bytes of a real w x h PNG, written through a file of `folder` and read back.
inline std::string MakePng(const std::string& folder, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
    const std::string path = folder + "/made.png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

// Every file under `folder` (relative paths) with its contents, to show what a run changed.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[std::filesystem::relative(e.path(), folder).string()] = bytes.str();
    }
    return files;
}

// Answers from a table by address (absent: a 404), each on the poll after the one that started it,
// and counts how many ran at once.
class FakeHttp final : public net::HttpClient {
  public:
    std::map<std::string, net::HttpResponse> answers;
    std::vector<std::string> requested;
    int mostAtOnce = 0;

    void Answer(const std::string& url, std::string body) {
        answers[url] = net::HttpResponse{true, 200, std::move(body), {}};
    }

    net::RequestId Get(const std::string& url, std::size_t) override {
        requested.push_back(url);
        pending_[next_] = url;
        mostAtOnce = std::max(mostAtOnce, static_cast<int>(pending_.size()));
        return next_++;
    }
    void Poll() override {
        for (const auto& [id, url] : pending_) {
            auto it = answers.find(url);
            done_[id] = it != answers.end()
                            ? it->second
                            : net::HttpResponse{false, 404, {}, url + ": the server answered 404"};
        }
        pending_.clear();
    }
    std::optional<net::HttpResponse> Take(net::RequestId id) override {
        auto it = done_.find(id);
        if (it == done_.end()) return std::nullopt;
        auto r = it->second;
        done_.erase(it);
        return r;
    }
    void Cancel(net::RequestId id) override {
        pending_.erase(id);
        done_.erase(id);
    }
    int Running() const override { return static_cast<int>(pending_.size()); }
    int Queued() const override { return 0; }
    void WaitForActivity(int) override {}

  private:
    net::RequestId next_ = 1;
    std::map<net::RequestId, std::string> pending_;
    std::map<net::RequestId, net::HttpResponse> done_;
};

}  // namespace mw::testing_support
