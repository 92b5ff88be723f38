// EnemyAI: one opponent's behaviour — two waiting times and eight percentage chances that the
// decision loop compares with a roll from 1 to 100.
#pragma once

#include "platform/resources/RecordReader.h"

class EnemyAI {
public:
    // Seconds idle before the next decision after the opponent's own action, and the shorter
    // wait after a block ends or when a counter-attack roll succeeds.
    float decisionTimeAfterAttack = 0;
    float decisionTimeAfterBeingAttacked = 0;
    // Chances in percent.
    float counterAttackChance = 0;
    float nearPosChance = 0;
    float surfChance = 0;
    float useSkillChance = 0;
    float goBackBehindChance = 0;
    float escapeFromBuffManaChance = 0;
    float defendChance = 0;
    float defendSkillChance = 0;

    // Reads the ten fields. Fails (reader error on the field) for a negative waiting time or a
    // chance outside 0..100.
    bool Read(eng::RecordReader& r);
};
