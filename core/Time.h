#pragma once
// Frame time of the calling thread's current engine (Core::Engine::Current()). With no engine
// current every reading is 0 (the time scale 1) and SetTimeScale does nothing.
namespace Core::Time {

float deltaTime();
float unscaledDeltaTime();
float time();
double realtimeSinceStartup();
int frameCount();
float timeScale();
void SetTimeScale(float scale);

} // namespace Core::Time
