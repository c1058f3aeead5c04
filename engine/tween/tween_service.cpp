// TweenService: the pool of tween records, the per-frame step, sequences and the kill rules.
// What each kind of tween does to its target is in tween_effects.cpp.
#include "engine/tween/tween_service.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {

using TweenDetail::Kind;
using TweenDetail::kNone;
using TweenDetail::Record;
using TweenDetail::State;

namespace {
// Loops one call may run through at most: a 1 ms endless loop fed a 1 s frame still ends the step.
constexpr int kMaxLoopsPerStep = 10000;
// Seconds by which a sum of frame times may fall short of an end and still reach it: six frames
// of 1/60 s in floats add up to just under 0.1 s, and a 0.1 s call should fire on the sixth.
constexpr float kTimeSlack = 1e-5f;

// Game code called from a tween (callbacks, property setters) that throws costs one error line,
// not the frame: the remaining tweens still step.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Platform::Log::Error("tween {} threw: {}", what, e.what());
    }
}
}  // namespace

TweenService::TweenService(World& world) : world_(world) {
    active_.reserve(1024);
    free_.reserve(1024);
    toFree_.reserve(256);
}

TweenService::~TweenService() = default;

// ---------------------------------------------------------------- making records

Tween TweenService::Make(Kind kind, float duration) {
    if (free_.empty()) {
        const uint32_t first = static_cast<uint32_t>(chunks_.size() * kChunkSize);
        chunks_.push_back(std::make_unique<std::array<Record, kChunkSize>>());
        for (uint32_t i = kChunkSize; i-- > 0;)
            free_.push_back(first + i);
        if (active_.capacity() < poolSize()) active_.reserve(poolSize());
        if (toFree_.capacity() < poolSize()) toFree_.reserve(poolSize());
    }
    if (!(duration >= 0.0f) || !std::isfinite(duration)) {
        Platform::Log::Error(
            "tween: duration {} is not a number of seconds >= 0; using 0 (check the caller's "
            "arithmetic)",
            duration);
        duration = 0.0f;
    }
    const uint32_t index = free_.back();
    free_.pop_back();
    Record& r = At(index);
    const uint32_t generation = r.generation;
    r.~Record();
    new (&r) Record();
    r.generation = generation;
    r.state = State::Live;
    r.kind = kind;
    r.duration = duration;
    r.ease = defaultEase_;
    active_.push_back({index, generation});
    return Tween(this, index, generation);
}

void TweenService::SetTargetOf(Record& r, ObjectId id, uint32_t slot) {
    r.target = id;
    r.targetSlot = slot;
}

Sequence TweenService::CreateSequence() {
    Tween t = Make(Kind::Sequence, 0.0f);
    At(t.index_).ease = Ease::Linear;  // a sequence's own clock runs straight; its tweens ease
    return Sequence(this, t.index_, t.generation_);
}

Tween TweenService::DelayedCall(float seconds, SmallFunction<void()> callback, bool realTime) {
    Tween t = Make(Kind::Call, seconds);
    Record& r = At(t.index_);
    r.realTime = realTime;
    r.onComplete = std::move(callback);
    return t;
}

// ---------------------------------------------------------------- stepping

void TweenService::FrameStep(float deltaTime, float unscaledDeltaTime) {
    ++stepping_;
    // Only what was running when the step began: tweens started by callbacks wait for the next one.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = active_[i];
        if (!IsLive(e.index, e.generation) || At(e.index).parent != kNone) continue;
        Advance(e.index, At(e.index).realTime ? unscaledDeltaTime : deltaTime);
    }
    --stepping_;
    // Drop finished entries, keeping start order.
    auto keep = std::remove_if(active_.begin(), active_.end(), [&](const Entry& e) {
        return !IsLive(e.index, e.generation) || At(e.index).parent != kNone;
    });
    active_.erase(keep, active_.end());
    Reclaim();
}

void TweenService::Advance(uint32_t index, float dt) {
    Record& r = At(index);
    const uint32_t generation = r.generation;
    r.time += std::max(dt, 0.0f);
    if (r.time + kTimeSlack >= r.total()) r.time = r.total();
    Seek(index, r.time, true);
    if (IsLive(index, generation) && r.time >= r.total()) KillRecord(index, false);
}

void TweenService::Seek(uint32_t index, float time, bool fire) {
    if (At(index).kind == Kind::Sequence) {
        SeekSequence(index, time, fire);
    } else {
        SeekTween(index, time, fire);
    }
}

void* TweenService::ResolveTarget(const Record& r) const {
    if (r.targetSlot == Ref<GameObject>::kObjectSlot) return world_.Resolve(r.target);
    // Through the object table's view of the object's components, as a Ref resolves: the object
    // itself (a cache miss per tween in a big battle) is not read.
    Component* c = world_.ResolveComponent(r.target, r.targetSlot);
    return c != nullptr && !c->destroyed() ? c : nullptr;
}

void TweenService::SeekTween(uint32_t index, float time, bool fire) {
    Record& r = At(index);
    if (time < r.delay && !r.started) return;
    void* target = nullptr;
    if (!r.target.IsNull()) {
        target = ResolveTarget(r);
        if (target == nullptr) {  // destroyed: stop without a word, never touch it again
            MarkKilled(index);
            return;
        }
    }
    const uint32_t generation = r.generation;
    if (!r.started) {
        r.started = true;
        Guarded("start value (getter)", [&] { Capture(r, target); });
    }
    const auto [loop, frac] = PlayPosition(r, time);
    const bool backwards = r.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float linear = backwards ? 1.0f - frac : frac;
    Guarded("step (setter)", [&] { Apply(r, target, Evaluate(r.ease, linear, r.overshoot), linear); });
    if (!IsLive(index, generation)) return;
    FinishStep(index, generation, time, fire);
}

TweenService::PlayPoint TweenService::PlayPosition(const Record& r, float time) {
    // Which play (loop) `time` falls in, and how far through it; past the last play, its end.
    const float local = std::max(0.0f, time - r.delay);
    if (!(r.duration > 0.0f)) return {r.endless() ? 0 : r.loops - 1, 1.0f};
    const float plays = local / r.duration;
    const int loop = static_cast<int>(std::floor(plays));
    if (!r.endless() && loop >= r.loops) return {r.loops - 1, 1.0f};
    return {loop, plays - static_cast<float>(loop)};
}

void TweenService::FinishStep(uint32_t index, uint32_t generation, float time, bool fire) {
    Record& r = At(index);
    if (r.onUpdate) {
        Guarded("OnUpdate", [&] { r.onUpdate(); });
        if (!IsLive(index, generation)) return;
    }
    if (fire && !r.completed && time >= r.total()) {
        r.completed = true;
        if (r.onComplete) Guarded("OnComplete", [&] { r.onComplete(); });
    }
}

void TweenService::SeekSequence(uint32_t index, float time, bool fire) {
    Record& r = At(index);
    if (time < r.delay && !r.started) return;
    const uint32_t generation = r.generation;
    r.started = true;
    const float length = r.duration;
    const auto [loop, frac] = PlayPosition(r, time);
    const bool yoyo = r.loopType == LoopType::Yoyo;
    // Finish the loops passed since the last step, each to its end, so every callback runs once per loop.
    for (int guard = 0; r.lastLoop < loop && guard < kMaxLoopsPerStep; ++guard) {
        const bool backwards = yoyo && (r.lastLoop % 2) == 1;
        SeekChildren(index, backwards ? 0.0f : length, fire && !backwards);
        if (!IsLive(index, generation)) return;
        ++r.lastLoop;
        if (!yoyo || (r.lastLoop % 2) == 0) ResetChildren(index);
    }
    if (r.lastLoop < loop) r.lastLoop = loop;
    const bool backwards = yoyo && (loop % 2) == 1;
    // Backward plays of a yoyo put the children back without running their callbacks again.
    SeekChildren(index, backwards ? length * (1.0f - frac) : length * frac, fire && !backwards);
    if (!IsLive(index, generation)) return;
    FinishStep(index, generation, time, fire);
}

void TweenService::SeekChildren(uint32_t index, float position, bool fire) {
    const uint32_t generation = At(index).generation;
    for (uint32_t c = At(index).firstChild; c != kNone; c = At(c).next) {
        Record& child = At(c);
        if (child.state != State::Live) continue;
        const float local = position - child.offset;
        if (local < 0.0f) {
            // Not reached in this play: back to its beginning if it had begun (restart, yoyo).
            if (child.started) Seek(c, child.delay, false);
        } else {
            Seek(c, local + kTimeSlack >= child.total() ? child.total() : local, fire);
        }
        if (!IsLive(index, generation)) return;
    }
}

void TweenService::ResetChildren(uint32_t index) {
    for (uint32_t c = At(index).firstChild; c != kNone; c = At(c).next) {
        Record& child = At(c);
        child.completed = false;
        child.lastLoop = 0;
        if (child.kind == Kind::Sequence) ResetChildren(c);
    }
}

// ---------------------------------------------------------------- sequences

Sequence& Sequence::Place(float at, Tween tween, bool isJoin) {
    Record* seq = Live();
    if (seq == nullptr) return *this;
    TweenService& s = *service_;
    Record* child = tween.Live();
    if (child == nullptr || tween.service_ != service_) {
        Platform::Log::Warning(
            "tween sequence: the tween to place has already ended or belongs to another "
            "world; place tweens right after making them");
        return *this;
    }
    bool cycle = false;
    for (uint32_t up = index_; up != kNone && !cycle; up = s.At(up).parent)
        cycle = up == tween.index_;
    if (cycle || child->parent != kNone) {
        Platform::Log::Error(
            "tween sequence: a tween can be placed in one sequence, once, and a sequence never "
            "inside itself");
        return *this;
    }
    if (child->endless()) {
        Platform::Log::Error(
            "tween sequence: an endless tween (SetLoops(-1)) cannot be placed, the sequence would "
            "never end; give it a loop count, or run it on its own");
        return *this;
    }
    at = std::max(at, 0.0f);
    child->parent = index_;
    child->offset = at;
    child->next = kNone;
    if (seq->lastChild == kNone) {
        seq->firstChild = tween.index_;
    } else {
        s.At(seq->lastChild).next = tween.index_;
    }
    seq->lastChild = tween.index_;
    if (!isJoin) seq->lastStart = at;
    seq->duration = std::max(seq->duration, at + child->total());
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    const Record* seq = Live();
    return Place(seq != nullptr ? seq->duration : 0.0f, tween, false);
}

Sequence& Sequence::Join(Tween tween) {
    const Record* seq = Live();
    return Place(seq != nullptr ? seq->lastStart : 0.0f, tween, true);
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    return Place(seconds, tween, true);
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Record* seq = Live()) {
        if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
            Platform::Log::Error("tween sequence: interval {} is not a number of seconds >= 0; ignored",
                                 seconds);
            return *this;
        }
        seq->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(SmallFunction<void()> callback) {
    const Record* seq = Live();
    return InsertCallback(seq != nullptr ? seq->duration : 0.0f, std::move(callback));
}

Sequence& Sequence::InsertCallback(float seconds, SmallFunction<void()> callback) {
    if (Live() == nullptr) return *this;
    Tween call = service_->DelayedCall(0.0f, std::move(callback));
    return Place(seconds, call, true);
}

// ---------------------------------------------------------------- lifetime

void TweenService::KillRecord(uint32_t index, bool complete) {
    Record& r = At(index);
    if (r.state != State::Live) return;
    if (complete) {
        const uint32_t generation = r.generation;
        ++stepping_;  // callbacks run below: keep every record in place until they return
        const float end = r.endless() ? r.delay + r.duration : r.total();
        r.time = std::max(r.time, end);
        if (r.endless()) r.loops = 1;  // an endless tween completes at the end of one play
        Seek(index, r.time, true);
        --stepping_;
        if (!IsLive(index, generation)) {
            if (stepping_ == 0) Reclaim();
            return;
        }
    }
    MarkKilled(index);
    if (stepping_ == 0) Reclaim();
}

void TweenService::MarkKilled(uint32_t index) {
    Record& r = At(index);
    if (r.state != State::Live) return;
    r.state = State::Killed;
    ++r.generation;  // every handle to it goes stale
    for (uint32_t c = r.firstChild; c != kNone; c = At(c).next)
        MarkKilled(c);
    // A child stays linked (and allocated) until its sequence goes; a top-level record goes now.
    if (r.parent == kNone || At(r.parent).state != State::Live) toFree_.push_back(index);
}

void TweenService::Free(uint32_t index) {
    Record& r = At(index);
    if (r.state == State::Free) return;
    for (uint32_t c = r.firstChild; c != kNone;) {
        const uint32_t next = At(c).next;
        Free(c);
        c = next;
    }
    r.state = State::Free;
    ++r.generation;
    r.onComplete.Reset();
    r.onUpdate.Reset();
    r.getter.Reset();
    r.setter.Reset();
    r.firstChild = r.lastChild = r.next = r.parent = kNone;
    free_.push_back(index);
}

void TweenService::Reclaim() {
    // Freeing may not run callbacks, so this loop sees no new entries.
    for (size_t i = 0; i < toFree_.size(); ++i) {
        const uint32_t index = toFree_[i];
        const Record& r = At(index);
        // A killed child of a sequence that is still live stays linked until its sequence goes.
        if (r.state == State::Killed && (r.parent == kNone || At(r.parent).state == State::Free)) Free(index);
    }
    toFree_.clear();
}

bool TweenService::Targets(const Record& r, ObjectId id, uint32_t slot, bool anySlot) const {
    return r.state == State::Live && r.target == id && (anySlot || r.targetSlot == slot);
}

int TweenService::KillMatching(ObjectId id, uint32_t slot, bool anySlot, bool complete) {
    int killed = 0;
    ++stepping_;
    // Top-level tweens in start order (so completions run in that order), then tweens inside sequences.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = active_[i];
        if (!IsLive(e.index, e.generation) || At(e.index).parent != kNone) continue;
        if (!Targets(At(e.index), id, slot, anySlot)) continue;
        KillRecord(e.index, complete);
        ++killed;
    }
    const uint32_t records = static_cast<uint32_t>(poolSize());
    for (uint32_t i = 0; i < records; ++i) {
        if (At(i).parent == kNone || !Targets(At(i), id, slot, anySlot)) continue;
        KillRecord(i, complete);
        ++killed;
    }
    --stepping_;
    if (stepping_ == 0) Reclaim();
    return killed;
}

int TweenService::Kill(GameObject& target, bool complete) {
    return KillMatching(target.id(), Ref<GameObject>::kObjectSlot, true, complete);
}

int TweenService::Kill(Component& target, bool complete) {
    return KillMatching(target.gameObject().id(), target.slot(), false, complete);
}

int TweenService::KillAll(bool complete) {
    int killed = 0;
    ++stepping_;
    // Top-level records in start order; a callback of a completed one may start new tweens, which
    // are left running (they were not there when KillAll was asked for).
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry e = active_[i];
        if (!IsLive(e.index, e.generation) || At(e.index).parent != kNone) continue;
        KillRecord(e.index, complete);
        ++killed;
    }
    --stepping_;
    if (stepping_ == 0) {
        auto keep = std::remove_if(active_.begin(), active_.end(),
                                   [&](const Entry& e) { return !IsLive(e.index, e.generation); });
        active_.erase(keep, active_.end());
        Reclaim();
    }
    return killed;
}

int TweenService::activeCount() const {
    int n = 0;
    for (const Entry& e : active_)
        n += IsLive(e.index, e.generation) && At(e.index).parent == kNone;
    return n;
}

#if defined(KESTRUNE_ASSERTS)
void TweenService::CheckTargetsAlive() const {
    const uint32_t records = static_cast<uint32_t>(poolSize());
    for (uint32_t i = 0; i < records; ++i) {
        const Record& r = At(i);
        if (r.state != State::Live || r.target.IsNull()) continue;
        // A target already freed is fine: the next step drops its tween without touching it.
        const GameObject* object = world_.Resolve(r.target);
        if (object == nullptr) continue;
        KESTRUNE_ASSERT(!world_.DestroyedButPresent(*object),
                        "a tween still runs on a destroyed object: the object outlived its destruction "
                        "(moved out of the tree being destroyed, by SetParent in an OnDestroy?)");
        if (r.targetSlot == Ref<GameObject>::kObjectSlot) continue;
        const Component* c = object->componentAt(r.targetSlot);
        KESTRUNE_ASSERT(c == nullptr || !c->destroyed(), "a tween still runs on a destroyed component");
    }
}
#endif

uint32_t TweenService::NextSeed() {
    // xorshift32: a fixed start, so the same tweens get the same shakes on every run.
    seedState_ ^= seedState_ << 13;
    seedState_ ^= seedState_ >> 17;
    seedState_ ^= seedState_ << 5;
    return seedState_;
}

// ---------------------------------------------------------------- handles

TweenDetail::Record* Tween::Live() const {
    if (service_ == nullptr || index_ == kNone || !service_->IsLive(index_, generation_)) return nullptr;
    return &service_->At(index_);
}

bool Tween::IsActive() const {
    const TweenDetail::Record* r = Live();
    return r != nullptr && (r->target.IsNull() || service_->ResolveTarget(*r) != nullptr);
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (auto* r = Live()) {
        r->ease = ease;
        r->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = Live()) {
        if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
            Platform::Log::Error("tween: delay {} is not a number of seconds >= 0; using 0", seconds);
            seconds = 0.0f;
        }
        if (r->parent != kNone) {
            Platform::Log::Warning(
                "tween: SetDelay after placing the tween in a sequence is ignored; set it before");
            return *this;
        }
        r->delay = seconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* r = Live()) {
        if (count == 0 || count < -1) {
            Platform::Log::Error(
                "tween: SetLoops({}) is not a play count; use a count >= 1, or -1 for endless", count);
            return *this;
        }
        if (r->parent != kNone) {
            Platform::Log::Warning(
                "tween: SetLoops after placing the tween in a sequence is ignored; set it before");
            return *this;
        }
        r->loops = count;
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (auto* r = Live()) r->realTime = realTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* r = Live()) {
        if (r->started) {
            Platform::Log::Warning(
                "tween: SetRelative after the tween started is ignored; set it when making it");
            return *this;
        }
        r->relative = relative;
    }
    return *this;
}

Tween& Tween::SetTarget(GameObject& target) {
    if (auto* r = Live()) service_->SetTargetOf(*r, target.id(), Ref<GameObject>::kObjectSlot);
    return *this;
}

Tween& Tween::SetTarget(Component& target) {
    if (auto* r = Live()) service_->SetTargetOf(*r, target.gameObject().id(), target.slot());
    return *this;
}

Tween& Tween::OnComplete(SmallFunction<void()> callback) {
    if (auto* r = Live()) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(SmallFunction<void()> callback) {
    if (auto* r = Live()) r->onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (Live() != nullptr) service_->KillRecord(index_, complete);
}

float Tween::duration() const {
    const auto* r = Live();
    return r != nullptr ? r->duration : 0.0f;
}

float Tween::elapsed() const {
    const auto* r = Live();
    return r != nullptr ? r->time : 0.0f;
}

}  // namespace Kestrune::Engine
