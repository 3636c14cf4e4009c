// Term tables: any text loads (broken lines skipped) as one language's table or as an imported table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/Localization.h"

// Feeds the same bytes to two separate tables: one through LoadTable, which must register the
// language whatever the text holds, the other through Import, which may refuse the text as a
// whole. A failed check aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mw::fuzz::QuietLog quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    mw::Localization one;
    one.LoadTable("English", text, "fuzz.tsv");
    mw::fuzz::Check(one.HasLanguage("English"), "a loaded table is there, however broken");
    mw::fuzz::Check(one.SetCurrentLanguage("English"), "the loaded language can be chosen");
    for (const char* term : {"Play", "Level", "Term"})
        (void)one.Text(term);

    // A fresh object, since the English table loaded above would break the check that a refused
    // import leaves no languages.
    mw::Localization many;
    if (many.Import(text, "fuzz.tsv")) {
        mw::fuzz::Check(!many.Languages().empty(), "an import names a language");
        mw::fuzz::Check(many.HasLanguage(many.CurrentLanguage()), "the current language is imported");
        (void)many.Text("Play");
    } else {
        mw::fuzz::Check(many.Languages().empty(), "a refused import leaves no table");
    }
    return 0;
}
