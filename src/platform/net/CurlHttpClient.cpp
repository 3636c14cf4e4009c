// The desktop's client: libcurl's multi interface, driven by Poll without ever waiting.
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "platform/Log.h"
#include "platform/net/HttpClient.h"

namespace mw::net {
namespace {

struct Transfer {
    RequestId id = 0;
    std::string url;
    std::size_t maxBytes = 0;
    CURL* easy = nullptr;
    std::string body;
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Called by libcurl with each piece of the body as it arrives. Returning less than it was given aborts
// the transfer: this is what bounds a chunked body or one whose length header lies.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > t->maxBytes - t->body.size()) {
        t->overCap = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(const HttpLimits& limits) : limits_(limits) {
        InitCurlOnce();
        multi_ = curl_multi_init();
    }
    ~CurlHttpClient() override {
        for (auto& [id, t] : running_)
            Release(*t);
        curl_multi_cleanup(multi_);
    }

    RequestId Get(const std::string& url, std::size_t maxBytes) override {
        const RequestId id = nextId_++;
        if (!IsHttpsUrl(url)) {
            finished_[id] =
                HttpResponse{false, 0, {}, url + ": refused, only https:// addresses are fetched"};
            return id;
        }
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->url = url;
        t->maxBytes = maxBytes == 0 || maxBytes > limits_.maxBodyBytes ? limits_.maxBodyBytes : maxBytes;
        queue_.push_back(std::move(t));
        StartQueued();
        return id;
    }

    void Poll() override {
        if (running_.empty()) return;
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
            if (!raw) continue;
            Finish(*raw, msg->data.result);
            auto it = running_.find(raw->id);
            Release(*it->second);
            running_.erase(it);
        }
        StartQueued();
    }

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
            Release(*it->second);
            running_.erase(it);
            StartQueued();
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

    void WaitForActivity(int milliseconds) override {
        if (running_.empty()) return;
        int fds = 0;
        curl_multi_poll(multi_, nullptr, 0, milliseconds, &fds);
    }

  private:
    void StartQueued() {
        const int cap = limits_.maxConcurrent < 1 ? 1 : limits_.maxConcurrent;
        while (!queue_.empty() && static_cast<int>(running_.size()) < cap) {
            std::unique_ptr<Transfer> t = std::move(queue_.front());
            queue_.pop_front();
            if (!Begin(*t)) continue;
            running_.emplace(t->id, std::move(t));
        }
    }

    bool Begin(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) {
            finished_[t.id] = HttpResponse{false, 0, {}, t.url + ": the transfer could not be set up"};
            return false;
        }
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        // https only, redirects included: a server cannot bounce us to plain text or a file.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!limits_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, limits_.caFile.c_str());
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits_.connectSeconds);
        curl_easy_setopt(e, CURLOPT_TIMEOUT, limits_.totalSeconds);
        // Refuses early when the server announces a larger body; the write callback is what holds
        // when it does not (chunked) or lies.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Moonwick");
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            finished_[t.id] = HttpResponse{false, 0, {}, t.url + ": the transfer could not be started"};
            curl_easy_cleanup(e);
            t.easy = nullptr;
            return false;
        }
        return true;
    }

    void Finish(Transfer& t, CURLcode code) {
        HttpResponse r;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = t.url + ": the body is larger than " + std::to_string(t.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.error =
                t.url + ": " + (t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(code));
        } else if (status < 200 || status > 299) {
            r.error = t.url + ": the server answered " + std::to_string(status);
        } else {
            r.ok = true;
            r.body = std::move(t.body);
        }
        t.body = std::string();
        finished_[t.id] = std::move(r);
    }

    void Release(Transfer& t) {
        if (!t.easy) return;
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    HttpLimits limits_;
    CURLM* multi_ = nullptr;
    RequestId nextId_ = 1;
    std::deque<std::unique_ptr<Transfer>> queue_;
    std::map<RequestId, std::unique_ptr<Transfer>> running_;
    std::map<RequestId, HttpResponse> finished_;
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::Create(const HttpLimits& limits) {
    return std::make_unique<CurlHttpClient>(limits);
}

}  // namespace mw::net

#endif
