// Story triggers on a small street built here: the registry and the story's restore on one root,
// a few objects on another, and triggers authored as scene values. The story stands at checkpoint 1
// of its one episode, so whatever the test lists for checkpoint 0 is restored on the first frame.
#include "narrative/EventTriggers.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "core/UserData.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "narrative/DelayCalls.h"
#include "narrative/EventManager.h"
#include "narrative/EventTriggerValues.h"
#include "narrative/StoryData.h"
#include "narrative/StoryOperations.h"
#include "support/EngineFixture.h"
#include "support/TempStore.h"

using namespace GameEvents;
using nlohmann::json;

namespace {

const char* const kObjects[] = {"Sign", "Door", "Stop", "Gate", "Car", "Lamp", "Bus"};

// The scene builder runs at load time and reads restored and triggers at that moment, so a test
// fills both before Open(). The registry, delays and data pointers are null until then, and
// another Open() replaces them with the new scene's components.
class StreetTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    store_.Open("events");
    // Error lines alone are kept, so a test can assert an exact number of them whatever else is
    // logged. The lambda holds this fixture, which is why TearDown has to replace the sink.
    eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors.push_back(line);
    });
    // Runs are tallied per Target, which tells apart several entries on one event. The connection
    // has to be stored, since releasing it withdraws the operation.
    count_ = StoryOperations::Register("Count", [this](const StoryCallContext& c) { ++counts[c.Target]; });
    // Both keys begin with "T", the SaveName the builder gives to StoryData; the two must stay in
    // step. They are written before any scene loads, so the story finds its place.
    UserData::SetInt("T_Story_CurrentEpisode", 0);
    UserData::SetInt("T_Story_CurrentCheckPoint", 1);
    eng::SceneManager::Register("Street", [this](eng::Scene& scene) {
      auto* story = eng::GameObject::Create("Story");
      registry = story->AddComponent<EventManager>();
      delays = story->AddComponent<EventMAnager>();
      data = story->AddComponent<StoryData>();
      data->SaveName = "T";
      StoryData::Episode ep;
      ep.Name = "Episode1";
      ep.CheckPoints.resize(3);
      ep.Data = std::make_shared<CheckPointData>();
      ep.Data->Datas.push_back({"Episode1_C_0", 0, restored});
      data->Episodes.push_back(std::move(ep));
      auto* street = eng::GameObject::Create("Street");
      for (const char* name : kObjects) eng::GameObject::Create(name, street);
      // Runs after the street's objects exist, because the paths in the trigger values are looked
      // up in this scene. "test" is the source name that heads its error lines.
      built = BuildEventTriggers(scene, triggers, "test");
    });
  }
  void TearDown() override {
    // The base teardown goes first, with the sink and the store still in place. The sink is
    // cleared afterwards so that no callback into this fixture outlives it.
    EngineTest::TearDown();
    eng::Log::SetSink({});
    store_.Close();
  }

  // Builds the street and runs its first frame (restore, then the triggers' first-frame checks).
  void Open() {
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Street"));
    Step();
  }
  eng::GameObject* Obj(const std::string& name) {
    return StoryOperations::FindObjectIn(*eng::SceneManager::GetSceneByName("Street"), "Street/" + name);
  }
  bool Active(const std::string& name) { return Obj(name)->activeSelf(); }
  // False marks a live event; true is the flag a restore passes, sent by calling AddEvent
  // directly.
  void Raise(const std::string& name) { registry->AddEvent(name, false); }

  testsupport::TempStore store_;
  eng::Connection count_;
  std::vector<std::string> restored;
  json triggers = json::array();
  int built = 0;
  EventManager* registry = nullptr;
  EventMAnager* delays = nullptr;
  StoryData* data = nullptr;
  std::map<std::string, int> counts;
  std::vector<std::string> errors;
};

json Plain(const std::string& name, const std::string& object, bool goActive, bool evenInUpdate = false) {
  return {{"Name", name},
          {"Type", "ActivateObjects"},
          {"Objects", json::array({"Street/" + object})},
          {"GoActive", goActive},
          {"EvenInUpdate", evenInUpdate}};
}
// calls is a list of {"Do", "Target"} records. With evenInUpdate the entry also runs when an event
// already in the registry is raised again.
json Custom(const std::string& name, json calls, bool evenInUpdate = false) {
  return {{"Name", name}, {"Type", "CustomEvent"}, {"CustomEvent", std::move(calls)}, {"EvenInUpdate", evenInUpdate}};
}
json Count(const std::string& what) { return {{"Do", "Count"}, {"Target", what}}; }

// Restored names and trigger names differ in case ("Shop_Open" against "shop_open") because
// matching ignores case and surrounding blanks.
TEST_F(StreetTest, PlainTriggerChecksTheRestoredListOnceThenFollowsPlay) {
  restored = {"Shop_Open", "Bell"};
  triggers = {
      {{"Object", "Street"},
       {"Kind", "EventTrigger"},
       {"Events",
        {
            Plain("shop_open", "Sign", true),  // restored: applied at once
            Plain("door_open", "Door", true),  // not raised yet: the opposite of GoActive
            Plain("lamp_off", "Lamp", false),
            {{"Name", "nothing"}, {"Type", "Conversation"}, {"Conversation", "Conversations/None"}},  // left alone
            Custom("bell",
                   json::array({Count("bell")})),  // custom calls run again on every start while the event stands
            Custom("knock", json::array({Count("knock")})),
            Custom("knock", json::array({Count("knock again")}), true),
            Custom("late", json::array({Count("late")})),
        }}}};
  Open();
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(Active("Sign"));
  EXPECT_FALSE(Active("Door"));
  EXPECT_TRUE(Active("Lamp"));
  EXPECT_EQ(counts["bell"], 1);

  Raise("Door_Open");
  EXPECT_TRUE(Active("Door"));
  // The padded upper-case spelling matches both knock entries and counts 1 for each; the raise
  // after it adds one more to "knock again", hence 1 and 2.
  Raise(" KNOCK ");
  Raise("knock");  // a repeat: only the entry that also reacts to repeats
  EXPECT_EQ(counts["knock"], 1);
  EXPECT_EQ(counts["knock again"], 2);
  Raise("Bell");  // repeat of a restored event, without EvenInUpdate
  EXPECT_EQ(counts["bell"], 1);

  registry->AddEvent("late", true);  // a restore's notification: the plain trigger does not listen
  EXPECT_EQ(counts["late"], 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// One rule covers the cases: the trigger is inside when its start stands and its end does not.
// With Start_JustCheckInStart the start is read from the registry at restore or enable, and a live
// raise does not open the span.
TEST_F(StreetTest, BetweenTriggerSpansFromStartToEndAgainstRestoredAndLiveEvents) {
  struct Case {
    const char* what;
    std::vector<std::string> restored, live;
    bool justCheckInStart;
    bool inside;
  };
  // In "end before start" bus_gone is already in the registry when bus_come arrives, so the span
  // stays closed. In "start then end live" the first raise opens it and the second closes it.
  const Case cases[] = {
      {"nothing raised", {}, {}, false, false},
      {"start restored", {"Bus_Come"}, {}, false, true},
      {"start and end restored, in that order", {"Bus_Come", "Bus_Gone"}, {}, false, false},
      {"start raised live", {}, {"bus_come"}, false, true},
      {"start then end live", {}, {"bus_come", "BUS_GONE"}, false, false},
      {"end before start: the start is ignored", {}, {"bus_gone", "bus_come"}, false, false},
      {"end restored, start live", {"bus_gone"}, {"bus_come"}, false, false},
      {"start only at enable or restore: live start ignored", {}, {"bus_come"}, true, false},
      {"start only at enable or restore: restored start counts", {"bus_come"}, {}, true, true},
      {"start restored, raised again live", {"bus_come"}, {"bus_come"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restored = c.restored;
    triggers = {{{"Object", "Street/Bus"},
                 {"Kind", "EventTriggerBetween"},
                 {"Event",
                  {{"StartName", " Bus_Come"},
                   {"EndName", "bus_gone"},
                   {"Start_JustCheckInStart", c.justCheckInStart},
                   {"Objects", {"Street/Stop", "Street/Missing_Is_Reported"}},
                   {"GoActive", true}}}}};
    // Each load logs the unresolved path again; without this the second case would find two errors
    // where one is expected.
    errors.clear();
    Open();
    for (const std::string& e : c.live) Raise(e);
    EXPECT_EQ(Active("Stop"), c.inside);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Street/Missing_Is_Reported"), std::string::npos) << errors[0];
  }
}

// The trigger sits on Bus and acts on Stop, so switching Bus off ends its listening without
// touching the object under test. GoActive is false, so being inside the span shows as Stop
// switched off.
TEST_F(StreetTest, BetweenTriggerReReadsTheRegistryWhenReEnabled) {
  triggers = {{{"Object", "Street/Bus"},
               {"Kind", "EventTriggerBetween"},
               {"Event",
                {{"StartName", "bus_come"},
                 {"EndName", "bus_gone"},
                 {"Start_JustCheckInStart", true},
                 {"Objects", json::array({"Street/Stop"})},
                 {"GoActive", false}}}}};
  Open();
  EXPECT_TRUE(Active("Stop"));
  Raise("bus_come");
  EXPECT_TRUE(Active("Stop")) << "a live start waits for the next enable";
  Obj("Bus")->SetActive(false);
  // Enabling rereads the registry, where bus_come stands and bus_gone does not: inside, so Stop
  // goes off.
  Obj("Bus")->SetActive(true);
  EXPECT_FALSE(Active("Stop"));
  Obj("Bus")->SetActive(false);
  Raise("bus_gone");  // disabled: not listening
  EXPECT_FALSE(Active("Stop"));
  // Both names stand by now, so the reread finds the span over and Stop gets the opposite of
  // GoActive.
  Obj("Bus")->SetActive(true);
  EXPECT_TRUE(Active("Stop"));
}

// A multi trigger is open once each of its starts stands and until each of its ends does. The
// first one here switches the very object it sits on, so the test also relies on it listening
// while that object is inactive.
TEST_F(StreetTest, MultiTriggerOpensWhenAllStartsStandAndClosesWhenAllEndsDo) {
  restored = {"Key_Found"};
  triggers = {
      {{"Object", "Street/Gate"},
       {"Kind", "EventTrigger_Multi"},
       {"Event",
        {{"StartName", {"key_found", "Guard_Asleep"}},
         {"EndName", {"gate_broken", "night"}},
         {"Objects", json::array({"Street/Gate"})},
         {"GoActive", true}}}},
      {{"Object", "Street"},
       {"Kind", "EventTrigger_Multi"},
       {"Event",
        {// no end: never opens
         {"StartName", json::array()},
         {"EndName", json::array()},
         {"Objects", json::array({"Street/Car"})},
         {"GoActive", true}}}},
      {{"Object", "Street"},
       {"Kind", "EventTrigger_Multi"},
       {"Event",
        {// no start: open until the ends stand
         {"StartName", json::array()},
         {"EndName", json::array({"night"})},
         {"Objects", json::array({"Street/Lamp"})},
         {"GoActive", false}}}},
  };
  Open();
  EXPECT_EQ(built, 3);
  EXPECT_FALSE(Active("Gate"));
  EXPECT_FALSE(Active("Car"));
  EXPECT_FALSE(Active("Lamp"));
  Raise("guard_asleep");
  EXPECT_TRUE(Active("Gate"));
  Raise("gate_broken");
  EXPECT_TRUE(Active("Gate")) << "one end of two does not close it";
  // Switching the gate off by hand shows that a repeat reapplies the state: nothing new enters the
  // registry, yet the gate comes back on.
  Obj("Gate")->SetActive(false);
  Raise("Key_Found");  // any repeat recomputes
  EXPECT_TRUE(Active("Gate"));
  // This is the last missing end for two triggers: together with gate_broken it closes the gate's,
  // and on its own it closes the lamp's, which turns the lamp back on.
  Raise("night");
  EXPECT_FALSE(Active("Gate"));
  EXPECT_TRUE(Active("Lamp"));
  EXPECT_FALSE(Active("Car"));
}

// The registry keeps one entry per name, however it is spelled, and treats each raise as new or as
// a repeat. The counting subscribers attach after Open(), so the restore's own notifications do
// not reach them.
TEST_F(StreetTest, AnEventRaisedAgainInAnotherCaseIsTheSameEvent) {
  restored = {"Met_Kamal", " met_kamal "};  // a restored list may hold both spellings
  triggers = {
      {{"Object", "Street"},
       {"Kind", "EventTrigger"},
       {"Events",
        {Custom("door_open", json::array({Count("new")})), Custom("door_open", json::array({Count("any")}), true)}}}};
  std::vector<std::pair<std::string, bool>> updates;
  int added = 0, started = 0;
  Open();
  eng::Connection u = registry->AddOnUpdateTriggerEvent([&](const std::string& n, bool a) {
    updates.push_back({n, a});
  });
  eng::Connection n = registry->AddOnAddNewTriggerEvent([&](const std::string&, bool) { ++added; });
  eng::Connection s = registry->AddOnStartTriggerEvent([&](const std::string&, bool) { ++started; });
  EXPECT_EQ(registry->Events, std::vector<std::string>{"Met_Kamal"});

  Raise("Door_Open");
  Raise("door_open ");
  Raise("DOOR_OPEN");
  // Flagged as a restore but still a repeat, so it goes to the update subscribers with true and
  // leaves started at 0.
  registry->AddEvent("door_OPEN", true);
  EXPECT_EQ(registry->Events, (std::vector<std::string>{"Met_Kamal", "Door_Open"})) << "once, first spelling kept";
  EXPECT_EQ(added, 1);
  EXPECT_EQ(started, 0);
  // Four raises give three updates, since the first was an add. Subscribers receive the name
  // trimmed and in lower case, while Events keeps the spelling first raised.
  EXPECT_EQ(updates, (std::vector<std::pair<std::string, bool>>{
                         {"door_open", false}, {"door_open", false}, {"door_open", true}}));
  EXPECT_EQ(counts["new"], 1);
  EXPECT_EQ(counts["any"], 4);
  EXPECT_EQ(registry->GetEvent("door_open"), "Door_Open");
}

// An event has to be in the registry before its subscribers are called. "alarm" raises "lights",
// which raises "alarm" again; as it already stands, that inner raise is a repeat and the alarm
// entry, without EvenInUpdate, does not run. Otherwise the two would raise each other without end.
TEST_F(StreetTest, SubscribersMayRaiseEventsAndSwitchTriggersWhileNotified) {
  triggers = {
      // Raising "alarm" raises "lights" from inside the notification, switches on the bus (whose
      // between trigger then subscribes mid-call) and switches off the gate (whose trigger leaves).
      {{"Object", "Street"},
       {"Kind", "EventTrigger"},
       {"Events",
        {Custom("alarm", json::array({{{"Do", "AddEvent"}, {"Target", "lights"}},
                                      {{"Do", "Activate"}, {"Target", "Street/Bus"}},
                                      {{"Do", "Deactivate"}, {"Target", "Street/Gate"}},
                                      Count("alarm")})),
         Custom("lights",
                json::array({Count("lights"), {{"Do", "AddEvent"}, {"Target", "alarm"}}})),  // back again: a repeat
         Plain("lights", "Lamp", true)}}},
      {{"Object", "Street/Bus"},
       {"Kind", "EventTriggerBetween"},
       {"Event",
        {{"StartName", "alarm"},
         {"EndName", "all_clear"},
         {"Objects", json::array({"Street/Stop"})},
         {"GoActive", true}}}},
      {{"Object", "Street/Gate"},
       {"Kind", "EventTriggerBetween"},
       {"Event",
        {{"StartName", "alarm"},
         {"EndName", "all_clear"},
         {"Objects", json::array({"Street/Car"})},
         {"GoActive", true}}}},
  };
  Open();
  Obj("Bus")->SetActive(false);
  EXPECT_FALSE(Active("Stop"));
  EXPECT_FALSE(Active("Lamp"));
  Raise("alarm");
  EXPECT_EQ(registry->Events, (std::vector<std::string>{"alarm", "lights"}));
  EXPECT_EQ(counts["alarm"], 1);
  EXPECT_EQ(counts["lights"], 1);
  EXPECT_TRUE(Active("Lamp"));
  EXPECT_TRUE(Active("Bus"));
  EXPECT_TRUE(Active("Stop")) << "the bus's trigger read the registry when it was switched on";
  EXPECT_FALSE(Active("Gate"));

  // The end event tells the two between triggers apart. The bus's joined midway through the alarm
  // and hears it, so Stop goes off; the gate's had switched Car on before it left, and Car keeps
  // that state.
  Raise("all_clear");
  EXPECT_FALSE(Active("Stop"));
  EXPECT_TRUE(Active("Car")) << "unchanged: the gate's trigger stopped listening when it was switched off";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StreetTest, AuthoredCallsRunByNameAndAnUnknownOneIsOneErrorLine) {
  triggers = {{{"Object", "Street"},
               {"Kind", "EventTrigger"},
               {"Events",
                {Custom("go", json::array({{{"Do", "Fly"}, {"Target", "Street/Car"}},
                                           {{"Do", "Activate"}, {"Target", "Street/Car"}},
                                           {{"Do", "Deactivate"}, {"Target", "Street/Sign"}},
                                           {{"Do", "AddEvent"}, {"Target", "went"}}})),
                 {{"Name", "talk"}, {"Type", 1}, {"Conversation", "Conversations/Ep1_Door"}},
                 Plain("went", "Lamp", false)}}}};
  Open();
  Obj("Car")->SetActive(false);
  Raise("go");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Fly\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("EventTrigger Street"), std::string::npos) << errors[0];
  EXPECT_TRUE(Active("Car")) << "the calls after the unknown one still run";
  EXPECT_FALSE(Active("Sign"));
  EXPECT_FALSE(Active("Lamp"));

  // A conversation entry reaches whoever plays conversations; before one exists it says so.
  Raise("talk");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("\"Conversation\""), std::string::npos) << errors[1];
  std::vector<std::string> played;
  {
    // The connection lasts to the end of this block, so the registration is gone before the Has()
    // check. played is declared outside because the lambda writes to it by reference.
    eng::Connection player =
        StoryOperations::Register("Conversation", [&](const StoryCallContext& c) { played.push_back(c.Target); });
    Raise("TALK");  // a repeat, and this entry does not react to repeats
    EXPECT_TRUE(played.empty());
    data->Play(0, 1);  // the registry is rebuilt from the checkpoint, which holds no "talk"
    Raise("talk");
    EXPECT_EQ(played, std::vector<std::string>{"Conversations/Ep1_Door"});
  }
  EXPECT_FALSE(StoryOperations::Has("Conversation")) << "released with its owner";
  EXPECT_EQ(errors.size(), 2u);
}

// The seven errors are an unknown object, an unknown kind, a between trigger without Event, an
// unknown type, an entry that is a number, a call without "Do" and a trigger that is a string. A
// bad entry or call is dropped without its trigger, so the fourth record is the one that gets
// built.
TEST_F(StreetTest, BrokenTriggerValuesAreReportedAndTheRestIsBuilt) {
  triggers = {
      {{"Object", "Street/Nowhere"}, {"Kind", "EventTrigger"}},
      {{"Object", "Street"}, {"Kind", "EventTriggr"}},
      {{"Object", "Street/Bus"}, {"Kind", "EventTriggerBetween"}},
      {{"Object", "Street"},
       {"Kind", "EventTrigger"},
       {"Events",
        {{{"Name", "a"}, {"Type", "Teleport"}},
         7,
         Custom("a", json::array({{{"Target", "x"}}, Count("a")})),
         Plain("a", "Sign", true)}}},
      "not a trigger",
  };
  Open();
  EXPECT_EQ(built, 1);
  EXPECT_EQ(errors.size(), 7u);
  for (const std::string& e : errors) EXPECT_EQ(e.rfind("test: EventTriggers[", 0), 0u) << e;
  Raise("A");
  EXPECT_EQ(counts["a"], 1);
  EXPECT_TRUE(Active("Sign"));
  EXPECT_EQ(errors.size(), 7u);
}

TEST_F(StreetTest, TriggersWithoutARegistrySayItAndStayAsBuilt) {
  eng::SceneManager::Register("Bare", [](eng::Scene&) {
    auto* go = eng::GameObject::Create("Bare");
    auto* lamp = eng::GameObject::Create("Lamp", go);
    EventTrigger::EventClass ec;
    ec.Name = "dark";
    ec.Objects = {lamp};
    go->AddComponent<EventTrigger>()->Events.push_back(ec);
    go->AddComponent<EventTriggerBetween>()->Event = {"dark", "day", false, {lamp}, false};
    go->AddComponent<EventTrigger_Multi>()->Event = {{"dark"}, {"day"}, {lamp}, false};
  });
  ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Bare"));
  // Three frames and three errors: each trigger complains once, where a complaint per frame would
  // give nine.
  Step(3);
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_TRUE(eng::SceneManager::GetSceneByName("Bare")->FindPath("Bare/Lamp"));
}

// ---- Delayed calls ----

TEST_F(StreetTest, DelayedCallsFireOnTheFirstFixedStepTheirTimeDropsBelowZero) {
  Open();
  std::vector<std::string> fired;
  // The queue already holds a five-second log line, so it is emptied to make the counts exact.
  // count is a separate number and has to be reset along with events.
  delays->events.clear();
  delays->count = 0;
  delays->DelayCall(0, [&] { fired.push_back("now"); });
  delays->DelayCall(0.05f, [&] { fired.push_back("third"); });
  delays->DelayCall(0.01f, [&] {
    fired.push_back("first");
    delays->DelayCall(0, [&] { fired.push_back("added meanwhile"); });  // waits for the next step
  });
  EXPECT_EQ(delays->count, 3);
  // The delays 0 and 0.01 drop to -0.02 and -0.01 and fire. The call added from inside is left for
  // the next pass, so with "third" it makes the count 2.
  delays->Tick(0.02f);
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "now"})) << "newest first";
  EXPECT_EQ(delays->count, 2);
  delays->Tick(0.02f);
  EXPECT_EQ(fired.back(), "added meanwhile");
  EXPECT_EQ(fired.size(), 3u);
  delays->Tick(0.02f);
  EXPECT_EQ(fired.back(), "third");
  EXPECT_EQ(delays->count, 0);
  EXPECT_TRUE(delays->events.empty());
}

TEST_F(StreetTest, DelayedCallsFollowScaledTimeAndTheirOwners) {
  Open();
  int fired = 0, owned = 0;
  struct Side : eng::Component {};
  auto* side = eng::GameObject::Create("Side")->AddComponent<Side>();
  delays->DelayCall(0.5f, [&] { ++fired; });
  delays->DelayCall(
      0.5f, [&] { ++owned; }, *side);
  eng::GameObject::Destroy(side->gameObject());
  eng::Time::timeScale = 0;  // paused: nothing is due
  StepSeconds(2);
  EXPECT_EQ(fired, 0);
  eng::Time::timeScale = 1;
  // The two paused seconds add nothing: 0.4 of the 0.5 has run after this step, and 0.2 more
  // passes the mark.
  StepSeconds(0.4f);
  EXPECT_EQ(fired, 0);
  StepSeconds(0.2f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(owned, 0) << "its owner went first";
  EXPECT_EQ(delays->count, 1) << "the five-second log line is still pending";
}

}  // namespace
