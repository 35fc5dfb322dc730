/*
 * Arms one delayed call on start; the callback clears its handle.
 */
#include "app/LoadingScene.h"

void LoadingScene::Start() {
    _scheduled = Invoke(kGoLobbyDelay, [this] { GoLobbyScene(); });
}

void LoadingScene::GoLobbyScene() {
    if (_scheduled) CancelInvoke(_scheduled);
    _scheduled = 0;
}
