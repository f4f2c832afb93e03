#include "core/msg.h"

#include <limits>

#include "fl/host/host.h"

namespace fl::core {

namespace json = boost::json;

const json::value* Msg::find(std::string_view name) const noexcept {
  auto it = object_->find(name);
  if (it == object_->end() || it->value().is_null()) return nullptr;
  return &it->value();
}

bool Msg::has(std::string_view name) const noexcept {
  return find(name) != nullptr;
}

Record Msg::to_record() const {
  return std::make_shared<const json::value>(*object_, json::storage_ptr());
}

std::string Msg::to_json() const {
  return json::serialize(*object_);
}

namespace detail {

namespace {
std::string_view json_kind(const json::value& v) noexcept {
  switch (v.kind()) {
    case json::kind::null: return "null";
    case json::kind::bool_: return "a boolean";
    case json::kind::int64:
    case json::kind::uint64: return "an integer";
    case json::kind::double_: return "a number";
    case json::kind::string: return "a text";
    case json::kind::array: return "a list";
    case json::kind::object: return "a record";
  }
  return "an unknown value";
}
}  // namespace

void missing_field(std::string_view name) {
  throw FieldError("field '" + std::string(name) + "' is missing");
}

void mistyped_field(std::string_view name, std::string_view wanted, const json::value& got) {
  throw FieldError("field '" + std::string(name) + "' is not " + std::string(wanted) + " (got " +
                   std::string(json_kind(got)) + ")");
}

bool read_as(const json::value& v, bool& out) noexcept {
  if (!v.is_bool()) return false;
  out = v.get_bool();
  return true;
}

bool read_as(const json::value& v, std::int64_t& out) noexcept {
  switch (v.kind()) {
    case json::kind::int64: out = v.get_int64(); return true;
    case json::kind::uint64:
      if (v.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
      out = static_cast<std::int64_t>(v.get_uint64());
      return true;
    case json::kind::double_: {
      // Some servers write whole numbers as 5.0; accept them, refuse fractions and overflow.
      return whole_integer(v.get_double(), out);
    }
    default: return false;
  }
}

bool read_as(const json::value& v, int& out) noexcept {
  std::int64_t wide = 0;
  if (!read_as(v, wide)) return false;
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(wide);
  return true;
}

bool read_as(const json::value& v, double& out) noexcept {
  switch (v.kind()) {
    case json::kind::int64: out = static_cast<double>(v.get_int64()); return true;
    case json::kind::uint64: out = static_cast<double>(v.get_uint64()); return true;
    case json::kind::double_: out = v.get_double(); return true;
    default: return false;
  }
}

bool read_as(const json::value& v, std::string& out) {
  if (!v.is_string()) return false;
  out.assign(v.get_string().data(), v.get_string().size());
  return true;
}

bool read_as(const json::value& v, std::string_view& out) noexcept {
  if (!v.is_string()) return false;
  out = std::string_view(v.get_string().data(), v.get_string().size());
  return true;
}

bool read_as(const json::value& v, std::optional<Msg>& out) noexcept {
  if (!v.is_object()) return false;
  out.emplace(v.get_object());
  return true;
}

bool read_as(const json::value& v, std::optional<MsgList>& out) noexcept {
  if (!v.is_array()) return false;
  out.emplace(v.get_array());
  return true;
}

}  // namespace detail

namespace {
json::parse_options decoder_options() {
  json::parse_options opt;
  opt.max_depth = kMaxScriptMsgDepth;
  return opt;
}
}  // namespace

MsgDecoder::MsgDecoder() : parser_(json::storage_ptr(), decoder_options()) {}

json::value MsgDecoder::decode(std::string_view text) {
  if (text.size() > kMaxScriptMsgBytes) {
    throw ScriptError("script message of " + std::to_string(text.size()) + " bytes is over the limit of " +
                      std::to_string(kMaxScriptMsgBytes) + " bytes");
  }
  // A handler that hands a message to the dispatcher while one is being decoded gets a parser
  // of its own, so the shared one is never reset under a caller.
  std::optional<json::parser> own;
  json::parser& p = busy_ ? own.emplace(json::storage_ptr(), decoder_options()) : parser_;
  struct Busy {
    bool& flag;
    bool was;
    ~Busy() { flag = was; }
  } busy{busy_, busy_};
  busy_ = true;

  p.reset();
  json::error_code ec;
  const std::size_t used = p.write(text.data(), text.size(), ec);
  if (ec) {
    if (ec == json::error::too_deep) {
      throw ScriptError("script message is nested deeper than " + std::to_string(kMaxScriptMsgDepth) +
                        " levels");
    }
    throw ScriptError("script message is not valid JSON at offset " + std::to_string(used) + ": " +
                      ec.message());
  }
  return p.release();
}

void send_script_msg(host::IGlobal& global, const json::object& record) {
  global.SendScriptMsg(json::serialize(record));
}

void send_script_msg(host::IGlobal& global, std::string_view module, std::string_view msg_code,
                     json::object payload) {
  json::object record;
  record.reserve(payload.size() + 2);
  record.emplace("module", module);
  record.emplace("msg_code", msg_code);
  for (auto& kv : payload)
    record.emplace(kv.key(), std::move(kv.value()));
  send_script_msg(global, record);
}

}  // namespace fl::core
