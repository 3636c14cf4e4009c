// The "level" scene: cameras, the board built from a level file, the fill and the start of play.
#include "board/LevelScene.h"

#include <optional>

#include "app/Dialogs.h"
#include "app/Main.h"
#include "board/BackgroundCover.h"
#include "board/Board.h"
#include "board/BoardCamera.h"
#include "board/BoardCameraFit.h"
#include "board/BoardKeyboard.h"
#include "board/BoardSaveLoad.h"
#include "board/BoardTab.h"
#include "board/BonusPowerUp.h"
#include "level/LevelObjectives.h"
#include "level/ProfileProgress.h"
#include "level/formLevelCompleted.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "tokens/ObstacleEffects.h"
#include "tokens/TokenTemplates.h"

namespace mw {

namespace {

// The board spans x 0..975 and y 225..975 (14 × 11 cells of 75); the camera frames the playable
// 12 × 9 with room for the read-out above.
constexpr Vec3 kBoardCameraPosition{487.5f, 600.0f, -10.0f};
constexpr float kBoardCameraSize = 420.0f;

// Returns the board's cells and tokens to the pool when the scene ends. Created last, so it goes first
// when the engine itself is torn down, while the pool and the tokens' pictures still exist.
class LevelSceneLife : public Component {
  public:
    explicit LevelSceneLife(Board* board) : board_(board) {}

  protected:
    void OnDestroy() override {
        if (Board::board == board_) BoardSaveLoad::ClearCurrentBoard();
    }

  private:
    Board* board_;
};

// The board pictures' names: the sprites folder's SVG files. Every level built (each bot play builds
// one) asks; the listing is kept while the folder's stamp, which a file added, removed or renamed
// there changes, stays the same.
std::vector<std::string> AtlasNames() {
    Platform* p = Platform::Get();
    if (!p) return {};
    static std::string listedFolder;
    static std::optional<FileStamp> listedStamp;
    static std::vector<std::string> listed;
    const std::string folder = p->GetFiles().AssetPath("sprites");
    const std::optional<FileStamp> stamp = Files::Stamp(folder);
    if (stamp && stamp == listedStamp && folder == listedFolder) return listed;
    std::vector<std::string> names;
    if (auto list = Files::List(folder)) {
        for (const std::string& f : *list) {
            if (f.size() > 4 && f.compare(f.size() - 4, 4, ".svg") == 0)
                names.push_back(f.substr(0, f.size() - 4));
        }
    }
    listedFolder = folder;
    listedStamp = stamp;
    listed = names;
    return names;
}

}  // namespace

void ConnectBoardToController(Board& board) {
    board.InterfaceBlocked = [] {
        Main* m = Main::main();
        return m && m->IsUiBlocked();
    };
    board.ModalOpen = [] { return !Dialogs::Modals.empty(); };
    board.PointerOverUI = [] {
        Engine* e = Engine::Current();
        return e && e->GetInput().PointerOverUI();
    };
    board.CheatsEnabled = [] {
        Main* m = Main::main();
        return m && m->IsCheatEnabled();
    };
    board.ShowHintEnabled = [] {
        Main* m = Main::main();
        const PlayerSaveData* p = m ? m->PlayerData() : nullptr;
        return !p || p->ShowHint;
    };
}

void RegisterBoardTemplates(Pool& pool) {
    if (!pool.HasTemplate("Tab"))
        pool.RegisterTemplate("Tab", [](GameObject& o) { BoardTab::BuildTemplate(o); });
    RegisterTokenTemplates(pool);
    RegisterObstacleEffects(pool);
    BonusPowerUp::RegisterTemplate(pool);
}

Board* BuildLevelScene(Engine& engine, const LevelSource& source, std::string* error) {
    engine.SetCanvasFit(CanvasFit::Expand);
    RegisterBoardTemplates(engine.Pools().Get("BoardItems"));
    engine.SetSortingLayers({"Background", "Default", "Board", "UI", "UIGlobal"});

    GameObject* camObj = engine.CreateObject("BoardCamera");
    camObj->localPosition = kBoardCameraPosition;
    auto* boardCamera = camObj->AddComponent<Camera>();
    camObj->tag = "MainCamera";
    boardCamera->orthographicSize = kBoardCameraSize;
    boardCamera->backgroundColor = Color::Hex(0x141233);
    boardCamera->layers = {"Background", "Board", "Default"};
    GameObject* uiObj = engine.CreateObject("InterfaceCamera");
    uiObj->localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, -10};
    auto* uiCamera = uiObj->AddComponent<Camera>();
    uiCamera->orthographicSize = kCanvasHeight / 2;
    uiCamera->depth = 1;
    uiCamera->clearBackground = false;
    uiCamera->layers = {"UIGlobal"};
    camObj->AddComponent<BoardCameraFit>(kBoardCameraSize, uiObj->Id());
    camObj->AddComponent<BoardCamera>();
    camObj->AddComponent<BackgroundCover>(boardCamera);

    GameObject* boardObj = engine.CreateObject("Board");
    auto* board = boardObj->AddComponent<Board>();
    board->BoardCamera = boardCamera;
    board->InterfaceCamera = uiCamera;
    board->CameraBackground = camObj;
    board->Sprites = AtlasNames();
    // The level is played as the save's active profile: its collected gold tiles stay off the board.
    Main* main = Main::main();
    if (!main) main = Main::Create(engine);
    main->StartGame();
    main->EnsurePlayer();
    board->GoldAlreadyCollected = [](const std::string& key) { return GoldCollectedBefore(key); };
    ConnectBoardToController(*board);

    std::string why;
    bool loaded = false;
    if (!source.text.empty()) {
        loaded = BoardSaveLoad::LoadText(source.text, source.file.empty() ? "(text)" : source.file, &why);
    } else if (!source.file.empty()) {
        std::optional<std::string> text = Files::Read(source.file, &why, BoardSaveLoad::kMaxFileBytes);
        if (text) {
            loaded = BoardSaveLoad::LoadText(*text, source.file, &why);
        }
    } else {
        loaded = BoardSaveLoad::Load(source.level);
        if (!loaded) why = "level " + std::to_string(source.level) + " cannot be loaded";
    }
    if (!loaded) {
        // Playing on without a grid would be a board of nothing: leave the level instead.
        if (error)
            *error = why;
        else
            Log::Error("The level scene has no board: " + why);
        engine.Destroy(boardObj);
        if (Board::board == board) Board::board = nullptr;
        return nullptr;
    }
    boardCamera->SetEnabled(false);
    board->StartBoard();
    LevelObjectives* panel = LevelObjectives::Create(engine);
    panel->LevelAlreadyCompleted = LevelCompletedBefore(board->Info.Level);
    panel->UpdateObjectives();
    board->StartGame();
    RecordLevelPlayed(board->Info.Level);
    board->FadeIn();
    board->formLevelCompleted = BuildLevelCompletedDialog(engine);
    BoardKeyboard::Create(engine, *board);
    engine.CreateObject("LevelScene")->AddComponent<LevelSceneLife>(board);
    return board;
}

}  // namespace mw
