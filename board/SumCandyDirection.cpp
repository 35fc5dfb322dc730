/*
 * Runs a pull in two legs over one list of pieces, with a coroutine per piece and a shared count
 * of finished ones. StartDirection starts the outward leg; each OnMove reports to OnFinishMove,
 * and a full count leads to StartHomeMove after the first leg and to Complete after the second.
 * The generation number changes at each start, leg change and completion, so a late report from an
 * earlier leg is ignored.
 */
#include "board/SumCandyDirection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EaseUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "pieces/Candy.h"

void SumCandyDirection::StartDirection(const std::vector<engine::Ref<Candy>>& lst,
                                       engine::Vector3 targetPosition, std::function<void()> func) {
    ++_generation;
    _endPos = targetPosition;
    _lstCandy.clear();
    // Null entries are left out, since the list size is the number of reports a leg waits for.
    for (const auto& ref : lst)
        if (ref) _lstCandy.push_back(ref);
    _callFunc = std::move(func);
    _lstDone.clear();
    _homeLeg = false;
    _lstEffect.clear();
    _lstEffectType.clear();
    if (_lstCandy.empty()) return Complete();
    EffectManager* effects = EffectManager::GetInstance();
    for (const auto& ref : std::vector<engine::Ref<Candy>>(_lstCandy)) {
        Candy* candy = ref.get();
        if (!candy) continue;
        candy->TweenStop();
        candy->SetCandyDepth(CandyDepth::Animation, -1.0f);
        if (effects && candy->GetCandyType() == CandyType::CandyType_Color) {
            const EffectType type = candy->GetColorType() == ColorType::ColorType_Blue
                                        ? EffectType::fx_combine_light_002
                                        : EffectType::fx_combine_light_001;
            _lstEffect.emplace_back(effects->PlayPoolEffect(type, candy->gameObject(), {0.0f, 0.0f, 1.0f}, "",
                                                            candy->GetSortOrder() - 1, false, false));
            // Pushed even when no effect came back, so both lists keep matching indices for
            // Complete.
            _lstEffectType.push_back(static_cast<int>(type));
        }
        const engine::Vector3 p = candy->gameObject()->localPosition();
        const float dx = _endPos.x - p.x;
        const float dy = _endPos.y - p.y;
        const float length = std::hypot(dx, dy);
        engine::Vector3 back = p;
        // The back point lies on the line away from the target: from (100, 0) with the target at
        // (0, 0), dx is -100 and back.x becomes 100 + 20 = 120. A piece already on the target has
        // length 0 and no direction, so it keeps its place for this leg instead of dividing by
        // zero.
        if (length > 0.0f) {
            back.x -= kBackDistance * dx / length;
            back.y -= kBackDistance * dy / length;
        }
        StartCoroutine(OnMove(ref, p, back, true, _generation));
    }
}

engine::Routine SumCandyDirection::OnMove(engine::Ref<Candy> candy, engine::Vector3 startPos,
                                          engine::Vector3 endPos, bool back, int generation) {
    const float duration = back ? kBackMoveTime : kHomeMoveTime;
    if (Candy* piece = candy.get(); piece && back) piece->SetSubDirectionAnimation(true);
    float elapsed = 0.0f;
    while (true) {
        Candy* piece = candy.get();
        if (!piece || piece->GetIndex() == -1 || elapsed >= duration) break;
        // The clamp makes the last step use v = 1, which lands exactly on endPos; the loop then
        // waits one more frame before it ends.
        elapsed = std::min(duration, elapsed + engine::Time::deltaTime());
        const float v = elapsed / duration;
        const auto ease = [&](float a, float b) {
            return back ? EaseUtil::easeOutQuad(a, b, v) : EaseUtil::easeInCubic(a, b, v);
        };
        engine::Vector3 at = piece->gameObject()->localPosition();
        at.x = ease(startPos.x, endPos.x);
        at.y = ease(startPos.y, endPos.y);
        piece->gameObject()->SetLocalPosition(at);
        co_await engine::WaitFrame();
    }
    OnFinishMove(candy.get(), generation);
}

void SumCandyDirection::LinkDelete(Candy* candy) {
    if (!candy || _lstCandy.empty()) return;
    const bool listed = std::any_of(_lstCandy.begin(), _lstCandy.end(),
                                    [candy](const engine::Ref<Candy>& ref) { return ref.get() == candy; });
    // Reports with the current generation, so the loss counts toward the leg now running; if the
    // other pieces are done, this call itself starts the home leg or completes the pull.
    if (listed) OnFinishMove(candy, _generation);
}

void SumCandyDirection::OnFinishMove(Candy* candy, int generation) {
    if (generation != _generation || _lstCandy.empty()) return;
    // Each piece counts once per leg, whether it arrived or left the board first.
    const int key = candy ? candy->GetIndex() : -1;
    if (candy && std::find(_lstDone.begin(), _lstDone.end(), key) != _lstDone.end()) return;
    _lstDone.push_back(key);
    if (_lstDone.size() < _lstCandy.size()) return;
    if (!_homeLeg) return StartHomeMove();
    Complete();
}

void SumCandyDirection::StartHomeMove() {
    _homeLeg = true;
    _lstDone.clear();
    ++_generation;
    const int generation = _generation;
    for (const auto& ref : std::vector<engine::Ref<Candy>>(_lstCandy)) {
        Candy* candy = ref.get();
        // A piece already gone gets no flight and is counted here. If all are gone, no coroutine
        // would report, so the check after the loop completes the pull.
        if (!candy || candy->GetIndex() == -1) {
            _lstDone.push_back(candy ? candy->GetIndex() : -1);
            continue;
        }
        StartCoroutine(OnMove(ref, candy->gameObject()->localPosition(), _endPos, false, generation));
    }
    if (_lstDone.size() >= _lstCandy.size()) Complete();
}

void SumCandyDirection::Complete() {
    ++_generation;
    if (EffectManager* effects = EffectManager::PeekInstance()) {
        for (size_t i = 0; i < _lstEffect.size(); ++i) {
            EffectControl* effect = _lstEffect[i].get();
            if (effect)
                effects->ReturnObject(std::string(EffectTypeName(static_cast<EffectType>(_lstEffectType[i]))),
                                      effect->gameObject());
        }
    }
    _lstEffect.clear();
    _lstEffectType.clear();
    _lstCandy.clear();
    _lstDone.clear();
    // The lists are emptied and the callback moved out before it runs, so the callback can call
    // StartDirection again without its new state being wiped afterwards.
    std::function<void()> callback = std::move(_callFunc);
    _callFunc = nullptr;
    if (callback) callback();
}
