// The treasure hunt: dealing, the one pick, the reveal, clearing, and the
// next hunt after it.
#include <algorithm>
#include <functional>
#include <set>

#include "bonus_fixture.h"

namespace bonus_test {
namespace {

class HuntTest : public BonusFixture {
protected:
    game::CreditBonusBox& Box(int i) { return *hunt().theboxes[static_cast<size_t>(i)]->Get<game::CreditBonusBox>(); }
    void Deal() {
        hunt().StartRoutine(hunt().SetBoxValues());
        e.Step(kStep);
    }
    void Pick(int i) {
        e.TapWorld(hunt().theboxes[static_cast<size_t>(i)]->position());
        Steps(2);
    }
    void Clear() {
        hunt().StartRoutine(hunt().ClearTreasureHunt());
        e.Step(kStep);
    }
    // More boxes than the scene has: copies of the first one beside it.
    void AddBoxes(int n) {
        for (int k = 0; k < n; ++k) {
            auto& src = *hunt().theboxes[0];
            auto& copy = e.scene().Instantiate(src, src.position() + eng::Vec3{0.3f * (k + 1), -4, 0}, b.treasurehunt);
            hunt().theboxes.push_back(&copy);
        }
        e.Step(kStep);
    }
};

TEST_F(HuntTest, DealsDistinctValuesOfThePoolToAtMostFiveBoxes) {
    struct Case {
        int numberboxes, extraBoxes, dealt;
    };
    const Case cases[] = {{5, 0, 5}, {3, 0, 3}, {1, 0, 1}, {7, 2, 5}, {6, 0, 5}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.numberboxes);
        SetUp();
        AddBoxes(k.extraBoxes);
        hunt().numberboxes = k.numberboxes;
        for (int round = 0; round < 3; ++round) {
            Deal();
            std::set<int> values;
            int shown = 0;
            for (size_t i = 0; i < hunt().theboxes.size(); ++i) {
                auto* box = hunt().theboxes[i]->Get<game::CreditBonusBox>();
                if (!box->Cover()->visible) {
                    EXPECT_FALSE(box->Tap()->enabled);
                    continue;
                }
                ++shown;
                EXPECT_TRUE(box->Tap()->enabled);
                EXPECT_FALSE(box->Label()->visible);
                EXPECT_EQ(box->Label()->text, std::to_string(box->thisboxvalue));
                values.insert(box->thisboxvalue);
            }
            EXPECT_EQ(shown, k.dealt);
            EXPECT_EQ(static_cast<int>(values.size()), k.dealt);  // no value twice
            for (int v : values) EXPECT_TRUE(v == 100 || v == 200 || v == 300 || v == 400 || v == 500) << v;
            Clear();
        }
    }
}

TEST_F(HuntTest, OnePickOpensOneBoxRevealsTheRestAndRefusesMore) {
    Deal();
    const eng::Vec3 boxAt = hunt().theboxes[1]->position();
    Pick(1);
    EXPECT_TRUE(hunt().wearereadytoplayagain);
    EXPECT_TRUE(hunt().onewasclicked);
    EXPECT_EQ(hunt().whichonewasclicked, hunt().theboxes[1]);
    EXPECT_EQ(hunt().clickedonesvalue, Box(1).thisboxvalue);
    EXPECT_TRUE(Box(1).Anim()->GetBool("openit"));
    EXPECT_FALSE(Box(1).Anim()->GetBool("closeit"));
    Seconds(0.5);
    // The picked label: black, half as big again, 0.4 above the box.
    auto& label = *Box(1).Label();
    EXPECT_TRUE(label.visible);
    EXPECT_EQ(label.color, eng::Color::Black());
    EXPECT_NEAR(label.gameObject().localScale.x, 1.5f, 1e-4f);
    eng::Vec3 at = label.gameObject().position();
    EXPECT_NEAR(at.x, boxAt.x, 1e-4f);
    EXPECT_NEAR(at.y, boxAt.y + 0.4f, 1e-4f);
    EXPECT_NEAR(at.z, boxAt.z - 0.01f, 1e-4f);
    // The others lost their covers and show their values, white at scale 1.
    for (int i : {0, 2, 3, 4}) {
        EXPECT_FALSE(Box(i).Cover()->visible) << i;
        EXPECT_TRUE(Box(i).Label()->visible) << i;
        EXPECT_EQ(Box(i).Label()->color, eng::Color::White()) << i;
        EXPECT_FLOAT_EQ(Box(i).Label()->gameObject().localScale.x, 1) << i;
    }
    // A second tap, on a box whose area is still on, changes nothing.
    const int prize = hunt().clickedonesvalue;
    hunt().wearereadytoplayagain = false;
    Pick(3);
    EXPECT_FALSE(Box(3).Anim()->GetBool("openit"));
    EXPECT_EQ(Box(3).Label()->color, eng::Color::White());
    EXPECT_EQ(hunt().whichonewasclicked, hunt().theboxes[1]);
    EXPECT_EQ(hunt().clickedonesvalue, prize);
    EXPECT_FALSE(hunt().wearereadytoplayagain);
}

TEST_F(HuntTest, ClearedHuntTakesNoTapsAndTheNextStartsClosedWithLabelsInPlace) {
    Deal();
    const eng::Vec3 home = Box(2).Label()->gameObject().localPosition;
    Pick(2);
    Seconds(1);
    Clear();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Box(i).Cover()->visible);
        EXPECT_FALSE(Box(i).Tap()->enabled);
        EXPECT_FALSE(Box(i).Label()->visible);
        EXPECT_FALSE(Box(i).Anim()->GetBool("openit"));
        EXPECT_TRUE(Box(i).Anim()->GetBool("closeit"));
    }
    EXPECT_FALSE(hunt().onewasclicked);
    hunt().wearereadytoplayagain = false;
    Pick(0);
    EXPECT_FALSE(hunt().wearereadytoplayagain);
    EXPECT_FALSE(Box(0).Anim()->GetBool("openit"));

    // The next hunt: the label raised last time is back over its box, at scale 1, white.
    Deal();
    auto& label = Box(2).Label()->gameObject();
    EXPECT_EQ(label.localPosition, home);
    EXPECT_FLOAT_EQ(label.localScale.x, 1);
    EXPECT_EQ(Box(2).Label()->color, eng::Color::White());
    EXPECT_TRUE(Box(2).Cover()->visible);
    EXPECT_TRUE(Box(2).Tap()->enabled);
    // The closing clip ends on the closed chest; a pick opens it again.
    Seconds(0.5);
    EXPECT_EQ(Box(2).Cover()->sprite, e.assets().sprite("chest_closed"));
    Pick(2);
    EXPECT_TRUE(Box(2).Anim()->GetBool("openit"));
    EXPECT_FALSE(Box(2).Anim()->GetBool("closeit"));
}

TEST_F(HuntTest, BoxesNotPickedStayOnShowAsOpenedChestsUnderTheirValues) {
    auto opened = [&](int i) {
        return hunt().theboxes[static_cast<size_t>(i)]->Child("OpenedChest")->Get<eng::SpriteRenderer>();
    };
    for (int i = 0; i < 5; ++i) ASSERT_NE(hunt().theboxes[static_cast<size_t>(i)]->Child("OpenedChest"), nullptr);
    Deal();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(opened(i)->visible) << i;  // closed covers show
    Pick(3);
    for (int i = 0; i < 5; ++i) {
        // The picked box opens its own cover; the others lose theirs and an
        // opened chest stands in for them, behind their value.
        EXPECT_EQ(opened(i)->visible, i != 3) << i;
        if (i != 3) {
            EXPECT_LT(Box(i).Label()->gameObject().position().z, opened(i)->gameObject().position().z) << i;
        }
    }
    Clear();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(opened(i)->visible) << i;
}

TEST_F(HuntTest, AnOpenedChestFollowsTheLabelItsBoxHasNow) {
    // The chest keeps what it looked up; a change of the box's children must
    // reach it: the label taken away, or a text put before it.
    struct Case {
        const char* what;
        std::function<void(eng::GameObject& box)> change;
    };
    const Case cases[] = {
        {"label moved to another parent",
         [&](eng::GameObject& box) { box.Child("BoxValue")->SetParent(b.treasurehunt); }},
        {"hidden text before the label",
         [&](eng::GameObject& box) { box.Child("OpenedChest")->Add<eng::TextMesh>().visible = false; }},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        Deal();
        Pick(3);
        auto& box = *hunt().theboxes[0];
        auto* opened = box.Child("OpenedChest")->Get<eng::SpriteRenderer>();
        ASSERT_TRUE(opened->visible);
        k.change(box);
        e.Step(kStep);
        EXPECT_FALSE(opened->visible);
    }
}

TEST_F(HuntTest, PickHintShowsOnlyWhileTheHuntWaitsForItsPick) {
    auto* hint = b.treasurehunt->Child("HuntHint");
    ASSERT_NE(hint, nullptr);
    auto& text = *hint->Get<eng::TextMesh>();
    EXPECT_FALSE(text.visible);  // no hunt yet
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Deal();
        EXPECT_TRUE(text.visible);
        Pick(round);
        EXPECT_FALSE(text.visible);
        Seconds(1);
        EXPECT_FALSE(text.visible);
        Clear();
        EXPECT_FALSE(text.visible);
    }
}

}  // namespace
}  // namespace bonus_test
