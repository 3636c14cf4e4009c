/*
 * Fetches the catalogue and then the pictures it names, moving from a start delay to the catalogue
 * request, the picture requests and the end. Step drives this once per call and returns at once,
 * so the owner keeps calling it until Finished says the work is over. The kUpdatedKey preference
 * ties the stages together: it drops to 0 just before a new catalogue is written and returns to 1
 * in Finish when the pictures counted by QueuePictures are on disk. A failure before that drop
 * leaves the old catalogue and its flag untouched.
 */
#include "crosspromo/CrossUpdate.h"

#include <utility>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PictureCheck.h"
#include "platform/Prefs.h"

namespace mw {

// An empty address, or one that is not https, puts the update straight into Done, so Step does
// nothing and no request goes out.
CrossUpdate::CrossUpdate(net::HttpClient& http, Prefs& prefs, std::string saveFolder, std::string updateUrl)
    : http_(http), prefs_(prefs), saveFolder_(std::move(saveFolder)), url_(std::move(updateUrl)) {
    // Names are appended to the address directly later on, so it has to end in a slash.
    if (!url_.empty() && url_.back() != '/') url_ += '/';
    if (url_.empty()) {
        stage_ = Stage::Done;
    } else if (!net::IsHttpsUrl(url_)) {
        Log::Error("Error Uploading CrossPromotion : the update address \"" + crosspromo::LogPrefix(url_) +
                   "\" is not https://; nothing is downloaded");
        stage_ = Stage::Done;
    }
}

// Cancels what is still pending, by id. The client is held by reference and used here, so it must
// outlive this object.
CrossUpdate::~CrossUpdate() {
    if (catalogueRequest_) http_.Cancel(catalogueRequest_);
    for (const auto& [id, name] : inFlight_)
        http_.Cancel(id);
}

std::string CrossUpdate::Folder(const std::string& saveFolder) {
    return Files::Join(saveFolder, "crosspromotion");
}

std::string CrossUpdate::PictureFolder(const std::string& saveFolder) {
    return Files::Join(Folder(saveFolder), "iconsbanners");
}

std::optional<std::string> CrossUpdate::PicturePath(const std::string& saveFolder, const std::string& name) {
    if (!crosspromo::IsSafePictureName(name)) return std::nullopt;
    // The slash belongs to the prefix, so what follows it is the bare file name: for "a" that is
    // "a.png", and a slash in it would mean another folder.
    const std::string folder = PictureFolder(saveFolder) + "/";
    const std::string path = folder + name + ".png";
    // The name check already keeps it there; this holds whatever that check becomes.
    const std::string_view rest = std::string_view(path).substr(folder.size());
    if (path.compare(0, folder.size(), folder) != 0 || rest.find('/') != std::string_view::npos ||
        rest.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    return path;
}

void CrossUpdate::Step(float dt) {
    switch (stage_) {
        case Stage::Waiting:
            // Frame times add up until the delay is reached: with steps of 0.25 s and a delay of 1
            // s, the fourth call sends the request.
            waited_ += dt;
            if (waited_ >= kStartDelay) StartCatalogue();
            return;
        case Stage::Catalogue:
            http_.Poll();
            if (auto r = http_.Take(catalogueRequest_)) {
                // The id is cleared once its answer is taken, so the destructor does not cancel a
                // finished request.
                catalogueRequest_ = 0;
                OnCatalogue(std::move(*r));
            }
            return;
        case Stage::Pictures:
            StepPictures();
            return;
        case Stage::Done:
            return;
    }
}

void CrossUpdate::StartCatalogue() {
    std::string error;
    // The picture folder lies inside the catalogue's folder, so once it exists both files and
    // pictures have a place to go.
    if (!Files::CreateFolder(PictureFolder(saveFolder_), &error)) {
        Log::Error("Error updating CrossPromotion - " + error);
        stage_ = Stage::Done;
        return;
    }
    catalogueRequest_ = http_.Get(url_ + kCatalogueName, crosspromo::kMaxCatalogueBytes);
    stage_ = Stage::Catalogue;
}

void CrossUpdate::OnCatalogue(net::HttpResponse response) {
    // Done is set first so that each early return below ends the update; only a catalogue that was
    // read and written moves on to Pictures.
    stage_ = Stage::Done;
    if (!response.ok) {
        Log::Error("Error Uploading CrossPromotion : " + response.error);
        return;
    }
    if (response.body.empty()) {
        Log::Error("Error Uploading CrossPromotion : Empty File Returned from List of Games");
        return;
    }
    Log::Info("Load Data from Games.txt -" + crosspromo::LogPrefix(response.body));
    cross_games games;
    std::string error;
    if (!crosspromo::ReadCatalogue(response.body, url_ + kCatalogueName, games, error)) {
        // The cache and its flag stay as they were: the last good catalogue is still shown.
        Log::Error("Error Uploading CrossPromotion : " + error + "; the previous catalogue is kept");
        return;
    }
    // The flag drops before the file is replaced. If the game stops between here and Finish, the
    // new catalogue is not taken for complete while pictures are missing.
    prefs_.SetInt(kUpdatedKey, 0);
    if (!Files::WriteAtomic(Files::Join(Folder(saveFolder_), kCatalogueName), response.body, &error)) {
        Log::Error("Error updating CrossPromotion - " + error);
        return;
    }
    QueuePictures(games);
    stage_ = Stage::Pictures;
    // Sends the first requests in this same frame, or finishes at once when nothing has to be
    // fetched.
    StepPictures();
}

// Sorts the pictures into present and to fetch. With 10 names, one refused by PicturePath and 6
// good files on disk, pictures_ is 9, present_ is 6 and 3 names are queued.
void CrossUpdate::QueuePictures(const cross_games& games) {
    for (const std::string& name : crosspromo::PictureNames(games)) {
        const std::optional<std::string> path = PicturePath(saveFolder_, name);
        // A refused name is not counted, so it cannot hold back completion.
        if (!path) continue;
        ++pictures_;
        if (Files::Exists(*path)) {
            std::string error;
            const auto bytes = Files::Read(*path, &error, crosspromo::kMaxPictureBytes);
            if (bytes && CheckPng(*bytes, crosspromo::kMaxPictureSide, &error)) {
                ++present_;
                continue;
            }
            // A picture cut short by an old download would otherwise stay forever.
            Log::Warning("CrossPromotion - cached picture " + *path + " is not usable (" + error +
                         "); removed and downloaded again");
            Files::Remove(*path);
        }
        toFetch_.push_back(name);
    }
}

// Finished requests are collected before new ones are sent, so the places they free are filled in
// the same step.
void CrossUpdate::StepPictures() {
    http_.Poll();
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
        if (auto r = http_.Take(it->first)) {
            // The name is copied because erasing the entry destroys it.
            const std::string name = it->second;
            it = inFlight_.erase(it);
            OnPicture(name, std::move(*r));
        } else {
            ++it;
        }
    }
    // With 2 requests in flight and 5 names queued, 2 more go out and 3 wait.
    while (!toFetch_.empty() && static_cast<int>(inFlight_.size()) < kPicturesInFlight) {
        const std::string name = std::move(toFetch_.front());
        toFetch_.pop_front();
        const std::string url = url_ + "iconsbanners/" + name + ".png";
        Log::Info("Downloading - " + url);
        inFlight_.emplace(http_.Get(url, crosspromo::kMaxPictureBytes), name);
    }
    if (inFlight_.empty() && toFetch_.empty()) Finish();
}

// A failure here leaves present_ as it was and the other downloads go on; Finish sees the
// shortfall. The path can be dereferenced because QueuePictures queues a name only when
// PicturePath returned one.
void CrossUpdate::OnPicture(const std::string& name, net::HttpResponse response) {
    if (!response.ok) {
        Log::Error("Error Downloading Image " + response.error);
        return;
    }
    std::string error;
    if (!CheckPng(response.body, crosspromo::kMaxPictureSide, &error)) {
        Log::Error("Error Downloading Image " + url_ + "iconsbanners/" + name + ".png: " + error +
                   "; not kept");
        return;
    }
    // Written beside the target and renamed over it, so a crash never leaves half a picture.
    if (!Files::WriteAtomic(*PicturePath(saveFolder_, name), response.body, &error)) {
        Log::Error("Error updating CrossPromotion - " + error);
        return;
    }
    ++present_;
}

// With 9 pictures counted and 8 present, the flag keeps the 0 set by OnCatalogue. Pictures already
// stored are found by QueuePictures on a later run, so that run fetches just the rest.
void CrossUpdate::Finish() {
    stage_ = Stage::Done;
    if (present_ == pictures_) {
        prefs_.SetInt(kUpdatedKey, 1);
        Log::Info("CrossPromotion - Update Completed");
    } else {
        Log::Error("CrossPromotion - Update incomplete: " + std::to_string(pictures_ - present_) + " of " +
                   std::to_string(pictures_) +
                   " pictures missing; the catalogue is not used until they are all in");
    }
}

}  // namespace mw
