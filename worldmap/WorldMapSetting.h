#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

// The world-map layout, a data asset on a scene object (the resource loader hands out the
// built-in copy or the downloaded one). So far it holds what the app service object asks of it:
// per chapter the ids of the main background and the front layer, and the current chapter list
// (the chapters the world map shows). The rest of the layout comes with the world map.
class WorldMapSetting : public engine::Component {
public:
    struct ChapterData {
        int32_t mainBgId = 0;
        int32_t frontId = 0;
    };

    // The authored chapters, in order.
    std::vector<ChapterData> chapters;

    // The current list: the first `chapterCount` authored chapters (all of them when there are
    // fewer); the champions-league chapter has no background of its own here.
    void SetCurrentChapterList(int chapterCount, bool /*withLeague*/) {
        const int count = std::clamp(chapterCount, 0, static_cast<int>(chapters.size()));
        _currentChapterList.assign(chapters.begin(), chapters.begin() + count);
    }
    void SetCurrentChapterListMax() { _currentChapterList = chapters; }
    int GetChapterCount() const { return static_cast<int>(_currentChapterList.size()); }
    // The ids of a chapter of the current list; 0 outside it.
    int32_t GetMainBgId(int chapterIndex) const {
        const ChapterData* chapter = Chapter(chapterIndex);
        return chapter ? chapter->mainBgId : 0;
    }
    int32_t GetFrontId(int chapterIndex) const {
        const ChapterData* chapter = Chapter(chapterIndex);
        return chapter ? chapter->frontId : 0;
    }

private:
    const ChapterData* Chapter(int chapterIndex) const {
        if (chapterIndex < 0 || chapterIndex >= GetChapterCount()) return nullptr;
        return &_currentChapterList[static_cast<size_t>(chapterIndex)];
    }

    std::vector<ChapterData> _currentChapterList;
};
