// Waiting routines: timing of each kind of wait, nesting, and their end
// when the owner's object is removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/engine.h"

namespace {

using eng::Engine;
using eng::Routine;
constexpr float kStep = 1.f / 60;

struct Probe : eng::Behaviour<Probe> {
    // marks and frames grow together in Mark: frames[i] is the engine frame in which marks[i] was
    // made.
    std::vector<std::string> marks;
    std::vector<long long> frames;
    void Mark(const std::string& m) {
        marks.push_back(m);
        frames.push_back(engine().frame());
    }
    Routine WaitFrames() {
        Mark("a");
        co_await eng::NextFrame();
        Mark("b");
        co_await eng::NextFrame();
        Mark("c");
    }
    Routine WaitSeconds(double s) {
        Mark("start");
        co_await eng::Seconds(s);
        Mark("end");
    }
    Routine Child() {
        Mark("child in");
        co_await eng::Seconds(0.1);
        Mark("child out");
    }
    Routine Parent() {
        Mark("parent in");
        // StartRoutine runs the child up to its first wait before the parent begins to wait, so
        // "child in" is marked without any frame passing.
        co_await StartRoutine(Child());
        Mark("parent out");
    }
    // Each level waits a frame, then starts the next and waits for it, so the levels open one per
    // frame and all close together once the innermost ends. The count and the vector belong to the
    // caller and must outlive the whole chain.
    Routine Chain(int depth, int* finished, std::vector<uintptr_t>* stack) {
        co_await eng::NextFrame();
        if (depth > 0) co_await StartRoutine(Chain(depth - 1, finished, stack));
        // The resume function's native frame (locals of a routine live on the heap).
        stack->push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
        ++*finished;
    }
    // Has no end of its own; only the removal of its owner finishes it.
    Routine Forever() {
        for (;;) {
            co_await eng::NextFrame();
            Mark("tick");
        }
    }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    // Both pointers refer to things the scene holds, so they are dead once a test has destroyed
    // the object and stepped.
    eng::GameObject* obj = nullptr;
    Probe* probe = nullptr;
    void SetUp() override {
        obj = &engine.scene().Create("probe");
        probe = &obj->Add<Probe>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
};

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWaitThenOneFramePerWait) {
    probe->StartRoutine(probe->WaitFrames());
    EXPECT_EQ(probe->marks, (std::vector<std::string>{"a"}));
    Steps(1);
    EXPECT_EQ(probe->marks.back(), "b");
    Steps(1);
    EXPECT_EQ(probe->marks.back(), "c");
    // The first mark falls in frame 0, before any Step; each wait then costs exactly one frame.
    EXPECT_EQ(probe->frames, (std::vector<long long>{0, 1, 2}));
}

TEST_F(RoutineTest, SecondsResumeAtTheFirstFrameAtOrAfterTheTime) {
    struct Case {
        double seconds;
        long long frame;
    };
    // At 60 frames a second, 0.51 s is 30.6 frames and so resumes in frame 31, while 0.5 s falls
    // on frame 30 and must not slip to the next.
    for (Case c : {Case{0.01, 1}, Case{0.5, 30}, Case{1.0, 60}, Case{0.51, 31}}) {
        // A fresh engine for each case makes the frame count begin at 0 again.
        Engine e;
        auto& p = e.scene().Create("p").Add<Probe>();
        p.StartRoutine(p.WaitSeconds(c.seconds));
        // The limit of 200 steps, over 3 s, stops a routine that never resumes from hanging the
        // test; the size check then fails before frames[1] is read.
        for (int i = 0; i < 200 && p.marks.size() < 2; ++i) e.Step(kStep);
        ASSERT_EQ(p.marks.size(), 2u) << c.seconds;
        EXPECT_EQ(p.frames[1], c.frame) << c.seconds;
    }
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItEnds) {
    probe->StartRoutine(probe->Parent());
    EXPECT_EQ(probe->marks, (std::vector<std::string>{"parent in", "child in"}));
    // The child waits 0.1 s: five steps reach only 0.083 s, and two more reach 0.117 s.
    Steps(5);
    EXPECT_EQ(probe->marks.size(), 2u);
    Steps(2);
    ASSERT_EQ(probe->marks.size(), 4u);
    EXPECT_EQ(probe->marks[2], "child out");
    EXPECT_EQ(probe->marks[3], "parent out");
    EXPECT_EQ(probe->frames[2], probe->frames[3]);  // same frame, no extra delay
}

TEST_F(RoutineTest, DeepNestingUnwindsWithoutGrowingTheStack) {
    // Far deeper than any cascade. Every routine of the chain must resume at
    // the same native stack depth as the innermost one did.
    int finished = 0;
    std::vector<uintptr_t> stack;
    constexpr int depth = 3000;
    probe->StartRoutine(probe->Chain(depth, &finished, &stack));
    // The innermost routine resumes in frame 3001, so the limit of 3010 steps leaves a little
    // room. The loop ends early once all 3001 routines have finished.
    for (int i = 0; i < depth + 10 && finished <= depth; ++i) engine.Step(kStep);
    EXPECT_EQ(finished, depth + 1);
    EXPECT_EQ(engine.routines().Count(), 0u);
    auto [lo, hi] = std::minmax_element(stack.begin(), stack.end());
    // 16 KiB over 3000 levels is under 6 bytes a level, less than one 64-bit return address, so
    // resuming each waiter from inside the one before would exceed it.
    EXPECT_LT(*hi - *lo, 16u * 1024) << "the unwind deepened the stack";
}

TEST_F(RoutineTest, RemovingTheObjectEndsItsRoutinesAtTheEndOfTheFrame) {
    probe->StartRoutine(probe->Forever());
    Steps(3);
    EXPECT_EQ(probe->marks.size(), 3u);
    engine.scene().Destroy(*obj);
    EXPECT_NE(engine.scene().Find("probe"), nullptr);  // still there this frame
    Steps(1);
    EXPECT_EQ(engine.scene().Find("probe"), nullptr);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, AWaiterOfARemovedRoutineGoesOn) {
    auto& other = engine.scene().Create("other");
    auto& p2 = other.Add<Probe>();
    auto child = p2.StartRoutine(p2.Forever());
    struct Waiter : eng::Behaviour<Waiter> {
        bool done = false;
        // The handle is taken by value and so lives in the routine's own frame across the wait.
        Routine Wait(eng::RoutineHandle h) {
            co_await h;
            done = true;
        }
    };
    // The waiter sits on the fixture's object, not on the one removed, so only the routine it
    // waits for is ended.
    auto& w = obj->Add<Waiter>();
    w.StartRoutine(w.Wait(child));
    Steps(2);
    EXPECT_FALSE(w.done);
    engine.scene().Destroy(other);
    Steps(2);
    EXPECT_TRUE(w.done);
}

TEST_F(RoutineTest, TweenWaitResumesInTheFrameTheTweenCompletes) {
    struct Mover : eng::Behaviour<Mover> {
        // Stays -1 if the wait never resumes, which no real frame number can match.
        long long doneFrame = -1;
        Routine Go() {
            co_await eng::Move(gameObject(), {3, 0, 0}, 0.5f);
            doneFrame = engine().frame();
        }
    };
    auto& m = obj->Add<Mover>();
    m.StartRoutine(m.Go());
    // The move of 0.5 s completes in frame 30; the ten steps beyond it would let a late resume
    // show its own frame number.
    Steps(40);
    EXPECT_EQ(m.doneFrame, 30);
    EXPECT_FLOAT_EQ(obj->position().x, 3);
}

}  // namespace
