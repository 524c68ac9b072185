// The browser's progress store: localStorage, the same keys as the native
// store (see kv_store.h for the entry format and what happens to entries it
// cannot read).
#pragma once

#include <memory>
#include <string>

#include "engine/store.h"

namespace eng::web {

std::unique_ptr<Store> MakeLocalStorageStore(void (*log)(const std::string&));

}  // namespace eng::web
