#pragma once
// The maker's web server and support address: build settings (BRASMOLINDE_MAKER_DOMAIN,
// BRASMOLINDE_SUPPORT_EMAIL), defined once for every address and message that names them.
#include <string>

namespace qb {

inline std::string makerSite() {
    return std::string("https://") + QB_MAKER_DOMAIN;
}
inline std::string supportEmail() {
    return QB_SUPPORT_EMAIL;
}

} // namespace qb
