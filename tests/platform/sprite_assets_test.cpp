// Every sprite of docs/sprites.md is an SVG the loader draws as intended: present, well formed, sized, plain.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The sprite list in the docs drives the tests: its names become one test each, and each picture
// found through them is read as text, parsed into a tree of elements, checked against drawing
// rules and then rasterised by SDL_image. CheckSvg is the centre: it parses first, then compares
// the size with the viewBox, gathers ids and walks the tree, returning problems as text and the
// size through SvgFacts. The checker is itself tested on small faulty SVGs, so a silent pass on
// shipped pictures means something. The list and the sprite folder are also compared with each
// other, and the application icon goes through the same checker.
const fs::path kSpriteAssetsRoot = MOONWICK_SOURCE_ASSETS;
const fs::path kSpriteFolder = kSpriteAssetsRoot / "sprites";
// The docs folder is a sibling of the assets folder. The assets path must come without a trailing
// slash, because parent_path() of "x/assets/" is "x/assets", not "x".
const fs::path kSpriteList = kSpriteAssetsRoot.parent_path() / "docs" / "sprites.md";

// A file that can't be opened gives an empty string, not an error. The callers notice it later:
// the list has no rows, or the SVG has no root element.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The first column of every table row, written as `name`.
std::vector<std::string> ListedSpriteNames() {
    std::vector<std::string> names;
    std::istringstream lines(ReadText(kSpriteList));
    std::string line;
    while (std::getline(lines, line)) {
        // The prefix is three characters long, so the name starts at index 3. In "| `gate` | ..."
        // the closing backtick is at 7 and substr(3, 4) gives "gate". Header and separator rows
        // lack the backtick and are passed over.
        if (line.rfind("| `", 0) != 0) continue;
        const size_t end = line.find('`', 3);
        if (end != std::string::npos) names.push_back(line.substr(3, end - 3));
    }
    return names;
}

// One node of the parsed tree. Attribute values are kept exactly as written between the quotes,
// with no entities decoded, and children stay in document order.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<Element> children;
};

// A small XML reader: elements, attributes, comments, declarations; text between tags is skipped.
// Enough for hand-written SVG, and strict about the mistakes a hand makes (unclosed or crossed tags).
class XmlReader {
  public:
    // Only a reference is kept, so the text must outlive the reader. A reader serves for one
    // Read(), since the position is never set back.
    explicit XmlReader(const std::string& text) : text_(text) {}

    // Expects one root element with nothing but space, comments and declarations around it. On
    // failure root may be partly filled and should not be used.
    bool Read(Element& root, std::string& error) {
        SkipMisc();
        if (!ReadElement(root)) {
            error = error_;
            return false;
        }
        SkipMisc();
        if (pos_ != text_.size()) {
            error = At("text after the root element");
            return false;
        }
        return true;
    }

  private:
    std::string At(const std::string& what) const {
        const size_t line = 1 + std::count(text_.begin(), text_.begin() + std::min(pos_, text_.size()), '\n');
        return "line " + std::to_string(line) + ": " + what;
    }
    // Returns false so that a caller can write "return Fail(...)". The nested ReadElement calls
    // pass that false up without calling Fail again, so the message of the innermost error
    // survives.
    bool Fail(const std::string& what) {
        error_ = At(what);
        return false;
    }
    bool StartsWith(const char* s) const {
        // compare() accepts a position equal to the text's size but throws beyond it, so pos_ must
        // never pass the end. A remainder shorter than s simply doesn't match.
        return text_.compare(pos_, std::char_traits<char>::length(s), s) == 0;
    }
    void SkipSpace() {
        // The cast is needed because isspace is undefined for negative values, which bytes of
        // UTF-8 text become where char is signed.
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }
    bool SkipUntil(const char* end) {
        const size_t at = text_.find(end, pos_);
        if (at == std::string::npos) return false;
        // Moves past the end marker itself. When the marker isn't found, the position stays put
        // and the caller decides what to do.
        pos_ = at + std::char_traits<char>::length(end);
        return true;
    }
    // Whitespace, comments and <?...?> / <!...> declarations.
    void SkipMisc() {
        // Loops because these can follow each other in any number, such as a declaration, a
        // newline and a comment. Comments are tested first: they also begin with "<!", and a ">"
        // inside one would otherwise end it early.
        for (;;) {
            SkipSpace();
            if (StartsWith("<!--")) {
                // Going to the end of the text stops the loop. Inside an element, the caller then
                // reports that element as never closed.
                if (!SkipUntil("-->")) pos_ = text_.size();
            } else if (StartsWith("<?") || (StartsWith("<!") && !StartsWith("<!["))) {
                if (!SkipUntil(">")) pos_ = text_.size();
            } else {
                return;
            }
        }
    }
    // Returns an empty string, without moving, when no name character is next; callers treat that
    // as an error. The colon is included, so prefixed names such as xlink:href stay whole.
    std::string ReadName() {
        const size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                       std::string_view("_-:.").find(text_[pos_]) != std::string_view::npos))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }
    // Recursive descent: reads one element from its "<" to just after its end. The first loop
    // takes attributes until "/>" or ">", the second takes children until the closing tag. A CDATA
    // section lands here too and fails as an element without a name, because "!" is no name
    // character.
    bool ReadElement(Element& element) {
        if (!StartsWith("<")) return Fail("expected an element");
        ++pos_;
        element.name = ReadName();
        if (element.name.empty()) return Fail("element without a name");
        for (;;) {
            SkipSpace();
            if (StartsWith("/>")) {
                pos_ += 2;
                return true;
            }
            if (StartsWith(">")) {
                ++pos_;
                break;
            }
            const std::string attribute = ReadName();
            if (attribute.empty()) return Fail("unreadable attribute in <" + element.name + ">");
            SkipSpace();
            if (!StartsWith("=")) return Fail("attribute " + attribute + " has no value");
            ++pos_;
            SkipSpace();
            if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
                return Fail("value of " + attribute + " is not quoted");
            }
            // The same quote character must end the value, so a double-quoted value may hold
            // single quotes, and ">" inside a value doesn't end the tag.
            const char quote = text_[pos_++];
            const size_t end = text_.find(quote, pos_);
            if (end == std::string::npos) return Fail("value of " + attribute + " never ends");
            // emplace() leaves an existing entry alone and returns false in its second member,
            // which is how a repeated attribute is found.
            if (!element.attributes.emplace(attribute, text_.substr(pos_, end - pos_)).second) {
                return Fail("attribute " + attribute + " given twice");
            }
            pos_ = end + 1;
        }
        for (;;) {
            SkipMisc();
            if (pos_ >= text_.size()) return Fail("<" + element.name + "> is never closed");
            if (StartsWith("</")) {
                pos_ += 2;
                const std::string closing = ReadName();
                SkipSpace();
                // For "<g><rect/></svg>" the reader is still inside g when it meets the closing
                // tag, so the names differ and the message is "</svg> closes <g>".
                if (closing != element.name || !StartsWith(">")) {
                    return Fail("</" + closing + "> closes <" + element.name + ">");
                }
                ++pos_;
                return true;
            }
            if (StartsWith("<")) {
                // The child is added first and filled in place. The reference from back() stays
                // valid, since the recursion grows only the child's own vector and this one grows
                // again only after the call returns.
                element.children.emplace_back();
                if (!ReadElement(element.children.back())) return false;
            } else {
                ++pos_;  // character data, which no sprite needs
            }
        }
    }

    const std::string& text_;
    size_t pos_ = 0;
    std::string error_;
};

// What the loader's SVG rasteriser draws well; anything else is dropped silently or drawn wrong.
const std::set<std::string> kAllowedElements = {
    "svg",     "g",        "defs", "path",           "rect",           "circle", "ellipse",
    "polygon", "polyline", "line", "linearGradient", "radialGradient", "stop",
};
// Refused on whichever element they appear. Attributes outside this set pass by name, though their
// values are still searched for references.
const std::set<std::string> kForbiddenAttributes = {"style",     "class",      "filter", "mask",
                                                    "clip-path", "xlink:href", "href"};

// Takes numbers separated by spaces or commas: "0,0 4 4" gives four. The result is true only if
// reading stopped at the end of the text, so a stray word makes it false. Empty text is true with
// no numbers, hence the caller's check of the count.
bool ParseNumbers(const std::string& text, std::vector<double>& out) {
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream in(spaced);
    double v = 0;
    while (in >> v)
        out.push_back(v);
    return in.eof();
}

// The whole text must be one number above zero: "4" passes, "4px" leaves "px" unread and fails.
// out is overwritten even on failure, so use it only after true.
bool ParsePositive(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && out > 0;
}

// The root's size as read by CheckSvg. A side stays 0 when it is missing or unreadable, and later
// checks rely on that.
struct SvgFacts {
    double width = 0, height = 0;
};

// Gathers ids from the whole tree before any reference is checked, so a shape may use a gradient
// defined further down.
void CollectIds(const Element& e, std::set<std::string>& ids) {
    if (auto it = e.attributes.find("id"); it != e.attributes.end()) ids.insert(it->second);
    for (const Element& c : e.children)
        CollectIds(c, ids);
}

// Adds to problems and carries on into the children even after a finding, so one run shows all
// that this walk finds.
void CheckElement(const Element& e, const std::set<std::string>& ids, std::vector<std::string>& problems) {
    if (!kAllowedElements.count(e.name)) problems.push_back("uses <" + e.name + ">");
    for (const auto& [attribute, value] : e.attributes) {
        if (kForbiddenAttributes.count(attribute)) problems.push_back("<" + e.name + "> has " + attribute);
        const size_t url = value.find("url(#");
        if (url != std::string::npos) {
            const size_t close = value.find(')', url);
            // For "url(#g)" the marker is at 0 and ")" at 6, so one character from index 5 is
            // taken: "g". Without a closing bracket the id is empty.
            const std::string id = value.substr(url + 5, close == std::string::npos ? 0 : close - url - 5);
            if (!ids.count(id)) problems.push_back(attribute + " refers to missing #" + id);
        }
    }
    // Gradients in bounding-box units take their coordinates only as percentages here: a plain
    // 0..1 fraction is read as absolute units and the whole shape gets the last stop's colour.
    if (e.name == "linearGradient" || e.name == "radialGradient") {
        // Without gradientUnits, SVG uses bounding-box units, so a missing attribute counts as not
        // user space. Then x1="0" is reported while x1="0%" passes.
        auto units = e.attributes.find("gradientUnits");
        const bool userSpace = units != e.attributes.end() && units->second == "userSpaceOnUse";
        for (const char* coordinate : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
            auto it = e.attributes.find(coordinate);
            if (!userSpace && it != e.attributes.end() && (it->second.empty() || it->second.back() != '%')) {
                problems.push_back("gradient " + std::string(coordinate) + "=\"" + it->second +
                                   "\" needs a percentage");
            }
        }
    }
    for (const Element& c : e.children)
        CheckElement(c, ids, problems);
}

// Problems of one SVG text, empty when the loader will draw it as written.
std::vector<std::string> CheckSvg(const std::string& text, SvgFacts& facts) {
    Element root;
    std::string error;
    // Text that can't be parsed, or a root other than svg, ends the check with that single
    // problem, since the later checks need the tree and its root. From there on the findings add
    // up.
    if (!XmlReader(text).Read(root, error)) return {"not well-formed XML: " + error};
    std::vector<std::string> problems;
    if (root.name != "svg") return {"root element is <" + root.name + ">, not <svg>"};
    std::vector<double> box;
    auto viewBox = root.attributes.find("viewBox");
    if (viewBox == root.attributes.end()) {
        problems.push_back("no viewBox");
    } else if (!ParseNumbers(viewBox->second, box) || box.size() != 4 || box[2] <= 0 || box[3] <= 0) {
        problems.push_back("viewBox \"" + viewBox->second + "\" is not four numbers with a positive size");
    }
    // Each side is parsed into a local value and copied to facts only when it is good, so a bad
    // side leaves its 0 and the size comparison below is skipped.
    for (const char* side : {"width", "height"}) {
        auto it = root.attributes.find(side);
        double value = 0;
        if (it == root.attributes.end() || !ParsePositive(it->second, value)) {
            problems.push_back(std::string("no plain positive ") + side);
        } else {
            (side[0] == 'w' ? facts.width : facts.height) = value;
        }
    }
    // One SVG unit is one world unit, so the size must equal the viewBox's.
    if (box.size() == 4 && facts.width > 0 && facts.height > 0 &&
        (box[2] != facts.width || box[3] != facts.height)) {
        problems.push_back("width/height differ from the viewBox size");
    }
    std::set<std::string> ids;
    CollectIds(root, ids);
    CheckElement(root, ids, problems);
    return problems;
}

// Puts each problem on its own indented line after a newline; no problems give an empty string,
// which a test compares against.
std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems)
        out += "\n  " + p;
    return out;
}

// ---- the checker itself catches the faults it is there for

struct BadSvgCase {
    const char* label;
    const char* svg;
    const char* expected;  // part of the reported problem
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a failing parameter
// in place of its raw bytes.
void PrintTo(const BadSvgCase& c, std::ostream* os) {
    *os << c.label;
}

// Each SVG has one fault in mind, but more problems may be reported beside the expected one. The
// raw strings carry the delimiter svg because a value like url(#g)" contains the two characters
// that would end a plain raw string.
const BadSvgCase kBadSvgs[] = {
    {"Unclosed", R"svg(<svg width="4" height="4" viewBox="0 0 4 4"><g><rect width="1" height="1"/></svg>)svg",
     "closes <g>"},
    {"UnquotedValue", R"svg(<svg width=4 height="4" viewBox="0 0 4 4"/>)svg", "not quoted"},
    {"NoViewBox", R"svg(<svg width="4" height="4"><rect width="1" height="1"/></svg>)svg", "no viewBox"},
    {"NoSize", R"svg(<svg viewBox="0 0 4 4"><rect width="1" height="1"/></svg>)svg",
     "no plain positive width"},
    {"SizeInOtherUnits", R"svg(<svg width="4px" height="4" viewBox="0 0 4 4"/>)svg",
     "no plain positive width"},
    {"SizeDiffersFromViewBox", R"svg(<svg width="8" height="8" viewBox="0 0 4 4"/>)svg",
     "differ from the viewBox"},
    {"Text", R"svg(<svg width="4" height="4" viewBox="0 0 4 4"><text>7</text></svg>)svg", "uses <text>"},
    {"Filter", R"svg(<svg width="4" height="4" viewBox="0 0 4 4"><filter id="f"/></svg>)svg",
     "uses <filter>"},
    {"StyleBlock", R"svg(<svg width="4" height="4" viewBox="0 0 4 4"><style>rect{}</style></svg>)svg",
     "uses <style>"},
    {"StyleAttribute", R"svg(<svg width="4" height="4" viewBox="0 0 4 4"><rect style="fill:red"/></svg>)svg",
     "has style"},
    {"ExternalImage", R"svg(<svg width="4" height="4" viewBox="0 0 4 4"><image href="a.png"/></svg>)svg",
     "uses <image>"},
    {"MissingGradient", R"svg(<svg width="4" height="4" viewBox="0 0 4 4"><rect fill="url(#g)"/></svg>)svg",
     "missing #g"},
    {"FractionGradient",
     R"svg(<svg width="4" height="4" viewBox="0 0 4 4"><defs><linearGradient id="g" x1="0" x2="1"/></defs>)svg"
     R"svg(<rect fill="url(#g)"/></svg>)svg",
     "needs a percentage"},
};

class BadSvgTest : public ::testing::TestWithParam<BadSvgCase> {};

TEST_P(BadSvgTest, IsReported) {
    SvgFacts facts;
    // The search runs over the joined text, so the expected part may stand in any of the problems,
    // whatever their order.
    const std::vector<std::string> problems = CheckSvg(GetParam().svg, facts);
    EXPECT_NE(Joined(problems).find(GetParam().expected), std::string::npos)
        << "expected \"" << GetParam().expected << "\" among:" << Joined(problems);
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
std::string BadSvgName(const ::testing::TestParamInfo<BadSvgCase>& param) {
    return param.param.label;
}

INSTANTIATE_TEST_SUITE_P(SpriteChecker, BadSvgTest, ::testing::ValuesIn(kBadSvgs), BadSvgName);

// Guards against a checker that is too strict: the declaration, the comment, plain user-space
// coordinates and a viewBox starting at 75 must all pass. Only the viewBox's width and height are
// compared with the size, not its origin.
TEST(SpriteCheckerTest, AcceptsPlainSvgWithUserSpaceGradient) {
    SvgFacts facts;
    const char* svg = R"svg(<?xml version="1.0"?>
        <svg xmlns="http://www.w3.org/2000/svg" width="75" height="40" viewBox="75 0 75 40">
          <!-- a comment -->
          <defs><linearGradient id="g" x1="0" y1="0" x2="225" y2="0" gradientUnits="userSpaceOnUse">
            <stop offset="0" stop-color="#fff"/></linearGradient></defs>
          <path d="M0,0 H10" fill="url(#g)"/>
        </svg>)svg";
    EXPECT_EQ(Joined(CheckSvg(svg, facts)), "");
    EXPECT_EQ(facts.width, 75);
    EXPECT_EQ(facts.height, 40);
}

// ---- the shipped sprites

TEST(SpriteListTest, NamesEveryPictureTheBoardRulesUseAndNoFileIsUnlisted) {
    const std::vector<std::string> listed = ListedSpriteNames();
    // An unreadable list would also leave the per-sprite tests without any cases, so this
    // assertion is what makes that visible.
    ASSERT_FALSE(listed.empty()) << "no sprite rows in " << kSpriteList;
    const std::set<std::string> names(listed.begin(), listed.end());
    EXPECT_EQ(names.size(), listed.size()) << "a sprite is listed twice in " << kSpriteList;

    // The border builder, the cells and the token kinds look these up by name.
    std::vector<std::string> required = {"tile1", "tab_grid", "rock_01",    "gate",
                                         "imp",   "key",      "lock",       "metal_01",
                                         "chain", "ice_01",   "bigrock_09", "onboard_powerup_01"};
    for (int i = 1; i <= 17; ++i)
        required.push_back("b" + std::to_string(i));
    for (int i = 1; i <= 6; ++i)
        required.push_back("token" + std::to_string(i));
    // Gives sixteen names, from bigrock_01_1 to bigrock_08_2. bigrock_09 is required above without
    // a state suffix.
    for (int i = 1; i <= 8; ++i) {
        for (int state = 1; state <= 2; ++state) {
            required.push_back("bigrock_0" + std::to_string(i) + "_" + std::to_string(state));
        }
    }
    for (const std::string& name : required)
        EXPECT_TRUE(names.count(name)) << name << " is not listed";

    // The opposite direction: a picture on disk must have a row. Only the folder itself is
    // searched, not its subfolders, and other file types are ignored.
    for (const auto& entry : fs::directory_iterator(kSpriteFolder)) {
        if (entry.path().extension() != ".svg") continue;
        EXPECT_TRUE(names.count(entry.path().stem().string()))
            << entry.path() << " is not in " << kSpriteList << " (misspelt, or a row is missing)";
    }
}

// The application icon follows the sprites' rules too, and is square for the desktops' icon sizes.
TEST(ApplicationIconTest, IsAPlainSquareSvg) {
    const fs::path file = kSpriteAssetsRoot / "icons/moonwick.svg";
    SvgFacts facts;
    const std::vector<std::string> problems = CheckSvg(ReadText(file), facts);
    EXPECT_TRUE(problems.empty()) << file << ":" << Joined(problems);
    // Needed beside the equality check, because two unread sides are both 0 and would count as
    // square.
    EXPECT_GT(facts.width, 0);
    EXPECT_EQ(facts.width, facts.height) << file;
}

class ShippedSpriteTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedSpriteTest, IsAPlainSvgTheLoaderDrawsAtItsSize) {
    const fs::path file = kSpriteFolder / (GetParam() + ".svg");
    ASSERT_TRUE(fs::exists(file)) << file << " is missing";
    SvgFacts facts;
    const std::vector<std::string> problems = CheckSvg(ReadText(file), facts);
    // Stops here on a problem, because the size comparison below needs facts that were read
    // properly.
    ASSERT_TRUE(problems.empty()) << file << ":" << Joined(problems);

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << file << ": " << SDL_GetError();
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha on either endianness, so
    // the alpha count below can read bytes directly. The conversion makes a new surface, so the
    // loaded one is freed at once, before an assertion can leave the test.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(surface, nullptr) << file << ": " << SDL_GetError();
    // Adding 0.5 before the cast rounds to the nearest whole pixel: 75 stays 75 and 37.5 expects
    // 38. These are EXPECTs, so the surface is still counted and freed after a mismatch.
    EXPECT_EQ(surface->w, static_cast<int>(facts.width + 0.5)) << file;
    EXPECT_EQ(surface->h, static_cast<int>(facts.height + 0.5)) << file;
    // A picture that rasterises to nothing usually means a shape the loader could not read.
    int drawn = 0;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which may be larger than four bytes times the width because
        // of padding.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            drawn += row[x * 4 + 3] > 0 ? 1 : 0;
    }
    EXPECT_GT(drawn, 0) << file << " draws no visible pixel";
    SDL_FreeSurface(surface);
}

// GoogleTest accepts only letters, digits and underscores here, so "a-b" becomes "a_b". Two
// sprites whose names differ only in such characters would clash.
std::string TestNameOf(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// The list is read while tests are being registered, before any of them runs, so a new row in the
// document gets its own test with no change here.
INSTANTIATE_TEST_SUITE_P(Sprites, ShippedSpriteTest, ::testing::ValuesIn(ListedSpriteNames()), TestNameOf);

}  // namespace
