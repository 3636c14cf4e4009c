// Downloads over HTTPS that never block a frame: requests are started, the engine polls them once per
// frame, and a finished one is taken with its whole body or an error. Bodies from the network are
// hostile until checked; the client only bounds them (time, size, how many at once).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace mw::net {

struct HttpLimits {
    // Seconds to reach the server and finish the TLS handshake, and for the whole request.
    long connectSeconds = 10;
    long totalSeconds = 30;
    // A body larger than this fails (each request may ask for less).
    std::size_t maxBodyBytes = std::size_t{2} << 20;
    // Requests beyond this wait their turn in order.
    int maxConcurrent = 4;
    // PEM bundle the server's certificate must chain to; empty: the system's. Ignored by the browser,
    // which trusts its own store.
    std::string caFile;
};

using RequestId = std::uint64_t;

struct HttpResponse {
    bool ok = false;    // a 2xx status and the whole body within its cap
    long status = 0;    // HTTP status; 0 when none arrived
    std::string body;   // empty unless ok
    std::string error;  // what went wrong, for the log; empty when ok
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;

    // Queues a GET of `url`. Anything but an https:// address fails without touching the network.
    // `maxBytes` (0: the limits' own) caps the body.
    virtual RequestId Get(const std::string& url, std::size_t maxBytes = 0) = 0;
    // Advances every transfer without waiting; the engine calls it once per frame.
    virtual void Poll() = 0;
    // The finished request's response, once; nullopt while it runs (or for an unknown id).
    virtual std::optional<HttpResponse> Take(RequestId id) = 0;
    // Drops a request, running or finished; its body is never delivered.
    virtual void Cancel(RequestId id) = 0;
    // Requests started and not yet finished, and those waiting for a free slot.
    virtual int Running() const = 0;
    virtual int Queued() const = 0;
    // Waits up to `milliseconds` for network activity, for loops outside the engine (tests, tools) that
    // would otherwise spin between polls. Never called by the game's frame.
    virtual void WaitForActivity(int milliseconds) = 0;

    // The platform's client: libcurl on the desktop, the browser's fetch in the web build.
    static std::unique_ptr<HttpClient> Create(const HttpLimits& limits);
};

// True for an "https://" address (scheme in any case) with a host; the client refuses the rest.
bool IsHttpsUrl(const std::string& url);

}  // namespace mw::net
