#pragma once

#include <array>
#include <cstdint>

namespace engine {

class GameObject;

// What the engine's own functions tell about edits of the scene, for views kept from frame to
// frame (the kept draw list), like the rest of the scene used on one thread:
// - structural edits are counted: objects made, destroyed or marked for destruction, moved in the
//   tree or between scenes, switched on or off; components added, removed or marked, enabled or
//   disabled; a scene loaded; the sorting layers set;
// - edits of an object that reach its whole subtree are noted with the object: its transform
//   going stale (see GameObject::MarkSubtreeStale), a label's text or sizes, a panel's alpha. Only
//   the latest kLooksKept notes are kept; a reader further behind must take everything as edited.
// Edits made straight to public fields or through inline setters (a widget's colour, size and
// depth, a sprite's names...) are not told here: a kept view compares those itself.
class SceneEdits {
public:
    static constexpr uint64_t kLooksKept = 4096;

    static uint64_t structure() { return structure_; }
    static void NoteStructure() { ++structure_; }

    // How many looks notes were ever made; note n (counted from 0) is LooksAt(n) while
    // looks() - n <= kLooksKept.
    static uint64_t looks() { return looks_; }
    static void NoteLooks(const GameObject* object) { looksRing_[looks_++ % kLooksKept] = object; }
    static const GameObject* LooksAt(uint64_t n) { return looksRing_[n % kLooksKept]; }

private:
    static inline uint64_t structure_ = 0;
    static inline uint64_t looks_ = 0;
    static inline std::array<const GameObject*, kLooksKept> looksRing_{};
};

}  // namespace engine
