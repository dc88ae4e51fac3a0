#pragma once
// The engine's LIKE: "*" any run of characters, "?" one character, "#" one
// digit, "[abc]", "[a-z]" and "[!abc]" one character of (not of) a list;
// letters compare without regard to case. Texts are UTF-8. Pure; any thread.
#include <string_view>

namespace yrel::dao {

bool JetLikeMatch(std::string_view pattern, std::string_view text);

}  // namespace yrel::dao
