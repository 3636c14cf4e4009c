// Putting a number into a text's first placeholder: "{0}", "{0:0}", "{0:0.00}", "{0:N0}".
#pragma once

#include <string>

namespace mw {

// The number's default text form: up to 7 significant digits, no trailing zeros ("12.5", "3").
std::string NumberText(double value);
// The first "{0}" or "{0:pattern}" of `format` replaced by `value`: pattern "0", "0.0", "0.00"… rounds to
// that many decimals, "N0", "N2"… also groups thousands with commas; no pattern is NumberText. A
// format without a placeholder is returned as it is.
std::string FormatNumber(const std::string& format, double value);

}  // namespace mw
