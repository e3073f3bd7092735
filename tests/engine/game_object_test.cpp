#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine_fixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class GameObjectTest : public EngineTest {};

TEST_F(GameObjectTest, FindsByNameAndByChildPath) {
  GameObject* root = GameObject::Create("CanvasRoot");
  GameObject* bg = GameObject::Create("bg", root);
  GameObject* nameNode = GameObject::Create("nameNode", bg);
  GameObject* name = GameObject::Create("name", nameNode);

  EXPECT_EQ(root->Find("bg/nameNode/name"), name);
  EXPECT_EQ(root->Find("bg"), bg);
  EXPECT_EQ(root->Find("bg/missing"), nullptr);
  EXPECT_EQ(root->Find(""), root);
  EXPECT_EQ(GameObject::FindInScenes("nameNode"), nameNode);

  // A search by name anywhere sees active objects only; a child path does not care.
  bg->SetActive(false);
  EXPECT_EQ(GameObject::FindInScenes("name"), nullptr);
  EXPECT_EQ(root->Find("bg/nameNode/name"), name);
}

TEST_F(GameObjectTest, SiblingOrderFollowsIndexChanges) {
  GameObject* parent = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", parent);
  GameObject* b = GameObject::Create("b", parent);
  GameObject* c = GameObject::Create("c", parent);
  auto order = [&] {
    std::string s;
    for (int i = 0; i < parent->ChildCount(); ++i) s += parent->GetChild(i)->name();
    return s;
  };
  EXPECT_EQ(order(), "abc");
  a->SetAsLastSibling();
  EXPECT_EQ(order(), "bca");
  c->SetSiblingIndex(0);
  EXPECT_EQ(order(), "cba");
  b->SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(order(), "cab");
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  EXPECT_EQ(parent->GetChild(3), nullptr);
}

TEST_F(GameObjectTest, ActiveInHierarchyFollowsParents) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a);
  GameObject* c = GameObject::Create("c", b);
  a->SetActive(false);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  c->SetActive(false);
  a->SetActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());

  // Moving under an inactive parent deactivates; moving out reactivates.
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  b->SetParent(off);
  EXPECT_FALSE(b->activeInHierarchy());
  b->SetParent(nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
}

TEST_F(GameObjectTest, WorldPlacementComposesThroughParents) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child", parent);
  child->SetLocalPosition({1, 0, 0});

  // Scaled by 2, turned 90 degrees about z, moved by 10 along x.
  ExpectNear(child->position(), {10, 2, 0});
  ExpectNear(child->lossyScale(), {2, 2, 2});
  ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});

  child->SetPosition({10, 0, 0});
  ExpectNear(child->localPosition(), {0, 0, 0});
}

TEST_F(GameObjectTest, SetParentKeepsWorldPlacementOnlyWhenAsked) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetLocalPosition({5, 5, 0});
  parent->SetLocalScale({2, 2, 1});
  GameObject* kept = GameObject::Create("kept");
  kept->SetLocalPosition({1, 1, 0});
  GameObject* moved = GameObject::Create("moved");
  moved->SetLocalPosition({1, 1, 0});

  kept->SetParent(parent, true);
  moved->SetParent(parent, false);
  ExpectNear(kept->position(), {1, 1, 0});
  ExpectNear(kept->lossyScale(), {1, 1, 1});
  ExpectNear(moved->localPosition(), {1, 1, 0});
  ExpectNear(moved->position(), {7, 7, 0});
}

TEST_F(GameObjectTest, RejectsParentCycles) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a);
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

TEST_F(GameObjectTest, RotationPastFullTurnsKeepsItsValue) {
  GameObject* pointer = GameObject::Create("pointer");
  pointer->SetLocalEulerAngles({0, 0, -36000000.0f});
  EXPECT_EQ(pointer->localEulerAngles().z, -36000000.0f);
}

TEST(QuaternionTest, EulerRoundTrip) {
  for (Vector3 e : {Vector3{0, 90, 0}, Vector3{30, 45, 60}, Vector3{10, 200, 350}}) {
    Vector3 back = engine::Quaternion::Euler(e).EulerAngles();
    // Compare as rotations: the same vector must come out of both.
    Vector3 v{0.3f, -0.7f, 0.2f};
    ExpectNear(engine::Quaternion::Euler(back).Rotate(v), engine::Quaternion::Euler(e).Rotate(v));
  }
}

}  // namespace
