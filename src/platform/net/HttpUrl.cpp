#include "platform/net/HttpClient.h"

#include <cctype>

namespace mw::net {

bool IsHttpsUrl(const std::string& url) {
    static constexpr char kScheme[] = "https://";
    constexpr std::size_t n = sizeof(kScheme) - 1;
    if (url.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    }
    const char first = url[n];
    return first != '/' && first != '?' && first != '#' && first != ':' && first != '@';
}

}  // namespace mw::net
