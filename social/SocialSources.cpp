/*
 * Keeps five replaceable callbacks in one shared state and answers reads by calling them. A setter
 * replaces the callback plugged in before, and a getter calls the current one each time without
 * storing the result. Reads made before a source is plugged in get the fallback value, so an early
 * answer can differ from a later one.
 */
#include "social/SocialSources.h"

#include <utility>

SocialSources::State& SocialSources::GetState() {
    // Created at the first call, so plugging a source in does not depend on the order in which
    // static objects are initialized.
    static State state;
    return state;
}

void SocialSources::SetFacebookUserSource(FacebookUserSource source) {
    GetState().facebookUser = std::move(source);
}

void SocialSources::SetPlayerSource(PlayerSource source) {
    GetState().player = std::move(source);
}

void SocialSources::SetWorldMapChapterCountSource(ChapterCountSource source) {
    GetState().chapterCount = std::move(source);
}

void SocialSources::SetIconNameSource(IconNameSource source) {
    GetState().iconName = std::move(source);
}

void SocialSources::SetSaveFolderSource(SaveFolderSource source) {
    GetState().saveFolder = std::move(source);
}

std::optional<SocialSources::FacebookProfile> SocialSources::GetFacebookUser(const std::string& userId) {
    const FacebookUserSource& source = GetState().facebookUser;
    // Calling an empty std::function throws, so each getter tests its source first. Setting an
    // empty function therefore unplugs a source again.
    return source ? source(userId) : std::nullopt;
}

SocialSources::PlayerProfile SocialSources::GetPlayer() {
    const PlayerSource& source = GetState().player;
    return source ? source() : PlayerProfile{};
}

std::optional<int> SocialSources::GetWorldMapChapterCount() {
    const ChapterCountSource& source = GetState().chapterCount;
    return source ? source() : std::nullopt;
}

std::string SocialSources::GetIconName(const std::string& itemCode) {
    const IconNameSource& source = GetState().iconName;
    return source ? source(itemCode) : itemCode;
}

std::string SocialSources::GetSaveFolder(const std::string& userId) {
    const SaveFolderSource& source = GetState().saveFolder;
    return source ? source(userId) : std::string();
}

void SocialSources::ResetForTests() {
    GetState() = State{};
}

std::string SocialSources::GetLeagueRewardIconName(const std::string& itemCode, int rank) {
    // Only the exact code RUBY depends on the rank; other codes go through the icon table.
    if (itemCode != "RUBY") return GetIconName(itemCode);
    switch (rank) {
        case 1:
            return "img_league_coin_1";
        case 2:
            return "img_league_coin_2";
        case 3:
            return "img_league_coin_3";
        // Rank 4 or 0 ends here, and RankRowReward::Show takes an empty icon name as no reward.
        default:
            return {};
    }
}
