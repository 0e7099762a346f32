// Scoped connections: whichever of the event, the connection and the receiving component goes
// first, no handler is left on the event and none runs for a destroyed receiver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/scene.h"

using namespace engine;

namespace {

// Raises its event on every frame.
class Ticker : public Component {
 public:
  Event<int> Ticked;
  int frames = 0;

 protected:
  void OnUpdate() override { Ticked.Raise(++frames); }
};

class Listener : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  void Listen(Event<int>& e) {
    Connect(e, [this](int v) { log->push_back(name + std::to_string(v)); });
  }
};

struct ConnectionFixture : ::testing::Test {
  Scene scene;
  std::vector<std::string> log;
  Listener* MakeListener(const std::string& name) {
    auto* l = scene.CreateObject(name)->AddComponent<Listener>();
    l->log = &log;
    l->name = name;
    return l;
  }
};

using ConnectionTest = ConnectionFixture;

TEST(Connections, DroppingOrDisconnectingRemovesTheHandlerAndMovingHandsItOn) {
  Event<int> e;
  int calls = 0;
  {
    Connection c = e.Connect([&](int) { ++calls; });
    EXPECT_TRUE(c.Connected());
    EXPECT_EQ(e.Count(), 1u);
    e.Raise(1);
  }
  EXPECT_EQ(e.Count(), 0u) << "dropped with its connection";
  e.Raise(2);
  EXPECT_EQ(calls, 1);

  Connection a = e.Connect([&](int) { ++calls; });
  Connection b = std::move(a);
  EXPECT_FALSE(a.Connected());  // NOLINT(bugprone-use-after-move): a moved-from connection is empty
  a.Disconnect();
  EXPECT_TRUE(b.Connected()) << "the moved-from one owns nothing";
  e.Raise(3);
  EXPECT_EQ(calls, 2);

  // Assigning over a connection drops the handler it held.
  b = e.Connect([&](int) { calls += 10; });
  EXPECT_EQ(e.Count(), 1u);
  e.Raise(4);
  EXPECT_EQ(calls, 12);
  b.Disconnect();
  EXPECT_TRUE(e.Empty());
}

TEST(Connections, EventGoneFirstLeavesTheConnectionHarmless) {
  auto e = std::make_unique<Event<int>>();
  Connection c = e->Connect([](int) {});
  e.reset();
  EXPECT_FALSE(c.Connected());
  c.Disconnect();
  Connection again = std::move(c);  // and going later touches nothing
}

TEST(Connections, TokensAndConnectionsMixAndAMovedEventKeepsItsConnections) {
  Event<int> e;
  std::vector<std::string> calls;
  const EventToken plain = e += [&](int) { calls.push_back("plain"); };
  Connection c = e.Connect([&](int) { calls.push_back("connected"); });
  EXPECT_TRUE(e.Contains(plain));
  Event<int> moved = std::move(e);
  moved.Raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"plain", "connected"}));
  c.Disconnect();
  EXPECT_EQ(moved.Count(), 1u) << "the connection followed the moved event";
  EXPECT_TRUE(moved.Remove(plain));

  // A copy takes the plain handlers, not the connected ones.
  Event<int> original;
  original += [&](int) { calls.push_back("copied"); };
  Connection kept = original.Connect([&](int) { calls.push_back("not copied"); });
  Event<int> copy = original;
  calls.clear();
  copy.Raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"copied"}));
}

TEST(Connections, RemovedDuringARaiseAConnectedHandlerDoesNotRunAPlainOneStillDoes) {
  Event<int> e;
  std::vector<std::string> calls;
  Connection later;
  EventToken plain = 0;
  e += [&](int) {
    calls.push_back("first");
    later.Disconnect();
    e.Remove(plain);
  };
  plain = e += [&](int) { calls.push_back("plain"); };
  later = e.Connect([&](int) { calls.push_back("connected"); });
  e.Raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "plain"}));
}

TEST_F(ConnectionTest, ReceiverDestroyedFirstTakesItsHandlersAlong) {
  Event<int> e;
  Listener* l = MakeListener("l");
  l->Listen(e);
  l->Listen(e);
  EXPECT_EQ(e.Count(), 2u);
  scene.Destroy(l->Owner());
  EXPECT_TRUE(e.Empty()) << "gone at the destroy, not at the end of the frame";
  e.Raise(1);
  EXPECT_TRUE(log.empty());
  scene.Tick(0.1f);
}

TEST_F(ConnectionTest, ReceiverDestroyedByAnEarlierHandlerOfTheSameRaiseIsNotCalled) {
  Event<int> e;
  Listener* victim = MakeListener("victim");
  Listener* witness = MakeListener("witness");
  e += [&](int) { scene.Destroy(victim); };
  victim->Listen(e);
  witness->Listen(e);
  e.Raise(7);
  EXPECT_EQ(log, (std::vector<std::string>{"witness7"}));
}

TEST_F(ConnectionTest, KeptConnectionOfADestroyedReceiverNeverRunsItsHandler) {
  // A connection the component keeps in a member goes with its memory at the end of the frame;
  // its handler is silent from the destroy on.
  struct Keeper : Component {
    Connection kept;
    int* calls = nullptr;
  };
  Event<int> e;
  int calls = 0;
  auto* k = scene.CreateObject("k")->AddComponent<Keeper>();
  k->calls = &calls;
  k->kept = e.Connect(k, [k](int) { ++*k->calls; });
  e.Raise(1);
  scene.Destroy(k);
  e.Raise(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(e.Count(), 1u);
  scene.Tick(0.1f);  // the memory goes, and the connection with it
  EXPECT_TRUE(e.Empty());
}

TEST_F(ConnectionTest, EventOfAnotherComponentDestroyedFirstThenTheReceiver) {
  auto* ticker = scene.CreateObject("ticker")->AddComponent<Ticker>();
  Listener* l = MakeListener("l");
  l->Listen(ticker->Ticked);
  scene.Tick(0.1f);
  scene.Tick(0.1f);
  scene.Destroy(ticker->Owner());
  scene.Tick(0.1f);  // the ticker's memory and its event are gone now
  scene.Destroy(l->Owner());
  scene.Tick(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"l1", "l2"}));
}

TEST_F(ConnectionTest, OnTheClockAHandlerStopsTheFrameItsReceiverIsDestroyed) {
  auto* ticker = scene.CreateObject("ticker")->AddComponent<Ticker>();
  Listener* a = MakeListener("a");
  Listener* b = MakeListener("b");
  // On the third frame b destroys a in the raise, just before a would hear it.
  b->Connect(ticker->Ticked, [this, a](int v) {
    if (v == 3) scene.Destroy(a);
  });
  a->Listen(ticker->Ticked);
  b->Listen(ticker->Ticked);
  for (int i = 0; i < 5; ++i) scene.Tick(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2", "b3", "b4", "b5"}));
  EXPECT_EQ(ticker->Ticked.Count(), 2u);
}

TEST_F(ConnectionTest, OwnedConnectionsOfGoneEventsAreNotHoarded) {
  Listener* l = MakeListener("l");
  Event<int> lasting;
  l->Listen(lasting);
  for (int i = 0; i < 100; ++i) {
    Event<int> shortLived;
    l->Listen(shortLived);
  }
  l->Listen(lasting);
  lasting.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"l1", "l1"}));
  scene.Destroy(l);
  EXPECT_TRUE(lasting.Empty());
}

}  // namespace
