#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/home/SagaMapController.h"
#include "src/home/SagaMapNodeController.h"
#include "tests/home/HomeWorld.h"

using Rollshot::Home::NodeState;
using Rollshot::Home::SagaMapController;
using Rollshot::Home::SagaMapNodeController;

namespace Testing {
namespace {

class StageMapTest : public HomeTest {
protected:
    SagaMapController& Map() {
        auto* map = Find<SagaMapController>();
        EXPECT_NE(map, nullptr);
        return *map;
    }
    // Rebuilds the map for `top` and lets the cleared nodes go.
    void Rebuild(int top) {
        Map().Clear();
        world->RunFrames(1);
        Map().Init(top);
    }
    void ExpectNodes(int top, int highest, int lowest) {
        SCOPED_TRACE(top);
        const auto& stages = Map().Stages();
        ASSERT_EQ(static_cast<int>(stages.size()), highest - lowest + 1);
        for (int i = 0; i < static_cast<int>(stages.size()); ++i) {
            const SagaMapNodeController& node = *stages[i];
            const int index = highest - i;
            EXPECT_EQ(node.NodeInfo().Index, index);
            NodeState expected = index == top  ? NodeState::Current
                                 : index < top ? NodeState::Completed
                                               : NodeState::Locked;
            EXPECT_EQ(node.NodeInfo().NodeState, expected) << index;
            EXPECT_EQ(node.GetSceneObject().Name(), "Stage " + std::to_string(index));
            for (const Engine::UI::Text* label : node.nodeNumberLabels) {
                EXPECT_EQ(TextOf(label), std::to_string(index + 1));
            }
            // A completed node shows neither root.
            EXPECT_EQ(Shown(node.activeRoot), expected == NodeState::Current) << index;
            EXPECT_EQ(Shown(node.lockedRoot), expected == NodeState::Locked) << index;
            // Created highest first: the first child of the content is the highest stage.
            EXPECT_EQ(Map().content->GetTransform().GetChild(i),
                      &node.GetSceneObject().GetTransform());
        }
    }
};

TEST_F(StageMapTest, ANewPlayersMapShowsTheFirstStageCurrentAndTenLockedAboveIt) {
    ExpectNodes(0, 10, 0);
    const SagaMapNodeController& first = *Map().Stages().back();
    // Nothing lies below the first stage: its path starts at its middle.
    EXPECT_EQ(first.pathUp->anchorMin, (Engine::Vec2{0, 0.5f}));
    EXPECT_EQ(first.pathUp->anchorMax, (Engine::Vec2{1, 1}));
    const SagaMapNodeController& second = *Map().Stages()[Map().Stages().size() - 2];
    EXPECT_EQ(second.pathUp->anchorMin, (Engine::Vec2{0, 0}));
}

TEST_F(StageMapTest, TheMapHoldsTheStagesAroundTheTopStageAndNoLeftovers) {
    struct Case {
        int top, highest, lowest;
    } cases[] = {{3, 13, 0}, {15, 25, 5}, {20, 30, 10}, {0, 10, 0}};
    for (const Case& c : cases) {
        Rebuild(c.top);
        world->RunFrames(1);
        ExpectNodes(c.top, c.highest, c.lowest);
        EXPECT_EQ(Map().content->GetTransform().ChildCount(), c.highest - c.lowest + 1);
    }
}

TEST_F(StageMapTest, TheViewSnapsToTheCurrentStage) {
    Rebuild(15);
    SagaMapNodeController* current = nullptr;
    for (auto* node : Map().Stages()) {
        if (node->NodeInfo().NodeState == NodeState::Current) {
            current = node;
        }
    }
    ASSERT_NE(current, nullptr);
    Engine::UI::Canvas::ForceUpdateCanvases();
    auto* view = Map().scrollRect->GetSceneObject().GetComponent<Engine::UI::RectTransform>();
    Engine::Vec2 viewCenter = view->ScreenPosition();
    Engine::Vec2 nodeCenter = current->NodeRect()->ScreenPosition();
    EXPECT_NEAR(nodeCenter.x, viewCenter.x, 1.0f);
    EXPECT_NEAR(nodeCenter.y, viewCenter.y, 1.0f);
}

TEST_F(StageMapTest, AClickedNodeReportsItsStage) {
    std::vector<int> selected;
    auto subscription =
        Map().OnNodeSelected.Subscribe([&](int index) { selected.push_back(index); });
    Map().Stages()[2]->button->onClick.Raise();
    Map().Stages()[0]->button->onClick.Raise();
    EXPECT_EQ(selected, (std::vector<int>{8, 10}));
    Map().Stages()[0]->SetIsSelected(true);
    EXPECT_TRUE(Shown(Map().Stages()[0]->selectionObjects[0]));
}

}  // namespace
}  // namespace Testing
