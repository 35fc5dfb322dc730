#pragma once

#include <functional>

// The loading and sync indicators as the request layer drives them: the state is kept here, so
// that flows and tests can read it, and passed on to the UI manager when one is up and to the
// handler when one is set.
class LoadingProgress {
public:
    enum class Indicator : int { Loading = 0, Sync = 1 };
    using Handler = std::function<void(Indicator indicator, bool shown)>;

    static void ShowLoadingProgress() { Set(Indicator::Loading, true); }
    static void HideLoadingProgress() { Set(Indicator::Loading, false); }
    static void ShowSyncProgress() { Set(Indicator::Sync, true); }
    static void HideSyncProgress() { Set(Indicator::Sync, false); }

    static bool loadingShown() { return State().loading; }
    static bool syncShown() { return State().sync; }
    // How often the loading indicator was asked to show since the last reset.
    static int loadingShowCount() { return State().loadingShows; }

    // The indicator views' handler; null keeps the state only.
    static void SetHandler(Handler handler) { State().handler = std::move(handler); }
    static void ResetForTests() { State() = {}; }

private:
    struct Data {
        bool loading = false;
        bool sync = false;
        int loadingShows = 0;
        Handler handler;
    };
    static Data& State() {
        static Data data;
        return data;
    }
    static void Set(Indicator indicator, bool shown);
};
