#pragma once

#include "platform/framework/Menu.h"

#include <memory>

// The host's menus by resource id; an unknown id gives an empty menu.
std::shared_ptr<framework::Menu> LoadMenuResource(int id);
