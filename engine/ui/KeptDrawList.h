#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/DrawList.h"

namespace engine {
class World;
}

namespace engine::ui {

// A draw list kept from frame to frame (without paths), brought up to date by Update and always
// equal to what DrawList::Collect would give at that moment.
//
// What it knows of the frame before: the walk (objects, panels, hierarchy indexes, transforms),
// the drawn items, and a compact copy of each widget's and panel's fields that can change
// without the engine being told (public fields, inline setters: colour, size, pivot, depth,
// names, fill, sorting, clipping). An update:
// - collects afresh after any structural edit the engine counts (SceneEdits::structure: objects
//   made, destroyed, moved in the tree, switched on or off, components added, removed, enabled
//   or disabled, sorting layers);
// - otherwise walks again only the subtrees of objects the engine noted (a transform, a label's
//   text, a panel's alpha: SceneEdits::NoteLooks) and the objects whose copied fields differ,
//   works their items out and compares them with the kept ones: the same widgets with the same
//   draw keys are written over in place (only those that differ); anything else collects afresh.
// Widget types other than the engine's own (whose fields it cannot know) are looked at again
// every update.
class KeptDrawList {
public:
    enum class Outcome : uint8_t {
        Collected,  // collected afresh
        Rewritten,  // the same widgets in the same order; some items written over
        Unchanged,  // nothing drawn changed
    };

    KeptDrawList();
    ~KeptDrawList();
    KeptDrawList(const KeptDrawList&) = delete;
    KeptDrawList& operator=(const KeptDrawList&) = delete;

    // Over the persistent and the active scene of a world, like DrawList::Collect(world, ...).
    // `alsoVisit`, when given, sees every object of the walk when the list is collected afresh
    // (as with DrawList::Collect); otherwise the walk's objects are those of that collect.
    Outcome Update(World& world, const DrawList::Visitor* alsoVisit = nullptr);
    // Under one object (included).
    Outcome Update(const GameObject* root, const DrawList::Visitor* alsoVisit = nullptr);

    const std::vector<DrawItem>& items() const { return items_; }
    // The places in items() written over by the last update when it was Rewritten.
    const std::vector<uint32_t>& rewritten() const { return rewritten_; }
    // Forgets what was kept: the next update collects afresh.
    void Clear();

    struct State;

private:
    std::vector<DrawItem> items_;
    std::vector<uint32_t> rewritten_;
    std::unique_ptr<State> state_;
};

}  // namespace engine::ui
