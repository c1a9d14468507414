#pragma once

#include "platform/anim/Pose.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

namespace bg {

struct AnimClip;
class MeshRenderer;

/// An integer parameter of an animator ("MoveState").
struct AnimParameter {
    std::string name;
    int value = 0;

    static void Describe(RecordBuilder<AnimParameter>& r);
};

/// When SetInteger gives `parameter` the value `value`, the animator cross-fades to `state`.
struct AnimTransition {
    std::string parameter;
    int value = 0;
    std::string state;
    float fade = 0.1f; ///< seconds

    static void Describe(RecordBuilder<AnimTransition>& r);
};

/// Plays named states on its object, each a built-in procedural clip (AnimClips.h) moving child
/// parts by name. Advances in OnFrame by scaled time, so a time scale of 0 freezes every figure,
/// door and panel with the game. Parts are found (depth first, by name) and their rest placement
/// taken the first time a state moves them; while a state plays, the parts it leaves alone are
/// held at rest. UI colours are only written while a state fades them, so other code may set
/// them otherwise.
class Animator : public Behaviour {
public:
    std::vector<std::string> states; ///< the states this animator offers: names of built-in clips
    std::string initialState;        ///< played when the animator is created; "" for none
    std::vector<AnimParameter> parameters;
    std::vector<AnimTransition> transitions;
    /// While no mesh renderer on or under its object is visible (MeshRenderer::IsVisible), the
    /// animator keeps its states' time but moves no part: for figures whose limbs only show.
    /// Headless, nothing is visible, so such figures stand at rest in screenshots.
    bool cullWhenUnseen = false;

    /// Switches to `state` at once, from its start. Playing the current state again keeps its
    /// time (and ends a cross-fade into it). A state this animator does not offer logs an
    /// information line and changes nothing.
    void Play(const std::string& state);
    /// Switches to `state` at its start, also when it is the current state (a one-way clip that
    /// ended plays again); otherwise as Play.
    void PlayFromStart(const std::string& state);
    /// Blends from what plays now into `state` over `seconds` of scaled time; same rules as Play.
    void CrossFade(const std::string& state, float seconds);
    /// Sets an integer parameter, adding it when new; a changed value runs the first transition
    /// that matches it.
    void SetInteger(const std::string& name, int value);
    /// The parameter's value; 0 for one never set.
    int GetInteger(const std::string& name) const;
    /// The state last played or faded to; "" before any.
    const std::string& CurrentState() const { return m_currentState; }

    static void Describe(ClassBuilder<Animator>& c);

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    struct Track {
        const AnimClip* clip = nullptr;
        float time = 0;
    };
    /// A UI colour on or under a part, with its rest alpha.
    struct Tint {
        Ref<Component> graphic;
        Color* color; ///< inside `graphic`; valid while it exists
        float alpha;
    };
    struct Part {
        std::string name;
        Ref<SceneObject> object; ///< empty when no such part exists
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1};
        std::vector<Tint> tints;
        float shownAlpha = 1;
    };

    /// The clip of an offered state, or null after an information line.
    const AnimClip* Offered(const std::string& state) const;
    void Begin(const AnimClip& clip, float fadeSeconds);
    Part& PartNamed(const std::string& name);
    template <typename Graphic> static void CollectTints(SceneObject& root, std::vector<Tint>& out);
    void Show(const Pose& pose);
    bool Unseen();

    const AnimClip* m_clip = nullptr; ///< the current state's
    float m_stateTime = 0;            ///< scaled seconds the current state has played
    Track m_previous;                 ///< what the current state fades in from
    float m_fadeLength = 0;
    float m_fadeElapsed = 0;
    std::string m_currentState;
    std::vector<Part> m_parts;
    std::vector<Ref<MeshRenderer>> m_renderers; ///< for cullWhenUnseen, found on its first frame
    bool m_renderersFound = false;
    Pose m_currentPose;
    Pose m_previousPose;
};

} // namespace bg
