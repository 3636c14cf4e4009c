// Headless play of one level file driven by a script, printing JSON dumps of the board.
#include "headless/HeadlessLevelPlay.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/BoardSaveLoad.h"
#include "board/BoardTab.h"
#include "board/LevelScene.h"
#include "headless/HeadlessLevel.h"
#include "headless/InputTape.h"
#include "headless/Script.h"
#include "headless/ScriptPlayer.h"
#include "level/LevelHelp.h"
#include "level/LevelObjective.h"
#include "level/LevelObjectives.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "tokens/Pictures.h"
#include "tokens/Token.h"

namespace mw {

namespace {}  // namespace

// Plays one level from a script on a headless platform and describes a board as a single line of
// JSON. RunLevelPlay takes the script, the platform, the level and the player in that order, and
// each stage that fails ends the run with its own exit status. The board is cleared while the
// platform is still alive, and the input tape is written last, after a play that ended well.
// BoardDump only reads: the cells and statistics come from the board it is given, the goal list
// from the global LevelObjectives panel.
std::string BoardDump(const Board& b, double time, const std::vector<std::string>& sounds) {
    nlohmann::ordered_json d;
    // Rounded to milliseconds, so 1.23456 is printed as 1.235 and tiny floating point differences
    // do not show in a dump.
    d["time"] = std::round(time * 1000.0) / 1000.0;
    d["status"] = BoardStatusName(b.Status);
    d["score"] = b.Statistics.Score;
    d["movements"] = b.Statistics.Movements;
    d["matchs"] = b.Statistics.Matchs;
    d["bomb"] = b.Statistics.Bomb;
    d["multiplier"] = b.Statistics.BonusMultiplier;
    d["play_coins"] = b.Statistics.Coins;
    d["timePlaying"] = std::round(b.Statistics.TimePlaying * 1000.0) / 1000.0;
    d["sounds"] = sounds;
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (int c = 0; c < b.Tabs.Colunas(); ++c) {
        for (int r = 0; r < b.Tabs.Linhas(); ++r) {
            const BoardTab* t = b.Tabs(c, r);
            // Missing and invisible cells are left out, so a reader must go by "c" and "r" and not
            // by the position in the array.
            if (!t || !t->Visible()) continue;
            nlohmann::ordered_json cell = {{"c", c}, {"r", r}};
            // A visible cell without a token still gets an entry, just without kind, sprite and
            // trap.
            if (const Token* k = t->Token()) {
                cell["kind"] = TipoTokenName(k->Info.TipoToken);
                cell["sprite"] =
                    k->Info.TipoToken == TipoToken::LevelItem ? PictureName(k->ItemSprite) : k->tokenname;
                cell["trap"] = TabObstacleName(k->PresoPattern());
            }
            if (t->Spawn) cell["spawn"] = true;
            cell["gold"] = t->GoldTile;
            cell["locked"] = t->Locked.get();
            cells.push_back(cell);
        }
    }
    d["cells"] = cells;
    nlohmann::ordered_json goals = nlohmann::ordered_json::array();
    // Without a panel the goals stay an empty array, and the key is still written.
    if (const LevelObjectives* panel = LevelObjectives::instance) {
        for (const LevelObjective* e : panel->Objectives) {
            if (!e) continue;
            int qtde = 0, done = 0;
            // The counts come from Objective when both links are set, while the name below prefers
            // ObjectiveItem; with neither the counts stay 0.
            if (e->Objective) {
                qtde = e->Objective->Qtde;
                done = e->Objective->QtdeCompleted;
            } else if (e->ObjectiveItem) {
                qtde = e->ObjectiveItem->Qtde;
                done = e->ObjectiveItem->QtdeCompleted;
            }
            goals.push_back({{"name", e->ObjectiveItem ? e->ObjectiveItem->Item : e->Name},
                             {"qtde", qtde},
                             {"done", done}});
        }
    }
    d["objectives"] = goals;
    d["completed"] = b.Objectives.Completed() && b.LevelItems.Completed();
    // An indent of -1 keeps the dump on one line, and the replace handler swaps invalid UTF-8 for
    // a replacement character where the default would throw.
    return d.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Both the platform and the board live inside this call; the player works on them by reference and
// is gone before either is taken down.
int RunLevelPlay(const LevelPlayOptions& o, std::ostream& out, std::ostream& err) {
    // The script is read whole first so a broken line is reported before anything is played.
    std::vector<ScriptLine> script;
    if (!o.scriptFile.empty()) {
        if (const int status = ReadScript(o.scriptFile, script, err); status != kLevelPlayOk) return status;
    } else if (o.frames > 0) {
        // --frames without a script: the board plays on undisturbed, as a script of one wait would.
        ScriptLine wait;
        wait.kind = ScriptLine::Wait;
        // Script waits are in seconds of a clock running at 60 frames a second, so 90 frames
        // become a wait of 1.5.
        wait.seconds = o.frames / 60.0;
        script.push_back(wait);
    }

    PlatformSettings settings;
    settings.headless = true;
    // A play without a seed gets 0 and not an empty optional, so it is repeatable and the tape can
    // read the value below.
    settings.seed = o.seed ? o.seed : std::optional<uint64_t>(0);
    settings.saveDir = o.saveDir;
    settings.assetsDir = o.assetsDir;
    Platform platform(settings);
    Engine& engine = platform.GetEngine();
    // The screen is the screenshot's: a scene fitted to its shape lays out for it from the start.
    engine.SetScreenSize(o.windowWidth, o.windowHeight);
    InputTape tape;
    tape.seed = *settings.seed;
    tape.helps = LevelHelp::Enabled;

    std::string why;
    std::optional<std::string> text = Files::Read(o.levelFile, &why, BoardSaveLoad::kMaxFileBytes);
    if (!text) {
        err << "moonwick: level file " << o.levelFile << " cannot be used: " << why << "\n";
        return kLevelPlayBadLevel;
    }
    Board* board = BuildHeadlessLevel(engine, *text, o.levelFile, &why);
    if (!board) {
        err << "moonwick: level file " << o.levelFile << " cannot be used: " << why << "\n";
        return kLevelPlayBadLevel;
    }

    int status = kLevelPlayOk;
    {
        // The player gets the tape only when a record was asked for; a null tape means nothing is
        // noted.
        ScriptPlayer player(platform, o.recordFile.empty() ? nullptr : &tape, o.scriptFile, out, err,
                            o.windowWidth, o.windowHeight);
        status = player.Run(script);
        // The picture is taken while the player and the board still exist. If it fails, the status
        // changes and the tape is not written either.
        if (status == kLevelPlayOk && !o.screenshot.empty()) {
            if (!player.Screenshot(o.screenshot, &why)) {
                err << "moonwick: screenshot " << why << "\n";
                status = kLevelPlayRecordError;
            }
        }
        // InputTape::Read refuses a tape without a dump, since the last dump marks the end of the
        // play; the final frame stands in when the script dumped nothing.
        if (!o.recordFile.empty() && tape.dumps.empty()) tape.dumps.push_back(player.Frame());
    }
    // Cells and tokens go back to the pool before the engine is torn down.
    BoardSaveLoad::ClearCurrentBoard();
    if (status != kLevelPlayOk) return status;
    if (!o.recordFile.empty()) {
        std::string failed;
        if (!Files::WriteAtomic(o.recordFile, tape.Write(), &failed)) {
            err << "moonwick: record file " << o.recordFile << " cannot be written: " << failed << "\n";
            return kLevelPlayRecordError;
        }
    }
    return kLevelPlayOk;
}

}  // namespace mw
