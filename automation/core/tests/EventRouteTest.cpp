// The route of the host's listeners: handlers before clients, each list
// from the last entry to the first, and walks that survive listeners
// leaving or joining on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/core/EventRoute.h"

namespace {

// Writes each event it hears to a log shared by all listeners of a test, so the log's order is the
// order of delivery. A property event adds its name and number to the entry.
class Listener : public CEventHandler {
 public:
  Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void OnEvent(const LONG* eventNumber, const VARIANT*) override {
    log_.push_back(name_ + ":" + std::to_string(*eventNumber));
    // Runs after the entry is written, so a listener that throws or leaves from here is still in
    // the log.
    if (onEvent) onEvent();
  }
  void OnPropertyEvent(const LONG* eventNumber, const char* name, const LONG* property, const VARIANT*) override {
    log_.push_back(name_ + ":" + std::to_string(*eventNumber) + "/" + name + "/" + std::to_string(*property));
  }
  std::function<void()> onEvent;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// Clients and handlers are added in turn, so the expected order can only come from the two
// separate lists and not from the time of joining.
TEST(EventRoute, HandlersGoBeforeClientsEachFromTheLastToTheFirst) {
  std::vector<std::string> log;
  CEventRoute route;
  Listener client1("client1", log), client2("client2", log), tool1("tool1", log), tool2("tool2", log);
  route.AddClient(&client1);
  route.AddEventHandler(&tool1);
  route.AddClient(&client2);
  route.AddEventHandler(&tool2);
  VARIANT empty;
  VariantInit(&empty);
  EXPECT_TRUE(route.DeliverEvent(5, empty));
  EXPECT_EQ(log, (std::vector<std::string>{"tool2:5", "tool1:5", "client2:5", "client1:5"}));
  log.clear();
  route.DeliverPropertyEvent(21, "Ketra Status", 1, empty);
  EXPECT_EQ(log.front(), "tool2:21/Ketra Status/1");
  EXPECT_FALSE(route.AddEventHandler(nullptr));
  EXPECT_FALSE(route.RemoveClient(&tool1)) << "not a client";
}

// While event 1 is under way, b removes itself and adds another listener. The earlier entry a is
// still reached, and the newcomer hears nothing until event 2, where it comes first as the last
// entry.
TEST(EventRoute, AListenerLeavingOrJoiningDuringTheWalkDisturbsNoOther) {
  std::vector<std::string> log;
  CEventRoute route;
  Listener a("a", log), b("b", log), c("c", log), late("late", log);
  route.AddEventHandler(&a);
  route.AddEventHandler(&b);
  route.AddEventHandler(&c);
  b.onEvent = [&] {
    route.RemoveEventHandler(&b);
    route.AddEventHandler(&late);
  };
  VARIANT empty;
  VariantInit(&empty);
  route.DeliverEvent(1, empty);
  EXPECT_EQ(log, (std::vector<std::string>{"c:1", "b:1", "a:1"}));
  log.clear();
  route.DeliverEvent(2, empty);
  EXPECT_EQ(log, (std::vector<std::string>{"late:2", "c:2", "a:2"}));
}

// The raising handler was added last and is called first, so neither the other handler nor the
// client hears the event, and the delivery answers FALSE.
TEST(EventRoute, AListenerThatRaisesEndsTheWalk) {
  std::vector<std::string> log;
  CEventRoute route;
  Listener client("client", log), quiet("quiet", log), raising("raising", log);
  route.AddClient(&client);
  route.AddEventHandler(&quiet);
  route.AddEventHandler(&raising);
  raising.onEvent = [] { throw 1; };
  VARIANT empty;
  VariantInit(&empty);
  EXPECT_FALSE(route.DeliverEvent(3, empty));
  EXPECT_EQ(log, (std::vector<std::string>{"raising:3"}));
}

// The list a, b, a becomes a, b and is walked as b, a. Taking out the first a instead would give
// a, b in the log.
TEST(EventRoute, RemovingTakesTheLastOccurrence) {
  std::vector<std::string> log;
  CEventRoute route;
  Listener a("a", log), b("b", log);
  route.AddEventHandler(&a);
  route.AddEventHandler(&b);
  route.AddEventHandler(&a);
  EXPECT_TRUE(route.RemoveEventHandler(&a));
  VARIANT empty;
  VariantInit(&empty);
  route.DeliverEvent(7, empty);
  EXPECT_EQ(log, (std::vector<std::string>{"b:7", "a:7"}));
}

}  // namespace
