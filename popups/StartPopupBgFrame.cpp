/*
 * Draws the juice behind the stage popup: one background fill per result (one to three stars, or a
 * failure), front and back skeletons playing the liquid, and a bubble effect for each star count.
 * InitSpineAnimation takes the skeletons and records the sorting order and effect offset that
 * bubbles made later depend on. SetBg picks the visible fill, and PlayJuiceAnimation then starts
 * the clips, raises the fill and attaches everything to that fill's render order. When a two- or
 * three-star start clip completes, the handler reads the star back from the active fill and
 * switches to the looping idle clip.
 */
#include "popups/StartPopupBgFrame.h"

#include <algorithm>

#include "content/ResourceLoaderManager.h"
#include "core/GameObjectPool.h"
#include "core/ObjPoolManager.h"
#include "engine/scene/World.h"
#include "fx/EffectType.h"

namespace eui = engine::ui;

namespace {

// Same order as the fills array: indexes 0 to 2 hold stars 1 to 3, and index 3 holds the failure
// fill.
constexpr const char* kFillNames[] = {"imgBgWater_1", "imgBgWater_2", "imgBgWater_3", "imgBgFail"};
constexpr EffectType kBubbles[] = {EffectType::start_popup_bubble_01, EffectType::start_popup_bubble_02,
                                   EffectType::start_popup_bubble_03};

// Gives null when there is no pool, no object for the key, or no skeleton component on the object;
// callers then leave their reference unset, so a later InitSpineAnimation tries again.
engine::anim::SkeletonAnimation* TakeSkeleton(const char* key, engine::GameObject* parent) {
    ObjPoolManager* pools = ObjPoolManager::Ensure();
    engine::GameObject* object = pools ? pools->GetObject(key, parent) : nullptr;
    if (!object) return nullptr;
    // The frame owns the object from now on.
    if (GameObjectPool* pool = GameObjectPool::PeekInstance()) pool->DeregisterObject(key, false);
    object->SetLocalPosition(engine::Vector3::Zero());
    return object->GetComponent<engine::anim::SkeletonAnimation>();
}

}  // namespace

void StartPopupBgFrame::AutoSetting() {
    engine::GameObject* frame = gameObject();
    const auto sprite = [frame](const char* name) {
        engine::GameObject* object = frame->Find(name);
        return engine::Ref<eui::Sprite>(object ? object->GetComponent<eui::Sprite>() : nullptr);
    };
    imgBg = sprite("imgBg");
    for (size_t i = 0; i < fills.size(); ++i)
        fills[i] = sprite(kFillNames[i]);
}

// Star 1 maps to index 0, star 3 to index 2 and -1 to index 3. Zero and any other number give
// null, which callers take as having no fill.
eui::Sprite* StartPopupBgFrame::Fill(int star) const {
    if (star >= 1 && star <= 3) return fills[static_cast<size_t>(star - 1)].get();
    if (star == -1) return fills[3].get();
    return nullptr;
}

void StartPopupBgFrame::SetBg(int starNum) {
    // An out-of-range number leaves the current background as it is, while 0 passes and hides all
    // four fills because none matches it.
    if (starNum < -1 || starNum > 3) return;
    for (int star : {1, 2, 3, -1})
        if (eui::Sprite* fill = Fill(star)) fill->gameObject()->SetActive(star == starNum);
}

eui::Sprite* StartPopupBgFrame::ShownFill() const {
    for (int star : {1, 2, 3, -1})
        if (eui::Sprite* fill = Fill(star); fill && fill->gameObject()->activeSelf()) return fill;
    return nullptr;
}

std::string StartPopupBgFrame::FrontAnimation() const {
    const engine::anim::SkeletonAnimation* front = _aniFront.get();
    if (!front || !front->gameObject()->activeSelf()) return {};
    const auto entry = front->state().GetCurrent(0);
    return entry ? entry->animationName() : std::string();
}

void StartPopupBgFrame::InitSpineAnimation(int order) {
    sortingOrder = order;
    if (!_aniFront) {
        if (engine::anim::SkeletonAnimation* front = TakeSkeleton("start_popup_front", gameObject())) {
            // The frame's own local position with y negated, so a frame at (0, 120) gives (0,
            // -120). MakeBubble adds it to each bubble's position, so bubbles made before this
            // step would miss the shift.
            engine::Vector3 offset = gameObject()->localPosition();
            offset.y = -offset.y;
            _effectOffset = offset;
            _aniFront = engine::Ref<engine::anim::SkeletonAnimation>(front);
            _rendereQueueAniFront = engine::Ref<RenderQueueModifier>(RenderQueueModifier::AddToObject(
                front->gameObject(), nullptr, RenderQueueModifier::RenderType::FRONT, order));
        }
    }
    if (!_aniBack) {
        if (engine::anim::SkeletonAnimation* back = TakeSkeleton("start_popup_back", gameObject())) {
            _aniBack = engine::Ref<engine::anim::SkeletonAnimation>(back);
            _rendereQueueAniBack = engine::Ref<RenderQueueModifier>(RenderQueueModifier::AddToObject(
                back->gameObject(), nullptr, RenderQueueModifier::RenderType::BACK, order));
        }
    }
    SetVisibleSpineAnimation(false);
}

void StartPopupBgFrame::SetVisibleSpineAnimation(bool isVisible) {
    // The two skeletons are switched as a pair: if either is missing, neither changes.
    if (!_aniFront || !_aniBack) return;
    _aniFront->gameObject()->SetActive(isVisible);
    _aniBack->gameObject()->SetActive(isVisible);
}

void StartPopupBgFrame::MakeBubble(int index) {
    // Each bubble is created on first use and then kept, so later calls just toggle it. Its render
    // target stays null until PlayJuiceAnimation assigns the fill.
    if (bubbles[static_cast<size_t>(index)]) return;
    engine::GameObject* made = ResourceLoaderManager::GetInstance()->LoadEffectObject(
        std::string(EffectTypeName(kBubbles[index])), gameObject());
    if (!made) return;
    made->SetLocalPosition(made->localPosition() + _effectOffset);
    bubbles[static_cast<size_t>(index)] = engine::Ref<engine::GameObject>(made);
    bubbleQueues[static_cast<size_t>(index)] =
        engine::Ref<RenderQueueModifier>(RenderQueueModifier::AddToObject(
            made, nullptr, RenderQueueModifier::RenderType::FRONT, sortingOrder));
}

void StartPopupBgFrame::SetBubbleEffect(int star) {
    // Values above 3 change nothing; 0 or a negative value matches no index and hides every bubble
    // made so far.
    if (star > 3) return;
    for (int i = 0; i < 3; ++i) {
        const bool shown = star == i + 1;
        if (shown) MakeBubble(i);
        if (engine::GameObject* bubble = bubbles[static_cast<size_t>(i)].get()) bubble->SetActive(shown);
    }
}

void StartPopupBgFrame::ApplyQueues(eui::Widget* target) {
    if (RenderQueueModifier* back = _rendereQueueAniBack.get()) {
        // The fields are written before RendererSortingOrder is read, so the order applied to the
        // object comes from the current settings.
        back->type = RenderQueueModifier::RenderType::BACK;
        back->target = engine::Ref<eui::Widget>(target);
        back->sortingOrder = sortingOrder;
        RenderQueueModifier::SetSortingOrder(back->gameObject(), back->RendererSortingOrder());
    }
    if (RenderQueueModifier* front = _rendereQueueAniFront.get()) {
        front->type = RenderQueueModifier::RenderType::FRONT;
        front->target = engine::Ref<eui::Widget>(target);
        front->sortingOrder = sortingOrder;
        RenderQueueModifier::SetSortingOrder(front->gameObject(), front->RendererSortingOrder());
    }
}

void StartPopupBgFrame::ListenForStartEnd() {
    _listening = true;
    const engine::Ref<StartPopupBgFrame> self(this);
    for (const auto& skeleton : {_aniFront, _aniBack})
        if (engine::anim::SkeletonAnimation* s = skeleton.get()) {
            // Handlers from an earlier play are dropped first, otherwise each replay would add
            // another one.
            s->state().Complete.Clear();
            s->state().Complete.Add([self](engine::anim::TrackEntry&) {
                // Both skeletons report completion, and the handlers stay attached during the idle
                // clip. The flag lets the first report through and makes the later ones do
                // nothing.
                if (StartPopupBgFrame* frame = self.get(); frame && frame->_listening)
                    frame->CompleteJuiceStartAnimation();
            });
        }
}

engine::Routine StartPopupBgFrame::RiseFill(engine::Ref<eui::Sprite> fill) {
    float shown = 0.0f;
    // The reference is read again each frame, so the routine ends if the sprite is gone. The
    // amount is capped at exactly 1: with frames of 0.3 of kFillSeconds it goes 0.3, 0.6, 0.9, 1.
    while (eui::Sprite* sprite = fill.get()) {
        shown = std::min(1.0f, shown + engine::Time::deltaTime() / kFillSeconds);
        sprite->SetFillAmount(shown);
        if (shown >= 1.0f) co_return;
        co_await engine::WaitFrame{};
    }
}

void StartPopupBgFrame::PlayJuiceAnimation(int star) {
    eui::Widget* target = imgBg.get();
    if (star == 0) {
        SetVisibleSpineAnimation(false);
        return;
    }
    const bool both = _aniFront && _aniBack;
    if (star == 1) {
        SetBubbleEffect(1);
        if (RenderQueueModifier* queue = bubbleQueues[0].get())
            queue->target = engine::Ref<eui::Widget>(Fill(1));
        SetVisibleSpineAnimation(true);
        // One star has no start clip or rise: the idle clip begins at once and sets the fill to
        // full.
        PlayJuiceIdleAnimation(1);
        target = Fill(1);
    } else if (star == 2 || star == 3 || star == -1) {
        const char* start = star == 2 ? "two_star_start" : star == 3 ? "three_star_start" : "failed_start";
        if (both)
            for (const auto& skeleton : {_aniFront, _aniBack}) {
                skeleton->state().SetAnimation(0, start, false);
                // The failure idle is queued behind its start clip, so this case needs no
                // completion handler.
                if (star == -1) skeleton->state().AddAnimation(0, "failed_idle", true, 0.0f);
            }
        SetVisibleSpineAnimation(true);
        // A rise still running from an earlier call is stopped, so two routines never write fill
        // amounts together.
        if (_rise) StopCoroutine(_rise);
        if (eui::Sprite* fill = Fill(star)) {
            fill->SetFillAmount(0.0f);
            _rise = StartCoroutine(RiseFill(engine::Ref<eui::Sprite>(fill)));
        }
        if (star == -1) {
            SetBubbleEffect(0);
        } else {
            SetBubbleEffect(star);
            if (RenderQueueModifier* queue = bubbleQueues[static_cast<size_t>(star - 1)].get())
                queue->target = engine::Ref<eui::Widget>(Fill(star));
        }
        target = Fill(star);
    }
    if (star != 1 && star != -1) ListenForStartEnd();
    ApplyQueues(target);
}

void StartPopupBgFrame::PlayJuiceIdleAnimation(int star) {
    _listening = false;
    // Numbers outside 1 to 3 become 0, which has no fill; the queues then follow imgBg and the
    // one-star clip plays.
    eui::Sprite* target = Fill(star >= 1 && star <= 3 ? star : 0);
    if (target) target->SetFillAmount(1.0f);
    const char* idle = star == 3 ? "three_star_idle" : star == 2 ? "two_star_idle" : "one_star_idle";
    for (const auto& skeleton : {_aniFront, _aniBack})
        if (engine::anim::SkeletonAnimation* s = skeleton.get()) s->state().SetAnimation(0, idle, true);
    ApplyQueues(target ? static_cast<eui::Widget*>(target) : imgBg.get());
}

void StartPopupBgFrame::CompleteJuiceStartAnimation() {
    // The star comes from the active fill, not from the clip that ended, so SetBg must have shown
    // the matching fill. With none of the three active, no idle clip starts.
    for (int star : {1, 2, 3})
        if (eui::Sprite* fill = Fill(star); fill && fill->gameObject()->activeSelf()) {
            PlayJuiceIdleAnimation(star);
            break;
        }
    _listening = false;
}

// Enabling empties every fill, so an amount set before the frame is enabled is lost; play the
// juice afterwards.
void StartPopupBgFrame::OnEnable() {
    for (const auto& fill : fills)
        if (eui::Sprite* f = fill.get()) f->SetFillAmount(0.0f);
}

void StartPopupBgFrame::OnDisable() {
    if (_rise) StopCoroutine(_rise);
    // Clearing the handle keeps a later PlayJuiceAnimation from stopping a routine that has
    // already been stopped.
    _rise = {};
    for (const auto& fill : fills)
        if (eui::Sprite* f = fill.get()) f->SetFillAmount(0.0f);
}
