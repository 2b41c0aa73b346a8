// netkapo: one HTTP(S) GET into memory, and the target file.
#pragma once

#include <cstddef>
#include <string>

#include "parameterek.h"

namespace netkapo {

// The helper fetches exchange-rate pages and update lists of a few kilobytes; anything
// beyond this is not a page we asked for and counts as a failed request.
inline constexpr std::size_t LegnagyobbTorzs = 20u * 1024u * 1024u;

// One GET without redirects or proxy. True only for a complete 2xx answer; `torzs`
// then holds the body. Every failure is silent.
bool Letoltes(const Parameterek& p, std::string& torzs);

// Creates the file (never one that exists, never through a link) and writes the
// body followed by CR LF. A failed write leaves no file behind.
bool FajlIras(const std::string& utvonal, const std::string& torzs);

}  // namespace netkapo
