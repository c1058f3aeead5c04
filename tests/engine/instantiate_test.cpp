// Instantiate: deep copies of templates and live objects, with references remapped.
#include <gtest/gtest.h>

#include "engine/world.h"
#include "platform/log.h"
#include "support/spy.h"

namespace Kestrune::Engine {
namespace {

using Testing::Journal;
using Testing::Spy;
using Strings = std::vector<std::string>;

// A unit-like component with references inside its own tree and outside it.
class Holder : public Component {
public:
    // The defaults differ from the 42 and "knight" set on the template, so a copy that was merely
    // default-constructed would fail the test.
    int hp = 10;
    std::string label = "base";
    Ref<GameObject> weapon;              // a child of the same tree
    Ref<Spy> weaponSpy;                  // a component inside the tree
    Ref<GameObject> castle;              // outside the tree
    std::vector<Ref<GameObject>> parts;  // several inside
};

TEST(Instantiate, CopiesTheTreeRemapsInsideRefsAndKeepsOutsideOnes) {
    World world;
    GameObject* castle = world.CreateObject("castle");

    GameObject* tpl = world.CreateTemplate("Knight");
    tpl->SetTag("Player");
    tpl->SetLayer(8);
    GameObject* weapon = world.CreateObject("sword", tpl);
    weapon->transform().SetLocalPosition({0.5f, 1.0f, 0.0f});
    Spy* weaponSpy = weapon->AddComponent<Spy>();
    GameObject* shield = world.CreateObject("shield", tpl);
    // Switched off by its own flag, apart from the template being inactive, so the test can tell
    // that a child's own flag is copied.
    shield->SetActive(false);
    Holder* holder = tpl->AddComponent<Holder>();
    holder->hp = 42;
    holder->label = "knight";
    holder->weapon = weapon;
    holder->weaponSpy = weaponSpy;
    holder->castle = castle;
    holder->parts = {weapon, shield};

    GameObject* copy = world.Instantiate(*tpl, nullptr, {3.0f, 0.0f, 7.0f}, EulerDegrees(0, 90, 0));
    ASSERT_NE(copy, tpl);
    EXPECT_TRUE(copy->activeInHierarchy()) << "copies of a template run";
    EXPECT_FALSE(tpl->activeInHierarchy()) << "the template itself never does";
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 8);
    ASSERT_EQ(copy->childCount(), 2u);
    GameObject* copyWeapon = copy->FindChild("sword");
    GameObject* copyShield = copy->FindChild("shield");
    EXPECT_FALSE(copyShield->activeSelf());
    EXPECT_NEAR(glm::distance(copy->transform().position(), glm::vec3(3, 0, 7)), 0.0f, 1e-5f);
    // The quarter turn about Y takes the sword's local (0.5, 1, 0) to (0, 1, -0.5); adding the
    // root's (3, 0, 7) gives (3, 1, 6.5).
    EXPECT_NEAR(glm::distance(copyWeapon->transform().position(), glm::vec3(3.0f, 1.0f, 6.5f)), 0.0f, 1e-5f)
        << "children keep their local pose under the new root's pose";

    Holder* h = copy->GetComponent<Holder>();
    ASSERT_NE(h, holder);
    EXPECT_EQ(h->hp, 42);
    EXPECT_EQ(h->label, "knight");
    EXPECT_EQ(h->weapon.Get(), copyWeapon);
    EXPECT_EQ(h->weaponSpy.Get(), copyWeapon->GetComponent<Spy>());
    EXPECT_EQ(h->castle.Get(), castle) << "outside references are kept";
    // The list is remapped element by element and keeps its order.
    EXPECT_EQ(h->parts, (std::vector<Ref<GameObject>>{copyWeapon, copyShield}));
    // The original is untouched.
    EXPECT_EQ(holder->weapon.Get(), weapon);

    // A copy shares its template's name and tag until either side sets its own, and keeps them
    // when the template is gone.
    GameObject* second = world.Instantiate(*tpl);
    copy->SetName("Knight 2");
    copy->SetTag("Enemy");
    EXPECT_EQ(tpl->name(), "Knight");
    EXPECT_EQ(tpl->tag(), "Player");
    tpl->SetTag("Untagged");
    EXPECT_EQ(second->tag(), "Player");
    world.Destroy(tpl);
    // Destroy takes effect at the end of a frame, so without this step the template would still
    // exist during the checks below.
    world.Frame(0.02);
    EXPECT_EQ(second->name(), "Knight");
    EXPECT_EQ(second->tag(), "Player");
    EXPECT_EQ(second->FindChild("sword")->name(), "sword");
    EXPECT_EQ(copy->name(), "Knight 2");
    EXPECT_TRUE(copy->CompareTag("Enemy"));
}

TEST(Instantiate, CopyOfALiveObjectRunsAtOnceUnderTheGivenParent) {
    // Declared before the world so that it is destroyed after it: the spies hold a pointer to this
    // journal for as long as the world keeps them.
    Journal j;
    World world;
    GameObject* squad = world.CreateObject("squad");
    GameObject* unit = world.CreateObject("unit");
    Spy* spy = unit->AddComponent<Spy>(&j);
    spy->label = "copyable";
    // Lets the original get through its own start-up calls; clearing the journal afterwards leaves
    // only what the copy causes.
    world.Frame(0.02);
    j.calls.clear();

    GameObject* copy = world.Instantiate(*unit, squad);
    EXPECT_EQ(copy->parent(), squad);
    // No frame has run since Instantiate, so both calls happened inside it, while Start waits for
    // the next frame. The "copyable" prefix shows that the fields were already copied when Awake
    // ran.
    EXPECT_EQ(j.calls, (Strings{"copyable.Awake", "copyable.OnEnable"}));
    EXPECT_EQ(copy->GetComponent<Spy>()->label, "copyable") << "field values are copied";
    world.Frame(0.02);
    // Both spies carry the same label, so a second Start of the original would make this count 2.
    EXPECT_EQ(j.Count("copyable.Start"), 1) << "the copy starts; the original had already";
}

class Handle : public Component {
public:
    // A unique_ptr member deletes the implicit copy constructor of Handle.
    std::unique_ptr<int> owned = std::make_unique<int>(1);  // makes the type impossible to copy
};

TEST(Instantiate, ComponentWithoutCopyIsLeftOutWithAnError) {
    World world;
    Platform::LogCapture log;
    GameObject* go = world.CreateObject("holder");
    go->AddComponent<Handle>();
    // Added after the component that cannot be copied, so finding it on the copy shows that
    // Instantiate carries on past the failure.
    go->AddComponent<Spy>();
    GameObject* copy = world.Instantiate(*go);
    EXPECT_EQ(copy->GetComponent<Handle>(), nullptr);
    EXPECT_NE(copy->GetComponent<Spy>(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "Handle of 'holder' cannot be copied"), 1);
}

}  // namespace
}  // namespace Kestrune::Engine
