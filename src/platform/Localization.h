// Term tables per language ("assets/i18n/<Language>.tsv"), the current language and texts of terms.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mw {

class Prefs;

// A language table is UTF-8 text, one term a line:
//   # comment
//   term<TAB>text            (escapes in the text: \n newline, \t tab, \\ backslash)
// A broken line (no tab, empty term, a second tab, a repeated term) is logged with file and line
// and skipped. Languages are known by the file's base name ("English", "French" ...).
class Localization {
  public:
    // Preference key under which the language last set is remembered across runs.
    static constexpr const char* kLanguageKey = "Localization.Language";
    // A table of every text of the game in one language is some tens of KB.
    static constexpr std::size_t kMaxTableBytes = std::size_t{4} << 20;

    // With a preference store the last language set is remembered there.
    explicit Localization(Prefs* prefs = nullptr) : prefs_(prefs) {}

    // Reads every "<Language>.tsv" of the folder; returns how many tables were read. A table is
    // parsed when its language is first used (a start needs one of them), so its broken lines are
    // logged then.
    int LoadFolder(const std::string& folder);
    // Adds or replaces one language's table; `origin` names the source in log lines.
    void LoadTable(const std::string& language, std::string_view text, const std::string& origin);
    // The starting language: the one remembered from the previous run, else `systemLanguage`, else
    // "English", else the first table loaded.
    void ChooseInitialLanguage(const std::string& systemLanguage);
    // The user's system language as a language name ("fr_FR.UTF-8" gives "French"), or "".
    static std::string SystemLanguageName();

    // In the order they were loaded or imported.
    const std::vector<std::string>& Languages() const { return order_; }
    bool HasLanguage(const std::string& name) const { return tables_.count(name) != 0; }
    const std::string& CurrentLanguage() const { return current_; }
    // Switches, remembers and refreshes. An empty or unknown name is ignored (false): the empty
    // name is how an auto-detecting build says "keep what you have".
    bool SetCurrentLanguage(const std::string& name);

    bool HasTerm(const std::string& term) const;
    // The text of the term in the current language; a missing term gives the term itself and is
    // logged once.
    std::string Text(const std::string& term) const;

    // Replaces every table with one table of several languages:
    //   Term<TAB>English<TAB>French      (header: the language names, in column order)
    //   term<TAB>text<TAB>text           (a row may leave trailing languages out)
    // False (tables unchanged) when there is no header with at least one language. The current
    // language is kept if the import has it, else it becomes the first imported language.
    bool Import(std::string_view table, const std::string& origin = "imported table");

    // Listeners (labels) re-read their texts on Refresh(), which a language change also calls.
    using ListenerId = int;
    ListenerId AddListener(std::function<void()> onRefresh);
    void RemoveListener(ListenerId id);
    void Refresh();

  private:
    using Table = std::unordered_map<std::string, std::string>;
    // Tables are shared, never changed once made: a table read from the same file with the same text
    // is parsed once per process (a bot parses its language anew for each play otherwise).
    void SetTable(const std::string& language, std::shared_ptr<const Table> table);
    static std::shared_ptr<const Table> Parse(std::string_view text, const std::string& origin);
    // The language's table, parsed now if it was only read; nullptr for an unknown language.
    const Table* Find(const std::string& language) const;

    struct Unparsed {
        std::string text;
        std::string origin;
    };
    Prefs* prefs_ = nullptr;
    mutable std::map<std::string, std::shared_ptr<const Table>> tables_;  // null until parsed
    mutable std::map<std::string, Unparsed> unparsed_;
    std::vector<std::string> order_;
    std::string current_;
    mutable std::set<std::string> reported_;  // "language/term" already logged as missing
    std::map<ListenerId, std::function<void()>> listeners_;
    ListenerId nextListener_ = 1;
};

}  // namespace mw
