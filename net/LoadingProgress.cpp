/*
 * Records the new state before telling the UI manager and then the handler, so both are called
 * with the state already changed; the counter goes up on loading shows and not on hides.
 */
#include "net/LoadingProgress.h"

#include "ui/UIManager.h"

void LoadingProgress::Set(Indicator indicator, bool shown) {
    Data& data = State();
    if (indicator == Indicator::Loading) {
        data.loading = shown;
        if (shown) ++data.loadingShows;
    } else {
        data.sync = shown;
    }
    if (UIManager* ui = UIManager::PeekInstance()) {
        if (indicator == Indicator::Loading)
            shown ? ui->ShowLoadingProgress() : ui->HideLoadingProgress();
        else
            shown ? ui->ShowSyncProgress() : ui->HideSyncProgress();
    }
    if (data.handler) data.handler(indicator, shown);
}
