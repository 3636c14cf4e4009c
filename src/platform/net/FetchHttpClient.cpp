// The browser's client: emscripten's fetch. The browser runs the requests on its own; their callbacks
// come between frames, and Poll only hands out what has finished.
#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <map>
#include <utility>

#include "platform/net/HttpClient.h"

namespace mw::net {
namespace {

// Runs HTTPS downloads through the browser's fetch, at most a set number at once. Get queues a
// transfer and StartQueued hands it to emscripten, whose callbacks find it again through userData.
// Done or Abort then stores a response in finished_, closes the fetch and erases the transfer, and
// Take hands the response out once. Callbacks can outlast a transfer's usefulness, so Close must
// clear userData before the transfer is destroyed.
class FetchHttpClient;

struct FetchTransfer {
    FetchHttpClient* client = nullptr;
    RequestId id = 0;
    std::string url;
    std::size_t maxBytes = 0;
    emscripten_fetch_t* fetch = nullptr;
};

class FetchHttpClient final : public HttpClient {
  public:
    explicit FetchHttpClient(const HttpLimits& limits) : limits_(limits) {}
    ~FetchHttpClient() override {
        // Detaches every running fetch, so that no later callback reaches the destroyed client.
        for (auto& [id, t] : running_)
            Close(*t);
    }

    RequestId Get(const std::string& url, std::size_t maxBytes) override {
        const RequestId id = nextId_++;
        if (!IsHttpsUrl(url)) {
            // A refusal is stored like any other response, so the caller learns of it through
            // Take.
            finished_[id] =
                HttpResponse{false, 0, {}, url + ": refused, only https:// addresses are fetched"};
            return id;
        }
        auto t = std::make_unique<FetchTransfer>();
        t->client = this;
        t->id = id;
        t->url = url;
        // The client's limit is both default and ceiling: with a limit of 2097152, 0 and 5000000
        // give 2097152, and 1000 stays 1000.
        t->maxBytes = maxBytes == 0 || maxBytes > limits_.maxBodyBytes ? limits_.maxBodyBytes : maxBytes;
        queue_.push_back(std::move(t));
        StartQueued();
        return id;
    }

    // Finished responses are already stored by the callbacks. What is left is to fill the slots
    // freed by Done, Abort and Cancel, which do not start the next request themselves.
    void Poll() override { StartQueued(); }

    std::optional<HttpResponse> Take(RequestId id) override {
        auto it = finished_.find(id);
        if (it == finished_.end()) return std::nullopt;
        HttpResponse r = std::move(it->second);
        finished_.erase(it);
        return r;
    }

    void Cancel(RequestId id) override {
        finished_.erase(id);
        if (auto it = running_.find(id); it != running_.end()) {
            Close(*it->second);
            // The freed slot is filled by the next Poll or Get.
            running_.erase(it);
            return;
        }
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if ((*it)->id == id) {
                queue_.erase(it);
                return;
            }
        }
    }

    int Running() const override { return static_cast<int>(running_.size()); }
    int Queued() const override { return static_cast<int>(queue_.size()); }
    // The browser's event loop delivers the callbacks; nothing here may wait for it.
    void WaitForActivity(int) override {}

  private:
    // A closed transfer has no Transfer any more: closing one still running calls its error callback.
    static void OnSuccess(emscripten_fetch_t* f) {
        // userData is null once Close has run, and the callback then does nothing.
        if (auto* t = static_cast<FetchTransfer*>(f->userData)) t->client->Done(f, true);
    }
    static void OnError(emscripten_fetch_t* f) {
        if (auto* t = static_cast<FetchTransfer*>(f->userData)) t->client->Done(f, false);
    }
    // Stops a body that grows past its cap as it arrives, whatever its length header said.
    static void OnProgress(emscripten_fetch_t* f) {
        auto* t = static_cast<FetchTransfer*>(f->userData);
        if (!t) return;
        // Bytes before this piece plus the piece itself, which is all that has arrived so far.
        const uint64_t received = f->dataOffset + f->numBytes;
        // An announced total above the cap also ends the transfer, before that much has arrived.
        // Abort destroys t, so nothing may use it afterwards.
        if (received > t->maxBytes || f->totalBytes > t->maxBytes) t->client->Abort(*t);
    }

    void StartQueued() {
        // At least one request may run, or a limit of 0 would block the queue for good.
        const int cap = limits_.maxConcurrent < 1 ? 1 : limits_.maxConcurrent;
        while (!queue_.empty() && static_cast<int>(running_.size()) < cap) {
            std::unique_ptr<FetchTransfer> t = std::move(queue_.front());
            queue_.pop_front();
            emscripten_fetch_attr_t attr;
            emscripten_fetch_attr_init(&attr);
            std::strcpy(attr.requestMethod, "GET");
            attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
            // The limit is in seconds and fetch wants milliseconds: 30 becomes 30000.
            attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalSeconds) * 1000UL;
            attr.onsuccess = &OnSuccess;
            attr.onerror = &OnError;
            attr.onprogress = &OnProgress;
            attr.userData = t.get();
            // t is empty after the move into running_, while raw still points to the same
            // transfer, now owned by the map.
            FetchTransfer* raw = t.get();
            running_.emplace(t->id, std::move(t));
            raw->fetch = emscripten_fetch(&attr, raw->url.c_str());
            if (!raw->fetch) {
                finished_[raw->id] =
                    HttpResponse{false, 0, {}, raw->url + ": the request could not be started"};
                running_.erase(raw->id);
            }
        }
    }

    // Turns an ended fetch into a response, for both the success and the error callback. Both have
    // checked that userData is set.
    void Done(emscripten_fetch_t* f, bool success) {
        auto* t = static_cast<FetchTransfer*>(f->userData);
        HttpResponse r;
        r.status = f->status;
        // Holds the cap even when no progress call showed the excess, and comes before the status
        // check, so an oversized 404 is reported by its size.
        if (f->numBytes > t->maxBytes) {
            r.error = t->url + ": the body is larger than " + std::to_string(t->maxBytes) + " bytes";
        } else if (!success || f->status < 200 || f->status > 299) {
            r.error =
                t->url + ": " +
                (f->status ? "the server answered " + std::to_string(f->status) : std::string("no answer"));
        } else {
            r.ok = true;
            // Copied here because closing the fetch frees its data.
            r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
        }
        // The id is copied since erasing the entry destroys t.
        const RequestId id = t->id;
        finished_[id] = std::move(r);
        Close(*t);
        running_.erase(id);
    }

    void Abort(FetchTransfer& t) {
        finished_[t.id] = HttpResponse{
            false, 0, {}, t.url + ": the body is larger than " + std::to_string(t.maxBytes) + " bytes"};
        const RequestId id = t.id;
        Close(t);
        running_.erase(id);
    }

    // Clears both links before closing: the error callback that closing may trigger finds no
    // userData and so cannot re-enter Done, and a second Close returns early.
    static void Close(FetchTransfer& t) {
        if (!t.fetch) return;
        emscripten_fetch_t* f = t.fetch;
        t.fetch = nullptr;
        f->userData = nullptr;
        emscripten_fetch_close(f);
    }

    HttpLimits limits_;
    RequestId nextId_ = 1;
    std::deque<std::unique_ptr<FetchTransfer>> queue_;
    std::map<RequestId, std::unique_ptr<FetchTransfer>> running_;
    std::map<RequestId, HttpResponse> finished_;
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::Create(const HttpLimits& limits) {
    return std::make_unique<FetchHttpClient>(limits);
}

}  // namespace mw::net

#endif
