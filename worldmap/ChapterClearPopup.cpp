/*
 * Builds and runs the popup that appears after a chapter is finished. Build lays out a widget tree
 * by name, AutoSetting finds those widgets again by path, and Show fills in the name, the stars
 * and the bus. SetTexture brings the picture separately, to the screen and to the share file. When
 * the show action completes, two coroutines run side by side: one fades the picture and the bus
 * out and back in, the other creates the spines and effects around the panel. These made objects
 * are held in Refs that DestroyMade clears when the popup is disabled.
 */
#include "worldmap/ChapterClearPopup.h"

#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "engine/anim/Renderer.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/render/PictureCodec.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"
#include "worldmap/UIChapterItem.h"

namespace eui = engine::ui;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Seconds for one direction of the fade. FadePicture uses it twice, so the whole fade takes about
// one second.
constexpr float kFadePhase = 0.5f;

// Gives an empty Ref when the path or the component is missing. A renamed widget therefore ends as
// a blank part and not as a crash, as long as users of the fields keep testing them first.
template <class T>
Ref<T> PartOf(const GameObject* root, const char* path) {
    GameObject* object = root->Find(path);
    return Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

// Accepts null because the popup loaders can come back without an object.
engine::anim::SkeletonAnimation* SpineOf(GameObject* object) {
    return object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
}

// Destroys the whole game object even when the Ref holds just a component on it; destroying the
// component alone would leave its object in the scene. The Ref is emptied afterwards, so a second
// call does nothing.
template <class T>
void DestroyHeld(Ref<T>& held) {
    if (T* part = held.get()) {
        if constexpr (std::is_same_v<T, GameObject>)
            engine::Destroy(part);
        else
            engine::Destroy(part->gameObject());
    }
    held = {};
}

}  // namespace

// The names given here are a contract with AutoSetting, which looks up the same paths, such as
// pnlUI/starInfo/lblStar: rename or move both together. Texts that depend on the player's progress
// wait for Show.
GameObject* ChapterClearPopup::Build(GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<ChapterClearPopup>();
    GameObject* ui = GameObject::Create("pnlUI", root);
    ui->AddComponent<eui::Panel>()->depth = 1;
    // One depth above pnlUI and left empty here. The bus and the decorations that must cover the
    // popup are parented to it at run time.
    GameObject* over = GameObject::Create("pnlOverSpine", root);
    over->AddComponent<eui::Panel>()->depth = 2;
    AddSprite(ui, "imgBg", Vector3::Zero(), 620, 900, 0)->SetSpriteName("chapter_clear_bg");
    GameObject* frame = GameObject::Create("bgFrame", ui);
    AddSprite(frame, "imgFrameLeft", {-300.0f, 80.0f, 0.0f}, 60, 560, 3)
        ->SetSpriteName("chapter_clear_frame_l");
    AddSprite(frame, "imgFrameRight", {300.0f, 80.0f, 0.0f}, 60, 560, 3)
        ->SetSpriteName("chapter_clear_frame_r");
    // The picture hangs under a widget of its own size, 560 by 490, so SetPictureAlpha can reach
    // both by walking down from picFrame. The side frames sit in bgFrame, outside this branch, and
    // do not fade.
    GameObject* picFrame = GameObject::Create("picFrame", ui);
    picFrame->SetLocalPosition({0.0f, 80.0f, 0.0f});
    picFrame->AddComponent<eui::Widget>()->SetDimensions(560, 490);
    GameObject* pic = GameObject::Create("texturePic", picFrame);
    auto* texture = pic->AddComponent<eui::Texture>();
    texture->SetDimensions(560, 490);
    texture->depth = 2;
    AddLabel(ui, "lblChapterName", {0.0f, 380.0f, 0.0f}, 480, 56, 34);
    GameObject* stars = GameObject::Create("starInfo", ui);
    stars->SetLocalPosition({0.0f, -230.0f, 0.0f});
    AddSprite(stars, "imgStar", {-90.0f, 0.0f, 0.0f}, 48, 48, 4)->SetSpriteName("lobby_star_01");
    AddLabel(stars, "lblStar", {-20.0f, 0.0f, 0.0f}, 80, 44, 30);
    // The slash is fixed text, so AutoSetting keeps no reference to it.
    AddLabel(stars, "lblSlash", {30.0f, 0.0f, 0.0f}, 20, 44, 30)->SetText("/");
    AddLabel(stars, "lblTotalStar", {80.0f, 0.0f, 0.0f}, 80, 44, 30);
    eui::Button* ok = AddButton(ui, "btnOk", {0.0f, -340.0f, 0.0f}, 240, 84, nullptr);
    popup_template::AddTweLabel(ok->gameObject(), "lblOk", Vector3::Zero(), 220, 60, 30);
    AddButton(ui, "btnClose", {270.0f, 410.0f, 0.0f}, 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}

// Has to run before Show and SetTexture, which write through the references taken here and
// silently skip one that was not found.
void ChapterClearPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::ChapterClearPopup;
    const GameObject* root = gameObject();
    pnlUI = PartOf<eui::Panel>(root, "pnlUI");
    pnlOverSpine = PartOf<eui::Panel>(root, "pnlOverSpine");
    imgFrameLeft = PartOf<eui::Sprite>(root, "pnlUI/bgFrame/imgFrameLeft");
    imgFrameRight = PartOf<eui::Sprite>(root, "pnlUI/bgFrame/imgFrameRight");
    widgetFrame = PartOf<eui::Widget>(root, "pnlUI/picFrame");
    texturePic = PartOf<eui::Texture>(root, "pnlUI/picFrame/texturePic");
    lblOk = PartOf<TweLabel>(root, "pnlUI/btnOk/lblOk");
    lblChapterName = PartOf<eui::Label>(root, "pnlUI/lblChapterName");
    lblStar = PartOf<eui::Label>(root, "pnlUI/starInfo/lblStar");
    lblTotalStar = PartOf<eui::Label>(root, "pnlUI/starInfo/lblTotalStar");
    btnClose = Ref<eui::Button>(BindButton(this, "pnlUI/btnClose", &ChapterClearPopup::OnClickClose));
    btnOk = Ref<eui::Button>(BindButton(this, "pnlUI/btnOk", &ChapterClearPopup::OnClickOk));
}

void ChapterClearPopup::OnEnable() {
    if (eui::Button* ok = btnOk.get()) ok->gameObject()->SetActive(true);
    // At zero scale the popup cannot flash up at full size between being enabled and being scaled
    // up.
    gameObject()->SetLocalScale({0.0f, 0.0f, 0.0f});
}

// If the head stage has sequence 21 and opens chapter 3, sequence 20 still belongs to chapter 2
// and the result is 2. With the head stage in the middle of a chapter both records share that
// chapter, so the answer means "just finished" only right after a chapter's last stage.
int ChapterClearPopup::ClearedChapter() {
    const StageDataManager* stages = StageDataManager::GetInstance();
    const int head = LocalData::playerData ? LocalData::playerData->headStage() : 0;
    const StageData* headData = stages->GetStageDataByStageNum(head);
    if (!headData) return 0;
    // The stage before the head stage in stage order belongs to the chapter just finished; when
    // it has no record, the head stage's own chapter is taken.
    const StageData* before = stages->GetStageData(headData->stageSequence - 1);
    return before ? before->chapterNum() : headData->chapterNum();
}

void ChapterClearPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    const int chapter = ClearedChapter();
    std::string name;
    int stars = 0;
    int total = 0;
    // Without a chapter the labels still receive an empty name and two zeros, so no text from an
    // earlier showing remains.
    if (chapter > 0) {
        // The background lookup is indexed from zero, hence chapter - 1, and its result is raised
        // by one for the text. The string the inner GetString returns is itself the key for the
        // outer one.
        const int bg = WorldMapMainBgId(chapter - 1);
        name = LocalizedString::GetString(LocalizedString::GetString("702", {std::to_string(bg + 1)}));
        stars = LocalData::stageProcessData ? LocalData::stageProcessData->GetMyStarNumInChapter(chapter) : 0;
        total = StageDataManager::GetInstance()->GetMaxStar(chapter);
    }
    if (eui::Label* label = lblChapterName.get()) label->SetText(name);
    if (eui::Label* label = lblStar.get()) label->SetText(std::to_string(stars));
    if (eui::Label* label = lblTotalStar.get()) label->SetText(std::to_string(total));
    if (TweLabel* label = lblOk.get()) label->SetLocalizedString(2303);

    // The bus stands still in the pose 0.43 s into its intro.
    DestroyHeld(_spineBus);
    // A failed load leaves _spineBus empty: the popup then shows without a bus and the fade skips
    // it.
    if (GameObject* bus = LoadPopupSpine("Lobby_bus", OverParent())) {
        bus->SetLocalPosition(_busOffset);
        RenderQueueModifier::SetSortingOrder(bus, pnlOverSpine ? pnlOverSpine->sortingOrder : 0);
        _spineBus = Ref<engine::anim::SkeletonAnimation>(SpineOf(bus));
        if (engine::anim::SkeletonAnimation* spine = _spineBus.get()) {
            const auto entry = spine->state().SetAnimation(0, "intro", false);
            if (entry) {
                // With a time scale of 0 the track never advances, so the start time alone decides
                // the pose. Left at its default it would freeze the intro's first frame.
                entry->animationStart = kBusStart;
                entry->timeScale = 0.0f;
            }
        }
    }
    SoundManager::PlayEffectSound(EffectSound::sound_ui_chapter_popup);
    engine::Trace::Event("chapterClear.show", {{"chapter", chapter},
                                               {"name", name},
                                               {"stars", stars},
                                               {"total", total},
                                               {"bus", _spineBus ? "intro" : ""}});
}

std::filesystem::path ChapterClearPopup::ShareFile() {
    return engine::io::Folders::PersistentPath() / kShareFileName;
}

// The picture goes on screen before the file is tried, so a failed write costs the file alone. A
// null picture clears the widget and writes nothing; a share file from an earlier showing is not
// removed here.
void ChapterClearPopup::SetTexture(std::shared_ptr<const engine::ui::Picture> screenShot) {
    textureShare = screenShot;
    if (eui::Texture* picture = texturePic.get()) {
        if (screenShot) {
            // The widget is given just a name, so the picture is registered under that name first.
            eui::RuntimePictures::Put(kPictureName, screenShot);
            picture->SetTexture(kPictureName);
        } else {
            picture->SetTexture({});
        }
    }
    bool written = false;
    const std::filesystem::path file = ShareFile();
    // The chain stops at the first failure. The flag turns true only in the last condition, when
    // the picture exists, encodes and is written.
    if (!screenShot) {
        engine::Log::Warning("chapter clear: no map picture to write to ", file.string());
    } else if (const std::optional<std::string> png = engine::render::EncodePng(*screenShot); !png) {
        engine::Log::Warning("chapter clear: the map picture does not encode as PNG");
    } else if (!(written = engine::io::WriteFileAtomic(file, *png))) {
        engine::Log::Warning("chapter clear: cannot write ", file.string(),
                             "; the popup shows the picture anyway");
    }
    engine::Trace::Event("map.capture",
                         {{"file", written ? file.filename().string() : std::string()},
                          {"size", {screenShot ? screenShot->width : 0, screenShot ? screenShot->height : 0}},
                          {"written", written}});
}

// The two routines do not wait for each other, so the decorations are created while the picture is
// still fading.
void ChapterClearPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    StartCoroutine(FadePicture());
    StartCoroutine(MakeDecorations());
}

GameObject* ChapterClearPopup::OverParent() {
    // What draws above the popup's panel goes under the panel that is drawn over it.
    if (eui::Panel* over = pnlOverSpine.get()) return over->gameObject();
    // Without the upper panel the popup's own object serves as parent.
    return gameObject();
}

// Reads the Refs afresh at each call, because a fade spans many frames and the bus may be
// destroyed in between. The bus is no widget, so its alpha goes through the material colour; the
// white tint leaves its own colours as they are.
void ChapterClearPopup::SetPictureAlpha(float alpha) {
    // The frame and the picture in it fade together.
    if (eui::Widget* frame = widgetFrame.get())
        for (eui::Widget* widget : frame->gameObject()->GetComponentsInChildren<eui::Widget>(true))
            widget->SetAlpha(alpha);
    if (engine::anim::SkeletonAnimation* bus = _spineBus.get())
        if (auto* renderer = bus->gameObject()->GetComponent<engine::anim::MeshRenderer>())
            renderer->material()->color = engine::Color{1.0f, 1.0f, 1.0f, alpha};
}

engine::Routine ChapterClearPopup::FadePicture() {
    // Out over 0.5 s and back in over 0.5 s, on the game clock.
    float elapsed = 0.0f;
    // With frames of 0.2 s this loop sets 1, 0.6 and 0.2 and ends at 0.6 s without reaching zero.
    // The explicit 0 after it closes that gap, as the explicit 1 does after the second loop.
    // Testing elapsed before each use keeps alpha from going below 0 or above 1.
    while (elapsed <= kFadePhase) {
        SetPictureAlpha(1.0f - elapsed / kFadePhase);
        co_await engine::WaitEndOfFrame{};
        elapsed += engine::Time::deltaTime();
    }
    SetPictureAlpha(0.0f);
    elapsed = 0.0f;
    while (elapsed <= kFadePhase) {
        SetPictureAlpha(elapsed / kFadePhase);
        co_await engine::WaitEndOfFrame{};
        elapsed += engine::Time::deltaTime();
    }
    SetPictureAlpha(1.0f);
}

engine::Routine ChapterClearPopup::MakeDecorations() {
    // The panels' sorting orders are read after this wait. No further wait follows, so the rest,
    // with lambdas that capture locals by reference, runs in one go.
    co_await engine::WaitEndOfFrame{};
    UIManager* views = UIManager::GetInstance();
    const int overOrder = pnlOverSpine ? pnlOverSpine->sortingOrder : 0;
    // One below the popup's panel, to draw behind it: with pnlUI at 10 these get 9.
    const int underOrder = (pnlUI ? pnlUI->sortingOrder : 0) - 1;
    // The flag picks order and parent together, so they cannot disagree. "start" plays once with a
    // looping "idle" queued behind it. An asset that does not load gives an empty Ref and the
    // others are still made.
    const auto spine = [&](const char* asset, bool above, eui::Anchor::Side side) {
        const int order = above ? overOrder : underOrder;
        GameObject* object = LoadPopupSpine(asset, above ? OverParent() : gameObject());
        if (!object) return Ref<engine::anim::SkeletonAnimation>();
        RenderQueueModifier::SetSortingOrder(object, order);
        object->SetLocalPosition(views->ConvertAnchorUIPosBaseBottom(side));
        engine::anim::SkeletonAnimation* made = SpineOf(object);
        if (made) {
            made->state().SetAnimation(0, "start", false);
            made->state().AddAnimation(0, "idle", true, 0.0f);
        }
        return Ref<engine::anim::SkeletonAnimation>(made);
    };
    // Each showing makes its own; a second set never piles up on the first.
    DestroyHeld(_spineOver);
    DestroyHeld(_spineHand);
    DestroyHeld(_spineUnder);
    DestroyHeld(_chapterClear_01);
    DestroyHeld(_chapterClear_02);
    _spineOver = spine("chapter_clear_over", true, eui::Anchor::Side::Right);
    _spineHand = spine("chapter_clear_hand", true, eui::Anchor::Side::Center);
    _spineUnder = spine("chapter_clear_under", false, eui::Anchor::Side::Center);
    // Nothing is started on an effect, so the object itself is held, and it sits at its parent's
    // origin instead of at a screen anchor.
    const auto effect = [&](const char* asset, bool above) {
        const int order = above ? overOrder : underOrder;
        GameObject* object = LoadPopupEffect(asset, above ? OverParent() : gameObject());
        if (!object) return Ref<GameObject>();
        object->SetLocalPosition(Vector3::Zero());
        RenderQueueModifier::SetSortingOrder(object, order);
        return Ref<GameObject>(object);
    };
    _chapterClear_01 = effect("chapter_clear_01", false);
    _chapterClear_02 = effect("chapter_clear_02", true);
    engine::Trace::Event("chapterClear.decorations",
                         {{"over", static_cast<bool>(_spineOver)},
                          {"hand", static_cast<bool>(_spineHand)},
                          {"under", static_cast<bool>(_spineUnder)},
                          {"effects", static_cast<int>(static_cast<bool>(_chapterClear_01)) +
                                          static_cast<int>(static_cast<bool>(_chapterClear_02))}});
}

// Just asks for the hide. The spines and effects stay until OnDisable destroys them.
void ChapterClearPopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::ChapterClearPopup);
}

void ChapterClearPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::ChapterClearPopup);
}

// A new spine or effect field needs a line here and, if MakeDecorations creates it, another in the
// clearing block there.
void ChapterClearPopup::DestroyMade() {
    DestroyHeld(_spineBus);
    DestroyHeld(_spineOver);
    DestroyHeld(_spineHand);
    DestroyHeld(_spineUnder);
    DestroyHeld(_chapterClear_01);
    DestroyHeld(_chapterClear_02);
}

// Tied to disabling and not to the buttons, so closing by another route also clears what was made.
void ChapterClearPopup::OnDisable() {
    DestroyMade();
}
