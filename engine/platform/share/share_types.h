// The share sheet's vocabulary: its kinds and the results its completion reports.
#pragma once

#include <string_view>

namespace engine::share {

enum class ShareKind { Social, Plain };   // a sheet for social apps (text, link, picture), or for text only

// What the sheet reports when it closes. The desktop sheet acts at once and is never cancelled; phones' are.
enum class ShareResult { Shared, Cancelled, Failed };
std::string_view ShareResultName(ShareResult result);   // "Shared", "Cancelled", "Failed"

}  // namespace engine::share
