// A JSON text of a page (a JSON-LD block, or a page that is itself JSON) read with a bound
// on its nesting, without throwing: a text that does not parse, or nests deeper than
// kMaxJsonDepth, gives nothing.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace timyanka::webimport {

using Json = nlohmann::json;

std::optional<Json> ParseJsonBlock(std::string_view text);

} // namespace timyanka::webimport
