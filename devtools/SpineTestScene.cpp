/*
 * Builds a grid of buttons and turns a click into a skeleton action chosen by the button's name.
 * ButtonNames is the list behind it: Build makes a button per entry, Start hooks them to Press,
 * and Press compares the name. The animation buttons act on the skeleton that "btnLoad" stores, so
 * until it is pressed they do nothing. Loaded objects are held by Ref and asked for again at the
 * next click.
 */
#include "devtools/SpineTestScene.h"

#include "content/AssetType.h"
#include "content/BuiltinResources.h"
#include "content/ResourceLoaderManager.h"
#include "engine/anim/Renderer.h"
#include "engine/io/Log.h"
#include "engine/ui/Panel.h"
#include "ui/PopupViewTemplates.h"

namespace {

// Searches depth first: the object's own component wins, then the first child subtree that holds
// one. Null in gives null out, so a failed load may be passed straight in.
engine::anim::SkeletonAnimation* SkeletonIn(engine::GameObject* object) {
    if (!object) return nullptr;
    if (auto* found = object->GetComponent<engine::anim::SkeletonAnimation>()) return found;
    for (size_t i = 0; i < object->childCount(); ++i)
        if (auto* found = SkeletonIn(object->GetChild(i))) return found;
    return nullptr;
}

// The first source that yields an object wins. The result is null when all of them fail, so
// callers must allow for it.
engine::GameObject* LoadTemplate(const char* name, engine::GameObject* parent) {
    engine::GameObject* object = ResourceLoaderManager::GetInstance()->LoadPrefabObject(name, parent);
    if (!object) object = ResourceLoaderManager::GetInstance()->LoadSpineObject(name, parent);
    // Outside the asset tables (the scene runs without the in-game bundles) the skeleton of that
    // name in its built-in shape stands in, so its animations can still be tried.
    if (!object) object = BuiltinResources::BuildObject(AssetType::Spine, name, parent);
    if (!object) engine::Log::Warning("spine test: no object template ", name);
    return object;
}

}  // namespace

const std::vector<std::string>& SpineTestScene::ButtonNames() {
    static const std::vector<std::string> names{"btnLoad",  "btnStart", "btnIdle",   "btnJump",
                                                "btnShoot", "btnFlipX", "btnSkin",   "btnMTLoad",
                                                "btnMT1",   "btnMT2",   "btnIdle00", "btnIdle01"};
    return names;
}

SpineTestScene* SpineTestScene::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kObjectName, parent);
    root->AddComponent<engine::ui::Panel>()->depth = 40;
    popup_template::AddLabel(root, "lblTitle", {0.0f, 560.0f, 0.0f}, 600, 50, 34)
        ->SetText("Skeletal animation test");
    const auto& names = ButtonNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // Three buttons to a line, by integer division: index 4 ("btnShoot") has i % 3 = 1 and i /
        // 3 = 1, so x = -230 + 230 = 0 and y = -260 - 80 = -340.
        const float x = -230.0f + 230.0f * static_cast<float>(i % 3);
        const float y = -260.0f - 80.0f * static_cast<float>(i / 3);
        engine::ui::Button* button =
            popup_template::AddButton(root, names[i].c_str(), {x, y, 0.0f}, 210, 64, "lblText");
        if (engine::GameObject* label = button->gameObject()->Find("lblText"))
            if (auto* l = label->GetComponent<engine::ui::Label>()) l->SetText(names[i].substr(3));
    }
    return root->AddComponent<SpineTestScene>();
}

void SpineTestScene::Start() {
    MakeButtonDict();
    MakeLabelDict();
    ResourceLoaderManager::GetInstance()->TestInitAssetbundleManager(nullptr);
    const engine::Ref<SpineTestScene> self(this);
    for (const std::string& name : ButtonNames())
        if (engine::ui::Button* button = Get_Button(name))
            button->AddOnClick([self, name] {
                if (SpineTestScene* scene = self.get()) scene->Press(name);
            });
}

void SpineTestScene::Press(const std::string& button) {
    // Null until "btnLoad" has found a skeleton; the branches that need one test it in their
    // condition, so the press then falls through.
    engine::anim::SkeletonAnimation* animation = skeletonAnimation.get();
    if (button == "btnLoad") {
        if (engine::GameObject* object = LoadTemplate("RescueCandy", gameObject())) {
            object->SetLocalPosition({0.0f, 0.0f, -1.0f});
            _SpineObj = engine::Ref<engine::GameObject>(object);
            skeletonAnimation = engine::Ref<engine::anim::SkeletonAnimation>(SkeletonIn(object));
        }
    } else if (button == "btnStart" && animation) {
        animation->state().SetAnimation(0, "run", true);
    } else if (button == "btnIdle" && animation) {
        animation->state().SetAnimation(0, "idle", true);
    } else if (button == "btnJump" && animation) {
        animation->state().SetAnimation(0, "jump", false);
    } else if (button == "btnShoot" && animation) {
        // Track 1 plays over whatever loops on track 0, so the shot does not replace the run or
        // the idle.
        animation->state().SetAnimation(1, "shoot", false);
    } else if (button == "btnFlipX") {
        if (engine::anim::SkeletonAnimation* held = skeleton.get())
            held->skeleton().scaleX = -held->skeleton().scaleX;
    } else if (button == "btnSkin") {
        const char* skins[] = {"Ani_2001", "Ani_1021"};
        // One object is loaded per skin, so the two skins can be seen side by side in the scene.
        for (const char* skin : skins)
            if (engine::GameObject* object = LoadTemplate("EaterCandy", gameObject()))
                if (engine::anim::SkeletonAnimation* eater = SkeletonIn(object))
                    eater->skeleton().SetSkin(skin);
    } else if (button == "btnMTLoad") {
        _SpineObj1 = engine::Ref<engine::GameObject>(LoadTemplate("spineboy", gameObject()));
        _SpineObj2 = engine::Ref<engine::GameObject>(LoadTemplate("spineboy", gameObject()));
    } else if (button == "btnMT1" || button == "btnMT2") {
        // Both buttons run the first material change; the second one does nothing.
        OnClickMtChange1();
    } else if ((button == "btnIdle00" || button == "btnIdle01") && animation) {
        const bool first = button == "btnIdle00";
        for (int pass = 1; pass <= 500; ++pass) {
            // Initialize(true) rebuilds the animation state, so the animation has to be set again
            // in each pass. The names alternate: for "btnIdle00" pass 1 sets "idle_01" and the
            // last, pass 500, sets "idle_00", which stays playing. "btnIdle01" runs the other way
            // round and ends on "idle_01".
            animation->Initialize(true);
            const bool odd = pass % 2 == 1;
            animation->state().SetAnimation(0, (odd == first) ? "idle_01" : "idle_00", true);
        }
    }
}

// The value of material() is not used: asking for it is what gives the renderer its own copy.
// Before "btnMTLoad" both refs are empty and the loop does nothing.
void SpineTestScene::OnClickMtChange1() {
    // Every mesh renderer of the two copies takes a material of its own.
    for (const engine::Ref<engine::GameObject>& copy : {_SpineObj1, _SpineObj2})
        if (engine::GameObject* object = copy.get())
            for (engine::anim::MeshRenderer* renderer :
                 object->GetComponentsInChildren<engine::anim::MeshRenderer>(true))
                renderer->material();
}
