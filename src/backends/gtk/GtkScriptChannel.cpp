// GTK backend, script bridge: the channel that page script posts its calls to, with its bounded
// queue and its guard against floods.
#include "backends/gtk/GtkScriptChannel.h"

#include <algorithm>
#include <string>
#include <utility>

namespace mc {

bool ScriptCallQueue::Push(ScriptCallMessage call) {
  const size_t units = call.TextUnits();
  if (calls_.size() >= kMaxCalls || units > kMaxTextUnits - textUnits_) return false;
  textUnits_ += units;
  calls_.push_back(std::move(call));
  return true;
}

std::optional<ScriptCallMessage> ScriptCallQueue::Pop() {
  if (calls_.empty()) return std::nullopt;
  ScriptCallMessage call = std::move(calls_.front());
  calls_.pop_front();
  textUnits_ -= call.TextUnits();
  return call;
}

bool FloodGuard::Arrived(Clock::time_point now, unsigned weight) {
  if (messages_ == 0) waitingSince_ = now;
  messages_ = weight < kMessages - messages_ ? messages_ + weight : kMessages;
  return messages_ >= kMessages && now - waitingSince_ >= kStarvedFor;
}

GtkScriptChannel::GtkScriptChannel(WebKitUserContentManager* content, Deliver deliver)
    : content_(content), deliver_(std::move(deliver)) {
  g_object_ref(content_);
  // Connected before the handler is registered, so that no message can arrive unheard.
  const std::string signal = std::string("script-message-received::") + kScriptChannel;
  g_signal_connect(content_, signal.c_str(), G_CALLBACK(OnMessage), this);
  Register();
  open_ = true;
}

GtkScriptChannel::~GtkScriptChannel() {
  for (guint source : {idleTurn_, deliveryTurn_, unregister_}) {
    if (source != 0) g_source_remove(source);
  }
  g_signal_handlers_disconnect_by_data(content_, this);
  Unregister();
  g_object_unref(content_);
}

void GtkScriptChannel::OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  static_cast<GtkScriptChannel*>(self)->Receive(webkit_javascript_result_get_js_value(result));
}

// Runs for every post of every frame, also a page's own posts past window.external: the flood
// check comes first, then the cheapest checks of the message's shape (DecodeScriptCall).
void GtkScriptChannel::Receive(JSCValue* message) {
  if (!open_) return;
  const FloodGuard::Clock::time_point now = FloodGuard::Clock::now();
  if (guard_.Arrived(now)) {
    Close();
    return;
  }
  if (idleTurn_ == 0) idleTurn_ = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, OnIdleTurn, this, nullptr);
  std::optional<ScriptCallMessage> call = DecodeScriptCall(message);
  if (!call) return;
  // Each longest text the client reads costs about as much as a small message more.
  if (const size_t extra = call->TextUnits() / kMaxScriptTextUnits;
      extra > 0 && guard_.Arrived(now, static_cast<unsigned>(std::min<size_t>(extra, FloodGuard::kMessages)))) {
    Close();
    return;
  }
  if (!queue_.Push(std::move(*call))) return;
  if (!delivering_) ArmDeliveryTurn();
}

void GtkScriptChannel::ArmDeliveryTurn() {
  if (deliveryTurn_ == 0 && !queue_.Empty()) {
    deliveryTurn_ = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, OnDeliveryTurn, this, nullptr);
  }
}

// Kept apart from the delivery turn: while a call runs a modal loop, its delivery turn is busy,
// yet the nested loop's idle turns still show that the page lets the thread work.
gboolean GtkScriptChannel::OnIdleTurn(gpointer self) {
  auto* channel = static_cast<GtkScriptChannel*>(self);
  channel->idleTurn_ = 0;
  channel->guard_.IdleTurn();
  return G_SOURCE_REMOVE;
}

gboolean GtkScriptChannel::OnDeliveryTurn(gpointer self) {
  auto* channel = static_cast<GtkScriptChannel*>(self);
  channel->guard_.IdleTurn();
  if (channel->delivering_) {
    // A modal loop inside a call that an event delivered: the turn comes back after that call.
    channel->deliveryTurn_ = 0;
    return G_SOURCE_REMOVE;
  }
  if (!channel->DeliverUpTo(kCallsPerTurn)) return G_SOURCE_REMOVE;  // the channel is gone
  if (!channel->queue_.Empty()) return G_SOURCE_CONTINUE;
  channel->deliveryTurn_ = 0;
  return G_SOURCE_REMOVE;
}

bool GtkScriptChannel::DeliverQueued() { return DeliverUpTo(ScriptCallQueue::kMaxCalls); }

bool GtkScriptChannel::DeliverUpTo(size_t limit) {
  if (delivering_) return true;
  delivering_ = true;
  const std::weak_ptr<bool> alive = alive_;
  for (size_t i = 0; i < limit; ++i) {
    std::optional<ScriptCallMessage> call = queue_.Pop();
    if (!call) break;
    deliver_(std::move(*call));
    if (alive.expired()) return false;
  }
  delivering_ = false;
  ArmDeliveryTurn();
  return true;
}

// Unregistering from inside the engine's call of this handler would free the handler under the
// engine's feet, so it waits for the next main-loop turn, ahead of the engine's next messages.
void GtkScriptChannel::Close() {
  open_ = false;
  if (unregister_ == 0) unregister_ = g_idle_add_full(G_PRIORITY_HIGH, OnUnregister, this, nullptr);
  g_message("a page posted to window.external without pause; its channel is closed until the next page");
}

gboolean GtkScriptChannel::OnUnregister(gpointer self) {
  auto* channel = static_cast<GtkScriptChannel*>(self);
  channel->unregister_ = 0;
  channel->Unregister();
  return G_SOURCE_REMOVE;
}

void GtkScriptChannel::Reopen() {
  if (open_) return;
  if (unregister_ != 0) {
    g_source_remove(unregister_);
    unregister_ = 0;
  }
  // A new handler: the flooding page's hold on the old one stays dead.
  Unregister();
  Register();
  guard_ = FloodGuard();
  open_ = true;
}

void GtkScriptChannel::Register() {
  registered_ = webkit_user_content_manager_register_script_message_handler(content_, kScriptChannel) != FALSE;
}

void GtkScriptChannel::Unregister() {
  if (!registered_) return;
  webkit_user_content_manager_unregister_script_message_handler(content_, kScriptChannel);
  registered_ = false;
}

}  // namespace mc
