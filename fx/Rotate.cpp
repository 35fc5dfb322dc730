/*
 * Reads the starting angles once, then advances y and writes them back in Update.
 */
#include "fx/Rotate.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void Rotate::Start() {
    angle = gameObject()->localEulerAngles();
}

void Rotate::Update() {
    angle.y += engine::Time::deltaTime() * kDegreesPerSecond;
    gameObject()->SetLocalEulerAngles(angle);
}
