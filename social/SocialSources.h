#pragma once

#include <functional>
#include <optional>
#include <string>

// Where the friend list and the two leagues read state that other parts of the client own: the
// Facebook records of the player's app friends, the player's own account, the world map's
// chapter count, the icon table and the per-user save folder. Each owner plugs its source in
// once at start-up; an unplugged source gives the value noted beside it. Static, main thread.
class SocialSources {
public:
    // A Facebook person as the friend list needs it.
    struct FacebookProfile {
        std::string name;
        std::string pictureUrl;
    };

    // The player as the friend list and the rankings need it.
    struct PlayerProfile {
        // The current server user id; a guest id starts with "G".
        std::string userId;
        // Empty for a guest.
        std::string pictureUrl;
        int playerProfileId = -1;
        // The player's stars over all stages.
        int starSum = 0;
        int headStage = 0;
        // The last stage of the last chapter has at least one star.
        bool isAllClear = false;
    };

    // The Facebook record of an id, nullopt when there is none. Unplugged: nullopt.
    using FacebookUserSource = std::function<std::optional<FacebookProfile>(const std::string& userId)>;
    // Unplugged: an empty PlayerProfile.
    using PlayerSource = std::function<PlayerProfile()>;
    // The chapter count of the world-map layout, nullopt before it is loaded. Unplugged: nullopt.
    using ChapterCountSource = std::function<std::optional<int>()>;
    // The icon sprite name of an item code (the code itself when the table has none). Unplugged:
    // the code itself.
    using IconNameSource = std::function<std::string(const std::string& itemCode)>;
    // The user's save folder, relative to the persistent data folder; empty when the user has
    // none. Unplugged: empty.
    using SaveFolderSource = std::function<std::string(const std::string& userId)>;

    static void SetFacebookUserSource(FacebookUserSource source);
    static void SetPlayerSource(PlayerSource source);
    static void SetWorldMapChapterCountSource(ChapterCountSource source);
    static void SetIconNameSource(IconNameSource source);
    static void SetSaveFolderSource(SaveFolderSource source);

    static std::optional<FacebookProfile> GetFacebookUser(const std::string& userId);
    static PlayerProfile GetPlayer();
    static std::optional<int> GetWorldMapChapterCount();
    static std::string GetIconName(const std::string& itemCode);
    // The icon of a league reward: rubies show the coin of the rank (1 to 3, none below), any
    // other item its own icon.
    static std::string GetLeagueRewardIconName(const std::string& itemCode, int rank);
    static std::string GetSaveFolder(const std::string& userId);

    // Unplugs every source.
    static void ResetForTests();

private:
    struct State {
        FacebookUserSource facebookUser;
        PlayerSource player;
        ChapterCountSource chapterCount;
        IconNameSource iconName;
        SaveFolderSource saveFolder;
    };
    static State& GetState();
};
