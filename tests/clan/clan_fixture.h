// What the clan tests share: the hero in or out of a clan, the messages sent since a point, and
// the server's clan replies built from short row lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "clan/clan_client.h"
#include "support/fixture.h"

namespace fl::test {

class ClanTest : public LayerTest {
 protected:
  static constexpr std::int64_t kHero = 10001;  // the bundled hero's actor id
  static constexpr std::int64_t kClan = 9001;

  /// Puts the hero into a clan (0: into none).
  void in_clan(std::int64_t clan) { host().hero().props[host::enProp_ClanID] = clan; }

  /// The clan requests sent from now on are what `sent_since` gives.
  std::size_t sent_mark() const { return sent().size(); }
  // Only the clan module's requests: other features send their own at login.
  std::vector<std::string> sent_since(std::size_t mark) const {
    std::vector<std::string> out = sentSince(mark);
    std::erase_if(
        out, [](const std::string& m) { return m.find(R"("module":"CLAN_MODULE")") == std::string::npos; });
    return out;
  }
  /// The text of a clan request with its fields as JSON ("" for none): `clan_msg("getClanData",
  /// R"("page":1)")`.
  static std::string clan_msg(std::string_view code, std::string_view fields = {}) {
    std::string out = R"({"module":"CLAN_MODULE","msg_code":")" + std::string(code) + "\"";
    if (!fields.empty()) out += "," + std::string(fields);
    return out + "}";
  }
  /// Delivers a clan reply with its fields as JSON.
  CallResult reply(std::string_view code, std::string_view fields = {}) {
    return serverSends(clan_msg(code, fields));
  }

  clan::ClanClient& client() { return *runtime().module<clan::ClanClient>(); }

  /// The texts of the message boxes opened from a point on.
  std::vector<std::string> boxes_since(std::size_t mark) {
    std::vector<std::string> out;
    for (std::size_t i = mark; i < host().boxes().size(); ++i)
      out.push_back(host().boxes()[i].text);
    return out;
  }
  std::size_t box_mark() { return host().boxes().size(); }

  /// The cells of a list box row joined by " | ".
  std::string row_text(std::string_view list, std::size_t row) {
    const sim::SimWindow& w = control(list);
    if (row >= w.rows.size()) return "(no row)";
    std::string out;
    for (const auto& cell : w.rows[row].cells)
      out += (out.empty() ? "" : " | ") + cell.text;
    return out;
  }
};

}  // namespace fl::test
