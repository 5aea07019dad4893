#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "backends/gtk/GtkScriptBridge.h"

namespace mc {

// Calls waiting for their turn on the user-interface thread, in arrival order. Bounded in number
// and in text, so that a page cannot make the client hold more than this; a call that does not
// fit is dropped, and the calls kept still arrive in the order they were made.
class ScriptCallQueue {
 public:
  static constexpr size_t kMaxCalls = 64;
  static constexpr size_t kMaxTextUnits = size_t{1} << 20;

  // False when the call was dropped.
  bool Push(ScriptCallMessage call);
  std::optional<ScriptCallMessage> Pop();
  bool Empty() const { return calls_.empty(); }
  size_t Size() const { return calls_.size(); }

 private:
  std::deque<ScriptCallMessage> calls_;
  size_t textUnits_ = 0;
};

// Tells a flood of messages from a burst. The engine hands messages over above idle priority,
// so a page that posts without pause keeps the thread from its idle work (posted messages,
// queued calls) and, after the engine's own backlog, from painting. A flood is many messages
// while the thread has had no idle turn for a long time; a burst of calls, or one slow turn
// with a message or two, is not.
class FloodGuard {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr unsigned kMessages = 256;
  static constexpr Clock::duration kStarvedFor = std::chrono::milliseconds(250);

  // A message arrived at `now`; true when the messages since the last idle turn are a flood.
  // A large message counts as the `weight` small ones it costs as much as.
  bool Arrived(Clock::time_point now, unsigned weight = 1);
  // The thread got to its idle work.
  void IdleTurn() { messages_ = 0; }

 private:
  unsigned messages_ = 0;
  Clock::time_point waitingSince_;
};

// The client's end of window.external on one web view: the script message handler that page
// script posts to. Messages are checked as they arrive; the calls among them wait in a bounded
// queue that is worked off a few calls per main-loop turn at idle priority, below input,
// painting and timers, so no number of calls can hold the thread for long. A page that floods
// the channel (see FloodGuard) loses it: the handler is unregistered, which makes the engine
// refuse the page's posts before they cost the client anything. It is registered again when
// the client loads a page into the view; until then the view has no working window.external.
class GtkScriptChannel {
 public:
  using Deliver = std::function<void(ScriptCallMessage call)>;
  static constexpr size_t kCallsPerTurn = 8;

  // `content` is the web view's content manager; `deliver` runs each call on the user-interface
  // thread and may destroy the channel.
  GtkScriptChannel(WebKitUserContentManager* content, Deliver deliver);
  ~GtkScriptChannel();
  GtkScriptChannel(const GtkScriptChannel&) = delete;
  GtkScriptChannel& operator=(const GtkScriptChannel&) = delete;

  // One message that page script posted, as the engine hands it over.
  void Receive(JSCValue* message);
  // Delivers every queued call now, in order: for events of the page that must not overtake
  // the calls it made before them. Does nothing while a call is being delivered, so calls never
  // nest. False when a call destroyed the channel.
  bool DeliverQueued();
  // Opens the channel again if a flood closed it; for a page that the client is about to load.
  void Reopen();
  bool IsOpen() const { return open_; }

 private:
  static void OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
  static gboolean OnIdleTurn(gpointer self);
  static gboolean OnDeliveryTurn(gpointer self);
  static gboolean OnUnregister(gpointer self);
  // Delivers up to `limit` queued calls; false when a call destroyed the channel.
  bool DeliverUpTo(size_t limit);
  // Asks for a delivery turn when calls wait and none is asked for.
  void ArmDeliveryTurn();
  void Close();
  void Register();
  void Unregister();

  WebKitUserContentManager* content_;
  Deliver deliver_;
  ScriptCallQueue queue_;
  FloodGuard guard_;
  bool open_ = false;
  bool registered_ = false;
  bool delivering_ = false;
  guint idleTurn_ = 0;
  guint deliveryTurn_ = 0;
  guint unregister_ = 0;
  // Lets a delivery notice that the call destroyed the channel.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mc
