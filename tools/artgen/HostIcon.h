#pragma once

#include <string>

// Draws the standalone host's window icon (HostResource::kMainIcon) and writes the
// source that gives it to the host's resources.
bool writeHostIcon(const std::string& path);
