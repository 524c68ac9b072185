// Objects, copies and their references, removal and scene-load timing, and
// the order of the engine's calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/engine.h"

namespace {

constexpr float kStep = 1.f / 60;

struct Recorder : eng::Behaviour<Recorder> {
    std::vector<std::string>* out = nullptr;
    std::string id;
    void Awake() override { out->push_back(id + ".awake"); }
    void Start() override { out->push_back(id + ".start"); }
    void Update() override { out->push_back(id + ".update"); }
    void LateUpdate() override { out->push_back(id + ".late"); }
};

struct Panel : eng::Behaviour<Panel> {
    int value = 0;
};
struct CloseButton : eng::Behaviour<CloseButton> {
    eng::GameObject* panel = nullptr;    // inside the copied tree
    eng::GameObject* outside = nullptr;  // outside it
    Panel* panelComp = nullptr;
    void RemapRefs(const eng::CloneMap& m) override {
        m.Fix(panel);
        m.Fix(outside);
        m.Fix(panelComp);
    }
};

TEST(Scene, CallsComeInTheDocumentedOrder) {
    eng::Engine e;
    std::vector<std::string> calls;
    e.RegisterScene("s", [&](eng::Scene& s) {
        auto& r = s.Create("a").Add<Recorder>();
        r.out = &calls;
        // GCC 12 wrongly warns that assigning a literal to a string may overlap (its bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        r.id = "a";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    });
    e.LoadSceneNow("s");
    e.Step(kStep);
    e.Step(kStep);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.start", "a.update", "a.late", "a.update", "a.late"}));
}

TEST(Scene, CopiesCarryFieldsAndPointIntoThemselves) {
    eng::Engine e;
    auto& s = e.scene();
    auto& outside = s.Create("world");
    auto& tmpl = s.CreateTemplate("panel");
    auto& pc = tmpl.Add<Panel>();
    pc.value = 42;
    auto& button = s.Create("close", &tmpl);
    auto& cb = button.Add<CloseButton>();
    cb.panel = &tmpl;
    cb.outside = &outside;
    cb.panelComp = &pc;
    tmpl.SetActive(false);

    auto& copy = s.Instantiate(tmpl, {0, 8, -0.03f});
    EXPECT_EQ(copy.name, "panel(Clone)");
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.Get<Panel>()->value, 42);
    auto* copiedButton = copy.Child("close")->Get<CloseButton>();
    EXPECT_EQ(copiedButton->panel, &copy);
    EXPECT_EQ(copiedButton->panelComp, copy.Get<Panel>());
    EXPECT_EQ(copiedButton->outside, &outside);
    EXPECT_EQ(copy.position(), (eng::Vec3{0, 8, -0.03f}));
    EXPECT_EQ(s.Instantiate(tmpl, {}, nullptr, "named").name, "named");
    // Templates are never found; copies are when active.
    EXPECT_EQ(s.Find("panel"), nullptr);
    copy.SetActive(true);
    EXPECT_EQ(s.Find("panel(Clone)"), &copy);
}

TEST(Scene, RemovalAndLoadTakeEffectAtTheEndOfTheFrame) {
    eng::Engine e;
    int built = 0;
    e.RegisterScene("one", [&](eng::Scene& s) {
        ++built;
        auto& k = s.Create("keep");
        s.DontDestroyOnLoad(k);
        // GCC 12 wrongly warns that assigning a literal to a string may overlap (its bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        s.Create("gone").tag = "T";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    });
    e.RegisterScene("two", [&](eng::Scene& s) { s.Create("fresh"); });
    e.LoadSceneNow("one");
    auto* gone = e.scene().Find("gone");
    e.scene().Destroy(*gone);
    EXPECT_EQ(e.scene().FindWithTag("T").size(), 1u);
    e.Step(kStep);
    EXPECT_EQ(e.scene().Find("gone"), nullptr);

    e.scene().Create("old");
    e.LoadScene("two");
    EXPECT_NE(e.scene().Find("old"), nullptr);
    e.Step(kStep);
    EXPECT_EQ(e.scene().Find("old"), nullptr);
    EXPECT_NE(e.scene().Find("fresh"), nullptr);
    EXPECT_NE(e.scene().Find("keep"), nullptr);
    EXPECT_EQ(e.sceneName(), "two");
}

// The engine keeps the list of objects to update between frames; a removed
// template (whose components never joined the scene) must leave it too.
struct Counter : eng::Behaviour<Counter> {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(Scene, ARemovedTemplateIsNotVisitedAgain) {
    eng::Engine e;
    auto& s = e.scene();
    auto& live = s.Create("live").Add<Counter>();
    auto& prefab = s.CreateTemplate("prefab");
    prefab.Add<Counter>();
    e.Step(kStep);
    e.Step(kStep);
    s.Destroy(prefab);
    e.Step(kStep);  // freed at the end of this frame
    const int before = live.updates;
    e.Step(kStep);  // the sanitizer build reports a read of the freed template here if it is still listed
    EXPECT_EQ(live.updates, before + 1);
    EXPECT_EQ(s.Find("prefab"), nullptr);
}

TEST(Scene, WorldAndLocalTransformsAgree) {
    eng::Engine e;
    auto& s = e.scene();
    auto& parent = s.Create("p");
    parent.localPosition = {1, 2, 3};
    parent.localRotation = 90;
    parent.localScale = {2, 2, 1};
    auto& child = s.Create("c", &parent);
    child.localPosition = {1, 0, 1};
    eng::Vec3 w = child.position();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    EXPECT_NEAR(w.z, 4, 1e-5);
    child.SetPosition({5, 5, 0});
    EXPECT_NEAR(child.position().x, 5, 1e-4);
    EXPECT_NEAR(child.position().y, 5, 1e-4);
    child.SetRotationZ(30);
    EXPECT_NEAR(child.localRotation, -60, 1e-4);
}

TEST(Scene, LookupsByTypeFollowTheOrderOfObjectsAndSkipInactiveOnes) {
    eng::Engine e;
    eng::Scene& s = e.scene();
    auto& tmpl = s.CreateTemplate("tmpl");
    tmpl.Add<Panel>().value = 1;
    auto& hidden = s.Create("hidden");
    hidden.Add<Panel>().value = 2;
    hidden.SetActive(false);
    auto& first = s.Create("first");
    auto& shown = s.Create("shown", &first);
    shown.Add<eng::CircleArea>();
    shown.Add<Panel>().value = 3;
    shown.Add<eng::BoxArea>();
    auto& later = s.Create("later");
    later.Add<Panel>().value = 4;
    auto& copy = s.Instantiate(later, {0, 0, 0});
    // The first active object with one, not templates nor inactive objects.
    ASSERT_NE(s.FindComponent<Panel>(), nullptr);
    EXPECT_EQ(s.FindComponent<Panel>()->value, 3);
    EXPECT_EQ(s.FindComponent<eng::Area>(), shown.Get<eng::CircleArea>());  // a base class, the first on its object
    first.SetActive(false);
    EXPECT_EQ(s.FindComponent<Panel>()->value, 4);
    s.Destroy(later);  // still found until the end of the frame
    EXPECT_EQ(s.FindComponent<Panel>(), later.Get<Panel>());
    e.Step(kStep);
    EXPECT_EQ(s.FindComponent<Panel>(), copy.Get<Panel>());
    hidden.SetActive(true);
    EXPECT_EQ(s.FindComponent<Panel>()->value, 2);
    std::vector<eng::Area*> areas;
    s.AllComponents(areas);
    EXPECT_EQ(areas, (std::vector<eng::Area*>{shown.Get<eng::CircleArea>(), shown.Get<eng::BoxArea>()}));
    EXPECT_EQ(s.FindComponent<CloseButton>(), nullptr);
}

TEST(Scene, TheVersionOfATypeMovesOnlyWhenOneOfItsComponentsJoinsOrLeaves) {
    eng::Engine e;
    eng::Scene& s = e.scene();
    s.Create("first panel").Add<Panel>();  // a type's first component may move every version
    uint64_t seen = s.VersionOf<eng::Area>();
    // Whether the version of the areas moved since the last look.
    auto moved = [&] {
        const uint64_t now = s.VersionOf<eng::Area>();
        const bool changed = now != seen;
        seen = now;
        return changed;
    };
    auto& a = s.Create("a");
    a.Add<Panel>();
    EXPECT_FALSE(moved());
    a.Add<eng::BoxArea>();
    EXPECT_TRUE(moved());
    auto& round = s.Create("round");
    round.Add<eng::CircleArea>();  // the first of its type
    EXPECT_TRUE(moved());
    auto& plain = s.Create("plain");
    plain.Add<Panel>();
    s.Destroy(plain);
    e.Step(kStep);
    EXPECT_FALSE(moved());
    s.Destroy(round);  // the last of its type
    e.Step(kStep);
    EXPECT_TRUE(moved());
    s.Instantiate(a, {1, 0, 0});
    EXPECT_TRUE(moved());
    EXPECT_FALSE(moved());
}

struct Ticker : eng::Behaviour<Ticker> {
    static inline std::vector<std::string> calls;
    void Start() override { calls.push_back(gameObject().name + ".start"); }
    void Update() override { calls.push_back(gameObject().name + ".update"); }
};

TEST(Scene, AComponentStartsWhenItsObjectFirstBecomesActive) {
    eng::Engine e;
    Ticker::calls.clear();
    auto& o = e.scene().Create("o");
    o.SetActive(false);
    o.Add<Ticker>();
    e.scene().Create("other").Add<Ticker>();
    e.Step(kStep);
    e.Step(kStep);
    o.SetActive(true);
    e.Step(kStep);
    o.Get<Ticker>()->enabled = false;
    e.scene().Create("new").Add<Ticker>();
    e.Step(kStep);
    EXPECT_EQ(Ticker::calls,
              (std::vector<std::string>{"other.start", "other.update", "other.update", "o.start", "o.update",
                                        "other.update", "new.start", "other.update", "new.update"}));
}

// After a frame with nothing to start, each way a waiting component can
// become ready is seen: enabled where it stands, its parent turned active, its
// object moved under an active parent.
TEST(Scene, AWaitingComponentStartsOnTheFrameItsWayOpens) {
    eng::Engine e;
    eng::Scene& s = e.scene();
    Ticker::calls.clear();
    auto& off = s.Create("off");
    off.Add<Ticker>().enabled = false;
    auto& hiddenParent = s.Create("hiddenParent");
    hiddenParent.SetActive(false);
    s.Create("child", &hiddenParent).Add<Ticker>();
    auto& moved = s.Create("moved", &hiddenParent);
    moved.Add<Ticker>();
    auto& shownParent = s.Create("shownParent");
    e.Step(kStep);
    e.Step(kStep);
    EXPECT_TRUE(Ticker::calls.empty());
    off.Get<Ticker>()->enabled = true;
    e.Step(kStep);
    EXPECT_EQ(Ticker::calls, (std::vector<std::string>{"off.start", "off.update"}));
    Ticker::calls.clear();
    moved.SetParent(&shownParent);
    e.Step(kStep);
    EXPECT_EQ(Ticker::calls, (std::vector<std::string>{"moved.start", "off.update", "moved.update"}));
    Ticker::calls.clear();
    hiddenParent.SetActive(true);
    e.Step(kStep);
    EXPECT_EQ(Ticker::calls, (std::vector<std::string>{"child.start", "off.update", "child.update", "moved.update"}));
}

// The Start pass goes through the objects in the order they were made, not in
// the order their components joined. What an earlier Start opens up on an
// object the pass has yet to reach starts in the same pass; a component added
// to an object the pass has reached (its own included) or on an object made
// during the pass starts on the next frame.
struct Opener : eng::Behaviour<Opener> {
    eng::GameObject *early = nullptr, *late = nullptr, *off = nullptr, *hidden = nullptr;
    void Start() override {
        Ticker::calls.push_back(gameObject().name + ".start");
        early->Add<Ticker>();
        gameObject().Add<Ticker>();
        scene().Create("made").Add<Ticker>();
        late->Add<Ticker>();
        off->Get<Ticker>()->enabled = true;
        hidden->SetActive(true);
    }
};

TEST(Scene, StartsComeInTheOrderOfObjectsAndReachWhatAnEarlierStartOpens) {
    eng::Engine e;
    eng::Scene& s = e.scene();
    Ticker::calls.clear();
    auto& first = s.Create("first");
    auto& early = s.Create("early");
    early.Add<Ticker>();
    auto& opener = s.Create("opener").Add<Opener>();
    auto& late = s.Create("late");
    auto& off = s.Create("off");
    off.Add<Ticker>().enabled = false;
    auto& hidden = s.Create("hidden");
    hidden.SetActive(false);
    hidden.Add<Ticker>();
    first.Add<Ticker>();  // joins last, on the first object made
    opener.early = &early;
    opener.late = &late;
    opener.off = &off;
    opener.hidden = &hidden;
    e.Step(kStep);
    EXPECT_EQ(Ticker::calls, (std::vector<std::string>{"first.start", "early.start", "opener.start", "late.start",
                                                       "off.start", "hidden.start", "first.update", "early.update",
                                                       "late.update", "off.update", "hidden.update"}));
    Ticker::calls.clear();
    e.Step(kStep);
    EXPECT_EQ(Ticker::calls, (std::vector<std::string>{"early.start", "opener.start", "made.start", "first.update",
                                                       "early.update", "early.update", "opener.update", "late.update",
                                                       "off.update", "hidden.update", "made.update"}));
}

// Only components with an Update of their own are called in that pass, the
// same for LateUpdate; one that joins during a pass waits for the next frame,
// and an object turned inactive by an earlier Update is passed over.
struct LateOnly : eng::Behaviour<LateOnly> {
    static inline std::vector<std::string> calls;
    void LateUpdate() override { calls.push_back(gameObject().name + ".late"); }
};
struct Switcher : eng::Behaviour<Switcher> {
    eng::GameObject* target = nullptr;
    bool addLate = false;
    void Update() override {
        if (target) target->SetActive(!target->activeSelf());
        if (addLate) gameObject().Add<LateOnly>(), addLate = false;
    }
};

TEST(Scene, PassesCallWhatEachComponentHasAndSkipObjectsTurnedOff) {
    eng::Engine e;
    eng::Scene& s = e.scene();
    Ticker::calls.clear();
    LateOnly::calls.clear();
    auto& a = s.Create("a");
    auto& sw = a.Add<Switcher>();
    auto& b = s.Create("b");
    b.Add<Ticker>();
    b.Add<LateOnly>();
    e.Step(kStep);
    EXPECT_EQ(Ticker::calls, (std::vector<std::string>{"b.start", "b.update"}));
    EXPECT_EQ(LateOnly::calls, (std::vector<std::string>{"b.late"}));
    Ticker::calls.clear();
    LateOnly::calls.clear();
    sw.target = &b;  // turns b off during this frame's Update pass, before b's turn
    sw.addLate = true;
    e.Step(kStep);
    EXPECT_TRUE(Ticker::calls.empty());
    EXPECT_TRUE(LateOnly::calls.empty());  // b is off; a's new LateOnly has not started
    sw.target = nullptr;
    b.SetActive(true);
    e.Step(kStep);
    EXPECT_EQ(Ticker::calls, (std::vector<std::string>{"b.update"}));
    EXPECT_EQ(LateOnly::calls, (std::vector<std::string>{"a.late", "b.late"}));
}

// Lookups by a base type remember which component types are one: a type met
// for the first time after a lookup is found, and so is a list that empties
// and fills again, in this scene and in another one.
TEST(Scene, LookupsByTypeFindTypesMetLateAndListsThatFillAgain) {
    eng::Engine e;
    eng::Scene& s = e.scene();
    auto& first = s.Create("first");
    auto& box = s.Create("box").Add<eng::BoxArea>();
    std::vector<eng::Area*> areas;
    EXPECT_EQ(s.FindComponent<eng::Area>(), &box);
    auto& circle = first.Add<eng::CircleArea>();  // a type this scene never held
    EXPECT_EQ(s.FindComponent<eng::Area>(), &circle);
    s.AllComponents(areas);
    EXPECT_EQ(areas, (std::vector<eng::Area*>{&circle, &box}));
    s.Destroy(first);
    e.Step(kStep);  // the circles' list is empty now
    EXPECT_EQ(s.FindComponent<eng::Area>(), &box);
    auto& again = s.Create("again").Add<eng::CircleArea>();
    s.AllComponents(areas);
    EXPECT_EQ(areas, (std::vector<eng::Area*>{&box, &again}));

    eng::Engine other;
    auto& polygon = other.scene().Create("p").Add<eng::PolygonArea>();
    EXPECT_EQ(other.scene().FindComponent<eng::Area>(), &polygon);
    EXPECT_EQ(s.FindComponent<eng::Area>(), &box);
}

// The passes' lists are made again when a component that updates joins or
// leaves, a template's included: after a load frees a template that updates
// (and nothing else that updates leaves), the frames go on over live objects
// only (the sanitizer build would see a freed template read).
TEST(Scene, UpdateListsFollowComponentsThatUpdateJoiningOrLeaving) {
    eng::Engine e;
    Ticker::calls.clear();
    LateOnly::calls.clear();
    e.RegisterScene("a", [](eng::Scene& s) {
        s.CreateTemplate("t").Add<Ticker>();
        s.Create("x").Add<Panel>();
        auto& keep = s.Create("keep");
        keep.Add<Ticker>();
        s.DontDestroyOnLoad(keep);
    });
    e.RegisterScene("b", [](eng::Scene& s) { s.Create("y").Add<Panel>(); });
    e.LoadSceneNow("a");
    e.Step(kStep);
    EXPECT_EQ(Ticker::calls, (std::vector<std::string>{"keep.start", "keep.update"}));
    e.scene().Find("x")->Add<Panel>();  // does not update: the lists stay
    e.scene().Find("keep")->Add<LateOnly>();
    Ticker::calls.clear();
    e.Step(kStep);
    EXPECT_EQ(Ticker::calls, (std::vector<std::string>{"keep.update"}));
    EXPECT_EQ(LateOnly::calls, (std::vector<std::string>{"keep.late"}));
    e.LoadScene("b");
    e.Step(kStep);  // x leaves at this frame's end, the template with it
    Ticker::calls.clear();
    LateOnly::calls.clear();
    e.Step(kStep);
    e.Step(kStep);
    EXPECT_EQ(Ticker::calls, (std::vector<std::string>{"keep.update", "keep.update"}));
    EXPECT_EQ(LateOnly::calls, (std::vector<std::string>{"keep.late", "keep.late"}));
}

// After quiet frames the passes go only through the calls on objects they
// found live; each change of what is live still counts from the moment it is
// made: before the frame, by an earlier Update in the same pass, or between
// the two passes (a tween's step).
struct Actor : eng::Behaviour<Actor> {
    std::function<void()> act;
    void Update() override {
        if (act) act(), act = nullptr;
    }
};

TEST(Scene, PassesFollowEachChangeOfWhatIsLiveAfterQuietFrames) {
    struct Objects {
        eng::Scene* scene;
        eng::GameObject *parent, *b, *off;
    };
    struct Case {
        const char* change;
        std::function<void(Objects&)> takeOut, bringBack;
    };
    const std::vector<Case> cases = {
        {"b turned off", [](Objects& o) { o.b->SetActive(false); }, [](Objects& o) { o.b->SetActive(true); }},
        {"its parent turned off", [](Objects& o) { o.parent->SetActive(false); },
         [](Objects& o) { o.parent->SetActive(true); }},
        {"moved under an inactive object", [](Objects& o) { o.b->SetParent(o.off); },
         [](Objects& o) { o.b->SetParent(o.parent); }},
        {"removed", [](Objects& o) { o.scene->Destroy(*o.b); }, nullptr},
    };
    enum class When { BeforeTheFrame, InAnEarlierUpdate, BetweenThePasses };
    for (const Case& c : cases)
        for (When when : {When::BeforeTheFrame, When::InAnEarlierUpdate, When::BetweenThePasses}) {
            SCOPED_TRACE(std::string(c.change) + ", at " + std::to_string(static_cast<int>(when)));
            eng::Engine e;
            eng::Scene& s = e.scene();
            auto& actor = s.Create("a").Add<Actor>();  // before b in the scene's order
            Objects o{&s, &s.Create("p"), nullptr, &s.Create("off")};
            o.b = &s.Create("b", o.parent);
            o.off->SetActive(false);
            o.b->Add<Ticker>();
            o.b->Add<LateOnly>();
            auto apply = [&](const std::function<void(Objects&)>& change) {
                auto run = [change, &o] { change(o); };
                if (when == When::BeforeTheFrame) run();
                if (when == When::InAnEarlierUpdate) actor.act = run;
                if (when == When::BetweenThePasses) eng::Custom(actor.gameObject(), 0, [run](float) { run(); });
            };
            auto frame = [&] {
                Ticker::calls.clear();
                LateOnly::calls.clear();
                e.Step(kStep);
                return std::pair(Ticker::calls.size(), LateOnly::calls.size());
            };
            for (int quiet = 0; quiet < 3; ++quiet) frame();
            ASSERT_EQ(frame(), std::pair(size_t{1}, size_t{1}));
            apply(c.takeOut);
            EXPECT_EQ(frame(), std::pair(size_t{when == When::BetweenThePasses}, size_t{0}));
            EXPECT_EQ(frame(), std::pair(size_t{0}, size_t{0}));
            if (!c.bringBack) continue;
            EXPECT_EQ(frame(), std::pair(size_t{0}, size_t{0}));
            apply(c.bringBack);
            EXPECT_EQ(frame(), std::pair(size_t{when != When::BetweenThePasses}, size_t{1}));
            EXPECT_EQ(frame(), std::pair(size_t{1}, size_t{1}));
        }
}

TEST(Random, IntegerBoundsAndReversedRanges) {
    eng::Random r(7);
    std::set<int> up, down;
    for (int i = 0; i < 4000; ++i) {
        up.insert(r.RangeInt(0, 12));
        down.insert(r.RangeInt(-720, -1500));
        float f = r.RangeFloat(1, 2);
        ASSERT_TRUE(f >= 1 && f <= 2);
    }
    EXPECT_EQ(*up.begin(), 0);
    EXPECT_EQ(*up.rbegin(), 11);
    EXPECT_EQ(*down.rbegin(), -720);
    EXPECT_GE(*down.begin(), -1499);
}

}  // namespace
