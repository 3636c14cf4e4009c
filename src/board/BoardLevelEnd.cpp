// The end of a level on the board: the finish, the last power-ups, the bonus from moves left, the
// fade-out, the completion form, the developer log and the skip key.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/Dialogs.h"
#include "app/Main.h"
#include "board/Board.h"
#include "board/BoardTab.h"
#include "board/BonusPowerUp.h"
#include "level/LevelInterface.h"
#include "level/ProfileProgress.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Pool.h"
#include "tokens/ScoreEffect.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {

constexpr float kFinalPowerUpGap = 0.05f;  // between two of the power-ups left at the end
constexpr float kBonusGap = 0.15f;         // between two bonus power-ups
constexpr int kBonusPointsPerMove = 500;

// The seconds left may be far below zero in a moves-limited level: kept inside the int range.
int Clamped(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void Board::JustCompletedEvents() {
    Statistics.MovementsLeftOnLevelCompleted = MovementsLeft();
    Statistics.MovementsOnLevelCompleted = Statistics.Movements;
    const int seconds = static_cast<int>(std::floor(Statistics.TimePlaying));
    Statistics.TimeLeftOnLevelCompleted = Clamped(static_cast<int64_t>(Info.TimeLimit) - seconds);
    Statistics.TimeOnLevelCompleted = seconds;
}

void Board::EnterCompletedWaitFinish() {
    Status = BoardStatus::bsCompletedWaitFinish;
    JustCompletedEvents();
    // Moves the player did not need come back as power-ups that go off before the level ends.
    if (BoardGameMode == mw::BoardGameMode::MovesLimited && MovementsLeft() > 0)
        StartRoutine(GenerateBonusPowerUpFromRemainingMovesLevelCompleted());
}

void Board::Skip() {
    EnterCompletedWaitFinish();
}

Routine Board::ExplodePowerUpsFinais() {
    explodingFinais_ = true;
    for (int c = 0; c < Tabs.Colunas(); ++c) {
        for (int r = 0; r < Tabs.Linhas(); ++r) {
            BoardTab* t = Tabs(c, r);
            Token* k = t ? t->Token() : nullptr;
            if (!k || !k->Info.IsOnboardPowerUp() || k->Blocked || k->Morrendo) continue;
            k->Mata(1, true, true);
            // No new run starts until the board has been quiet for a while again.
            LastMovementTickCount = -1;
            co_await Wait(kFinalPowerUpGap);
        }
    }
    explodingFinais_ = false;
}

Vec3 Board::MovesDisplayPosition() const {
    if (const LevelInterface* screen = LevelInterface::instance; screen && screen->MovesInterface)
        return InterfaceToBoardPos(screen->MovesPosition());
    const Vec3 local = CellLocalPosition(1, 0);
    return gameObject()->TransformPoint({local.x, local.y + static_cast<float>(TabSize), local.z});
}

Routine Board::GenerateBonusPowerUpFromRemainingMovesLevelCompleted() {
    generatingBonus_ = true;
    // The goal is often reached mid-cascade, while every token is still falling or appearing: the
    // moves would find no token to turn. A board with no plain token left goes on once it is quiet.
    co_await Until([this] {
        for (const Token* t : TokenList)
            if (t && t->Info.TipoToken == TipoToken::Token && t->PodeCair()) return true;
        return LastMovementTickCount >= 0.5f;
    });
    LastMovementTickCount = 0;
    const Vec3 from = MovesDisplayPosition();
    if (!Statistics.BoughtExtraMoves)
        ScoreEffect::Spawn(static_cast<float>(MovementsLeft()) * kBonusPointsPerMove, from);
    while (Statistics.Movements < Info.MovementsLimit) {
        LastMovementTickCount = 0;
        GameObject* fx = SpawnEffect(BonusPowerUp::kTemplate, from);
        Token* token = Token::RandomToken();
        if (token) {
            token->SetBlocked("Bonus PowerUp");
            TipoToken kind = TipoToken::PowerUp01;
            switch (RuleRandomRange(0, 5)) {
                case 2:
                    kind = TipoToken::PowerUp03A;
                    break;
                case 3:
                    kind = TipoToken::PowerUp03B;
                    break;
                case 4:
                    kind = TipoToken::PowerUp02;
                    break;
                default:
                    break;
            }
            if (BonusPowerUp* bonus = fx ? fx->GetComponent<BonusPowerUp>() : nullptr)
                bonus->Animate(token, kind);
            else
                BonusPowerUp::Turn(token, kind);  // no flying effect: the token changes at once
        } else if (fx) {
            if (Pool* pool = fx->OwnerPool(); pool && pool->IsSpawned(fx)) pool->Despawn(fx);
        }
        Statistics.Movements += 1;
        LastMovementTickCount = 0;
        if (token) co_await Wait(kBonusGap);
    }
    LastMovementTickCount = 0;
    co_await Wait(1.0f);
    generatingBonus_ = false;
}

void Board::FadeOut() {
    Status = BoardStatus::bsNotCompleted;
    const float cx = static_cast<float>(Info.TotalColunas);
    for (BoardTab* t : Tabs.All()) {
        if (!t) continue;
        if (!(t->Visible() || !t->Border1().empty() || !t->Border2().empty() || t->Quina1() || t->Quina2() ||
              t->Quina3() || t->Quina4()))
            continue;
        // From the right edge outwards, as a wave.
        const float dc = static_cast<float>(t->Coluna) - cx, dr = static_cast<float>(t->Linha - 7);
        t->FadeOut(std::sqrt(dc * dc + dr * dr) / 10.0f);
    }
}

void Board::AppendLevelLog() {
    Main* main = Main::main();
    if (!main || !main->Config.LogLevelsInfo) return;
    std::string folder = main->SaveFolder;
    if (folder.empty()) {
        Platform* p = Platform::Get();
        if (!p) return;
        folder = p->GetFiles().SaveFolder();
    }
    const std::string path = Files::Join(folder, BoardStatistics::kLogFile);
    const std::string header = std::string(BoardStatistics::kLogHeader) + BoardStatistics::kLogLineEnd;
    const std::string row = Statistics.ToExcel(Info.Level, BoardGameMode) + BoardStatistics::kLogLineEnd;
    std::string error;
    // Appended, never read back: the log grows with every level and is only the developers' notes.
    if (!Files::Append(path, row, header, &error))
        Log::Error("Level " + std::to_string(Info.Level) + " was not added to the level log: " + error);
}

void Board::LevelCompleted() {
    Status = BoardStatus::bsCompleted;
    FadeOut();
    PlaySfx("sfx-frame-show", 1, 1, 2);
    if (formLevelCompleted) Dialogs::ShowDialog(formLevelCompleted, 1.5f, ShowDialogEffect::Fade);
    // Booked and saved now: a player who quits or plays again from the results keeps the win.
    RecordLevelCompleted(Info.Level);
    AppendLevelLog();
    if (Platform* p = Platform::Get())
        p->GetAnalytics().CustomEvent("LevelCompleted - " + std::to_string(Info.Level),
                                      {{"Movements", std::to_string(Statistics.MovementsOnLevelCompleted)},
                                       {"Score", std::to_string(Statistics.Score)}});
}

}  // namespace mw
