/*
 * Turns state names into movement. A request goes through Offered, which finds the clip, and
 * usually Begin, which makes it current and keeps the outgoing one to fade from. OnFrame then
 * advances the clocks, samples the clip into a pose, blends in the outgoing clip while a fade
 * lasts and passes the result to Show. Show works from each part's stored rest placement, so
 * offsets never pile up from frame to frame. m_currentState repeats the current clip's name, and a
 * difference between the two tells OnFrame that the field was set from outside.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimClips.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace bg {
namespace {

// Searches a child's whole subtree before its next sibling, so the first match in that order wins
// when names repeat. The root itself is not tested.
SceneObject* FindDescendant(const SceneObject& root, const std::string& name) {
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        SceneObject& child = root.Child(i);
        if (child.Name() == name)
            return &child;
        if (SceneObject* deeper = FindDescendant(child, name))
            return deeper;
    }
    return nullptr;
}

} // namespace

const AnimClip* Animator::Offered(const std::string& state) const {
    const AnimClip* clip =
        std::find(states.begin(), states.end(), state) != states.end() ? FindAnimClip(state) : nullptr;
    // A state listed in `states` but without a built-in clip ends up here too.
    if (!clip)
        Log::Info("Animator on '{}': no state '{}'", Owner().Path(), state);
    return clip;
}

void Animator::Begin(const AnimClip& clip, float fadeSeconds) {
    // Must come before the two assignments below, so that the outgoing clip continues from the
    // time it had reached. One outgoing clip is kept: starting C during a fade from A to B blends
    // from B alone.
    m_previous = {m_clip, m_stateTime};
    m_clip = &clip;
    m_stateTime = 0;
    // With no clip before, there is nothing to blend from. OnFrame relies on this: a fade length
    // above 0 means m_previous.clip is set.
    m_fadeLength = m_previous.clip ? std::max(fadeSeconds, 0.0f) : 0;
    m_fadeElapsed = 0;
    m_currentState = std::string(clip.name);
}

void Animator::Play(const std::string& state) {
    const AnimClip* clip = Offered(state);
    if (!clip)
        return;
    // Clips sit in one constant table, so equal pointers mean the same state.
    if (clip == m_clip)
        m_fadeLength = 0;
    else
        Begin(*clip, 0);
}

void Animator::PlayFromStart(const std::string& state) {
    if (const AnimClip* clip = Offered(state))
        Begin(*clip, 0);
}

void Animator::CrossFade(const std::string& state, float seconds) {
    const AnimClip* clip = Offered(state);
    // Unlike Play, a request for the current state leaves a running fade into it alone.
    if (clip && clip != m_clip)
        Begin(*clip, seconds);
}

void Animator::SetInteger(const std::string& name, int value) {
    auto it = std::find_if(parameters.begin(), parameters.end(),
                           [&](const AnimParameter& p) { return p.name == name; });
    // A parameter added here counts as changed, so a first value of 0 can also run a transition.
    if (it == parameters.end())
        it = parameters.insert(parameters.end(), AnimParameter{name, value});
    else if (std::exchange(it->value, value) == value)
        return;
    for (const AnimTransition& t : transitions)
        if (t.parameter == name && t.value == value) {
            CrossFade(t.state, t.fade);
            return;
        }
}

int Animator::GetInteger(const std::string& name) const {
    for (const AnimParameter& p : parameters)
        if (p.name == name)
            return p.value;
    return 0;
}

void Animator::OnCreated() {
    // A copy or scene data may carry a current state; the animator starts from its initial one.
    m_currentState.clear();
    if (!initialState.empty())
        Play(initialState);
}

void Animator::OnFrame() {
    const std::string_view playing = m_clip ? std::string_view(m_clip->name) : std::string_view();
    if (m_currentState != playing) { // the field was set from outside
        // The playing name is restored before Play runs, so a refused name is logged once instead
        // of on every frame.
        const std::string wanted = std::exchange(m_currentState, std::string(playing));
        Play(wanted);
    }
    if (!m_clip)
        return;
    const float dt = Time::DeltaTime();
    m_stateTime += dt;
    // Read before the length is zeroed below, so the frame that reaches full weight still goes
    // through the blend. A 0.1 s fade with 0.04 s frames gives weights 0.4, 0.8 and 1; the frame
    // after that samples the current clip alone.
    const bool fading = m_fadeLength > 0;
    float weight = 1;
    if (fading) {
        m_previous.time += dt;
        m_fadeElapsed += dt;
        weight = std::min(m_fadeElapsed / m_fadeLength, 1.0f);
        if (weight >= 1)
            m_fadeLength = 0;
    }
    // Comes after the clocks have moved, so a figure that is seen again takes the pose its time
    // calls for.
    if (Unseen())
        return;
    m_currentPose.Clear();
    m_clip->sample(m_stateTime, m_currentPose);
    if (!fading) {
        Show(m_currentPose);
        return;
    }
    m_previousPose.Clear();
    m_previous.clip->sample(m_previous.time, m_previousPose);
    Show(Pose::Blend(m_previousPose, m_currentPose, weight));
}

bool Animator::Unseen() {
    if (!cullWhenUnseen)
        return false;
    // Headless nothing is drawn: no part of this figure can show either.
    if (!MeshRenderer::AnyVisible())
        return true;
    // The search runs once; renderers added under the object afterwards are not considered.
    if (!std::exchange(m_renderersFound, true)) {
        std::vector<MeshRenderer*> found;
        Owner().GetComponentsInChildren(found, true);
        m_renderers.assign(found.begin(), found.end());
    }
    // True for an empty list as well: with culling on, an object without mesh renderers is never
    // moved.
    return std::none_of(m_renderers.begin(), m_renderers.end(),
                        [](const Ref<MeshRenderer>& r) { return r && r->IsVisible(); });
}

template <typename Graphic> void Animator::CollectTints(SceneObject& root, std::vector<Tint>& out) {
    std::vector<Graphic*> graphics;
    root.GetComponentsInChildren(graphics, true);
    for (Graphic* g : graphics)
        out.push_back({g, &g->color, g->color.a});
}

Animator::Part& Animator::PartNamed(const std::string& name) {
    for (Part& p : m_parts)
        if (p.name == name)
            return p;
    // Added even when no object is found, so a missing part is not searched for again. The rest
    // placement is read here, before Show first writes to the part. The returned reference holds
    // only until another part is added, as the vector may reallocate.
    Part& p = m_parts.emplace_back();
    p.name = name;
    p.object = name.empty() ? &Owner() : FindDescendant(Owner(), name);
    if (SceneObject* o = p.object.Get()) {
        const Transform& t = o->GetTransform();
        p.position = t.LocalPosition();
        p.rotation = t.LocalRotation();
        p.scale = t.LocalScale();
        CollectTints<Image>(*o, p.tints);
        CollectTints<Text>(*o, p.tints);
    }
    return p;
}

void Animator::Show(const Pose& pose) {
    // A clip names its parts in the same order every frame, so the part at the same index is
    // nearly always the one; names are searched only when it is not.
    const auto& entries = pose.Parts();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i >= m_parts.size() || m_parts[i].name != entries[i].first)
            PartNamed(entries[i].first);
    static const PartOffset kRest;
    // Covers every part known so far, not just those in the pose, so that parts moved by an
    // earlier state go back to rest.
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        Part& p = m_parts[i];
        SceneObject* object = p.object.Get();
        if (!object)
            continue;
        const PartOffset* found =
            i < entries.size() && entries[i].first == p.name ? &entries[i].second : pose.Find(p.name);
        const PartOffset& o = found ? *found : kRest;
        // A part held still (a figure sitting, a clip at its end) is left untouched, so that
        // nothing under it has to work out its placement again.
        Transform& t = object->GetTransform();
        // With a tilt of -90 degrees about X and a pivot of 0, a part resting at (0, 1.5, 0) lands
        // at (0, 0, -1.5).
        if (const Vector3 position = o.pivot + o.tilt * (p.position + o.move - o.pivot);
            position != t.LocalPosition())
            t.SetLocalPosition(position);
        // A rotation is compared as the transform keeps it: normalised.
        if (const Quaternion rotation = o.tilt * p.rotation * o.turn;
            glm::normalize(rotation) != t.LocalRotation())
            t.SetLocalRotation(rotation);
        if (const Vector3 scale = p.scale * o.scale; scale != t.LocalScale())
            t.SetLocalScale(scale);
        // Compared with the factor last written, so colours are left alone while it stays the
        // same. A rest alpha of 0.8 at factor 0.5 shows as 0.4.
        if (o.alpha != p.shownAlpha) {
            for (const Tint& tint : p.tints)
                if (tint.graphic)
                    tint.color->a = tint.alpha * o.alpha;
            p.shownAlpha = o.alpha;
        }
    }
}

void AnimParameter::Describe(RecordBuilder<AnimParameter>& r) {
    r.Field("name", &AnimParameter::name).Field("value", &AnimParameter::value);
}

void AnimTransition::Describe(RecordBuilder<AnimTransition>& r) {
    r.Field("parameter", &AnimTransition::parameter)
        .Field("value", &AnimTransition::value)
        .Field("state", &AnimTransition::state)
        .Field("fade", &AnimTransition::fade);
}

void Animator::Describe(ClassBuilder<Animator>& c) {
    c.Field("states", &Animator::states)
        .Field("initialState", &Animator::initialState)
        .Field("parameters", &Animator::parameters)
        .Field("transitions", &Animator::transitions)
        .Field("cullWhenUnseen", &Animator::cullWhenUnseen)
        // Shown to dumps and the console: the state (setting it plays that state on the next
        // frame) and how long it has played.
        .Field("currentState", &Animator::m_currentState)
        .Field("stateTime", &Animator::m_stateTime)
        .Operation("Play", &Animator::Play);
}

} // namespace bg
