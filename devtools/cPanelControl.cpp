/*
 * Indexes the objects under a base path so that later lookups need no walk of the scene.
 * Make_ChildList fills m_ChildList once per path, using Collect for the levels below each direct
 * child. GetChildBase and GetChild only read that index and give null until it holds the path.
 */
#include "devtools/cPanelControl.h"

#include <functional>

namespace {

// Every descendant of object (depth first, each before its own children) into the map; false
// when a name repeats.
bool Collect(engine::GameObject* object,
             std::map<std::string, engine::Ref<engine::GameObject>, std::less<>>& map) {
    for (const auto& child : object->children()) {
        if (!map.emplace(child->name(), engine::Ref<engine::GameObject>(child.get())).second) return false;
        if (!Collect(child.get(), map)) return false;
    }
    return true;
}

}  // namespace

bool cPanelControl::Make_ChildList(const std::string& basePath) {
    if (m_ChildList.count(basePath) > 0) return true;
    engine::GameObject* base = gameObject()->Find(basePath);
    // A missing base leaves no entry, so a later call can try again.
    if (!base) return false;
    std::vector<ST_ObjectChild> list;
    for (const auto& child : base->children()) {
        ST_ObjectChild entry;
        entry.m_pBaseTrm = child.get();
        // The child itself stays out of its own map, and a repeated name drops the whole local
        // list before anything is stored.
        if (!Collect(child.get(), entry.m_DicChild)) return false;
        list.push_back(std::move(entry));
    }
    m_ChildList.emplace(basePath, std::move(list));
    return true;
}

engine::GameObject* cPanelControl::GetChildBase(std::string_view basePath, int i) const {
    const auto it = m_ChildList.find(basePath);
    if (it == m_ChildList.end() || i < 0 || i >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[static_cast<size_t>(i)].m_pBaseTrm.get();
}

engine::GameObject* cPanelControl::GetChild(std::string_view basePath, int i,
                                            std::string_view childName) const {
    const auto it = m_ChildList.find(basePath);
    if (it == m_ChildList.end() || i < 0 || i >= static_cast<int>(it->second.size())) return nullptr;
    const auto& children = it->second[static_cast<size_t>(i)].m_DicChild;
    // Matches at any depth below the child, not just its own children.
    const auto found = children.find(childName);
    return found == children.end() ? nullptr : found->second.get();
}
