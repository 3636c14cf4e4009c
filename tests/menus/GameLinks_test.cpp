// The pages the game may open, the store pages by channel, and the system version read for them.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "app/GameLinks.h"

namespace mw {
namespace {

// Checks link handling against a made-up configuration: which addresses may open, which rating and
// more-games pages a publisher gets, and how a major version is read from a system description.
// The link cases use this configuration as it is, while the store cases add iOS settings to their
// own copy. An empty string carries meaning on both sides: as a refusal it means the address may
// open, as a page address it means there is none. Version parsing uses no configuration.
GameConfig Configured() {
    GameConfig c;
    c.PrivacyUrl = "https://harrowmere.example/privacy";
    c.SocialUrl = "http://harrowmere.example/news";  // named, but not https
    // The {0} is filled with the bundle identifier below, giving
    // details?id=com.harrowmere.moonwick, which both the link cases and the Google Play store case
    // expect.
    c.GooglePlayPageUrl = "https://play.example/details?id={0}";
    c.DefaultBundleIdentifier = "com.harrowmere.moonwick";
    c.MakerUrl = "https://harrowmere.example/games";
    return c;
}

struct LinkCase {
    const char* name;
    std::string url;
    bool allowed;
};
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class Links : public testing::TestWithParam<LinkCase> {};

TEST_P(Links, OnlyHttpsPagesOfTheConfigurationMayOpen) {
    // The refusal is a text, printed when the expectation fails, so a wrongly refused address
    // shows its reason.
    const std::string refusal = LinkRefusal(Configured(), GetParam().url);
    EXPECT_EQ(refusal.empty(), GetParam().allowed) << refusal;
}

// Being configured and being https are each insufficient alone: the plain http news page and the
// unlisted https site are both refused. The match is exact, so one trailing space is enough for
// refusal, and a store pattern is accepted only once its {0} is filled.
INSTANTIATE_TEST_SUITE_P(
    Cases, Links,
    testing::Values(LinkCase{"ConfiguredPage", "https://harrowmere.example/privacy", true},
                    LinkCase{"FilledStorePage", "https://play.example/details?id=com.harrowmere.moonwick",
                             true},
                    LinkCase{"UnfilledPattern", "https://play.example/details?id={0}", false},
                    LinkCase{"ConfiguredButPlainHttp", "http://harrowmere.example/news", false},
                    LinkCase{"HttpsButNotConfigured", "https://elsewhere.example/", false},
                    LinkCase{"ConfiguredWithATrailingSpace", "https://harrowmere.example/games ", false},
                    LinkCase{"LocalFile", "file:///etc/passwd", false},
                    LinkCase{"Mail", "mailto:someone@harrowmere.example", false},
                    LinkCase{"SchemeOnly", "https://", false}, LinkCase{"Empty", "", false}),
    [](const auto& p) { return std::string(p.param.name); });

// Unset addresses must be left out of the list rather than added as empty entries, and with
// nothing configured even a well-formed https page is refused.
TEST(Links, AnEmptySettingIsNoPageAtAll) {
    GameConfig c;  // every address empty
    EXPECT_TRUE(ConfiguredLinks(c).empty());
    EXPECT_FALSE(LinkRefusal(c, "https://harrowmere.example/privacy").empty());
}

struct LinkVersionCase {
    const char* name;
    const char* description;
    // A description without a number is expected to give -1.
    float major;
};
void PrintTo(const LinkVersionCase& c, std::ostream* os) {
    *os << c.name;
}

class OsVersion : public testing::TestWithParam<LinkVersionCase> {};

// Everything from the first dot on is dropped, so "10.0.2" gives 10. Whole numbers this small are
// exact in a float, so plain equality is enough.
TEST_P(OsVersion, IsTheWholeNumberBeforeTheFirstDot) {
    EXPECT_EQ(ParseOsMajorVersion(GetParam().description), GetParam().major);
}

// Words before the number are skipped: "iPhone OS 12.4" gives 12, while "Linux" has no digits and
// gives -1.
INSTANTIATE_TEST_SUITE_P(Cases, OsVersion,
                         testing::Values(LinkVersionCase{"NineThree", "9.3", 9.f},
                                         LinkVersionCase{"TenPointRelease", "10.0.2", 10.f},
                                         LinkVersionCase{"BareNumber", "17", 17.f},
                                         LinkVersionCase{"WithSystemName", "iPhone OS 12.4", 12.f},
                                         LinkVersionCase{"Empty", "", -1.f},
                                         LinkVersionCase{"NotANumber", "x", -1.f},
                                         LinkVersionCase{"DesktopName", "Linux", -1.f}),
                         [](const auto& p) { return std::string(p.param.name); });

struct LinkStoreCase {
    const char* name;
    Publisher publisher;
    // The cases outside iOS pass -1, the same value the parser gives when it finds no version.
    float iosVersion;
    std::string rate;
    std::string more;
};
void PrintTo(const LinkStoreCase& c, std::ostream* os) {
    *os << c.name;
}

class StorePages : public testing::TestWithParam<LinkStoreCase> {};

TEST_P(StorePages, FollowTheChannel) {
    GameConfig c = Configured();
    c.Publisher = GetParam().publisher;
    // The two ids differ so that the expected address shows which one was used: 111 for the free
    // publisher, 222 for the full one.
    c.iOSAppIDFree = "111";
    c.iOSAppIDFull = "222";
    c.iOSProductPageUrl = "https://apps.example/app/id{0}";
    c.iOSReviewPageUrl = "https://apps.example/review?id={0}";
    c.iOSArtistUrl = "https://apps.example/artist/harrowmere";
    EXPECT_EQ(RatePageUrl(c, GetParam().iosVersion), GetParam().rate);
    EXPECT_EQ(MoreGamesUrl(c), GetParam().more);
}

// Version 10 expects the product page, app/id111, and version 6 the review page, review?id=222.
// Both iOS publishers share the artist page. Google Play has a rating page but no more-games page,
// and the maker's own channel has the reverse.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorePages,
    testing::Values(
        LinkStoreCase{"iOSFreeProductPage", Publisher::iOSFree, 10.f, "https://apps.example/app/id111",
                      "https://apps.example/artist/harrowmere"},
        LinkStoreCase{"iOSFullBeforeSeven", Publisher::iOSFull, 6.f, "https://apps.example/review?id=222",
                      "https://apps.example/artist/harrowmere"},
        LinkStoreCase{"GooglePlay", Publisher::GoogleAndroidFull, -1.f,
                      "https://play.example/details?id=com.harrowmere.moonwick", ""},
        LinkStoreCase{"MakersOwnSite", Publisher::Harrowmere, -1.f, "", "https://harrowmere.example/games"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mw
