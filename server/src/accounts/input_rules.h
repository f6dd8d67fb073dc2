#pragma once

#include <string>

namespace avilune::server {

// Each function returns the value as it will be stored (trimmed where the app trims)
// or throws ApiError 400 with a message for the user.
std::string checkedEmail(const std::string& raw);
std::string checkedUsername(const std::string& raw);
void checkNewPassword(const std::string& password);
std::string checkedCode(const std::string& raw);

} // namespace avilune::server
