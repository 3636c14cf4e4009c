// The whole game headless.
#include "headless/HeadlessGamePlay.h"

#include <ostream>
#include <vector>

#include "app/GameScenes.h"
#include "board/BoardSaveLoad.h"
#include "headless/HeadlessBot.h"
#include "headless/HeadlessLevelPlay.h"
#include "headless/InputTape.h"
#include "headless/Script.h"
#include "headless/ScriptPlayer.h"
#include "level/LevelHelp.h"
#include "platform/Files.h"
#include "platform/Platform.h"

namespace mw {

namespace {

// Runs the game's scenes headless, with the frames driven by a replayed tape, a script or a plain
// count, in that order of preference. Script and tape are read and checked before the platform is
// built, so bad input ends the run before a scene is loaded. The chosen scene is then built and a
// ScriptPlayer steps it. A status other than kLevelPlayOk skips the steps that follow, so a
// screenshot or a recorded tape comes only from a run that went well.
constexpr int kDefaultFrames = 600;

}  // namespace

int RunGamePlay(const GamePlayOptions& o, std::ostream& out, std::ostream& err) {
    std::vector<ScriptLine> script;
    if (!o.scriptFile.empty())
        if (const int status = ReadScript(o.scriptFile, script, err); status != kLevelPlayOk) return status;
    std::optional<InputTape> replay;
    if (!o.replayFile.empty()) {
        std::string why;
        // Either step can fail, and both leave their reason in the same `why`; the tape is parsed
        // only if the file was read.
        std::optional<std::string> text = Files::Read(o.replayFile, &why, InputTape::kMaxFileBytes);
        if (text) replay = InputTape::Read(*text, &why);
        if (!replay) {
            err << "moonwick: tape " << o.replayFile << " cannot be replayed: " << why << "\n";
            return kLevelPlayScriptError;
        }
        if (replay->scene.empty()) {
            err << "moonwick: tape " << o.replayFile << " is a level play's: replay it with --level-file\n";
            return kLevelPlayScriptError;
        }
        if (replay->framesPerSecond != 60) {
            err << "moonwick: tape " << o.replayFile << " was recorded at " << replay->framesPerSecond
                << " frames a second; whole-game tapes are played at 60\n";
            return kLevelPlayScriptError;
        }
    }

    // A tape recorded without the helps replays without them (one recorded with them leaves the choice
    // to the command line, as tapes written before this was kept do).
    if (replay && !replay->helps) LevelHelp::Enabled = false;
    PlatformSettings settings;
    settings.headless = true;
    // The tape's seed wins over the command line's, and without either the seed is 0. It is set in
    // every case, which the dereference for tape.seed below relies on.
    settings.seed = replay   ? std::optional<uint64_t>(replay->seed)
                    : o.seed ? o.seed
                             : std::optional<uint64_t>(0);
    settings.saveDir = o.saveDir;
    settings.assetsDir = o.assetsDir;
    Platform platform(settings);
    Engine& engine = platform.GetEngine();
    // The screen is the screenshot's: a scene fitted to its shape lays out for it from the start.
    engine.SetScreenSize(o.windowWidth, o.windowHeight);
    RegisterGameScenes(engine);
    const std::string first = replay ? replay->scene : o.scene.empty() ? std::string(kStartScene) : o.scene;
    if (!engine.Scenes().Has(first)) {
        err << "moonwick: no scene named '" << first << "'\n";
        return kLevelPlayScriptError;
    }
    // The first scene is built before the first frame, as a level play's board is.
    engine.Scenes().Load(first);
    engine.Scenes().ApplyPending();

    InputTape tape;
    tape.seed = *settings.seed;
    tape.scene = first;
    // Read after a replayed tape may have switched the helps off, so recording during a replay
    // keeps the setting the run really had.
    tape.helps = LevelHelp::Enabled;
    int status = kLevelPlayOk;
    std::string why;
    {
        // The enclosing block ends the player's life before the board is cleared and the tape is
        // written out.
        ScriptPlayer player(platform, o.recordFile.empty() ? nullptr : &tape, o.scriptFile, out, err,
                            o.windowWidth, o.windowHeight);
        if (replay) {
            size_t next = 0, dump = 0;
            // The frame of the last dump is where the replay stops. With dumps at 120 and 300, the
            // sounds are cleared at frame 120 and the final dump is taken at 300.
            const int64_t end = replay->dumps.back();
            std::string last;
            while (player.Frame() <= end) {
                // Events are matched by equal frame, so they must stand in frame order: one whose
                // frame has already passed would hold back all those after it.
                while (next < replay->events.size() && replay->events[next].frame == player.Frame())
                    TapeInput::Feed(engine.GetInput(), replay->events[next++]);
                // Leaving after the events but before the clearing below feeds the last frame's
                // input and keeps the sounds gathered since the previous dump.
                if (player.Frame() == end) break;
                // Earlier dumps only mark where the recorded run emptied its list of sounds.
                while (dump < replay->dumps.size() && replay->dumps[dump] == player.Frame()) {
                    player.ClearSounds();
                    ++dump;
                }
                player.Step(1);
            }
            last = player.Dump();
            out << last << "\n";
            if (last != replay->finalDump) {
                err << "moonwick: tape " << o.replayFile << " ends elsewhere than it was recorded\n";
                status = kReplayMismatch;
            }
        } else if (!o.scriptFile.empty()) {
            status = player.Run(script);
        } else {
            // A negative count means none was given; 0 is passed on as it is.
            player.Step(o.frames < 0 ? kDefaultFrames : o.frames);
        }
        if (status == kLevelPlayOk && !o.screenshot.empty() && !player.Screenshot(o.screenshot, &why)) {
            err << "moonwick: screenshot " << why << "\n";
            status = kLevelPlayRecordError;
        }
        // A replay takes its end from the last dump, so a tape that has none yet gets the closing
        // state as its only one.
        if (!o.recordFile.empty() && tape.dumps.empty()) {
            tape.finalDump = player.Dump();
            tape.dumps.push_back(player.Frame());
        }
    }
    // The platform is still alive here; it goes only when the function returns.
    BoardSaveLoad::ClearCurrentBoard();
    if (status != kLevelPlayOk) return status;
    if (!o.recordFile.empty() && !Files::WriteAtomic(o.recordFile, tape.Write(), &why)) {
        err << "moonwick: record file " << o.recordFile << " cannot be written: " << why << "\n";
        return kLevelPlayRecordError;
    }
    return kLevelPlayOk;
}

}  // namespace mw
