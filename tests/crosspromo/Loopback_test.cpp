// The update against a real HTTPS server on 127.0.0.1, started here with a certificate made here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "CrossTestSupport.h"
#include "crosspromo/CrossGames.h"
#include "crosspromo/CrossUpdate.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/TempFolder.h"
#include "platform/net/HttpClient.h"

namespace mw {
namespace {

using testing_support::MakePng;
using testing_support::Snapshot;
using testing_support::TempFolder;

// One server for the suite: a folder per case under its root.
class LoopbackServer {
  public:
    // Makes a certificate, starts the Python server as a child process and learns its port from
    // the line it prints. On failure it returns false with the reason in `error`; a child already
    // started is then still ended by the destructor. It needs openssl and python3 on the path.
    bool Start(const std::string& folder, std::string& error) {
        root_ = folder + "/www";
        cert_ = folder + "/cert.pem";
        std::filesystem::create_directories(root_);
        // The certificate is self-signed, so the same file can be handed to the client as its CA
        // file. The subjectAltName entry carries the address because a client checks an IP address
        // against that field, and -nodes leaves the key without a passphrase, which nobody could
        // type here.
        const std::string make =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            folder + "/key.pem' -out '" + cert_ + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return Fail(error, "openssl could not make the certificate");
        int out[2];
        if (pipe(out) != 0) return Fail(error, "no pipe");
        const std::string script =
            std::string(MOONWICK_SOURCE_ASSETS) + "/../tests/crosspromo/loopback_server.py";
        // The paths are built before the fork, so the child has only system calls to make before
        // it becomes Python.
        const std::string key = folder + "/key.pem";
        pid_ = fork();
        if (pid_ == 0) {
            // Standard output becomes the pipe, which is how the port line reaches the parent;
            // standard error is dropped.
            dup2(out[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            close(out[0]);
            execlp("python3", "python3", script.c_str(), root_.c_str(), cert_.c_str(), key.c_str(), nullptr);
            // Reached only when execlp fails. _exit skips the exit handlers and the buffered
            // output the child inherited from the test process, which would otherwise run or be
            // written twice.
            _exit(127);
        }
        // The parent must give up its copy of the write end, or a server that dies early would
        // never show as end of file and the loop would sit out its timeout.
        close(out[1]);
        // The server prints its port once it listens; a bounded wait on the real pipe, long enough
        // for a Python start on a loaded machine.
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        // The line may arrive in pieces, so it is gathered until a newline. A timeout, an error or
        // end of file also ends the loop, and the prefix check below then reports what did arrive.
        while (line.find('\n') == std::string::npos && poll(&p, 1, 60000) > 0) {
            char buf[64];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        close(out[0]);
        if (line.rfind("PORT ", 0) != 0) return Fail(error, "the server did not start: \"" + line + "\"");
        // "PORT 43210\n" gives "43210\n", and stoi stops at the newline.
        port_ = std::stoi(line.substr(5));
        return true;
    }
    // Waiting after the signal reaps the child, so no zombie is left. Resetting pid_ makes a
    // second call do nothing, and the test for > 0 matters because kill with -1 would signal every
    // process the user may signal.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    ~LoopbackServer() { Stop(); }

    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }
    std::string File(const std::string& path) const { return root_ + "/" + path; }
    // Creates the folders in between, such as GoodCatalogue/iconsbanners. A failed ASSERT returns
    // only from Put, so the caller carries on with the test marked as failed.
    void Put(const std::string& path, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(File(path)).parent_path());
        ASSERT_TRUE(Files::Write(File(path), bytes));
    }
    const std::string& Cert() const { return cert_; }

  private:
    // Lets Start set the reason and return false in one statement.
    static bool Fail(std::string& error, std::string why) {
        error = std::move(why);
        return false;
    }
    std::string root_, cert_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// All the texts go through ToJson, so names with a zero byte or slashes reach the client as valid
// JSON and are judged as names, not as a parse error.
std::string Game(const std::string& icon, const std::string& banner, const std::string& link) {
    return R"({"Name":)" + ToJson("Game " + icon) + R"(,"AvatarImageName":)" + ToJson(icon) +
           R"(,"BannerImageName":)" + ToJson(banner) + R"(,"Platforms":[{"GamePlatform":8,"Link":)" +
           ToJson(link) + R"(,"Free":true}]})";
}
std::string GamesCatalogue(const std::vector<std::string>& games) {
    std::string text = R"({"Games":[)";
    for (std::size_t i = 0; i < games.size(); ++i)
        text += (i ? "," : "") + games[i];
    return text + "]}";
}

// One row of the table. `serve` is a plain function pointer, so its lambdas cannot capture; what
// they need comes in as arguments, with `dir` ending in a slash. The two defaulted members come
// last so that most rows can leave them out.
struct Case {
    const char* name;
    // Fills the case's server folder; `png` is a good picture.
    void (*serve)(const LoopbackServer& s, const std::string& dir, const std::string& png);
    int updated;         // CrossUpdated afterwards, having been 0
    const char* logged;  // a line that says what happened
    const char* kept;    // a picture that must be in the cache afterwards, or nullptr
    bool trustTestCa = true;
    // Only the slow server's case needs a short limit; the others get room for a loaded machine,
    // where a 3 s limit cut short an answer that was coming and logged "timed out" instead.
    int totalSeconds = 30;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const std::string kGameLink = "https://harrowmere.example/owl";

const Case kLoopbackCases[] = {
    {"GoodCatalogue",
     [](const LoopbackServer& s, const std::string& d, const std::string& png) {
         // fox has no banner, so three pictures make this update complete.
         s.Put(d + "games.txt",
               GamesCatalogue({Game("owl", "owl_banner", kGameLink), Game("fox", "", kGameLink)}));
         for (const char* n : {"owl", "owl_banner", "fox"})
             s.Put(d + "iconsbanners/" + n + ".png", png);
     },
     1, "CrossPromotion - Update Completed", "owl_banner"},
    {"HostileNames",
     [](const LoopbackServer& s, const std::string& d, const std::string& png) {
         // The explicit length 3 keeps the zero byte in the name. Only owl is acceptable among the
         // six names, and the refused ones do not keep the update from completing.
         s.Put(d + "games.txt", GamesCatalogue({Game("../../save", "/tmp/x", kGameLink),
                                                Game(std::string("a\0b", 3), "..", kGameLink),
                                                Game("owl", "../iconsbanners/owl", kGameLink)}));
         s.Put(d + "iconsbanners/owl.png", png);
         s.Put("save.sav.png", png);
     },
     1, "\"../../save\" is not letters", "owl"},
    {"ChunkedBodyOf300MB",
     [](const LoopbackServer& s, const std::string& d, const std::string&) {
         // The file holds just the number 300 << 20 = 314572800 as text, so no such body is ever
         // written to disk. The client is expected to stop at 262144 bytes.
         s.Put(d + "games.txt.chunked", std::to_string(300 << 20));
     },
     0, "larger than 262144 bytes", nullptr},
    {"EmptyBody",
     [](const LoopbackServer& s, const std::string& d, const std::string&) { s.Put(d + "games.txt", ""); }, 0,
     "Empty File Returned", nullptr},
    {"NotFound", [](const LoopbackServer&, const std::string&, const std::string&) {}, 0,
     "the server answered 404", nullptr},
    {"BadJson",
     [](const LoopbackServer& s, const std::string& d, const std::string&) {
         s.Put(d + "games.txt", "{\"Games\":[{");
     },
     0, "previous catalogue is kept", nullptr},
    {"PictureOf50MB",
     [](const LoopbackServer& s, const std::string& d, const std::string& png) {
         s.Put(d + "games.txt", GamesCatalogue({Game("owl", "huge", kGameLink)}));
         s.Put(d + "iconsbanners/owl.png", png);
         // 50 << 20 is 52428800 bytes, 25 times the limit of 2097152. The good icon stays in the
         // cache although the update counts as incomplete.
         s.Put(d + "iconsbanners/huge.png.sized", std::to_string(50 << 20));
     },
     0, "larger than 2097152 bytes", "owl"},
    {"TruncatedPicture",
     [](const LoopbackServer& s, const std::string& d, const std::string& png) {
         s.Put(d + "games.txt", GamesCatalogue({Game("owl", "cut", kGameLink)}));
         s.Put(d + "iconsbanners/owl.png", png);
         // The closing chunk of a PNG is 12 bytes, so dropping 20 also cuts into the chunk before
         // it. Signature and header stay whole, and the fault shows only in decoding.
         s.Put(d + "iconsbanners/cut.png", png.substr(0, png.size() - 20));
     },
     0, "does not decode", "owl"},
    {"HostileLinks",
     [](const LoopbackServer& s, const std::string& d, const std::string& png) {
         // The update itself succeeds with these links, since it only fetches pictures; the test
         // body checks afterwards which of them may be opened.
         s.Put(d + "games.txt",
               GamesCatalogue({Game("a", "", "javascript:alert(1)"), Game("b", "", "file:///etc/passwd"),
                               Game("c", "", "intent://x#Intent;end"),
                               Game("d", "", "http://harrowmere.example/"), Game("e", "", kGameLink)}));
         for (const char* n : {"a", "b", "c", "d", "e"})
             s.Put(d + "iconsbanners/" + n + ".png", png);
     },
     1, "CrossPromotion - Update Completed", "e"},
    {"OneByteASecond",
     [](const LoopbackServer& s, const std::string& d, const std::string&) {
         // This row spells out the trailing values: the test certificate is trusted and the whole
         // request gets 3 seconds.
         s.Put(d + "games.txt.slow", "");
     },
     0, "timed out", nullptr, true, 3},
    {"RedirectToPlainHttp",
     [](const LoopbackServer& s, const std::string& d, const std::string&) {
         // The file holds the address to redirect to. The redirect is refused for its protocol, so
         // nothing has to listen on that port.
         s.Put(d + "games.txt.redirect", "http://127.0.0.1:9/games.txt");
     },
     0, "Protocol \"http\" not supported", nullptr},
    {"UnknownCertificate",
     [](const LoopbackServer& s, const std::string& d, const std::string& png) {
         // The served files are good; the trailing `false` leaves out the CA file, and that alone
         // makes the update fail.
         s.Put(d + "games.txt", GamesCatalogue({Game("owl", "", kGameLink)}));
         s.Put(d + "iconsbanners/owl.png", png);
     },
     0, "certificate", nullptr, false},
};

class LoopbackTest : public ::testing::TestWithParam<Case> {
  protected:
    // The server and the picture are made once and shared by the cases, which stay apart because
    // each serves from a folder named after itself.
    static void SetUpTestSuite() {
        suiteFolder_ = new TempFolder();
        server_ = new LoopbackServer();
        // A failure is kept in startError_ and checked in SetUp, so each case fails with the
        // reason instead of running without a server.
        if (!server_->Start(suiteFolder_->Path(), startError_)) return;
        png_ = MakePng(suiteFolder_->Path(), 16, 16);
    }
    static void TearDownTestSuite() {
        // The server goes first because it serves files from the folder deleted next.
        delete server_;
        delete suiteFolder_;
    }
    void SetUp() override {
        ASSERT_TRUE(startError_.empty()) << startError_;
        ASSERT_TRUE(Files::Write(save / "save.sav", kSave));
    }

    static constexpr const char* kSave = R"({"Players":[{"Name":"Ann","Diamonds":40}]})";
    static inline TempFolder* suiteFolder_ = nullptr;
    static inline LoopbackServer* server_ = nullptr;
    static inline std::string startError_;
    static inline std::string png_;
    TempFolder save;
};

TEST_P(LoopbackTest, LeavesTheSaveAloneAndTheFramesGoing) {
    const Case& c = GetParam();
    const std::string dir = std::string(c.name) + "/";
    // The files must be in place before the update starts stepping, and the trailing slash in
    // `dir` makes it usable as the base address too.
    c.serve(*server_, dir, png_);
    net::HttpLimits limits;
    limits.connectSeconds = 5;
    // The slow server would hold a request this long; the frames must go on meanwhile.
    limits.totalSeconds = c.totalSeconds;
    // Without this the client has no reason to trust the self-signed certificate, and the
    // connection must fail.
    if (c.trustTestCa) limits.caFile = server_->Cert();
    auto http = net::HttpClient::Create(limits);
    Prefs prefs;
    prefs.SetInt("CrossUpdated", 0);
    LogCapture log;
    const auto before = Snapshot(save.Path());
    CrossUpdate update(*http, prefs, save.Path(), server_->Url(dir));

    // Frames of 1/60 s on the virtual clock; between them the loop waits on the sockets a little
    // (never inside a frame) so it does not spin. Bounded by the request limits above.
    int frames = 0;
    // A real-time limit as well, so an update that never ends fails the test instead of hanging
    // the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!update.Finished() && std::chrono::steady_clock::now() < deadline) {
        update.Step(1.f / 60.f);
        ++frames;
        http->WaitForActivity(10);
    }
    ASSERT_TRUE(update.Finished()) << "still going after " << frames << " frames";

    auto after = Snapshot(save.Path());
    std::erase_if(after, [](const auto& e) { return e.first.rfind("crosspromotion/", 0) == 0; });
    EXPECT_EQ(after, before) << "something outside crosspromotion/ changed";
    // Takes a new snapshot because the cache was removed from `after`. Comparing the bytes catches
    // a cut or oversized picture that was stored under an acceptable name.
    for (const auto& [path, bytes] : Snapshot(save.Path())) {
        if (path.rfind("crosspromotion/iconsbanners/", 0) == 0) {
            EXPECT_EQ(bytes, png_) << path << " kept but not the picture";
        }
    }
    EXPECT_EQ(prefs.GetInt("CrossUpdated"), c.updated);
    EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Lines());
    if (c.kept) {
        EXPECT_TRUE(Files::Exists(CrossUpdate::PictureFolder(save.Path()) + "/" + c.kept + ".png"));
    }
    // Three seconds of a server that sends a byte a second: a frame that waited for it would leave
    // a handful of frames, one that never waits leaves one per socket wait (after the first second).
    if (std::string(c.name) == "OneByteASecond") {
        // The 60 is the first virtual second, in which nothing is requested; the 100 is the least
        // number of frames expected while the slow answer is pending.
        EXPECT_GE(frames, 60 + 100);
    }
    if (std::string(c.name) == "HostileLinks") {
        // Reads the catalogue back from the cache. The link of game d has the right host but is
        // plain http, so exactly one link, that of e, may pass.
        cross_games games;
        std::string error;
        ASSERT_TRUE(crosspromo::ReadCatalogue(*Files::Read(CrossUpdate::Folder(save.Path()) + "/games.txt"),
                                              "games.txt", games, error));
        std::vector<std::string> openable;
        for (const auto& g : games.Games) {
            const std::string link = g.GetLink(Publisher::Harrowmere);
            if (crosspromo::IsAllowedLink(link, {"harrowmere.example"})) openable.push_back(link);
        }
        EXPECT_EQ(openable, std::vector<std::string>{kGameLink});
    }
}

INSTANTIATE_TEST_SUITE_P(Server, LoopbackTest, ::testing::ValuesIn(kLoopbackCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The cap on requests at once holds against a server that never finishes.
TEST(LoopbackClientTest, RunsNoMoreThanTheSetNumberAtOnce) {
    TempFolder folder;
    LoopbackServer server;
    std::string error;
    ASSERT_TRUE(server.Start(folder.Path(), error)) << error;
    // An empty file is enough: the suffix is not part of the address requested below.
    server.Put("slow.slow", "");
    net::HttpLimits limits;
    limits.caFile = server.Cert();
    limits.maxConcurrent = 2;
    auto http = net::HttpClient::Create(limits);
    std::vector<net::RequestId> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(http->Get(server.Url("slow")));
    // A sixth request that is refused for its scheme. It takes up neither a running nor a queued
    // place, as the counts 2 + 3 = 5 below show.
    const net::RequestId plain = http->Get("http://127.0.0.1:9/slow");
    for (int frame = 0; frame < 20; ++frame) {
        http->Poll();
        http->WaitForActivity(10);
        ASSERT_LE(http->Running(), 2);
    }
    EXPECT_EQ(http->Running(), 2);
    EXPECT_EQ(http->Queued(), 3);
    const auto refused = http->Take(plain);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->ok);
    EXPECT_NE(refused->error.find("only https://"), std::string::npos);
    // One of the five is given up, and after the next poll two run and two wait, so the freed
    // place has been filled.
    http->Cancel(ids[0]);
    http->Poll();
    EXPECT_EQ(http->Running(), 2);
    EXPECT_EQ(http->Queued(), 2);
}

}  // namespace
}  // namespace mw
