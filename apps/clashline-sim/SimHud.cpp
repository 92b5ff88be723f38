/*
 * Keeps the match clock, decides how a fight ends and counts the blows each side took. GameStart
 * notes the start time and sets a once-a-second countdown going; the fight then ends through
 * DecreaseTime at zero or through CheckEndGame on a knockout. Both write the same ending fields,
 * and a set ending keeps the clock from being started again.
 */
#include "SimHud.h"

#include "game/combat/CharacterControls.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/StaticStrings.h"
#include "game/match/GameManager.h"
#include "platform/engine/World.h"

void SimHud::GameStart() {
    startedAt = GetTime().GameTime();
    time_ = clockSeconds;
    if (CharacterControls* p = GameManager::playerController.Get())
        p->SetIsAbleToMove(true);
    if (auto* e = dynamic_cast<EnemyControls*>(GameManager::enemyController.Get()))
        e->EnemyStartAttack();
    if (useClock)
        ContinueDecreaseTime();
}

void SimHud::ContinueDecreaseTime() {
    // The isRunning test keeps a second call, such as one from CharacterRevive, from scheduling a
    // second countdown that would make the clock run twice as fast.
    if (!useClock || isRunning || Ended())
        return;
    isRunning = true;
    InvokeRepeating("DecreaseTime", 1, 1, [this] { DecreaseTime(); });
}

void SimHud::PauseDecreaseTime() {
    isRunning = false;
    CancelInvoke("DecreaseTime");
}

void SimHud::StopDecreaseTime() {
    PauseDecreaseTime();
}

void SimHud::DecreaseTime() {
    --time_;
    // With 3 seconds on the clock the ticks leave 2, 1 and 0, and the third one ends the match.
    if (time_ > 0)
        return;
    const CharacterControls* p = GameManager::playerController.Get();
    const CharacterControls* e = GameManager::enemyController.Get();
    if ((p && p->IsDead()) || (e && e->IsDead()))
        return;  // the knockout has the match
    StopDecreaseTime();
    ending = Ending::TimeUp;
    playerWon = false;  // time-up is a loss whatever the health
    endedAt = GetTime().GameTime() - startedAt;
    GetWorld().GetTime().SetTimeScale(0);
}

void SimHud::CheckEndGame(eng::Transform&, bool) {
    if (Ended())
        return;
    const CharacterControls* p = GameManager::playerController.Get();
    ending = Ending::Knockout;
    // A missing player, or both fighters down, counts as a loss.
    playerWon = p && !p->IsDead();
    endedAt = GetTime().GameTime() - startedAt;
}

void SimHud::SetCurrentHealthBar(bool isPlayer, int current, int) {
    Side& side = isPlayer ? player : enemy;
    const CharacterControls* victim =
        (isPlayer ? GameManager::playerController : GameManager::enemyController).Get();
    // The first report sets the baseline, since lastHealth starts at -1. Later, a fall from 100 to
    // 90 is one block or one hit, while a rise counts as neither.
    if (side.lastHealth >= 0 && current < side.lastHealth) {
        if (victim && victim->IsDefending()) {
            ++side.blocks;
        } else {
            ++side.hitsTaken;
        }
    }
    side.lastHealth = current;
}
