/*
 * Checks the rules that cross-promotion data must meet before it is used: which picture names and
 * links are accepted, which link and price a channel gets, and how the two text formats are read.
 * The tests share no state and pass literal text straight to the functions, so no file or server
 * is involved. The readers take a source name only to label their messages, and the tests check
 * that label because it is how a bad entry is found.
 */
#include "crosspromo/CrossGames.h"

#include <gtest/gtest.h>

#include "platform/Log.h"

namespace mw {
namespace {

using namespace crosspromo;

// The length limit is 64 characters and an empty name fails. The rule is for a name without its
// extension: "owl.png" fails here, though the list reader tested below keeps it as a picture.
TEST(CrossGamesTest, PictureNamesArePlainWords) {
    struct Row {
        std::string name;
        bool safe;
    };
    // The name with a zero byte is built with an explicit length of 3; from the bare literal it
    // would end at "a" and be a good name.
    const Row rows[] = {{"owl_banner-2", true},
                        {std::string(64, 'a'), true},
                        {"", false},
                        {std::string(65, 'a'), false},
                        {"..", false},
                        {"../save", false},
                        {"/etc/passwd", false},
                        {"a\\b", false},
                        {std::string("a\0b", 3), false},
                        {"owl.png", false},
                        {"owl banner", false},
                        {"\xc3\xa9", false}};
    for (const auto& r : rows)
        EXPECT_EQ(IsSafePictureName(r.name), r.safe) << ::testing::PrintToString(r.name);
}

// Scheme and host are compared without regard to case, and port 443 may be spelled out. The host
// must equal a listed one: an allowed name at the start of a longer host does not count, nor does
// one before an "@", where it is only user information.
TEST(CrossGamesTest, OnlyHttpsLinksToAllowedHostsOpen) {
    const std::vector<std::string> hosts = {"harrowmere.example", "store.example"};
    struct Row {
        const char* url;
        bool allowed;
    };
    const Row rows[] = {{"https://harrowmere.example/games/owl", true},
                        {"HTTPS://Store.Example:443/app?id=1", true},
                        {"https://store.example", true},
                        {"http://harrowmere.example/", false},
                        {"javascript:alert(1)", false},
                        {"file:///home/ann/.local/share/moonwick/save.sav", false},
                        {"intent://scan/#Intent;scheme=zxing;end", false},
                        {"mailto:ann@harrowmere.example", false},
                        {"https://elsewhere.example/", false},
                        {"https://harrowmere.example.elsewhere.example/", false},
                        {"https://harrowmere.example@elsewhere.example/", false},
                        {"https://harrowmere.example/a b", false},
                        {"https://harrowmere.example\\@elsewhere.example/", false},
                        {"https:///harrowmere.example", false},
                        {"", false}};
    for (const auto& r : rows)
        EXPECT_EQ(IsAllowedLink(r.url, hosts), r.allowed) << r.url;
    // An empty host list allows nothing, rather than everything.
    EXPECT_FALSE(IsAllowedLink("https://harrowmere.example/", {}));
}

// A channel the game does not list falls back to DefaultLink and counts as free, yet HavePlatform
// still says false for it. Ask HavePlatform, not GetLink, whether the game is offered there.
TEST(CrossGamesTest, LinkAndPriceFollowTheBuildsChannel) {
    cross_game g;
    g.DefaultLink = "https://harrowmere.example/owl";
    g.Platforms = {{Publisher::Steam, "https://store.example/owl", false},
                   {Publisher::iOSFree, "https://apps.example/owl", true}};
    EXPECT_TRUE(g.HavePlatform(Publisher::Steam));
    EXPECT_FALSE(g.HavePlatform(Publisher::Harrowmere));
    EXPECT_EQ(g.GetLink(Publisher::Steam), "https://store.example/owl");
    EXPECT_FALSE(g.IsFree(Publisher::Steam));
    EXPECT_EQ(g.GetLink(Publisher::Harrowmere), g.DefaultLink);
    EXPECT_TRUE(g.IsFree(Publisher::Harrowmere));
    const cross_game own("Owl", "owl", true, 10, "https://harrowmere.example/");
    EXPECT_EQ(own.GetLink(Publisher::GoogleAndroidFree), "https://harrowmere.example/");
    EXPECT_TRUE(own.IsFree(Publisher::GoogleAndroidFree));
}

TEST(CrossGamesTest, MoreGamesKeepsOnlyLinesOfTwoFields) {
    LogCapture log;
    const std::string text =
        "owl.png;https://harrowmere.example/owl\r\n"
        "no separator\n"
        ";https://harrowmere.example/\n"
        "fox.png;\n"
        "a.png;b;c\n"
        "../save.png;https://harrowmere.example/\n"
        "fox;https://harrowmere.example/\n"
        "\n"
        "fox.png;https://harrowmere.example/fox";
    // The first link is kept without its carriage return, and the last line counts although no
    // newline ends it.
    const auto lines = ReadMoreGames(text, "moregames.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Picture, "owl.png");
    EXPECT_EQ(lines[0].Link, "https://harrowmere.example/owl");
    EXPECT_EQ(lines[1].Picture, "fox.png");
    // The second to seventh lines warn once each; the blank eighth is skipped silently.
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    EXPECT_TRUE(log.Contains("moregames.txt:2: not \"picture;link\""));
}

TEST(CrossGamesTest, CatalogueErrorsNameTheSourceAndLeaveTheOldOne) {
    cross_games games;
    games.Games.resize(1);
    std::string error;
    // The entry is a number where an object is expected. The error gives its index, counted from
    // 0.
    EXPECT_FALSE(ReadCatalogue("{\"Games\":[1]}", "games.txt", games, error));
    EXPECT_EQ(games.Games.size(), 1u);
    EXPECT_NE(error.find("games.txt: Games[0]"), std::string::npos) << error;
}

TEST(CrossGamesTest, LogPrefixIsShortAndPrintable) {
    const std::string text = std::string("\x1b[31m") + std::string(1000, 'x');
    const std::string shown = LogPrefix(text);
    // The 40 spare bytes leave room for the escaped control byte and the size note. The note gives
    // the full length: 5 bytes of colour code plus 1000 make 1005.
    EXPECT_LT(shown.size(), kLogPrefixBytes + 40);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    EXPECT_NE(shown.find("(1005 bytes)"), std::string::npos);
}

}  // namespace
}  // namespace mw
