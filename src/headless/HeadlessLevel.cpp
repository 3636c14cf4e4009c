// One level running headless on its own platform, and the save folders and level lists of headless runs.
#include "headless/HeadlessLevel.h"

#include <ostream>

#include "app/GameScenes.h"
#include "app/Main.h"
#include "board/Board.h"
#include "board/BoardSaveLoad.h"
#include "board/LevelScene.h"
#include "headless/HeadlessBot.h"
#include "level/LevelHelp.h"
#include "level/LevelScreen.h"
#include "platform/Files.h"

namespace mw {

namespace {

// Runs one level on a platform of its own, a frame at a time, and helps headless runs read levels,
// list them and empty their save folders. HeadlessLevel is built first, then Build sets up the
// scenes and the board, and after that Step, Tap and PressKey move time on. Taps and keys go
// through input_, which is handed the tape, and each Step ends by draining the names of the sounds
// played.
PlatformSettings Settings(uint64_t seed, const std::string& saveDir, const std::string& assetsDir) {
    PlatformSettings s;
    s.headless = true;
    s.seed = seed;
    s.saveDir = saveDir;
    s.assetsDir = assetsDir;
    return s;
}

}  // namespace

// fps must be above zero, as the frame length is its inverse: 60 gives about 0.0167 s. The tape
// may be null; otherwise its seed, rate and helps are filled in here, so LevelHelp::Enabled must
// be settled before.
HeadlessLevel::HeadlessLevel(uint64_t seed, int fps, const std::string& saveDir, const std::string& assetsDir,
                             InputTape* tape, bool keepSounds)
    : platform_(Settings(seed, saveDir, assetsDir)),
      tape_(tape),
      frameSeconds_(1.0 / fps),
      keepSounds_(keepSounds),
      input_(platform_.GetEngine().GetInput(), tape, frame_) {
    if (tape_) {
        tape_->seed = seed;
        tape_->framesPerSecond = fps;
        tape_->helps = LevelHelp::Enabled;
    }
}

// The body runs before the members are destroyed, so the board is cleared while platform_ still
// exists.
HeadlessLevel::~HeadlessLevel() {
    BoardSaveLoad::ClearCurrentBoard();
}

Board* BuildHeadlessLevel(Engine& engine, const std::string& text, const std::string& file,
                          std::string* why) {
    // The whole game is there around the level, so its buttons lead on as they do in play.
    GameScenesOptions scenes;
    scenes.levelFile = file;
    RegisterGameScenes(engine, scenes);
    LevelSource source;
    source.text = text.empty() ? std::string(" ") : text;  // an empty file is refused by the reader
    source.file = file;
    Board* board = nullptr;
    // The lambda hands the board out through the captured local. If the level cannot be built it
    // stays null, no level screen is made, and the caller gets null with `why`.
    engine.Scenes().BuildNow("level", [&](Engine& e) {
        Main::Create(e);
        board = BuildLevelScene(e, source, why);
        if (board) BuildLevelScreen(e, *board);
    });
    return board;
}

// Draining at once takes the sounds of the building itself before the first frame, even when the
// build failed.
Board* HeadlessLevel::Build(const std::string& text, const std::string& name, std::string* why) {
    Board* b = BuildHeadlessLevel(platform_.GetEngine(), text, name, why);
    Drain();
    return b;
}

// The counter moves after the platform has stepped, so input given between two steps falls under
// the number of the frame about to run.
void HeadlessLevel::Step() {
    platform_.Step(frameSeconds_);
    ++frame_;
    Drain();
}

// A tap lasts two frames, one with the button down and one after its release, both at the point
// worked out before the press. Without a board no frame passes at all, so a caller cannot count on
// Tap to move time on.
void HeadlessLevel::Tap(int c, int r) {
    Board* b = Board::board;
    if (!b) return;
    const Vec2 p = b->CellScreenCentre(c, r);
    input_.MouseMove(p);
    input_.MouseDown(0, p);
    Step();
    input_.MouseUp(0, p);
    Step();
}

void HeadlessLevel::PressKey(Key key) {
    input_.KeyDown(key);
    Step();
    input_.KeyUp(key);
    Step();
}

// The names are taken from the audio even when they are not kept, so they do not pile up there.
void HeadlessLevel::Drain() {
    for (std::string& s : platform_.GetAudio().TakePlayedNames())
        if (keepSounds_) sounds_.push_back(std::move(s));
}

// A level still waiting to finish already counts as won.
bool LevelWon(const Board& b) {
    return b.Status == BoardStatus::bsCompletedWaitFinish || b.Status == BoardStatus::bsCompleted;
}

// On nullopt the reason is already on `err`, so the caller need not print it again.
std::optional<std::string> ReadLevel(const std::string& file, std::ostream& err) {
    std::string why;
    std::optional<std::string> text = Files::Read(file, &why, BoardSaveLoad::kMaxFileBytes);
    if (!text) err << "moonwick: level file " << file << " cannot be used: " << why << "\n";
    return text;
}

// Goes depth first, because a folder has to be empty before it can be removed. Failures are not
// reported.
void RemoveTree(const std::string& path) {
    if (Files::IsFolder(path)) {
        if (auto names = Files::List(path))
            for (const std::string& n : *names)
                RemoveTree(Files::Join(path, n));
    }
    Files::Remove(path);
}

// Whatever an earlier run left under this name is lost, while the rest of `base` stays. Base
// "saves" and name "bot-play" empty only "saves/bot-play".
std::string FreshSaveFolder(const std::string& base, const char* name) {
    const std::string folder = Files::Join(base.empty() ? Files::DefaultSaveFolder() : base, name);
    RemoveTree(folder);
    Files::CreateFolder(folder);
    return folder;
}

// A folder wins over a single file, whose path is passed on unchecked. Paths are appended, so
// `files` should come in empty or the test for an empty folder cannot work. From ".x", "a" and a
// subfolder "b" only "a" is listed.
int LevelFiles(const std::string& levelFile, const std::string& levelDir, std::vector<std::string>& files,
               std::ostream& err) {
    if (levelDir.empty()) {
        files.push_back(levelFile);
        return 0;
    }
    std::string why;
    auto names = Files::List(levelDir, &why);
    if (!names) {
        err << "moonwick: level folder " << levelDir << " cannot be read: " << why << "\n";
        return kBotBadLevel;
    }
    for (const std::string& n : *names) {
        const std::string path = levelDir + "/" + n;
        if (!n.empty() && n[0] != '.' && !Files::IsFolder(path)) files.push_back(path);
    }
    if (files.empty()) {
        err << "moonwick: level folder " << levelDir << " holds no level file\n";
        return kBotBadLevel;
    }
    return 0;
}

}  // namespace mw
