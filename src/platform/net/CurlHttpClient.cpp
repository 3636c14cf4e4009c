// The desktop's client: libcurl's multi interface, driven by Poll without ever waiting.
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>
#include <dlfcn.h>

#include <deque>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/Log.h"
#include "platform/net/HttpClient.h"

namespace mw::net {
namespace {

// Runs HTTPS downloads over one libcurl multi handle without blocking the caller. Get hands out an
// id and puts a transfer in queue_, StartQueued moves transfers to running_ while slots are free,
// and Poll drives the network and turns ended transfers into responses in finished_, where Take
// picks each up once. Refused and failed requests end in finished_ too, so callers have one path
// for results. libcurl keeps raw pointers into each transfer, so its easy handle must be released
// before the transfer is destroyed.
struct CurlTransfer {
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
    auto* t = static_cast<CurlTransfer*>(user);
    const size_t n = size * count;
    // The body never grows past maxBytes, so the subtraction cannot wrap. With a cap of 1000 and
    // 900 bytes held, a piece of 100 is still taken and one of 101 aborts.
    if (n > t->maxBytes - t->body.size()) {
        // libcurl reports this abort only as a write error; the flag lets Finish name the real
        // cause.
        t->overCap = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// libcurl brings some thirty libraries with it (TLS, HTTP/2, LDAP, Kerberos ...): it is opened for
// the first transfer instead of being loaded, and linked, at every start of the program.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// decltype takes each signature from curl.h without needing the symbol at link time, so calls stay
// type-checked. While error is not empty some pointers may be null, so check it before calling
// through them.
struct Curl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    std::string error;  // why there is no library; empty when every function was found
};

// The static local is initialised once, on the first call, so a failed load is neither retried nor
// logged again.
const Curl& Lib() {
    static const Curl loaded = [] {
        Curl lib;
        void* handle = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            lib.error = std::string(kCurlLibrary) + " did not load (" + (why ? why : "unknown") + ")";
            return lib;
        }
        // Kept open for the rest of the run: its functions may be called until the end.
        const auto Find = [&](auto& function, const char* name) {
            // The cast takes its type from the pointer being filled, so the compiler cannot notice
            // a name that belongs to another field.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            // Only the first missing function is reported.
            if (!function && lib.error.empty()) lib.error = std::string(kCurlLibrary) + " has no " + name;
        };
        Find(lib.global_init, "curl_global_init");
        Find(lib.easy_init, "curl_easy_init");
        Find(lib.easy_setopt, "curl_easy_setopt");
        Find(lib.easy_getinfo, "curl_easy_getinfo");
        Find(lib.easy_cleanup, "curl_easy_cleanup");
        Find(lib.easy_strerror, "curl_easy_strerror");
        Find(lib.multi_init, "curl_multi_init");
        Find(lib.multi_cleanup, "curl_multi_cleanup");
        Find(lib.multi_add_handle, "curl_multi_add_handle");
        Find(lib.multi_remove_handle, "curl_multi_remove_handle");
        Find(lib.multi_perform, "curl_multi_perform");
        Find(lib.multi_info_read, "curl_multi_info_read");
        Find(lib.multi_poll, "curl_multi_poll");
        // Runs only when every lookup succeeded; otherwise global_init itself could be null.
        if (lib.error.empty() && lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            lib.error = std::string(kCurlLibrary) + " did not start";
        if (!lib.error.empty()) Log::Error("Downloads: " + lib.error + "; nothing is downloaded");
        return lib;
    }();
    return loaded;
}

// Holds no lock, so its methods must not be called from several threads at once.
class CurlHttpClient final : public HttpClient {
  public:
    explicit CurlHttpClient(const HttpLimits& limits) : limits_(limits) {
        // multi_ stays null when the library is unusable, and Get then queues nothing. A transfer
        // in running_ therefore implies a valid multi_ and a full set of functions, which the
        // other methods rely on.
        if (Lib().error.empty()) multi_ = Lib().multi_init();
    }
    ~CurlHttpClient() override {
        // Easy handles have to leave the multi handle before it is cleaned up. Queued transfers
        // have no handle yet and are simply freed.
        for (auto& [id, t] : running_)
            Release(*t);
        if (multi_) Lib().multi_cleanup(multi_);
    }

    RequestId Get(const std::string& url, std::size_t maxBytes) override {
        const RequestId id = nextId_++;
        if (!IsHttpsUrl(url)) {
            finished_[id] =
                HttpResponse{false, 0, {}, url + ": refused, only https:// addresses are fetched"};
            return id;
        }
        if (!multi_) {
            const std::string why = Lib().error.empty() ? "no transfers could be set up" : Lib().error;
            finished_[id] = HttpResponse{false, 0, {}, url + ": not fetched, " + why};
            return id;
        }
        auto t = std::make_unique<CurlTransfer>();
        t->id = id;
        t->url = url;
        // Zero or too large a wish falls back to the client's limit. With a limit of 2097152, 0
        // and 5000000 both give 2097152, while 1000 stays 1000.
        t->maxBytes = maxBytes == 0 || maxBytes > limits_.maxBodyBytes ? limits_.maxBodyBytes : maxBytes;
        queue_.push_back(std::move(t));
        StartQueued();
        return id;
    }

    void Poll() override {
        // No queued request is stranded by this return: StartQueued leaves some waiting only when
        // running_ is full, and its cap is at least 1.
        if (running_.empty()) return;
        int stillRunning = 0;
        // Ended transfers are found through the messages below, not through this count.
        Lib().multi_perform(multi_, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = Lib().multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CurlTransfer* raw = nullptr;
            Lib().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
            if (!raw) continue;
            // The order matters: msg is invalid once its easy handle is removed, so the result is
            // read before Release, and the transfer that raw points to is destroyed last.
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
        // An id is in at most one of the three containers, and an unknown id changes nothing.
        finished_.erase(id);
        if (auto it = running_.find(id); it != running_.end()) {
            Release(*it->second);
            running_.erase(it);
            // The cancelled transfer freed a slot, so the next in line starts now instead of after
            // the next Poll.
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
        // With nothing running, multi_poll would sleep for the whole time, or be given a null
        // multi_.
        if (running_.empty()) return;
        int fds = 0;
        Lib().multi_poll(multi_, nullptr, 0, milliseconds, &fds);
    }

  private:
    void StartQueued() {
        // A limit of 0 or less would leave every request queued forever, so at least one may run.
        const int cap = limits_.maxConcurrent < 1 ? 1 : limits_.maxConcurrent;
        while (!queue_.empty() && static_cast<int>(running_.size()) < cap) {
            std::unique_ptr<CurlTransfer> t = std::move(queue_.front());
            queue_.pop_front();
            // A failed Begin has already stored its error response; the transfer is dropped and
            // the slot goes to the next one.
            if (!Begin(*t)) continue;
            // Only the owning pointer moves; the transfer keeps its address, so the pointers Begin
            // gave to libcurl stay valid.
            running_.emplace(t->id, std::move(t));
        }
    }

    // Adds a configured easy handle to multi_; data starts to move when Poll next runs. On false,
    // the error is in finished_ and t holds no handle.
    bool Begin(CurlTransfer& t) {
        t.easy = Lib().easy_init();
        if (!t.easy) {
            finished_[t.id] = HttpResponse{false, 0, {}, t.url + ": the transfer could not be set up"};
            return false;
        }
        CURL* e = t.easy;
        Lib().easy_setopt(e, CURLOPT_URL, t.url.c_str());
        // Lets Poll get from a libcurl message back to its transfer.
        Lib().easy_setopt(e, CURLOPT_PRIVATE, &t);
        // libcurl writes into this array without copying it, so it must outlive the handle.
        Lib().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        // https only, redirects included: a server cannot bounce us to plain text or a file.
        Lib().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
        Lib().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        Lib().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        Lib().easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
        Lib().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        // 2 requires the certificate to name the requested host; the peer check alone would accept
        // a valid certificate issued for another one.
        Lib().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!limits_.caFile.empty()) Lib().easy_setopt(e, CURLOPT_CAINFO, limits_.caFile.c_str());
        Lib().easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits_.connectSeconds);
        Lib().easy_setopt(e, CURLOPT_TIMEOUT, limits_.totalSeconds);
        // Refuses early when the server announces a larger body; the write callback is what holds
        // when it does not (chunked) or lies.
        Lib().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
        Lib().easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        Lib().easy_setopt(e, CURLOPT_WRITEDATA, &t);
        // Keeps libcurl from using signals for timeouts, as they would act on the whole process.
        Lib().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        Lib().easy_setopt(e, CURLOPT_USERAGENT, "Moonwick");
        if (Lib().multi_add_handle(multi_, e) != CURLM_OK) {
            finished_[t.id] = HttpResponse{false, 0, {}, t.url + ": the transfer could not be started"};
            // The handle never joined multi_, so it is cleaned up directly instead of through
            // Release.
            Lib().easy_cleanup(e);
            t.easy = nullptr;
            return false;
        }
        return true;
    }

    void Finish(CurlTransfer& t, CURLcode code) {
        HttpResponse r;
        long status = 0;
        Lib().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        // Tested first, because an abort by OnBody also arrives as a failing code and would
        // otherwise get a generic message.
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = t.url + ": the body is larger than " + std::to_string(t.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            // The buffer holds the more detailed text but may be empty, in which case the code's
            // general description is used.
            r.error =
                t.url + ": " + (t.errorBuffer[0] ? std::string(t.errorBuffer) : Lib().easy_strerror(code));
        } else if (status < 200 || status > 299) {
            // The body of such an answer, say a 404 page, is not passed on.
            r.error = t.url + ": the server answered " + std::to_string(status);
        } else {
            r.ok = true;
            r.body = std::move(t.body);
        }
        t.body = std::string();
        finished_[t.id] = std::move(r);
    }

    // Removes the handle from multi_ before cleaning it up, the order libcurl requires. Clearing
    // easy makes a second call harmless.
    void Release(CurlTransfer& t) {
        if (!t.easy) return;
        Lib().multi_remove_handle(multi_, t.easy);
        Lib().easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    HttpLimits limits_;
    CURLM* multi_ = nullptr;
    RequestId nextId_ = 1;
    std::deque<std::unique_ptr<CurlTransfer>> queue_;
    std::map<RequestId, std::unique_ptr<CurlTransfer>> running_;
    // A response stays here until Take or Cancel removes it.
    std::map<RequestId, HttpResponse> finished_;
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::Create(const HttpLimits& limits) {
    return std::make_unique<CurlHttpClient>(limits);
}

}  // namespace mw::net

#endif
