#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/cCompDict.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

// One direct child of a registered base and every descendant of it by name.
struct ST_ObjectChild {
    engine::Ref<engine::GameObject> m_pBaseTrm;
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> m_DicChild;
};

// The base of the developer panels: looks up the panel's widgets by the name of the object that
// carries them. A make operation indexes one widget kind among every descendant (inactive ones
// too) once; a lookup before it, of an unknown name or of a destroyed widget gives null.
class cPanelControl : public engine::Component {
public:
    void MakeSpriteDict() { Make(m_Sprites); }
    void MakeLabelDict() { Make(m_Labels); }
    void MakeTextureDict() { Make(m_Texture); }
    void MakeButtonDict() { Make(m_Button); }
    void MakeSliderDict() { Make(m_Sliders); }
    void MakeScrollDict() { Make(m_Grid); }
    void MakeScrollViewDict() { Make(m_ScrollView); }
    void MakeProgreseBarDict() { Make(m_ProgreseBar); }

    engine::ui::Sprite* Get_Sprite(std::string_view name) const { return Get(m_Sprites, name); }
    engine::ui::Label* Get_Label(std::string_view name) const { return Get(m_Labels, name); }
    bool IsLabel_Null(std::string_view name) const { return Get_Label(name) == nullptr; }
    engine::ui::Texture* Get_Texture(std::string_view name) const { return Get(m_Texture, name); }
    engine::ui::Button* Get_Button(std::string_view name) const { return Get(m_Button, name); }
    engine::ui::Slider* Get_Slider(std::string_view name) const { return Get(m_Sliders, name); }
    engine::ui::Grid* Get_Grid(std::string_view name) const { return Get(m_Grid, name); }
    engine::ui::ScrollView* Get_ScrollView(std::string_view name) const { return Get(m_ScrollView, name); }
    engine::ui::ProgressBar* Get_ProgressBar(std::string_view name) const { return Get(m_ProgreseBar, name); }

    // Registers the direct children of the object at the path with all their descendants by
    // name, once per path; false (nothing registered) without that object, or when a name repeats
    // within one child's subtree.
    bool Make_ChildList(const std::string& basePath);
    // The i-th direct child of a registered base; null when the base is not registered or i is
    // not below the child count.
    engine::GameObject* GetChildBase(std::string_view basePath, int i) const;
    // The descendant of that name under the i-th child; null as GetChildBase, or without one.
    engine::GameObject* GetChild(std::string_view basePath, int i, std::string_view childName) const;

protected:
    std::unique_ptr<cCompDict<engine::ui::Sprite>> m_Sprites;
    std::unique_ptr<cCompDict<engine::ui::Label>> m_Labels;
    std::unique_ptr<cCompDict<engine::ui::Texture>> m_Texture;
    std::unique_ptr<cCompDict<engine::ui::Button>> m_Button;
    std::unique_ptr<cCompDict<engine::ui::Slider>> m_Sliders;
    std::unique_ptr<cCompDict<engine::ui::ScrollView>> m_ScrollView;
    std::unique_ptr<cCompDict<engine::ui::Grid>> m_Grid;
    std::unique_ptr<cCompDict<engine::ui::ProgressBar>> m_ProgreseBar;
    std::map<std::string, std::vector<ST_ObjectChild>, std::less<>> m_ChildList;

private:
    template <class T>
    void Make(std::unique_ptr<cCompDict<T>>& dictionary) {
        if (!dictionary) dictionary = std::make_unique<cCompDict<T>>(gameObject());
    }
    template <class T>
    static T* Get(const std::unique_ptr<cCompDict<T>>& dictionary, std::string_view name) {
        return dictionary ? (*dictionary)[name] : nullptr;
    }
};
