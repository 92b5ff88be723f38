/*
 * Finds the countdown host by its object name in the given world, or creates it there and marks it
 * to survive scene loads.
 */
#include "game/progress/TimerHost.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

TimerHost& TimerHost::In(eng::World& world) {
    if (eng::GameObject* found = world.Find(kObjectName)) {
        if (TimerHost* host = found->GetComponent<TimerHost>())
            return *host;
    }
    eng::GameObject& object = world.CreateGameObject(kObjectName);
    world.DontDestroyOnLoad(object);
    return object.AddComponent<TimerHost>();
}
