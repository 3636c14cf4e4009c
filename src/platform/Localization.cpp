// Reading term tables, choosing the language and notifying labels when texts change.
#include "platform/Localization.h"

#include <cstdlib>
#include <mutex>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace mw {

namespace {

// Loads term tables, picks one language as current and answers lookups in it. LoadFolder only
// reads the files and parks their text in unparsed_; Find parses a parked text the first time its
// language is needed and moves the result into tables_, while LoadTable and Import parse at once.
// ChooseInitialLanguage goes through SetCurrentLanguage, so tables have to be loaded before it is
// called. A switch to another language ends in Refresh, which runs the listeners so that they can
// ask Text again.
constexpr std::string_view kTableExtension = ".tsv";

// Calls `line(number, text)` for every line that is not empty or a comment; strips a leading
// byte-order mark and the '\r' of Windows line ends.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
    // The mark has to go before the first line is cut, or it would become part of the first term
    // or hide a leading '#'.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view current = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Skipped lines count too, so the number matches what an editor shows. A newline at the
        // very end adds no extra line.
        ++number;
        if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
        if (current.empty() || current.front() == '#') continue;
        line(number, current);
    }
}

// Always gives at least one field and keeps empty ones: "a<TAB>" gives "a" and "", a line without
// tabs gives itself. The fields are views into the line and live only as long as its text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end of the text has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[i + 1]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += text[i];
                continue;  // not an escape: keep the backslash as written
        }
        // Steps over the escaped character so it is not read again: two backslashes followed by n
        // give one backslash and the letter n, not a newline.
        ++i;
    }
    return out;
}

// Only logs. Callers leave their line callback by returning this void call, and the reading goes
// on with the next line.
void Broken(const std::string& origin, int line, const std::string& cause) {
    Log::Error("Localization: " + origin + ":" + std::to_string(line) + ": " + cause + "; line skipped");
}

}  // namespace

// A language already known keeps its place in order_ when its table is replaced, so Languages()
// has no duplicates. The table may be null, which Find fills in later.
void Localization::SetTable(const std::string& language, std::shared_ptr<const Table> table) {
    auto [it, added] = tables_.try_emplace(language);
    if (added) order_.push_back(language);
    it->second = std::move(table);
}

int Localization::LoadFolder(const std::string& folder) {
    std::string error;
    const auto names = Files::List(folder, &error);
    if (!names) {
        Log::Error("Localization: no term tables loaded: " + error);
        return 0;
    }
    int loaded = 0;
    for (const std::string& name : *names) {
        // The length test comes first: it keeps the subtraction from wrapping below zero and turns
        // away a file named just ".tsv", which would give an empty language name.
        if (name.size() <= kTableExtension.size() ||
            name.compare(name.size() - kTableExtension.size(), kTableExtension.size(), kTableExtension) !=
                0) {
            continue;
        }
        const std::string path = Files::Join(folder, name);
        const auto text = Files::Read(path, &error, kMaxTableBytes);
        if (!text) {
            Log::Error("Localization: " + error);
            continue;
        }
        const std::string language = name.substr(0, name.size() - kTableExtension.size());
        // Registers the name at once, so HasLanguage and Languages know it before any parsing. A
        // table from an earlier load is dropped here, and Find parses the new text instead.
        SetTable(language, nullptr);
        unparsed_[language] = {std::move(*text), path};
        ++loaded;
    }
    // New tables may still lack the same terms, so each missing one may be logged once more.
    if (loaded > 0) reported_.clear();
    return loaded;
}

void Localization::LoadTable(const std::string& language, std::string_view text, const std::string& origin) {
    SetTable(language, Parse(text, origin));
    // A text still waiting from LoadFolder has to go, or the next Find would parse it over the
    // table just set.
    unparsed_.erase(language);
    reported_.clear();
}

std::shared_ptr<const Localization::Table> Localization::Parse(std::string_view text,
                                                               const std::string& origin) {
    // The last clean table parsed from each origin, with the text it came from. A table with broken
    // lines is parsed again each time, so its errors are logged each time.
    struct Parsed {
        std::string text;
        std::shared_ptr<const Table> table;
    };
    static std::mutex mutex;
    static std::map<std::string, Parsed> parsed;
    {
        // The cache is shared by the whole process. The lock is released before parsing, so two
        // threads may parse the same text at once; the later one to finish stays in the cache.
        const std::lock_guard<std::mutex> lock(mutex);
        // The origin alone is not enough: a file changed on disk keeps its path, so the text is
        // compared as well.
        if (const auto known = parsed.find(origin); known != parsed.end() && known->second.text == text)
            return known->second.table;
    }
    auto fresh = std::make_shared<Table>();
    std::map<std::string, int> firstLine;
    bool clean = true;
    ForEachLine(text, [&](int number, std::string_view line) {
        const auto fields = SplitTabs(line);
        const auto broken = [&](const std::string& cause) {
            clean = false;
            Broken(origin, number, cause);
        };
        if (fields.size() < 2) return broken("expected term<TAB>text, found no tab");
        if (fields.size() > 2) return broken("more than one tab (write a tab in a text as \\t)");
        if (fields[0].empty()) return broken("empty term");
        const std::string term(fields[0]);
        // The first line with a term wins; a later one is reported with the number stored here.
        const auto [it, added] = firstLine.try_emplace(term, number);
        if (!added)
            return broken("term \"" + term + "\" repeated (first at line " + std::to_string(it->second) +
                          ")");
        (*fresh)[term] = Unescape(fields[1]);
    });
    if (clean) {
        const std::lock_guard<std::mutex> lock(mutex);
        // One entry per origin: a changed text replaces the older one, whose table lives on while
        // some Localization still shares it.
        parsed[origin] = Parsed{std::string(text), fresh};
    }
    return fresh;
}

// Const for callers, yet it may parse and log, which is why tables_ and unparsed_ are mutable. The
// pointer belongs to tables_ and holds only until that language's table is replaced or removed.
const Localization::Table* Localization::Find(const std::string& language) const {
    const auto table = tables_.find(language);
    if (table == tables_.end()) return nullptr;
    if (const auto it = unparsed_.find(language); it != unparsed_.end()) {
        table->second = Parse(it->second.text, it->second.origin);
        unparsed_.erase(it);
    }
    return table->second.get();
}

// Everything is gathered in local columns first, so a table without languages in its header can be
// refused before the present ones are cleared.
bool Localization::Import(std::string_view table, const std::string& origin) {
    std::vector<std::string> languages;
    int headerLine = 0;
    std::vector<Table> columns;
    std::map<std::string, int> firstLine;
    ForEachLine(table, [&](int number, std::string_view line) {
        const auto fields = SplitTabs(line);
        if (headerLine == 0) {
            headerLine = number;
            for (std::size_t i = 1; i < fields.size(); ++i)
                languages.emplace_back(fields[i]);
            columns.resize(languages.size());
            return;
        }
        if (fields.size() < 2) return Broken(origin, number, "expected term<TAB>text..., found no tab");
        // With two languages a row may have three fields, the term and two texts; a fourth is
        // reported as "3 texts for 2 languages".
        if (fields.size() > languages.size() + 1) {
            return Broken(origin, number,
                          std::to_string(fields.size() - 1) + " texts for " +
                              std::to_string(languages.size()) + " languages");
        }
        if (fields[0].empty()) return Broken(origin, number, "empty term");
        const std::string term(fields[0]);
        const auto [it, added] = firstLine.try_emplace(term, number);
        if (!added) {
            return Broken(
                origin, number,
                "term \"" + term + "\" repeated (first at line " + std::to_string(it->second) + ")");
        }
        // Field 0 is the term, so text i belongs to column i - 1. An empty field between tabs is
        // stored as an empty text, whereas a language left out at the end of the row does not get
        // the term at all.
        for (std::size_t i = 1; i < fields.size(); ++i)
            columns[i - 1][term] = Unescape(fields[i]);
    });
    if (languages.empty()) {
        Log::Error("Localization: " + origin +
                   ": no header line naming the languages (Term<TAB>Language...)");
        return false;
    }
    tables_.clear();
    unparsed_.clear();
    order_.clear();
    reported_.clear();
    for (std::size_t i = 0; i < languages.size(); ++i)
        SetTable(languages[i], std::make_shared<const Table>(std::move(columns[i])));
    // Set directly, so neither the stored preference nor the listeners hear of it; labels read the
    // imported texts at the next Refresh().
    if (!HasLanguage(current_)) current_ = order_.front();
    return true;
}

void Localization::ChooseInitialLanguage(const std::string& systemLanguage) {
    const std::string remembered = prefs_ ? prefs_->GetString(kLanguageKey) : std::string();
    // SetCurrentLanguage turns down an empty candidate silently and an unknown one with a warning.
    // The one it accepts is also stored, so a system language found now counts as remembered on
    // the next run.
    for (const std::string& candidate : {remembered, systemLanguage, std::string("English")}) {
        if (SetCurrentLanguage(candidate)) return;
    }
    if (!order_.empty()) SetCurrentLanguage(order_.front());
}

std::string Localization::SystemLanguageName() {
    static const std::map<std::string, std::string> kNames = {
        {"en", "English"}, {"fr", "French"},  {"de", "German"},  {"pt", "Portuguese"},
        {"es", "Spanish"}, {"it", "Italian"}, {"nl", "Dutch"},   {"pl", "Polish"},
        {"cs", "Czech"},   {"ru", "Russian"}, {"ja", "Japanese"}};
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides, even if its language is not in the
        // list: LC_ALL "C" gives "" although LANG may say "fr_FR".
        if (!value || !*value) continue;
        // Two letters are enough, so "pt_BR.UTF-8" and "pt_PT" both give "Portuguese".
        const auto it = kNames.find(std::string(value).substr(0, 2));
        return it == kNames.end() ? std::string() : it->second;
    }
    return {};
}

bool Localization::SetCurrentLanguage(const std::string& name) {
    if (name.empty()) return false;
    if (!HasLanguage(name)) {
        Log::Warning("Localization: no language \"" + name + "\"; keeping \"" + current_ + "\"");
        return false;
    }
    // Stored before the test for the same name, because Import can change current_ without storing
    // it.
    if (prefs_) prefs_->SetString(kLanguageKey, name);
    if (name == current_) return true;
    current_ = name;
    Find(current_);  // its broken lines are logged now, when it comes into use
    Refresh();
    return true;
}

bool Localization::HasTerm(const std::string& term) const {
    const Table* table = Find(current_);
    return table && table->count(term) != 0;
}

std::string Localization::Text(const std::string& term) const {
    if (const Table* table = Find(current_)) {
        const auto it = table->find(term);
        if (it != table->end()) return it->second;
    }
    // insert reports true only for a pair not yet in the set, so a label asking on every refresh
    // logs once per language.
    if (reported_.insert(current_ + "/" + term).second) {
        Log::Warning("Localization: no text for term \"" + term + "\" in \"" + current_ + "\"");
    }
    return term;
}

Localization::ListenerId Localization::AddListener(std::function<void()> onRefresh) {
    // Ids count up and are not reused after a removal, so an id noted by Refresh cannot come to
    // mean a newer listener.
    const ListenerId id = nextListener_++;
    listeners_.emplace(id, std::move(onRefresh));
    return id;
}

void Localization::RemoveListener(ListenerId id) {
    listeners_.erase(id);
}

void Localization::Refresh() {
    // A listener may add or remove listeners (a label destroyed by another's refresh): walk the ids
    // known now and skip those gone by their turn.
    std::vector<ListenerId> ids;
    ids.reserve(listeners_.size());
    // Listeners added while the callbacks run are not in this list and wait for the next
    // Refresh().
    for (const auto& entry : listeners_)
        ids.push_back(entry.first);
    for (ListenerId id : ids) {
        const auto it = listeners_.find(id);
        if (it == listeners_.end()) continue;
        auto callback = it->second;  // the entry may be erased while it runs
        callback();
    }
}

}  // namespace mw
