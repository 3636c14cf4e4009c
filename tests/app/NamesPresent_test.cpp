// Every name the code and the level files use has its asset, and every term is in all eleven term
// tables, translated; the tables hold no term nothing uses.
//
// How a name is found (the rule a new lookup must follow, or be added to the tables below):
//  - in src/ (comments left out), a string literal written as a given argument of one of the calls
//    in kCalls is a name of that call's kind; a literal followed by `+` there is the stem of a
//    family of names, which Families() must list;
//  - an identifier ending in "sprite"/"Sprite" assigned a string literal names a sprite;
//  - in a level file, the strings under "spriteId", "Item", "Token" and "AvailableTokens" name
//    sprites, and those under "Item" also terms.
// A term counts as used when the rule finds it, when it belongs to a family, or when it is any string
// literal of src/ (terms kept in tables of data: menus, item lists, help texts).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "app/Prefabs.h"
#include "editor/BoardEditor.h"
#include "level/BoosterBar.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/SoundRecipe.h"
#include "platform/TempFolder.h"
#include "school/SchoolItems.h"

namespace mw {
namespace {

namespace fs = std::filesystem;
const fs::path kAssetsRoot = MOONWICK_SOURCE_ASSETS;
const fs::path kSource = kAssetsRoot.parent_path() / "src";

enum class Kind { Sound, Playlist, Term, Sprite, Spawned, Template };

struct Call {
    const char* function;  // as written before "(", e.g. "PlaySfx" or "AddComponent<Sprite>"
    int argument;          // 0-based
    Kind kind;
};

// The lookups of the game by name. Kind::Template marks where a template or dialog is registered.
const Call kCalls[] = {
    {"PlaySfx", 0, Kind::Sound},
    {"PlaySound", 0, Kind::Sound},
    {"Play", 0, Kind::Sound},
    {"Sound", 0, Kind::Sound},
    {"AddPiece", 6, Kind::Sound},
    {"PlayPlaylist", 1, Kind::Playlist},
    {"HasPlaylist", 0, Kind::Playlist},
    {"AddComponent<SceneMusic>", 0, Kind::Playlist},
    {"SetTerm", 0, Kind::Term},
    {"Term", 0, Kind::Term},
    {"TermText", 0, Kind::Term},
    {"TextOf", 0, Kind::Term},
    {"Text", 0, Kind::Term},
    {"MakeLabel", 3, Kind::Term},
    {"MakeButton", 3, Kind::Term},
    {"CheckNeedUnlock", 2, Kind::Term},
    {"Sprite", 0, Kind::Sprite},
    {"Image", 0, Kind::Sprite},
    {"AddComponent<Sprite>", 0, Kind::Sprite},
    {"AddComponent<Image>", 0, Kind::Sprite},
    {"MakeImage", 3, Kind::Sprite},
    {"AddPiece", 3, Kind::Sprite},
    {"picture", 1, Kind::Sprite},
    {"sprite", 1, Kind::Sprite},
    {"Spawn", 0, Kind::Spawned},
    {"SpawnEffect", 0, Kind::Spawned},
    {"HasTemplate", 0, Kind::Spawned},
    {"InstantiateDialog", 0, Kind::Spawned},
    {"RegisterTemplate", 0, Kind::Template},
    {"Register", 0, Kind::Template},
    {"sprite", 0, Kind::Template},
};

// Names built at run time from a stem and a number or another name, with every member; the
// members come from the game's own catalogues where it has them.
struct Family {
    Kind kind;
    std::string stem;  // as the scan finds it; "" for names built around another name
    std::vector<std::string> members;
};

std::vector<std::string> Numbered(const std::string& stem, int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n)
        out.push_back(stem + std::to_string(n));
    return out;
}

const std::vector<Family>& Families() {
    static const std::vector<Family> families = [] {
        std::vector<Family> f;
        f.push_back({Kind::Term, "char", Numbered("char", 1, 3)});       // the map's three speakers
        f.push_back({Kind::Term, "dialog", Numbered("dialog", 1, 26)});  // the map's story lines
        f.push_back({Kind::Sprite, "bk", Numbered("bk", 1, 6)});         // a level's Background
        f.push_back({Kind::Sprite, "token", Numbered("token", 1, 6)});   // the colours of tokens
        f.push_back({Kind::Sprite, "dialog_char", Numbered("dialog_char", 1, 3)});
        f.push_back({Kind::Sprite, "school_map_", Numbered("school_map_", 1, 4)});  // the map's tiles
        f.push_back({Kind::Sprite, "file:", {}});  // a picture read from a file the player supplies
        // A stand-in screen's title names its scene.
        f.push_back(
            {Kind::Term,
             "scene_",
             {"scene_mainmenu", "scene_school", "scene_editor", "scene_credits", "scene_crosspromotion"}});
        // The ingredients a level file may carry (its "Item"), each a picture and a term.
        const std::vector<std::string> ingredients = {"item_egg", "item_feather", "item_mandrake",
                                                      "item_mushroom", "item_scroll"};
        f.push_back({Kind::Term, "", ingredients});
        f.push_back({Kind::Sprite, "", ingredients});
        Family boosterHelp{Kind::Term, "help_", {}}, boosterTerms{Kind::Term, "", {}};
        for (LevelPowerUps p : {LevelPowerUps::Wand, LevelPowerUps::Whirlwind, LevelPowerUps::Hammer,
                                LevelPowerUps::Lightning}) {
            const std::string name = BoosterName(p);
            boosterHelp.members.push_back("help_" + name);
            boosterTerms.members.push_back("powerup_" + name + "_desc");  // the shop's description
        }
        f.push_back(boosterHelp);
        f.push_back(boosterTerms);
        Family itemTerms{Kind::Term, "", {}}, itemPictures{Kind::Sprite, "item_", {}};
        for (const SchoolItemInfo& item : SchoolItemCatalogue()) {
            itemTerms.members.push_back(item.Name + std::string("_name"));
            itemTerms.members.push_back(item.Name + std::string("_desc"));
            for (int n = 1; n <= 3; ++n)
                itemPictures.members.push_back("item_" + std::string(item.Name) + "_" + std::to_string(n));
        }
        f.push_back(itemTerms);
        f.push_back(itemPictures);
        // The editor's read-out names the tool in hand.
        Family editorTools{Kind::Term, "editor_tool_", {}};
        for (int op = 0; op <= static_cast<int>(EditorOperation::Token); ++op)
            editorTools.members.push_back(EditorToolTerm(static_cast<EditorOperation>(op)));
        f.push_back(editorTools);
        return f;
    }();
    return families;
}

// Term texts that are rightly the English words in another language: a name, or the same word.
const std::map<std::string, std::set<std::string>> kSameAsEnglish = {
    {"char1", {"Czech", "Dutch", "French", "German", "Italian", "Polish", "Portuguese", "Spanish"}},
    {"char3", {"Czech", "Dutch", "German", "Italian", "Polish", "Portuguese", "Spanish"}},
    {"options_ok", {"Czech", "Dutch", "French", "German", "Italian", "Japanese", "Polish", "Portuguese"}},
    {"players_ok", {"Czech", "Dutch", "French", "German", "Italian", "Japanese", "Polish", "Portuguese"}},
    {"level", {"Dutch", "German"}},
    {"levelstart", {"Dutch", "German"}},
    {"hud_level", {"Dutch", "German"}},
    {"school_levels", {"Dutch"}},
    {"menu", {"Dutch", "French", "Italian", "Polish", "Portuguese"}},
    {"hud_score", {"Dutch", "French"}},
    {"rate_later", {"Dutch"}},
    {"version", {"French", "German"}},
    {"options", {"French"}},
    {"extras", {"German", "Portuguese", "Spanish"}},
    {"powerup_hammer", {"German"}},
    {"discountporcentage", {"Dutch", "Italian", "Polish", "Portuguese", "Russian"}},  // -{0}%
    {"editor_tool_Metal", {"Polish", "Portuguese", "Spanish"}},
    {"editor_tool_PowerUpHammer", {"German"}},
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text with comments blanked out; string and character literals kept as they are.
std::string WithoutComments(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '"' || c == '\'') {
            for (++i; i < out.size() && out[i] != c; ++i)
                if (out[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            for (; i < out.size() && out[i] != '\n'; ++i)
                out[i] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            const size_t end = out.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n') out[i] = ' ';
            --i;
        }
    }
    return out;
}

// The arguments of the call whose "(" is at `open`, split at top-level commas, trimmed.
std::vector<std::string> Arguments(const std::string& text, size_t open) {
    std::vector<std::string> args;
    std::string current;
    int depth = 0;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\') ++i;
            current += text.substr(start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) {
                args.push_back(current);
                break;
            }
            --depth;
        }
        if (c == ';') break;
        if (c == ',' && depth == 0) {
            args.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    for (std::string& a : args) {
        a.erase(0, a.find_first_not_of(" \t\r\n"));
        a.erase(a.find_last_not_of(" \t\r\n") + 1);
    }
    return args;
}

struct Use {
    std::string name;
    std::string where;  // file:line
};

struct Found {
    std::map<Kind, std::vector<Use>> names;
    std::map<Kind, std::vector<Use>> stems;  // a literal followed by "+"
    std::set<std::string> literals;          // every string literal of src/
};

std::string Where(const fs::path& file, const std::string& text, size_t at) {
    return fs::relative(file, kSource.parent_path()).generic_string() + ":" +
           std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// A call's argument as a name: "x" is the name x; "x" + ... or std::string("x") + ... its stem.
bool LiteralArgument(const std::string& arg, std::string& name, bool& stem) {
    static const std::regex quoted(R"re(^(?:std::string\()?"([^"\\]*)"\)?(\s*\+[\s\S]*)?$)re");
    std::smatch m;
    if (!std::regex_match(arg, m, quoted) || m[1].str().empty()) return false;
    if (arg.rfind("std::string(", 0) == 0 && arg.find(')') == std::string::npos) return false;
    name = m[1].str();
    stem = m[2].matched;
    return true;
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The code's names by the rule above, from one source text.
void Scan(const fs::path& file, const std::string& raw, Found& found) {
    const std::string text = WithoutComments(raw);
    // `code` is the text with the insides of literals blanked, so that nothing is found in a string;
    // `literalAt` maps an opening quote to the literal's text.
    std::string code = text;
    std::map<size_t, std::string> literalAt;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && c != '\'') continue;
        const size_t open = i;
        std::string value;
        if (c == '"' && i > 0 && text[i - 1] == 'R') {
            // A raw literal: R"delimiter( ... )delimiter"
            const size_t paren = text.find('(', i);
            const std::string close = ")" + text.substr(i + 1, paren - i - 1) + "\"";
            const size_t end = text.find(close, paren);
            const size_t stop = end == std::string::npos ? text.size() : end;
            value = text.substr(paren + 1, stop - paren - 1);
            for (size_t k = i + 1; k < stop + close.size() - 1 && k < text.size(); ++k)
                code[k] = ' ';
            literalAt[open] = value;
            found.literals.insert(value);
            i = stop + close.size() - 1;
            continue;
        }
        for (++i; i < text.size() && text[i] != c; ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) value += text[i++];
            value += text[i];
            code[i] = ' ';
        }
        if (c == '"') {
            literalAt[open] = value;
            found.literals.insert(value);
        }
    }
    for (const Call& call : kCalls) {
        const std::string head = call.function + std::string("(");
        for (size_t at = code.find(head); at != std::string::npos; at = code.find(head, at + 1)) {
            // A whole word: not the tail of a longer name (SetText is not Text).
            if (at > 0 && IsWordChar(code[at - 1])) continue;
            const std::vector<std::string> args = Arguments(text, at + head.size() - 1);
            if (static_cast<int>(args.size()) <= call.argument) continue;
            std::string name;
            bool stem = false;
            if (!LiteralArgument(args[static_cast<size_t>(call.argument)], name, stem)) continue;
            (stem ? found.stems : found.names)[call.kind].push_back({name, Where(file, text, at)});
        }
    }
    // name_of_a_sprite = "literal"; (not ==, <=, !=, +=)
    for (size_t eq = code.find('='); eq != std::string::npos; eq = code.find('=', eq + 1)) {
        if (eq + 1 < code.size() && code[eq + 1] == '=') {
            ++eq;
            continue;
        }
        if (eq > 0 && std::string("=!<>+-*/%&|^").find(code[eq - 1]) != std::string::npos) continue;
        size_t end = eq;
        while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1])))
            --end;
        size_t begin = end;
        while (begin > 0 && IsWordChar(code[begin - 1]))
            --begin;
        const std::string target = code.substr(begin, end - begin);
        if (target.size() < 6 || target.compare(target.size() - 5, 5, "prite") != 0) continue;
        const char s = target[target.size() - 6];
        if (s != 's' && s != 'S') continue;
        size_t value = eq + 1;
        while (value < code.size() && std::isspace(static_cast<unsigned char>(code[value])))
            ++value;
        auto literal = literalAt.find(value);
        if (literal == literalAt.end() || literal->second.empty()) continue;
        size_t after = code.find('"', value + 1) + 1;
        while (after < code.size() && std::isspace(static_cast<unsigned char>(code[after])))
            ++after;
        const bool stem = after < code.size() && code[after] == '+';
        (stem ? found.stems : found.names)[Kind::Sprite].push_back({literal->second, Where(file, text, eq)});
    }
}

void CollectLevelNames(const nlohmann::json& j, const std::string& key, const std::string& where,
                       Found& found) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            CollectLevelNames(it.value(), it.key(), where, found);
    } else if (j.is_array()) {
        for (const auto& v : j)
            CollectLevelNames(v, key, where, found);
    } else if (j.is_string() && !j.get<std::string>().empty()) {
        const std::string name = j.get<std::string>();
        if (key == "spriteId" || key == "Item" || key == "Token" || key == "AvailableTokens")
            found.names[Kind::Sprite].push_back({name, where});
        if (key == "Item") found.names[Kind::Term].push_back({name, where});
    }
}

const Found& CodeAndLevels() {
    static const Found found = [] {
        Found f;
        for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                Scan(entry.path(), ReadAll(entry.path()), f);
        }
        for (const auto& entry : fs::directory_iterator(kAssetsRoot / "levels")) {
            const std::string where = "assets/levels/" + entry.path().filename().string();
            const nlohmann::json level = nlohmann::json::parse(ReadAll(entry.path()), nullptr, false);
            if (!level.is_discarded()) CollectLevelNames(level, "", where, f);
        }
        return f;
    }();
    return found;
}

std::map<std::string, std::string> TermTable(const fs::path& file) {
    std::map<std::string, std::string> terms;
    std::istringstream in(ReadAll(file));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        terms[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    return terms;
}

// The names the scan found, and with `families` the members of the families of that kind too.
std::vector<Use> UsesOf(Kind kind, bool families = false) {
    std::vector<Use> uses;
    auto it = CodeAndLevels().names.find(kind);
    if (it != CodeAndLevels().names.end()) uses = it->second;
    if (families) {
        for (const Family& f : Families())
            if (f.kind == kind)
                for (const std::string& m : f.members)
                    uses.push_back({m, "the family \"" + f.stem + "\" of the test's Families()"});
    }
    return uses;
}

// The scan itself: the rule finds what it must, and no family goes unlisted.
TEST(NamesPresent, TheRuleFindsTheLookupsOfEveryKind) {
    const std::map<Kind, const char*> kinds = {{Kind::Sound, "sound"},
                                               {Kind::Playlist, "playlist"},
                                               {Kind::Term, "term"},
                                               {Kind::Sprite, "sprite"},
                                               {Kind::Spawned, "template"}};
    for (const auto& [kind, what] : kinds)
        EXPECT_GT(UsesOf(kind).size(), 3u)
            << "the scan found almost no " << what << " lookups; has the way the code names them changed?";
    for (const auto& [kind, stems] : CodeAndLevels().stems) {
        for (const Use& stem : stems) {
            bool listed = false;
            for (const Family& f : Families())
                listed = listed || (f.kind == kind && stem.name == f.stem);
            // Stems of terms built from another name ("_name", "_desc" after an item) are not
            // families; the names they join are listed where they are kept.
            if (kind == Kind::Term && stem.name.rfind('_', 0) == 0) continue;
            EXPECT_TRUE(listed) << stem.where << " builds " << stem.name
                                << "... at run time; list its members in Families()";
        }
    }
}

TEST(NamesPresent, EverySoundAndPlaylistPlayedHasARow) {
    LogCapture log;
    const SoundRecipeTable table =
        SoundRecipeTable::Parse(ReadAll(kAssetsRoot / "sounds" / "recipes.tsv"), "recipes.tsv");
    EXPECT_TRUE(log.Lines().empty()) << "the shipped recipe table has broken rows: " << log.Lines().front();
    std::set<std::string> sounds, playlists;
    for (const SoundRecipe& r : table.sounds)
        sounds.insert(r.name);
    for (const PlaylistRecipe& p : table.playlists)
        playlists.insert(p.name);
    for (const MusicRecipe& m : table.music)
        EXPECT_TRUE(fs::is_regular_file(kAssetsRoot / m.file))
            << "music " << m.name << ": no file assets/" << m.file;
    for (const Use& u : UsesOf(Kind::Sound))
        EXPECT_TRUE(sounds.count(u.name)) << u.where << " plays \"" << u.name << "\", which has no recipe";
    for (const Use& u : UsesOf(Kind::Playlist))
        EXPECT_TRUE(playlists.count(u.name))
            << u.where << " plays the playlist \"" << u.name << "\", which has no row";
}

TEST(NamesPresent, EverySpriteNamedHasItsPicture) {
    for (const Use& u : UsesOf(Kind::Sprite, true))
        EXPECT_TRUE(fs::is_regular_file(kAssetsRoot / "sprites" / (u.name + ".svg")))
            << u.where << " shows \"" << u.name << "\", which has no assets/sprites/" << u.name << ".svg";
}

// A template is there when the code registers it by name, or when the level scene has it once built
// (templates registered from tables of looks).
TEST(NamesPresent, EveryTemplateSpawnedIsRegistered) {
    std::set<std::string> registered;
    for (const Use& u : UsesOf(Kind::Template))
        registered.insert(u.name);
    testing_support::TempFolder folder;
    test::GameWorld world(folder.Path());
    world.Start("level");
    world.Frames(2);
    Pool& pool = world.GetEngine().Pools().Get("BoardItems");
    for (const Use& u : UsesOf(Kind::Spawned)) {
        const bool known = registered.count(u.name) || pool.HasTemplate(u.name) || Prefabs::Has(u.name);
        EXPECT_TRUE(known) << u.where << " spawns \"" << u.name << "\", which nothing registers";
    }
}

class TermTables : public testing::Test {
  protected:
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(kAssetsRoot / "i18n"))
            if (entry.path().extension() == ".tsv")
                tables[entry.path().stem().string()] = TermTable(entry.path());
        ASSERT_EQ(tables.size(), 11u);
        ASSERT_TRUE(tables.count("English"));
    }
    std::map<std::string, std::map<std::string, std::string>> tables;
};

TEST_F(TermTables, EveryTermUsedIsTranslatedInEveryTable) {
    std::set<std::string> reported;
    for (const Use& use : UsesOf(Kind::Term, true)) {
        const std::string& term = use.name;
        if (!reported.insert(term).second) continue;
        const auto english = tables["English"].find(term);
        if (english == tables["English"].end()) {
            ADD_FAILURE() << use.where << " uses the term \"" << term << "\", which English.tsv lacks";
            continue;
        }
        for (const auto& [language, table] : tables) {
            if (language == "English") continue;
            const auto text = table.find(term);
            if (text == table.end()) {
                ADD_FAILURE() << language << ".tsv lacks \"" << term << "\"";
                continue;
            }
            const auto same = kSameAsEnglish.find(term);
            const bool sameAllowed = same != kSameAsEnglish.end() && same->second.count(language);
            EXPECT_TRUE(text->second != english->second || sameAllowed)
                << language << ".tsv has the English text for \"" << term << "\": " << text->second;
        }
    }
}

TEST_F(TermTables, EveryTermInTheTablesIsUsed) {
    std::set<std::string> used(CodeAndLevels().literals);
    for (const Use& u : UsesOf(Kind::Term, true))
        used.insert(u.name);
    for (const auto& [term, text] : tables["English"])
        EXPECT_TRUE(used.count(term)) << "English.tsv has \"" << term << "\", which nothing uses";
    for (const auto& [term, languages] : kSameAsEnglish)
        EXPECT_TRUE(tables["English"].count(term))
            << "kSameAsEnglish lists \"" << term << "\", no longer a term";
}

// The scanner on a small text: the cases that would make it miss a name or invent one.
TEST(NamesPresent, TheScannerReadsCallsAsWritten) {
    Found f;
    Scan(kSource / "x.cpp",
         "PlaySfx(\"boom\");  // PlaySfx(\"ghost\")\n"
         "/* Play(\"ghost2\") */ label->SetText(\"not a term\");\n"
         "MakeLabel(e, root, Name(\"a\", 1), \"title\", {1, 2});\n"
         "name->SetTerm(\"char\" + std::to_string(n));\n"
         "tab->TabSprite.sprite = \"tile1\"; if (s->sprite == \"x\") {}\n"
         "text = \"<sprite=0>\" + n; sprite = \"file:\" + path;\n"
         "CheckNeedUnlock(l, p, std::string(\"help_\") + BoosterName(p));\n"
         "auto json = R\"({\"Play(\": 1})\"; Play(\"after_raw\");\n"
         "Play(volume);\n",
         f);
    auto names = [&f](Kind k) {
        std::vector<std::string> out;
        for (const Use& u : f.names[k])
            out.push_back(u.name);
        return out;
    };
    EXPECT_EQ(names(Kind::Sound), (std::vector<std::string>{"boom", "after_raw"}));
    EXPECT_EQ(names(Kind::Term), std::vector<std::string>{"title"});
    EXPECT_EQ(names(Kind::Sprite), std::vector<std::string>{"tile1"});
    ASSERT_EQ(f.stems[Kind::Sprite].size(), 1u);
    EXPECT_EQ(f.stems[Kind::Sprite][0].name, "file:");
    ASSERT_EQ(f.stems[Kind::Term].size(), 2u);
    EXPECT_EQ(f.stems[Kind::Term][0].name, "char");
    EXPECT_EQ(f.stems[Kind::Term][0].where, "src/x.cpp:4");
    EXPECT_EQ(f.stems[Kind::Term][1].name, "help_");
}

}  // namespace
}  // namespace mw
