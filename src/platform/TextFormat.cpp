// Number placeholders in texts.
#include "platform/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mw {
namespace {

std::string Fixed(double value, int decimals, bool group) {
    // Halves round away from zero (12.5 shows 13), not to even as printf would.
    const double unit = std::pow(10.0, decimals);
    // Rounding the magnitude and then restoring the sign treats both sides alike: -12.5 with no
    // decimals becomes 13, then -13.
    value = std::copysign(std::floor(std::fabs(value) * unit + 0.5), value) / unit;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    if (s == "-0" || s.rfind("-0.", 0) == 0) {
        // A value rounded to zero shows without a sign.
        bool zero = true;
        // Any nonzero digit keeps the sign: -0.004 at two decimals turns from "-0.00" into "0.00",
        // while "-0.05" stays.
        for (char c : s)
            if (c >= '1' && c <= '9') zero = false;
        if (zero) s.erase(0, 1);
    }
    if (!group) return s;
    const size_t start = s[0] == '-' ? 1 : 0;
    size_t end = s.find('.');
    if (end == std::string::npos) end = s.size();
    // Works leftwards from the decimal point, so positions still to visit don't shift. The bound
    // keeps a comma from following the sign: "-123456" becomes "-123,456".
    for (size_t i = end; i > start + 3; i -= 3)
        s.insert(i - 3, ",");
    return s;
}

}  // namespace

std::string NumberText(double value) {
    // Gives one fixed spelling, as printf's varies by platform.
    if (std::isnan(value)) return "NaN";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

std::string FormatNumber(const std::string& format, double value) {
    const size_t open = format.find("{0");
    if (open == std::string::npos) return format;
    const size_t close = format.find('}', open);
    if (close == std::string::npos) return format;
    // The closing brace was found after "{0", so this index is valid. Something like "{01}" leaves
    // the whole text unchanged.
    if (format[open + 2] != ':' && format[open + 2] != '}') return format;
    std::string pattern;
    if (format[open + 2] == ':') pattern = format.substr(open + 3, close - open - 3);
    std::string text;
    if (pattern.empty()) {
        text = NumberText(value);
    } else if (pattern[0] == 'N' || pattern[0] == 'n') {
        // A bare "N" means two decimals.
        const int decimals = pattern.size() > 1 ? std::atoi(pattern.c_str() + 1) : 2;
        text = Fixed(value, decimals, true);
    } else {
        const size_t dot = pattern.find('.');
        // For "0.00" the dot is at 1 and the size is 4, giving 2 decimals.
        const int decimals = dot == std::string::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
        text = Fixed(value, decimals, false);
    }
    return format.substr(0, open) + text + format.substr(close + 1);
}

}  // namespace mw
